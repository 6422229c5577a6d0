// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on the Design Workshop screen and the changes they make.
#include "workshop/workshop_actions.h"

#include "common/ids.h"
#include "workshop/workshop_layout.h"

namespace workshop {

namespace {

// View presets of the view controls.
constexpr int kTopViewPreset = 1;
constexpr int kSideViewPreset = 2;
constexpr int kResetViewPreset = 4;

}  // namespace

bool HandleWorkshopClick(WorkshopState& workshop, common::Modes& modes,
                         aircraft::DesignState& design, const common::Mouse& mouse,
                         CAppShell& shell, const Changes& changes) {
  if (!modes.designShopOn) return false;
  platform::WindowSystem* ws = shell.windowSystem();
  const int W = static_cast<int>(shell.backBufferDesc.width);
  const int H = static_cast<int>(shell.backBufferDesc.height);
  auto hit = [&](const Area& a) { return a.At(W, H).Contains(mouse.mouseX, mouse.mouseY); };
  auto post = [&](int command) {
    if (ws)
      ws->PostMessage(shell.window, platform::msg::kCommand, static_cast<uintptr_t>(command), 0);
  };
  auto send = [&](int command) {
    if (ws)
      ws->SendMessage(shell.window, platform::msg::kCommand, static_cast<uintptr_t>(command), 0);
  };

  int32_t* const flags[kGroupCount][kChoiceCount] = {
      {&workshop.replaceFuselageOn(), &workshop.sizeFuselageOn(), &workshop.positionFuselageOn()},
      {&workshop.replaceWingOn(), &workshop.sizeWingOn(), &workshop.positionWingOn()},
      {&workshop.replaceStabOn(), &workshop.sizeStabOn(), &workshop.positionStabOn()}};
  auto clearChoices = [&] {
    for (auto& group : flags)
      for (int32_t* f : group) *f = 0;
    workshop.partReplaced = 0;
  };

  // 1. The choices of the group panels.
  for (int g = 0; g < kGroupCount; ++g)
    for (int c = 0; c < kChoiceCount; ++c)
      if (hit(kChoiceAreas[g][c])) {
        clearChoices();
        *flags[g][c] = 1;
        return true;
      }

  // 2. A row of the replacement list, while the list is shown.
  if (!workshop.partReplaced)
    for (int g = 0; g < kGroupCount; ++g) {
      if (!*flags[g][kReplace]) continue;
      for (int r = 0; r < 4; ++r)
        if (hit(kListRowAreas[r])) {
          const int model = workshop.partListPage[g] == 2 ? r + 5 : r + 1;
          post(kReplaceCommands[g][model - 1]);
          workshop.partReplaced = 1;
          return true;
        }
      break;
    }

  // 3. The value arrows of the size and position panels.
  for (int a = 0; a < kArrowCount; ++a) {
    if (!hit(kArrowAreas[a])) continue;
    const int row = a / 2;
    const bool up = a % 2 == 0;
    // Rows show width (x), length (z) and height (y).
    constexpr int kSizeAxis[3] = {0, 2, 1};
    for (int g = 0; g < kGroupCount; ++g) {
      if (!*flags[g][kChangeSize]) continue;
      float* value = &design.partSizeChange[3 * g + kSizeAxis[row]];
      if (!(up ? StepUp(value) : StepDown(value, ChangeKind::Size))) continue;
      if (row == 2) workshop.heightChanged = 1;
      changes.applyPartSizes();
    }
    if (row < 2)
      for (int g = 0; g < kGroupCount; ++g) {
        if (!*flags[g][kPosition]) continue;
        // Row 1 moves along the length (Forward lowers z), row 2 up and down.
        float* value = &design.partPositionChange[2 * g + row];
        const bool raise = row == 0 ? !up : up;
        if (!(raise ? StepUp(value) : StepDown(value, ChangeKind::Position))) continue;
        workshop.moveAlongLength = row == 0 ? 1 : 0;
        changes.applyPartPositions();
      }
    return true;
  }

  // 4. The Base Model list.
  for (int i = 0; i < 8; ++i)
    if (hit(BaseModelArea(i))) {
      post(kModelCommands[i]);
      workshop.baseMarkerY = BaseModelArea(i).top;
      clearChoices();
      return true;
    }

  // 5. The page arrows turn the page of the list being shown.
  if (hit(kPageArrowsArea)) {
    for (int g = 0; g < kGroupCount; ++g)
      if (*flags[g][kReplace]) workshop.partListPage[g] = workshop.partListPage[g] == 1 ? 2 : 1;
    return true;
  }

  if (hit(kHelpArea)) {
    if (ws && shell.instance.resources)
      ws->DialogBox(*shell.instance.resources, resource_id::kWorkshopHelpDialog, shell.window);
    return true;
  }

  // Next Step closes the workshop and opens the Paint Booth.
  if (hit(kNextStepArea)) {
    send(command::kDesignWorkshop);
    modes.paintBoothOn = 0;
    post(command::kPaintBooth);
    return true;
  }

  if (hit(kOpenArea)) {
    send(command::kOpenAircraftFile);
    return true;
  }
  if (hit(kSaveArea)) {
    send(command::kSaveAircraftFile);
    return true;
  }
  return false;
}

int PresetForSizes(WorkshopState& workshop, const common::Modes& modes) {
  // Show the change from the side that makes it visible.
  if (!modes.designShopOn) return kResetViewPreset;
  const int preset = workshop.heightChanged ? kSideViewPreset : kTopViewPreset;
  workshop.heightChanged = 0;
  return preset;
}

int PresetForPositions(WorkshopState& workshop) {
  const int preset = workshop.moveAlongLength ? kTopViewPreset : kSideViewPreset;
  workshop.moveAlongLength = 1;
  return preset;
}

void ShowOpenedDesign(WorkshopState& workshop) {
  // The workshop shows the fuselage's Replace choice with a part picked; no other choice
  // may stay active behind it.
  workshop.ClearChoices();
  workshop.replaceFuselageOn() = 1;
  workshop.partReplaced = 1;
}

}  // namespace workshop
