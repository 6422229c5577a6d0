// SPDX-License-Identifier: GPL-3.0-or-later
// The Paint Booth panel on the recording device: what is drawn where, the click areas, the
// pressed look, the colour dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/ids.h"
#include "paint/paint_booth_layout.h"
#include "tests/paint/paint_fixture.h"

namespace {

using Booth = PaintFixture;

class BoothDrawing : public PaintFixture, public ::testing::WithParamInterface<int> {};

struct Drawn {
  const gfx::Texture* texture;
  float x, y;  // top-left corner on screen
};

// The draws since the log was cleared. Sprites put their quads half a pixel up and left, so
// that texel centres land on pixel centres; the corner given is the one the caller asked for.
std::vector<Drawn> DrawnImages(const gfx::recording::Log& log, const gfx::Texture* screenQuad) {
  std::vector<Drawn> out;
  for (const gfx::recording::DrawRecord& d : log.draws) {
    const gfx::Texture* t = d.state.textures[0].get();
    const gfx::Vec3 p = d.Position(0);
    const float shift = t == screenQuad ? 0.0f : 0.5f;
    out.push_back({t, p.x + shift, p.y + shift});
  }
  return out;
}

TEST_P(BoothDrawing, DrawsTheBarTheImageAndTheButtonsInOrder) {
  const int height = GetParam();
  ASSERT_NO_FATAL_FAILURE(Resize(800, height));
  const float w = 800, halfH = float(height) / 2.0f, x = w - 300;
  app->paint.currentSurface = RWT;
  gfx::Texture* image = Paint(1, RWT);
  log->Clear();
  ASSERT_EQ(DrawBooth(), status::kOk);

  std::vector<Drawn> want;
  for (int i = 0; i < 5; ++i)
    want.push_back({app->SpriteTexture(221), 256.0f * i, 0});  // 800/256+1
  want.push_back({app->SpriteTexture(220), w / 2 - 128, 0});
  want.push_back({image, x, halfH - 160});
  want.push_back({app->art.uiTexture[1].get(), x + 5, halfH + 108});
  want.push_back({app->art.trimButton.get(), x + 5, halfH + 135});
  if (height > 600) {
    const float y = float(height / 2 + height / 2 / 2 + 20);
    want.push_back({app->SpriteTexture(210), x + 46, y});
    want.push_back({app->SpriteTexture(244), x + 140, y});
  }
  const std::vector<Drawn> got = DrawnImages(*log, image);
  // Then the surface's name (TheShownSurfaceIsNamedAboveTheImage), when the font is there.
  const bool named = app->textFont && app->textFont->atlas();
  ASSERT_EQ(got.size(), want.size() + (named ? 1 : 0));
  if (named) {
    EXPECT_EQ(got.back().texture, app->textFont->atlas());
  }
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_NE(want[i].texture, nullptr) << i;
    EXPECT_EQ(got[i].texture, want[i].texture) << i;
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, BoothDrawing, ::testing::Values(600, 601));

TEST_F(Booth, TheImageIsAScreenQuadAtItsOwnSizeWithPointFiltering) {
  for (int surface : {int(FSE), int(LSB)}) {
    app->paint.currentSurface = surface;
    const float size = float(SurfaceSize(surface).value);
    const float l = float(W() - 300), t = float(H()) / 2 - 160;
    log->Clear();
    ASSERT_EQ(DrawBooth(), status::kOk);
    const gfx::recording::DrawRecord* quad = nullptr;
    for (const auto& d : log->draws)
      if (d.state.textures[0].get() == Paint(1, surface)) quad = &d;
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->type, gfx::kPtTriangleFan);
    EXPECT_EQ(quad->primitiveCount, 2u);
    EXPECT_EQ(quad->format, gfx::fvf::kScreenColorTextured);
    EXPECT_EQ(quad->stride, 28u);
    struct V {
      float x, y, z, rhw;
      uint32_t colour;
      float u, v;
    };
    const V want[4] = {{l, t, 0, 1, 0xFFFFFFFF, 0, 0},
                       {l + size, t, 0, 1, 0xFFFFFFFF, 1, 0},
                       {l + size, t + size, 0, 1, 0xFFFFFFFF, 1, 1},
                       {l, t + size, 0, 1, 0xFFFFFFFF, 0, 1}};
    ASSERT_EQ(quad->VertexCount(), 4u);
    for (int i = 0; i < 4; ++i) {
      V v;
      std::memcpy(&v, &quad->vertices[28 * i], 28);
      EXPECT_EQ(std::memcmp(&v, &want[i], 28), 0) << "vertex " << i << " at " << v.x << "," << v.y;
    }
    EXPECT_EQ(quad->state.stageStates[0][gfx::kTssMinFilter], gfx::kTexfPoint);
    EXPECT_EQ(quad->state.stageStates[0][gfx::kTssMagFilter], gfx::kTexfPoint);
    EXPECT_EQ(quad->state.renderStates[gfx::kRsLighting], 0u);
  }
  // Filtering and lighting are back for the next draws.
  EXPECT_EQ(device()->state().stageStates[0][gfx::kTssMinFilter], gfx::kTexfLinear);
  EXPECT_EQ(device()->state().stageStates[0][gfx::kTssMagFilter], gfx::kTexfLinear);
  EXPECT_EQ(device()->state().renderStates[gfx::kRsLighting], 1u);
}

TEST_F(Booth, APressedButtonIsDrawnOverItsPlaceInTheRow) {
  const float x = float(W() - 300), y = float(H()) / 2 + 108;
  const struct {
    int32_t paint::PaintState::*flag;
    int slot;
    float left;
  } buttons[] = {{&paint::PaintState::colorButtonDown, 2, 5},
                 {&paint::PaintState::nextButtonDown, 3, 57},
                 {&paint::PaintState::prevButtonDown, 4, 108},
                 {&paint::PaintState::undoButtonDown, 5, 210}};
  for (const auto& b : buttons) {
    app->paint.*b.flag = 1;
    log->Clear();
    ASSERT_EQ(DrawBooth(), status::kOk);
    app->paint.*b.flag = 0;
    int found = 0;
    for (const Drawn& d : DrawnImages(*log, nullptr)) {
      for (int slot = 2; slot <= 5; ++slot) found += d.texture == app->art.uiTexture[slot].get();
      if (d.texture != app->art.uiTexture[b.slot].get()) continue;
      EXPECT_EQ(d.x, x + b.left) << b.slot;
      EXPECT_EQ(d.y, y) << b.slot;
    }
    EXPECT_EQ(found, 1) << b.slot;
  }
}

TEST_F(Booth, AFailedImageDrawFailsTheFrameWithAMessageOnPlaneOneOnly) {
  // Outside a scene every draw fails; the bar's and the caption's failures are ignored.
  EXPECT_EQ(app->DrawPaintBooth(), status::kFail);
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].text, "   Texture Draw Failed   ");
  EXPECT_EQ(ws.boxes()[0].owner, platform::WindowHandle::None);
  EXPECT_EQ(ws.boxes()[0].caption, platform::kDefaultMessageBoxCaption);
  // Lighting and filtering are restored on the failure too.
  EXPECT_EQ(device()->state().renderStates[gfx::kRsLighting], 1u);
  EXPECT_EQ(device()->state().stageStates[0][gfx::kTssMinFilter], gfx::kTexfLinear);
  // A surface that is not there fails the same way; on plane 2 without a message.
  app->planes.paintSurface[0][FSE].reset();
  EXPECT_EQ(DrawBooth(), status::kFail);
  EXPECT_EQ(ws.boxes().size(), 2u);
  app->modes.currentPlane = 2;
  EXPECT_EQ(app->DrawPaintBooth(), status::kFail);
  app->planes.paintSurface[1][FSE].reset();
  EXPECT_EQ(DrawBooth(), status::kFail);
  EXPECT_EQ(ws.boxes().size(), 2u);

  // The button row.
  app->modes.currentPlane = 1;
  ASSERT_EQ(app->LoadPlaneSurfaces(1), status::kOk);
  app->art.uiTexture[1].reset();
  EXPECT_EQ(DrawBooth(), status::kInvalidCall);
  ASSERT_EQ(ws.boxes().size(), 3u);
  EXPECT_EQ(ws.boxes()[2].text, "   Buttons_Sprite->Draw Failed   ");
}

// Probes of every hit area: one inside each corner that belongs to it, one just past its
// right and its bottom edge.
TEST_F(Booth, EachAreaTakesItsClicksAndNoneBeyondItsEdges) {
  enum Effect { None, Painted, Dialog, Next, Prev, Undo, Save, Trim };
  const int w = W(), h = H() / 2;
  const struct {
    int x, y;
    Effect effect;
  } probes[] = {
      {w - 300, h - 160, Painted}, {w - 45, h + 95, Painted},  {w - 44, h - 100, None},
      {w - 200, h + 96, None},     {w - 301, h - 100, None},   {w - 200, h - 161, None},
      {w - 295, h + 108, Dialog},  {w - 256, h + 132, Dialog}, {w - 255, h + 120, None},
      {w - 280, h + 133, None},    {w - 243, h + 108, Next},   {w - 205, h + 132, Next},
      {w - 204, h + 120, None},    {w - 220, h + 133, None},   {w - 192, h + 108, Prev},
      {w - 151, h + 132, Prev},    {w - 150, h + 120, None},   {w - 170, h + 133, None},
      {w - 90, h + 108, Undo},     {w - 52, h + 132, Undo},    {w - 51, h + 120, None},
      {w - 70, h + 133, None},     {w - 141, h + 108, Save},   {w - 101, h + 132, Save},
      {w - 100, h + 120, None},    {w - 142, h + 120, None},   {w - 120, h + 133, None},
      {w - 295, h + 136, Trim},    {w - 255, h + 160, Trim},   {w - 254, h + 150, None},
      {w - 280, h + 161, None},
  };
  app->modes.paintBoothOn = 1;
  for (const auto& p : probes) {
    app->paint.currentSurface = 4;
    const std::vector<uint8_t> before = Pixels(Paint(1, 4));
    const int dialogs = ws.colorDialogsShown();
    app->mouse.mouseX = p.x;
    app->mouse.mouseY = p.y;
    const bool handled = app->HandlePaintBoothClick();
    platform::Message posted;
    const bool commandPosted =
        ws.PeekMessage(&posted, true) && posted.message == platform::msg::kCommand;
    const bool undoPosted = commandPosted && posted.wParam == uintptr_t(command::kUndo);
    const bool savePosted = commandPosted && posted.wParam == uintptr_t(command::kSavePaintScheme);
    const bool trimPosted = commandPosted && posted.wParam == uintptr_t(command::kTrim);
    const Effect effect = Pixels(Paint(1, 4)) != before       ? Painted
                          : ws.colorDialogsShown() != dialogs ? Dialog
                          : app->paint.currentSurface == 5    ? Next
                          : app->paint.currentSurface == 3    ? Prev
                          : undoPosted                        ? Undo
                          : savePosted                        ? Save
                          : trimPosted                        ? Trim
                                                              : None;
    EXPECT_EQ(effect, p.effect) << p.x - w << "," << p.y - h;
    EXPECT_EQ(handled, p.effect != None) << p.x - w << "," << p.y - h;
    if (effect == Painted) {
      ASSERT_EQ(app->UndoPaint(), status::kOk);
    }
    while (ws.PeekMessage(&posted, true)) {
    }
  }
  // Closed booth: nothing is taken.
  app->modes.paintBoothOn = 0;
  app->mouse.mouseX = w - 200;
  app->mouse.mouseY = h;
  EXPECT_FALSE(app->HandlePaintBoothClick());
}

// The cursor is chosen as each move is taken from the queue, before the move itself reaches
// the program, so it must follow the pointer, not the last move handled.
TEST_F(Booth, ThePaintCursorFollowsThePointerAsItMoves) {
  app->modes.designShopOn = 0;
  app->modes.paintBoothOn = 1;
  app->paint.currentSurface = LSB;  // 128x128: the whole 256x256 area still paints
  const int w = W(), h = H() / 2;
  const struct {
    int x, y;
    bool paint;
  } moves[] = {{w - 320, h, false},     {w - 300, h - 160, true}, {w - 45, h + 95, true},
               {w - 44, h + 95, false}, {w - 100, h + 40, true},  {w - 100, h + 96, false}};
  for (const auto& m : moves) {
    ws.PostMouse(app->window, platform::msg::kMouseMove, m.x, m.y);
    Pump();
    EXPECT_EQ(ws.currentCursor(), m.paint ? app->paintCursor : app->arrowCursor)
        << m.x - w << "," << m.y - h;
  }
}

TEST_F(Booth, NextAndPrevWrapAround) {
  app->modes.paintBoothOn = 1;
  const int h = H() / 2;
  app->paint.currentSurface = 8;
  app->mouse.mouseX = W() - 230, app->mouse.mouseY = h + 115;
  ASSERT_TRUE(app->HandlePaintBoothClick());
  EXPECT_EQ(app->paint.currentSurface, 0);
  app->mouse.mouseX = W() - 180;
  ASSERT_TRUE(app->HandlePaintBoothClick());
  EXPECT_EQ(app->paint.currentSurface, 8);
  ASSERT_TRUE(app->HandlePaintBoothClick());
  EXPECT_EQ(app->paint.currentSurface, 7);
}

TEST_F(Booth, AButtonLooksPressedFor150MillisecondsOfAppTimeThenActs) {
  struct Read {
    int32_t pressed;
    float appTime;
    int surface;
  };
  std::vector<Read> reads;
  ws.stepMicros = 7000;
  ws.onCounterRead = [&] {
    reads.push_back({app->paint.nextButtonDown, app->appTime, app->paint.currentSurface});
  };
  app->modes.paintBoothOn = 1;
  app->paint.currentSurface = 2;
  app->mouse.mouseX = W() - 230, app->mouse.mouseY = H() / 2 + 115;
  ASSERT_TRUE(app->HandlePaintBoothClick());
  ws.onCounterRead = nullptr;
  EXPECT_EQ(app->paint.nextButtonDown, 0);
  EXPECT_EQ(app->paint.currentSurface, 3);

  // The frame times seen while the button was down: the first is the one before the press.
  std::vector<float> times;
  size_t firstUp = 0;
  for (size_t i = 0; i < reads.size(); ++i) {
    if (!reads[i].pressed) {
      if (!times.empty() && firstUp == 0) firstUp = i;
      continue;
    }
    EXPECT_EQ(firstUp, 0u) << "pressed again after it was let go";
    EXPECT_EQ(reads[i].surface, 2) << "acted while pressed";
    if (times.empty() || times.back() != reads[i].appTime) times.push_back(reads[i].appTime);
  }
  ASSERT_GE(times.size(), 4u);
  const float t0 = times[1];  // after the first pressed frame
  EXPECT_GE(times.back() - t0, 0.15f);
  EXPECT_LT(times[times.size() - 2] - t0, 0.15f);  // not one frame longer than needed
  // One more frame is drawn with the button up before the action.
  ASSERT_GT(firstUp, 0u);
  size_t upReads = 0;
  for (size_t i = firstUp; i < reads.size(); ++i) upReads += reads[i].surface == 2;
  EXPECT_GE(upReads, 2u);
}

TEST_F(Booth, TheColourDialogKeepsItsCustomColoursForTheRun) {
  std::array<platform::ColorRef, 16> custom;
  for (int i = 0; i < 16; ++i) custom[i] = 0x00010101u * uint32_t(i);
  int32_t frameReadyInDialog = -1;
  ws.onChooseColor = [&] { frameReadyInDialog = app->frameReady; };
  ws.QueueColorAnswer({true, 0x00336699, custom, true});

  // Through the Color button: the loop does not draw while the dialog is open.
  app->modes.paintBoothOn = 1;
  app->mouse.mouseX = W() - 280, app->mouse.mouseY = H() / 2 + 115;
  ASSERT_TRUE(app->HandlePaintBoothClick());
  EXPECT_EQ(frameReadyInDialog, 0);
  EXPECT_EQ(app->frameReady, 1);
  EXPECT_EQ(ws.dialogInitialColor, 0x000000FFu);
  EXPECT_EQ(ws.dialogCustomColors, CDesignApp().paint.customColors);  // white at start
  EXPECT_EQ(app->paint.paintColor, 0x00336699u);
  EXPECT_EQ(app->paint.customColors, custom);

  // Cancelled: the colour stays, the custom colours are offered again as they were left.
  ws.QueueColorAnswer({false, 0x00FFFFFF, {}, false});
  EXPECT_FALSE(app->ChoosePaintColor());
  EXPECT_EQ(ws.dialogInitialColor, 0x00336699u);
  EXPECT_EQ(ws.dialogCustomColors, custom);
  EXPECT_EQ(app->paint.paintColor, 0x00336699u);
  EXPECT_EQ(app->paint.customColors, custom);
  // No answer at all (a dialog that cannot open) is a cancel.
  EXPECT_FALSE(app->ChoosePaintColor());
  EXPECT_EQ(app->paint.paintColor, 0x00336699u);
}

}  // namespace

namespace {

// The name of the surface shown stands just above the image, in the program's text font, over
// the 3D view's background: right of the model, below the title bar, clear of the image.
TEST_F(Booth, TheShownSurfaceIsNamedAboveTheImage) {
  ASSERT_NO_FATAL_FAILURE(Resize(800, 601));
  ASSERT_EQ(app->textFont->CreateGlyphTexture(device()), status::kOk);
  ASSERT_EQ(app->textFont->RestoreTextObjects(), status::kOk);
  const float imageLeft = float(ImageLeft()), imageTop = float(ImageTop());
  const struct {
    int surface;
    const char* name;
  } cases[] = {{FSE, "Fuselage"}, {RWT, "Right wing, top"}, {LSB, "Left stab, bottom"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app->paint.currentSurface = c.surface;
    log->Clear();
    ASSERT_EQ(DrawBooth(), status::kOk);
    const gfx::recording::DrawRecord* text = nullptr;
    for (const auto& d : log->draws)
      if (d.state.textures[0].get() == app->textFont->atlas()) text = &d;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(&log->draws.back(), text);  // drawn last, over nothing of the booth's own
    size_t glyphs = 0;
    for (const char* p = c.name; *p; ++p) glyphs += *p != ' ';
    EXPECT_GE(text->primitiveCount, 2 * glyphs);
    EXPECT_LE(text->primitiveCount, 2 * std::strlen(c.name));
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (uint32_t i = 0; i < text->VertexCount(); ++i) {
      left = std::min(left, text->Position(i).x);
      right = std::max(right, text->Position(i).x);
      top = std::min(top, text->Position(i).y);
      bottom = std::max(bottom, text->Position(i).y);
    }
    EXPECT_NEAR(left, imageLeft, 3.0f);
    EXPECT_LT(right, float(W() - 44));
    EXPECT_LE(bottom, imageTop);
    EXPECT_GE(top, float(paint::kTitleBarRows));
    uint32_t colour = 0;
    std::memcpy(&colour, &text->vertices[16], 4);
    EXPECT_EQ(colour, paint::kBoothCaptionColour);
  }
}

}  // namespace
