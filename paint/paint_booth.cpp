// SPDX-License-Identifier: GPL-3.0-or-later
// The Paint Booth panel: drawing, clicks, the colour dialog.
#include "paint/paint_booth.h"

#include "common/ids.h"
#include "paint/paint_at.h"
#include "paint/paint_booth_layout.h"

namespace {

// Draws the paint panel at the right of the window and turns mouse presses on it into actions. The
// two halves meet in PaintState: the click handler raises a button's flag, has frames rendered so
// that DrawPaintBooth shows the pressed look, and lowers it again. Painting, choosing a colour and
// changing the surface happen directly, while undo, trim and save are posted to the window as
// commands. Drawing and hit testing both take their positions from the layout header.
constexpr int kTitleBarTile = 221;
constexpr int kCaption = 220;
constexpr int kHelpButton = 210;
constexpr int kNextStepButton = 244;
constexpr int kButtonRow = 1;         // uiTexture slot of the row of five buttons
constexpr int kFirstPressedLook = 2;  // uiTexture slots 2..5: Color, Next, Prev, Undo
constexpr int kSavePressedLook = 187;
constexpr double kPressLookSeconds = 0.15;

// The order and size of the fields must match kScreenColorTextured, because the vertices go to the
// device as raw memory: seven 4-byte fields, 28 bytes.
struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// The whole texture, unscaled, unturned, white.
Status DrawSprite(gfx::Sprite* sprite, gfx::Texture* texture, float x, float y) {
  // Missing art becomes a status instead of a null access. Most callers ignore it, so a missing
  // sprite just leaves a gap in the panel.
  if (!sprite || !texture) return status::kInvalidCall;
  const gfx::Vec2 at{x, y};
  return sprite->Draw(texture, nullptr, nullptr, nullptr, 0.0f, &at, 0xFFFFFFFF);
}

}  // namespace

namespace paint {

Status DrawPaintBooth(const PaintState& paint, const aircraft::PlaneResources& planes,
                      const common::InterfaceArt& art, CAppShell& shell, int plane,
                      CTextFont* font) {
  if (!shell.device) return status::kFail;
  gfx::Sprite* s = art.sprite.get();
  const float width = static_cast<float>(shell.backBufferDesc.width);
  const int height = static_cast<int>(shell.backBufferDesc.height);
  const float halfH = static_cast<float>(height) / 2.0f;
  const float left = width + paint::kBoothImageLeft;
  const float top = halfH + paint::kBoothImageTop;

  // Title bar across the whole width, then its caption in the middle.
  for (int i = 0; static_cast<float>(i) < width / 256.0f + 1.0f; ++i)
    DrawSprite(s, art.SpriteTexture(kTitleBarTile), 256.0f * static_cast<float>(i), 0);
  DrawSprite(s, art.SpriteTexture(kCaption), width / 2.0f - 128.0f, 0);

  // The surface at its own size, texel for pixel.
  const bool validPlane =
      plane >= 1 && plane <= kPlaneCount && IsValidSurface(paint.currentSurface);
  gfx::Texture* image =
      validPlane ? planes.paintSurface[plane - 1][paint.currentSurface].get() : nullptr;
  const float size =
      validPlane ? static_cast<float>(SurfaceSize(paint.currentSurface).value) : 0.0f;
  // Point sampling keeps the texels unblended at their own size, and lighting is off so that the
  // colours appear as painted.
  shell.device->SetTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfPoint);
  shell.device->SetTextureStageState(0, gfx::kTssMagFilter, gfx::kTexfPoint);
  shell.device->SetRenderState(gfx::kRsLighting, 0);
  // A surface that is not there counts as a failed draw, not as a blank quad.
  const bool drawn = image && DrawScreenQuad(shell.device.get(), image, left, top, left + size,
                                             top + size, 0xFFFFFFFF, 0.0f);
  // Set back before the result is tested, so a failed draw does not leave point sampling behind.
  // These are fixed values, not the ones found on entry: linear filtering and lighting on.
  shell.device->SetTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfLinear);
  shell.device->SetTextureStageState(0, gfx::kTssMagFilter, gfx::kTexfLinear);
  shell.device->SetRenderState(gfx::kRsLighting, 1);
  if (!drawn) {
    // The message appears for plane 1 only; for other planes the returned status alone tells of
    // the failure.
    if (plane == 1)
      shell.windowSystem()->MessageBox(platform::WindowHandle::None, "   Texture Draw Failed   ",
                                       nullptr, platform::mb::kOk);
    return status::kFail;
  }

  // The button row, then the pressed look of a button being clicked.
  const float rowTop = halfH + paint::kBoothRowTop;
  // The one sprite whose failure ends the drawing; the buttons after it are then left out.
  if (Status hr =
          DrawSprite(s, art.uiTexture[kButtonRow].get(), left + paint::kBoothRowLeft, rowTop);
      Failed(hr)) {
    shell.windowSystem()->MessageBox(platform::WindowHandle::None,
                                     "   Buttons_Sprite->Draw Failed   ", nullptr,
                                     platform::mb::kOk);
    return hr;
  }
  // The order is tied to two tables: entry b uses texture slot kFirstPressedLook + b and position
  // kBoothPressedLeft[b]. Undo is b = 3, so slot 5, 210 pixels from the image's left. Save has a
  // texture of its own and position 4.
  const int32_t pressed[4] = {paint.colorButtonDown, paint.nextButtonDown, paint.prevButtonDown,
                              paint.undoButtonDown};
  for (int b = 0; b < 4; ++b)
    if (pressed[b])
      DrawSprite(s, art.uiTexture[kFirstPressedLook + b].get(), left + paint::kBoothPressedLeft[b],
                 rowTop);
  if (paint.saveButtonDown)
    DrawSprite(s, art.UiTexture(kSavePressedLook), left + paint::kBoothPressedLeft[4], rowTop);
  DrawSprite(s, art.trimButton.get(), left + paint::kBoothTrimLeft, halfH + paint::kBoothTrimTop);

  // A height of exactly 600 leaves both out. At 768 their top is 384 + 192 + 20 = 596, below the
  // Trim area, which ends at 384 + 161 = 545.
  if (height > paint::kBoothLowerButtonsMinHeight) {
    const float y = static_cast<float>(paint::BoothLowerButtonsTop(height));
    DrawSprite(s, art.SpriteTexture(kHelpButton), left + paint::kBoothHelpLeft, y);
    DrawSprite(s, art.SpriteTexture(kNextStepButton), left + paint::kBoothNextStepLeft, y);
  }

  // The name of what is shown, over the 3D view's background above the image.
  const float captionY = top + paint::kBoothCaptionDy;
  // The caption's top is H/2 - 160 - 20, so it clears the 32 title rows from a height of 424
  // upward.
  if (const StatusOr<std::string> name = SurfaceName(paint.currentSurface);
      font && name.ok() && captionY >= paint::kTitleBarRows)
    font->DrawString(left, captionY, paint::kBoothCaptionColour, name.value.c_str(), 0);
  return status::kOk;
}

// The four corners run round the rectangle from the top left, as a fan needs to cover it with two
// triangles. Coordinates are window pixels with rhw 1, so no transform applies. It stops at the
// first failing call, and the texture stays bound to stage 0.
bool DrawScreenQuad(gfx::Device* device, gfx::Texture* texture, float left, float top, float right,
                    float bottom, uint32_t colour, float depth) {
  if (!device) return false;
  const ScreenVertex quad[4] = {{left, top, depth, 1.0f, colour, 0.0f, 0.0f},
                                {right, top, depth, 1.0f, colour, 1.0f, 0.0f},
                                {right, bottom, depth, 1.0f, colour, 1.0f, 1.0f},
                                {left, bottom, depth, 1.0f, colour, 0.0f, 1.0f}};
  if (Failed(device->SetTexture(0, texture))) return false;
  if (Failed(device->SetVertexShader(gfx::fvf::kScreenColorTextured))) return false;
  return Succeeded(device->DrawPrimitiveUP(gfx::kPtTriangleFan, 2, quad, sizeof quad[0]));
}

// True means the press landed on the panel, not that the action worked: a failed fill or a
// cancelled colour dialog still returns true.
bool HandlePaintBoothClick(PaintState& paint, aircraft::PlaneResources& planes,
                           const common::Modes& modes, const common::Mouse& mouse,
                           CAppShell& shell) {
  if (!modes.paintBoothOn) return false;
  const int width = static_cast<int>(shell.backBufferDesc.width);
  const int height = static_cast<int>(shell.backBufferDesc.height);
  // With a 1024 x 768 back buffer, a press at (740, 500) falls in Color, which spans x 729 to 768
  // and y 492 to 516.
  const std::optional<paint::BoothArea> area =
      paint::BoothAreaAt(mouse.mouseX, mouse.mouseY, width, height);
  if (!area) return false;

  // The button shows pressed for a moment before it acts.
  auto pressLook = [&shell](int32_t& flag) {
    // The first frame shows the pressed look at once, the timed ones hold it, and the last, after
    // the flag is lowered, shows the button up before the action starts.
    flag = 1;
    shell.RenderOneFrame();
    shell.RenderFramesFor(kPressLookSeconds);
    flag = 0;
    shell.RenderOneFrame();
  };
  switch (*area) {
    case paint::BoothArea::Image:
      PaintAt(paint, planes, mouse, shell, modes.currentPlane, paint.currentSurface, true);
      break;
    case paint::BoothArea::Color:
      pressLook(paint.colorButtonDown);
      // frameReady stays 0 exactly while the dialog is open and returns to 1 whether or not a
      // colour was chosen.
      shell.frameReady = 0;
      ChoosePaintColor(paint, shell);
      shell.frameReady = 1;
      break;
    case paint::BoothArea::Next:
      pressLook(paint.nextButtonDown);
      // Steps round: the last surface is followed by 0, and Prev does the reverse. It changes
      // after the pressed look, so those frames still show the old surface.
      paint.currentSurface =
          paint.currentSurface + 1 == kSurfaceCount ? 0 : paint.currentSurface + 1;
      break;
    case paint::BoothArea::Prev:
      pressLook(paint.prevButtonDown);
      paint.currentSurface =
          paint.currentSurface == 0 ? kSurfaceCount - 1 : paint.currentSurface - 1;
      break;
    case paint::BoothArea::Undo:
      pressLook(paint.undoButtonDown);
      // Posted, not called: the command waits in the window's message queue, and this handler
      // returns without knowing its outcome. Trim and Save work the same way.
      shell.windowSystem()->PostMessage(shell.window, platform::msg::kCommand, command::kUndo, 0);
      break;
    case paint::BoothArea::Trim:
      shell.windowSystem()->PostMessage(shell.window, platform::msg::kCommand, command::kTrim, 0);
      break;
    case paint::BoothArea::Save:
      pressLook(paint.saveButtonDown);
      shell.windowSystem()->PostMessage(shell.window, platform::msg::kCommand,
                                        command::kSavePaintScheme, 0);
      break;
  }
  return true;
}

bool ChoosePaintColor(PaintState& paint, CAppShell& shell) {
  // The dialog gets a copy that starts at the present colour, so cancelling leaves paintColor as
  // it was.
  platform::ColorRef chosen = paint.paintColor;
  // The dialog reads and keeps the custom colours, which live for the whole run.
  if (!shell.windowSystem()->ChooseColor(shell.window, &chosen, &paint.customColors)) return false;
  paint.paintColor = chosen;
  return true;
}

}  // namespace paint
