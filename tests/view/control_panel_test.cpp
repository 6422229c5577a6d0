// SPDX-License-Identifier: GPL-3.0-or-later
// The Control Panel: what it draws where, and what each click runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/view/view_app_fixture.h"

namespace {

// Tests the Control Panel of the running program from two sides. Clicks go through the click
// handler, and their effects are gathered into one value to compare; drawing goes to the recorded
// log, where marks are found by their texture. Positions are offsets from the panel's top left
// corner, which is worked out when the program is started, so that has to come before a click or a
// render. The mode flags live in the program and carry over from one click to the next, so cases
// that depend on them set them first.
constexpr uint32_t kCommandMsg = platform::msg::kCommand;

// Gathers the visible effects of one click so that a single comparison also catches side effects
// nobody asked for. The tests fill it by position in braces, so a change in the order of the
// fields changes what they expect.
struct Outcome {
  bool handled = false;
  std::vector<SeenMessage> sent;
  int controlPanelOn = 1;
  int frameReady = 0;
  int positionInfoOn = 0;
  int framesRendered = 0;
  bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the type it prints.
void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{handled " << o.handled << ", sent " << ::testing::PrintToString(o.sent) << ", panel "
      << o.controlPanelOn << ", frameReady " << o.frameReady << ", info " << o.positionInfoOn
      << ", frames " << o.framesRendered << "}";
}

class ControlPanel : public ViewApp {
 protected:
  int x0 = 0, y0 = 0;

  // The corner lies 175 left of and 225 above the centre of the window: 800 x 600 gives (225, 75).
  // The sizes are read after the start, once there is a window to measure.
  void Open(uint32_t width = 800, uint32_t height = 600) {
    Start(width, height);
    x0 = W() / 2 - 175;
    y0 = H() / 2 - 225;
  }

  // Clears the modes that decide which commands a click sends. The current plane and the
  // background and button options keep their values.
  void ResetModes() {
    app->modes.designShopOn = app->modes.paintBoothOn = app->flightSimOn = app->modes.sideBySideOn =
        0;
    app->modes.positionInfoOn = 0;
    app->modes.controlPanelOn = 1;
    app->frameReady = 0;
  }

  // A click at (X0 + dx, Y0 + dy) with the panel open.
  Outcome Click(int dx, int dy) {
    app->modes.controlPanelOn = 1;
    app->frameReady = 0;
    // Forgets earlier messages, so that the copy taken below holds only what this click sends.
    rec->seen.clear();
    ws.AdvanceClock(0.02);  // so a rendered frame has time to show
    // The log's counter runs on from click to click; the difference gives the frames shown by this
    // one.
    const int presents = log->presents;
    // The handler takes no position of its own; it reads the mouse state, which therefore has to
    // be set before the call.
    app->mouse.mouseX = x0 + dx;
    app->mouse.mouseY = y0 + dy;
    Outcome o;
    o.handled = app->HandleControlPanelClick();
    o.sent = rec->seen;
    o.controlPanelOn = app->modes.controlPanelOn;
    o.frameReady = app->frameReady;
    o.positionInfoOn = app->modes.positionInfoOn;
    o.framesRendered = log->presents - presents;
    return o;
  }

  // Reads the log as it stands, so a render has to come first. The list is empty when the bitmap
  // was not drawn.
  std::vector<gfx::Vec2> Marks(int bitmap) const { return DrawsOf(app->UiTexture(bitmap)); }
  gfx::Vec2 At(int dx, int dy) const { return {float(x0 + dx), float(y0 + dy)}; }
  // Begins a scene but does not end it, because drawing the panel does that itself. Clearing the
  // log first keeps the marks of an earlier render out of the results.
  void Render() {
    log->Clear();
    ASSERT_EQ(device()->BeginScene(), status::kOk);
    ASSERT_EQ(app->RenderControlPanel(), status::kOk);
  }
};

SeenMessage PanelShut(int c) {
  return {kCommandMsg, uintptr_t(c), 0};  // sent with the panel marked closed
}
// The plane and speed commands are expected with the panel still marked open, unlike the
// Background and Buttons commands.
SeenMessage PanelOpen(int c) {
  return {kCommandMsg, uintptr_t(c), 1};
}

TEST_F(ControlPanel, EveryItemActsInsideItsRectangleOnly) {
  Open();
  // The panel ends up open and one frame is shown, even where the command itself went out with the
  // panel marked closed.
  auto acts = [](std::vector<SeenMessage> sent, int info = 0) {
    return Outcome{true, std::move(sent), 1, 0, info, 1};
  };
  // Closing sends nothing and shows no frame; it only switches the panel off and sets frameReady.
  const Outcome close{true, {}, 0, 1, 0, 0};
  // The speed commands redraw the panel themselves as well.
  auto actsTwice = [](std::vector<SeenMessage> sent) {
    return Outcome{true, std::move(sent), 1, 0, 0, 2};
  };
  // Right and bottom lie just outside the item: Workshop takes x from 56 to 128, and 129 already
  // misses.
  const struct {
    const char* name;
    int left, top, right, bottom;
    Outcome expected;
  } items[] = {
      {"Workshop", 56, 80, 129, 106, acts({PanelShut(command::kDesignWorkshop)})},
      {"PaintBooth", 56, 121, 129, 147, acts({PanelShut(command::kPaintBooth)})},
      {"View Model", 56, 162, 129, 188, acts({})},
      // The simulator selects the current plane by a nested command.
      {"Fly Model", 56, 203, 129, 229,
       acts({PanelShut(command::kFlightSimulator), PanelShut(command::kPlane1)})},
      {"Side by side", 56, 244, 129, 270, acts({PanelShut(command::kSideBySide)})},
      {"close box", 322, 6, 342, 26, close},
      {"OK", 246, 100, 309, 120, close},
      {"Cancel", 246, 131, 309, 151, close},
      {"Background", 290, 198, 302, 209, acts({PanelShut(command::kBackground)})},
      {"Buttons", 290, 215, 302, 226, acts({PanelShut(command::kButtons)})},
      {"Plane #1", 290, 232, 302, 243, acts({PanelOpen(command::kPlane1)})},
      {"Plane #2", 290, 249, 302, 260, acts({PanelOpen(command::kPlane2)})},
      {"Frames/Sec", 290, 266, 302, 277, acts({}, 1)},
      {"speed up", 287, 363, 295, 371, actsTwice({PanelOpen(command::kSpeedUp)})},
      {"speed down", 287, 374, 295, 382, actsTwice({PanelOpen(command::kSpeedDown)})},
  };
  const Outcome none{false, {}, 1, 0, 0, 0};
  for (const auto& i : items) {
    SCOPED_TRACE(i.name);
    // The reset before each click matters because a click changes the modes. Frames/Sec, for one,
    // is expected to go from 0 to 1 both times.
    ResetModes();
    EXPECT_EQ(Click(i.left, i.top), i.expected) << "top left";
    ResetModes();
    EXPECT_EQ(Click(i.right - 1, i.bottom - 1), i.expected) << "bottom right";
    ResetModes();
    EXPECT_EQ(Click(i.right, i.top), none) << "right edge";
    ResetModes();
    EXPECT_EQ(Click(i.left, i.bottom), none) << "bottom edge";
  }
  ResetModes();
  EXPECT_EQ(Click(-1, -1), none);
  // This is the centre of the panel, where there is no item, so being inside the panel is not
  // enough to count as handled.
  EXPECT_EQ(Click(175, 225), none);
}

TEST_F(ControlPanel, FunctionItemsRunOnlyTheCommandsTheirFlagsCallFor) {
  Open();
  ResetModes();
  app->flightSimOn = 1;
  app->modes.designShopOn = 1;
  app->modes.paintBoothOn = 1;
  // Workshop: leave the simulator (which selects the plane and closes the workshop), then
  // open the workshop again.
  const int select = app->modes.currentPlane == 1 ? command::kPlane1 : command::kPlane2;
  Outcome o = Click(60, 85);
  // The comparison covers the order too: the simulator has to be left before the workshop is
  // opened, or leaving it would close the workshop again.
  EXPECT_EQ(o.sent,
            (std::vector<SeenMessage>{PanelShut(command::kFlightSimulator), PanelShut(select),
                                      PanelShut(command::kDesignWorkshop)}));
  EXPECT_EQ(app->modes.paintBoothOn, 0);

  // View Model leaves the workshop; from flight that command first leaves the simulator
  // itself (which selects the plane and closes the booth and the twin view).
  app->modes.designShopOn = app->modes.paintBoothOn = app->flightSimOn = app->modes.sideBySideOn =
      1;
  o = Click(60, 170);
  const std::vector<SeenMessage> leaveAll = {PanelShut(command::kDesignWorkshop),
                                             PanelShut(command::kFlightSimulator),
                                             PanelShut(command::kPlane1)};
  EXPECT_EQ(o.sent, leaveAll);
  EXPECT_EQ(o.controlPanelOn, 1);
  // Three commands went out, yet just one frame is shown.
  EXPECT_EQ(o.framesRendered, 1);

  // Fly Model while flying only re-renders (and leaves the workshop).
  ResetModes();
  app->flightSimOn = 1;
  app->modes.designShopOn = 1;
  o = Click(60, 210);
  EXPECT_TRUE(o.handled);
  EXPECT_TRUE(o.sent.empty());
  EXPECT_EQ(o.framesRendered, 1);
  EXPECT_EQ(app->modes.designShopOn, 0);

  // PaintBooth when the booth is already shown does nothing but clear the workshop.
  ResetModes();
  app->modes.paintBoothOn = 1;
  app->modes.designShopOn = 1;
  EXPECT_TRUE(Click(60, 125).sent.empty());
  EXPECT_EQ(app->modes.designShopOn, 0);

  // Background, Buttons and Side by side also leave the workshop first.
  for (int dy : {200, 217}) {
    // Set again on each pass because the click before cleared it. The two heights fall inside
    // Background (198 to 208) and Buttons (215 to 225).
    app->modes.designShopOn = 1;
    Click(291, dy);
    EXPECT_EQ(app->modes.designShopOn, 0) << dy;
  }
  app->modes.designShopOn = 1;
  Click(60, 250);
  EXPECT_EQ(app->modes.designShopOn, 0);
}

TEST_F(ControlPanel, ThePanelIsDrawnAtTheCentreAndEndsTheScene) {
  Open(640, 480);
  // 640 / 2 - 175 = 145 and 480 / 2 - 225 = 15.
  EXPECT_EQ(x0, 145);
  EXPECT_EQ(y0, 15);
  // Keeps the pointer off the OK and Cancel buttons, whose highlights depend on it and must be
  // missing below.
  app->mouse.mouseX = 0;
  app->mouse.mouseY = 0;
  Render();
  EXPECT_EQ(Marks(182), (std::vector<gfx::Vec2>{{145, 15}}));
  EXPECT_TRUE(Marks(185).empty());
  EXPECT_TRUE(Marks(186).empty());
  EXPECT_EQ(log->Count("EndScene"), 1);
}

TEST_F(ControlPanel, TheSpeedLevelIsPrintedInTwoCellsInTheTextColour) {
  Open(640, 480);
  // Levels of one digit also need two glyphs, so the text always fills both cells and starts at
  // the same place.
  const struct {
    int level;
    size_t glyphs;
  } cases[] = {{6, 2}, {1, 2}, {10, 2}};
  for (const auto& c : cases) {
    app->view.speedLevel = c.level;
    Render();
    // The text is the one draw in the speed colour.
    const gfx::recording::DrawRecord* text = nullptr;
    for (const auto& d : log->draws) {
      uint32_t colour = 0;
      // The colour follows four floats of position, 16 bytes in. The stride check keeps the
      // four-byte read inside the first vertex.
      if (d.VertexCount() > 0 && d.stride >= 20) std::memcpy(&colour, &d.vertices[16], 4);
      if (colour == 0xFF004080) {
        // Fails if a second draw uses the same colour, as the search would then be ambiguous.
        EXPECT_EQ(text, nullptr) << c.level;
        text = &d;
      }
    }
    ASSERT_NE(text, nullptr) << c.level;
    EXPECT_EQ(text->primitiveCount, 2 * c.glyphs) << c.level;  // two triangles a glyph
    float left = 1e9f, top = 1e9f;
    for (uint32_t i = 0; i < text->VertexCount(); ++i) {
      left = std::min(left, text->Position(i).x);
      top = std::min(top, text->Position(i).y);
    }
    // The glyph corners lie half a pixel up and left of the pixel grid. Adding 0.5 gives the whole
    // positions 408 and 378.
    EXPECT_EQ(left + 0.5f, 145 + 263) << c.level;
    EXPECT_EQ(top + 0.5f, 15 + 363) << c.level;
  }
}

TEST_F(ControlPanel, OkAndCancelLightUpOnePixelInsideTheirClickAreas) {
  Open();
  // The highlight covers x from 247 to 307, while the click area runs from 246 to 308; the rows
  // are the same for both.
  const struct {
    int dx, dy;
    bool ok, cancel;
  } cases[] = {
      {247, 100, true, false},  {307, 119, true, false},  {246, 100, false, false},
      {308, 110, false, false}, {250, 120, false, false}, {247, 131, false, true},
      {307, 150, false, true},  {246, 140, false, false}, {308, 131, false, false},
      {250, 151, false, false},
  };
  for (const auto& c : cases) {
    app->mouse.mouseX = x0 + c.dx;
    app->mouse.mouseY = y0 + c.dy;
    Render();
    EXPECT_EQ(Marks(185).size(), c.ok ? 1u : 0u) << c.dx << "," << c.dy;
    EXPECT_EQ(Marks(186).size(), c.cancel ? 1u : 0u) << c.dx << "," << c.dy;
    if (c.ok) {
      // The image goes to a fixed corner, wherever on the button the pointer is.
      EXPECT_EQ(Marks(185)[0], At(247, 100));
    }
    if (c.cancel) {
      EXPECT_EQ(Marks(186)[0], At(247, 131));
    }
  }
  // The pixel just outside the highlight still closes the panel.
  ResetModes();
  EXPECT_EQ(Click(246, 100).controlPanelOn, 0);
  ResetModes();
  EXPECT_EQ(Click(308, 150).controlPanelOn, 0);
}

TEST_F(ControlPanel, CheckMarksShowTheDisplayOptions) {
  Open();
  const struct {
    int background, buttons, plane, info;
    std::vector<int> ys;
  } cases[] = {
      {0, 0, 0, 0, {}},
      {1, 0, 1, 0, {198, 232}},
      {0, 1, 2, 1, {215, 249, 266}},
      {1, 1, 1, 1, {198, 215, 232, 266}},
  };
  for (const auto& c : cases) {
    app->modes.backgroundOn = c.background;
    app->modes.viewButtonsOn = c.buttons;
    app->modes.currentPlane = c.plane;
    app->modes.positionInfoOn = c.info;
    Render();
    std::vector<gfx::Vec2> expected;
    // The heights equal the tops of the clickable boxes, and they are listed in drawing order
    // because the comparison is ordered.
    for (int y : c.ys) expected.push_back(At(290, y));
    EXPECT_EQ(Marks(183), expected) << c.background << c.buttons << c.plane << c.info;
  }
}

TEST_F(ControlPanel, SelectionFramesShowTheModesAndCanShowTwoAtOnce) {
  Open();
  // Each frame starts 3 pixels above and left of its item: Workshop at (56, 80) has its frame at
  // (53, 77). View Model is framed when the workshop, booth and simulator are all off; the twin
  // view adds its frame to whichever is shown.
  const struct {
    int shop, booth, flight, twin;
    std::vector<int> ys;
  } cases[] = {
      {0, 0, 0, 0, {159}},      {1, 0, 0, 0, {77}},       {0, 1, 0, 0, {118}},
      {0, 0, 1, 0, {200}},      {0, 0, 1, 1, {200, 241}}, {0, 0, 0, 1, {159, 241}},
      {0, 1, 0, 1, {118, 241}},
  };
  for (const auto& c : cases) {
    app->modes.designShopOn = c.shop;
    app->modes.paintBoothOn = c.booth;
    app->flightSimOn = c.flight;
    app->modes.sideBySideOn = c.twin;
    Render();
    std::vector<gfx::Vec2> expected;
    for (int y : c.ys) expected.push_back(At(53, y));
    EXPECT_EQ(Marks(184), expected) << c.shop << c.booth << c.flight << c.twin;
  }
}

}  // namespace
