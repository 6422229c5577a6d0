// SPDX-License-Identifier: GPL-3.0-or-later
// Clicks on the Design Workshop screen and the changes they make.
#pragma once

#include <functional>

#include "aircraft/design_state.h"
#include "common/modes.h"
#include "shell/app_shell.h"
#include "workshop/workshop_state.h"

namespace workshop {

// What a value arrow asks of the view once it has changed a size or a position.
struct Changes {
  std::function<void()> applyPartSizes;
  std::function<void()> applyPartPositions;
};

// A press on the workshop screen; false when it hit none of its controls.
bool HandleWorkshopClick(WorkshopState& workshop, common::Modes& modes,
                         aircraft::DesignState& design, const common::Mouse& mouse,
                         CAppShell& shell, const Changes& changes);
// The view preset that shows a size change (and the height flag cleared).
int PresetForSizes(WorkshopState& workshop, const common::Modes& modes);
// The view preset that shows a position change.
int PresetForPositions(WorkshopState& workshop);
// After a design file was opened in the workshop: the fuselage's Replace choice, part picked.
void ShowOpenedDesign(WorkshopState& workshop);

}  // namespace workshop
