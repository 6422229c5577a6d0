// SPDX-License-Identifier: GPL-3.0-or-later
// The flight simulator: the joystick, the plane's step along its nose, its turn and speed.
#pragma once

#include "aircraft/design_state.h"
#include "common/modes.h"
#include "view/view_state.h"

namespace view {

// The stick's aileron and elevator while flying; a centred stick is applied once.
void ApplyJoystick(ViewState& view, double joystickX, double joystickY);
// One frame of flight: the turn, then the step along the plane's nose.
void FlightStep(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design);
void ApplyFlightRates(ViewState& view);
// The speed level clamped, and the speed it stands for.
void UpdateFlightSpeed(ViewState& view);

}  // namespace view
