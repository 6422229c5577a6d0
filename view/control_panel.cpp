// SPDX-License-Identifier: GPL-3.0-or-later
// The Control Panel overlay.
#include "view/control_panel.h"

#include "common/ids.h"
#include "view/view_controls.h"
#include "view/view_layout.h"

namespace {

// Shows a panel of sprites over the frame and turns mouse presses on it into mode changes. Drawing
// and click handling both derive the panel's origin from the back buffer size and shift the same
// kind of panel-relative rectangles by it, so the picture and its click areas move together.
// Drawing only reads the modes; a click changes them directly or through a command sent to the
// window, and the next frame drawn shows the result in the marks.
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

namespace view {

Status RenderControlPanel(const ViewState& view, const common::Modes& modes,
                          const common::Mouse& mouse, const common::InterfaceArt& art,
                          CTextFont* textFont, CAppShell& shell) {
  const view::Point o = view::PanelOrigin(static_cast<int>(shell.backBufferDesc.width),
                                          static_cast<int>(shell.backBufferDesc.height));
  // Coordinates are relative to the panel. Without a sprite the bitmaps are skipped, while the
  // speed text is still drawn and the scene still ended.
  auto draw = [&](int bitmap, int x, int y) {
    if (!art.sprite) return;
    const gfx::Vec2 at{static_cast<float>(o.x + x), static_cast<float>(o.y + y)};
    art.sprite->Draw(art.UiTexture(bitmap), nullptr, nullptr, nullptr, 0, &at, kWhite);
  };
  // The caller picks the column and the item supplies the row. The lookup result is dereferenced
  // at once, so an action passed here must have a panel item.
  auto mark = [&](view::PanelAction action, int bitmap, int x) {
    draw(bitmap, x, view::FindPanelItem(action)->markY);
  };

  // The panel picture goes first because the lit buttons, check marks and frames are laid over it.
  draw(view::kPanelBitmap, 0, 0);
  if (view::kOkLit.Moved(o.x, o.y).Contains(mouse.mouseX, mouse.mouseY))
    draw(view::kOkLitBitmap, view::kOkLit.left, view::kOkLit.top);
  if (view::kCancelLit.Moved(o.x, o.y).Contains(mouse.mouseX, mouse.mouseY))
    draw(view::kCancelLitBitmap, view::kCancelLit.left, view::kCancelLit.top);

  using A = view::PanelAction;
  const int check = view::kCheckMarkBitmap, frame = view::kSelectionFrameBitmap;
  if (modes.backgroundOn) mark(A::Background, check, view::kCheckMarkX);
  if (modes.viewButtonsOn) mark(A::Buttons, check, view::kCheckMarkX);
  if (modes.currentPlane == 1) mark(A::Plane1, check, view::kCheckMarkX);
  if (modes.currentPlane == 2) mark(A::Plane2, check, view::kCheckMarkX);
  if (modes.positionInfoOn) mark(A::FramesPerSecond, check, view::kCheckMarkX);
  if (view.realFlightOn) mark(A::RealFlight, check, view::kCheckMarkX);

  // Several frames can show at once (flying side by side).
  if (modes.designShopOn) mark(A::Workshop, frame, view::kSelectionFrameX);
  if (modes.paintBoothOn) mark(A::PaintBooth, frame, view::kSelectionFrameX);
  // View Model has no flag of its own: it is framed when the other three modes are off. Side by
  // side is not tested, so both frames can show together.
  if (!modes.paintBoothOn && !shell.flightSimOn && !modes.designShopOn)
    mark(A::ViewModel, frame, view::kSelectionFrameX);
  if (shell.flightSimOn) mark(A::FlyModel, frame, view::kSelectionFrameX);
  if (modes.sideBySideOn) mark(A::SideBySide, frame, view::kSelectionFrameX);

  if (textFont) {
    const view::SpeedText speed = view::FormatSpeedLevel(view.speedLevel);
    textFont->DrawString(static_cast<float>(o.x + view::kSpeedTextAt.x),
                         static_cast<float>(o.y + view::kSpeedTextAt.y), view::kSpeedTextColour,
                         speed.text, 0);
  }
  if (shell.device) shell.device->EndScene();
  return status::kOk;
}

bool HandleControlPanelClick(ViewState& view, common::Modes& modes, const common::Mouse& mouse,
                             const aircraft::DesignState& design, CAppShell& shell) {
  const view::Point o = view::PanelOrigin(static_cast<int>(shell.backBufferDesc.width),
                                          static_cast<int>(shell.backBufferDesc.height));
  const view::PanelItem* hit = nullptr;
  // The first item containing the mouse wins, so table order decides if areas overlap.
  for (const view::PanelItem& item : view::kPanelItems) {
    if (item.area.Moved(o.x, o.y).Contains(mouse.mouseX, mouse.mouseY)) {
      hit = &item;
      break;
    }
  }
  if (!hit) return false;

  platform::WindowSystem* ws = shell.windowSystem();
  // SendMessage returns after the command has been handled. The run helper depends on that, since
  // it clears the panel flag only for the length of the call.
  auto send = [&](int c) { ws->SendMessage(shell.window, platform::msg::kCommand, c, 0); };
  // Several commands refuse to act while the panel is open.
  auto run = [&](int c) {
    modes.controlPanelOn = 0;
    send(c);
    modes.controlPanelOn = 1;
  };

  using A = view::PanelAction;
  switch (hit->action) {
    case A::Workshop:
      // One command both enters and leaves the workshop: it is sent here when the mode is off and
      // under ViewModel when it is on. Without the guard a second press would switch the workshop
      // off again.
      modes.paintBoothOn = 0;
      if (shell.flightSimOn) run(command::kFlightSimulator);
      if (!modes.designShopOn) run(command::kDesignWorkshop);
      break;
    case A::PaintBooth:
      modes.designShopOn = 0;
      if (!modes.paintBoothOn) run(command::kPaintBooth);
      break;
    case A::ViewModel:
      if (modes.designShopOn) run(command::kDesignWorkshop);
      if (modes.paintBoothOn) run(command::kPaintBooth);
      if (shell.flightSimOn) run(command::kFlightSimulator);
      if (modes.sideBySideOn) {
        run(command::kSideBySide);
        // Placed after the commands above, so the flight flag passed on is the one they left
        // behind.
        PlacePlanes(view, modes, design, shell.flightSimOn);
      }
      break;
    case A::FlyModel:
      modes.designShopOn = 0;
      if (!shell.flightSimOn) run(command::kFlightSimulator);
      break;
    case A::SideBySide:
      modes.designShopOn = 0;
      run(command::kSideBySide);
      break;
    case A::Close:
      modes.controlPanelOn = 0;
      // Closing returns before the immediate redraw below and marks a frame as due instead.
      shell.frameReady = 1;
      return true;
    case A::Background:
      modes.designShopOn = 0;
      run(command::kBackground);
      break;
    case A::Buttons:
      modes.designShopOn = 0;
      run(command::kButtons);
      break;
    case A::Plane1:
      send(command::kPlane1);
      break;
    case A::Plane2:
      send(command::kPlane2);
      break;
    case A::FramesPerSecond:
      modes.positionInfoOn = !modes.positionInfoOn;
      break;
    case A::SpeedUp:
      send(command::kSpeedUp);
      break;
    case A::SpeedDown:
      send(command::kSpeedDown);
      break;
    case A::RealFlight:
      run(command::kRealFlight);
      break;
  }
  // Drawn before returning, so the marks answer the press at once.
  shell.RenderOneFrame();
  return true;
}

}  // namespace view
