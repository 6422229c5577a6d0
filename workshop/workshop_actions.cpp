// Clicks on the Design Workshop screen and the changes they make.
#include "aircraft/assembly.h"
#include "app/design_app.h"
#include "common/ids.h"
#include "shell/graphics/matrix.h"
#include "workshop/workshop_layout.h"

namespace {

using namespace workshop;

// View presets of the view controls.
constexpr int kTopViewPreset = 1;
constexpr int kSideViewPreset = 2;
constexpr int kResetViewPreset = 4;

}  // namespace

bool CDesignApp::HandleWorkshopClick() {
  if (!modes.designShopOn) return false;
  platform::WindowSystem* ws = windowSystem();
  const int W = static_cast<int>(backBufferDesc.width);
  const int H = static_cast<int>(backBufferDesc.height);
  auto hit = [&](const Area& a) { return a.At(W, H).Contains(mouse.mouseX, mouse.mouseY); };
  auto post = [&](int command) {
    if (ws) ws->PostMessage(window, platform::msg::kCommand, static_cast<uintptr_t>(command), 0);
  };
  auto send = [&](int command) {
    if (ws) ws->SendMessage(window, platform::msg::kCommand, static_cast<uintptr_t>(command), 0);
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
      ApplyPartSizes();
    }
    if (row < 2)
      for (int g = 0; g < kGroupCount; ++g) {
        if (!*flags[g][kPosition]) continue;
        // Row 1 moves along the length (Forward lowers z), row 2 up and down.
        float* value = &design.partPositionChange[2 * g + row];
        const bool raise = row == 0 ? !up : up;
        if (!(raise ? StepUp(value) : StepDown(value, ChangeKind::Position))) continue;
        workshop.moveAlongLength = row == 0 ? 1 : 0;
        ApplyPartPositions();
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
    if (ws && instance.resources)
      ws->DialogBox(*instance.resources, resource_id::kWorkshopHelpDialog, window);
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

void CDesignApp::ApplyPartSizes() {
  view.fuselageScale = assembly::GroupScale(design.partSizeChange, PartGroup::Fuselage);
  view.wingScale = assembly::GroupScale(design.partSizeChange, PartGroup::Wing);
  view.stabScale = assembly::GroupScale(design.partSizeChange, PartGroup::Stab);
  // Show the change from the side that makes it visible.
  if (modes.designShopOn) {
    SetViewPreset(workshop.heightChanged ? kSideViewPreset : kTopViewPreset);
    workshop.heightChanged = 0;
  } else {
    SetViewPreset(kResetViewPreset);
  }
}

void CDesignApp::ApplyPartPositions() {
  SetViewPreset(workshop.moveAlongLength ? kTopViewPreset : kSideViewPreset);
  workshop.moveAlongLength = 1;
}
