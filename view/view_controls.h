// SPDX-License-Identifier: GPL-3.0-or-later
// Turning and placing the planes outside the flight simulator: the frame's turn, the arrow
// keys' rates, the mouse drag, the view presets and where each mode puts the planes.
#pragma once

#include <functional>
#include <optional>

#include "aircraft/assembly.h"
#include "aircraft/design_state.h"
#include "common/modes.h"
#include "shell/app_shell.h"
#include "view/view_state.h"

namespace view {

// One fixed step of motion: flight, or the turn about each plane's pivot.
Status StepMotion(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design);
// Once a frame, after its steps: the position remembered and the direction shown.
Status AdvanceFrame(ViewState& view);
// Whether the steps change anything: a flight, auto-rotate, a drag, or a turn or move left
// running by held keys or a view button.
bool Moving(const ViewState& view, const common::Modes& modes);
// After a step, while a move towards or away from the camera runs outside flight: a shown
// plane (one with a radius) that passed its distance limit (view::ModelDistanceLimits with its
// radius, on a viewport `height` high) is put back on it, both planes alike, and that motion
// stops there.
void KeepWithinDistance(ViewState& view, std::optional<float> radius1, std::optional<float> radius2,
                        int height);
// Shift, Control, Escape and Space, then an arrow key's rate step.
void HandleViewKeyDown(ViewState& view, CAppShell& shell, int key);
void HandleViewKeyUp(ViewState& view, common::Modes& modes, int key);
// The turn and move of the next frames from the arrow keys' rates.
void ApplyViewRates(ViewState& view);
// The drag's turn from the mouse's move since the last call; the end of a drag stops it.
void UpdateDragRotation(ViewState& view, const common::Mouse& mouse);
// Turns both planes to a preset (1 top, 2 side, 3 bottom, 4 reset, 5 flight start).
void SetViewPreset(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design,
                   bool flightSimOn, int preset);
// Puts the planes where the current mode shows them.
void PlacePlanes(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design,
                 bool flightSimOn);
// The group scalings of the design's size changes.
void SetGroupScales(ViewState& view, const assembly::SizeChanges& sizes);
// Where the planes start once their meshes are loaded.
void StartPlacement(ViewState& view);
// An opened design shown in the view the planes are in now: plane 2's turn and place, with
// the sizes applied by `applyPartSizes` in between.
void ReapplyDesign(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design,
                   const std::function<void()>& applyPartSizes);

}  // namespace view
