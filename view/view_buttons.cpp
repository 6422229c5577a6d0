// SPDX-License-Identifier: GPL-3.0-or-later
// The view button strip.
#include "view/view_buttons.h"

#include "common/ids.h"
#include "view/view_controls.h"
#include "view/view_layout.h"
#include "view/view_rules.h"

namespace {

// Draws the view button strip at the window's bottom right corner and turns mouse presses on it
// into actions. Drawing and hit testing both shift the same kind of corner offsets by the back
// buffer size, so they agree only while both read the layout tables. A press either changes the
// view at once, sends key messages as if an arrow were held, or posts a command that the window
// handles later. The Paint Booth's own two buttons are tested before the strip.
constexpr uint32_t kWhite = 0xFFFFFFFF;

}  // namespace

namespace view {

// Only the strip's own draw decides the result: a failure there shows a message and ends the call,
// while the results of the later draws are ignored.
Status DrawViewButtons(const common::Modes& modes, const common::InterfaceArt& art,
                       CAppShell& shell) {
  const int w = static_cast<int>(shell.backBufferDesc.width);
  const int h = static_cast<int>(shell.backBufferDesc.height);
  const float wf = static_cast<float>(w), hf = static_cast<float>(h);

  // The table offsets are negative, measured from the bottom right corner: on an 800 x 600 back
  // buffer the strip starts at (500, 514).
  const gfx::Vec2 stripAt{wf + view::kStripAt.x, hf + view::kStripAt.y};
  const Status hr = art.sprite ? art.sprite->Draw(art.UiTexture(view::kStripBitmap), nullptr,
                                                  nullptr, nullptr, 0, &stripAt, kWhite)
                               : status::kInvalidCall;
  // A missing sprite counts as a failed draw, so past this return art.sprite can be used without
  // another check.
  if (Failed(hr)) {
    shell.windowSystem()->MessageBox(platform::WindowHandle::None,
                                     "   View Buttons_Sprite->Draw Failed   ", nullptr,
                                     platform::mb::kOk);
    return hr;
  }

  // The underbar marks the current plane's button.
  const view::Point bar =
      modes.currentPlane == 1 ? view::kUnderbarPlane1At : view::kUnderbarPlane2At;
  const gfx::Vec2 barAt{wf + bar.x, hf + bar.y};
  art.sprite->Draw(art.UiTexture(view::kUnderbarBitmap), nullptr, nullptr, nullptr, 0, &barAt,
                   kWhite);

  if (!modes.paintBoothOn) {
    // The extra tile covers a width that is no multiple of 256: at 800 the bound is 4.125, so five
    // tiles are drawn, from x 0 to x 1024.
    for (int i = 0; i < wf / view::kTitleTileWidth + 1; ++i) {
      const gfx::Vec2 tileAt{static_cast<float>(i * view::kTitleTileWidth), 0};
      art.sprite->Draw(art.SpriteTexture(view::kTitleBarBitmap), nullptr, nullptr, nullptr, 0,
                       &tileAt, kWhite);
    }
    const gfx::Vec2 captionAt{wf / 2 - view::kTitleCaptionHalfWidth, 0};
    art.sprite->Draw(art.SpriteTexture(view::kTitleCaptionBitmap), nullptr, nullptr, nullptr, 0,
                     &captionAt, kWhite);
  }
  return status::kOk;
}

// Returns true when the press was used up, even if nothing visible happened, so the caller can
// tell it from a press meant for something else.
bool HandleViewButtonClick(ViewState& view, const common::Modes& modes, const common::Mouse& mouse,
                           const aircraft::DesignState& design, CAppShell& shell) {
  const int w = static_cast<int>(shell.backBufferDesc.width);
  const int h = static_cast<int>(shell.backBufferDesc.height);
  platform::WindowSystem* ws = shell.windowSystem();

  if (modes.paintBoothOn) {
    // The booth's Help and Next Step act only on tall windows, but always take the press.
    if (view::BoothButtonArea(view::kBoothHelp, w, h).Contains(mouse.mouseX, mouse.mouseY)) {
      // Without loaded resources there is no dialog to show, but the press is still taken.
      if (h >= view::kBoothButtonsMinHeight && shell.instance.resources)
        ws->DialogBox(*shell.instance.resources, resource_id::kDemoHelpDialog, shell.window);
      return true;
    }
    if (view::BoothButtonArea(view::kBoothNextStep, w, h).Contains(mouse.mouseX, mouse.mouseY)) {
      if (h >= view::kBoothButtonsMinHeight)
        ws->PostMessage(shell.window, platform::msg::kCommand, command::kPaintBooth, 0);
      return true;
    }
  }
  if (!modes.viewButtonsOn) return false;

  // The group area is a first filter, then the group's buttons are tested. At 1024 x 768 a press
  // at (780, 700) has the offsets (-244, -68), which lie in ViewGroup and there in "Side view". A
  // press between buttons falls through to false.
  for (const view::StripGroupArea& group : view::kStripGroups) {
    if (!view::StripArea(group.area, w, h).Contains(mouse.mouseX, mouse.mouseY)) continue;
    for (const view::StripButton& b : view::kStripButtons) {
      if (b.group != group.group ||
          !view::StripArea(b.area, w, h).Contains(mouse.mouseX, mouse.mouseY))
        continue;
      // Posted commands wait in the message queue, so the mode they switch is still the old one
      // when this function returns.
      auto post = [&](int c) { ws->PostMessage(shell.window, platform::msg::kCommand, c, 0); };
      switch (b.action) {
        case view::StripAction::Keys:
          // Each key-down adds one rate step; the key stays held until the button is released.
          if (b.modifier) ws->SendMessage(shell.window, platform::msg::kKeyDown, b.modifier, 0);
          // SendMessage returns only after the message is handled, so the modifier sent before is
          // already in force when the first arrow arrives.
          for (int i = 0; i < view.buttonRepeatCount; ++i)
            ws->SendMessage(shell.window, platform::msg::kKeyDown, b.arrow, 0);
          view.heldKey = b.arrow;
          view.keyHeld = 1;
          break;
        case view::StripAction::TopView:
          SetViewPreset(view, modes, design, shell.flightSimOn, view::kTopView);
          break;
        case view::StripAction::SideView:
          SetViewPreset(view, modes, design, shell.flightSimOn, view::kSideView);
          break;
        case view::StripAction::BottomView:
          SetViewPreset(view, modes, design, shell.flightSimOn, view::kBottomView);
          break;
        case view::StripAction::ResetView:
          SetViewPreset(view, modes, design, shell.flightSimOn, view::kResetView);
          break;
        case view::StripAction::SideBySide:
          post(command::kSideBySide);
          PlacePlanes(view, modes, design, shell.flightSimOn);
          break;
        case view::StripAction::Plane1:
          post(command::kPlane1);
          break;
        case view::StripAction::Plane2:
          post(command::kPlane2);
          break;
        case view::StripAction::AutoRotate:
          post(command::kRotate);
          break;
        case view::StripAction::PaintBooth:
          post(command::kPaintBooth);
          break;
        case view::StripAction::DesignWorkshop:
          post(command::kDesignWorkshop);
          break;
      }
      return true;
    }
  }
  return false;
}

}  // namespace view
