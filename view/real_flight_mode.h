// SPDX-License-Identifier: GPL-3.0-or-later
// The Real flight option in the running program: what a frame of the flight simulator does and
// draws while it is on. Off, the simulator is the constant-speed one, untouched.
#pragma once

#include <string>

#include "aircraft/design_state.h"
#include "aircraft/plane_resources.h"
#include "common/interface_art.h"
#include "common/modes.h"
#include "shell/graphics/graphics.h"
#include "shell/text_font.h"
#include "view/view_state.h"

namespace view {

inline bool RealFlightActive(const ViewState& view, bool flightSimOn) {
  return view.realFlightOn && flightSimOn;
}

// The option, from the Control Panel or the View menu. Switched while flying, the plane goes
// back to its start: on the runway, or to the constant-speed simulator's start position.
void ToggleRealFlight(ViewState& view, const common::Modes& modes,
                      const aircraft::DesignState& design, bool flightSimOn);

// Each frame: the models start (or start again) for the design as it is now, and the part
// groups are placed where the models have them.
Status PlaceRealFlight(ViewState& view, const aircraft::DesignState& design,
                       const aircraft::PlaneResources& planes);

// One fixed step of the program's motion while flying: the flight model's steps that fit in it.
void StepRealFlight(ViewState& view, const common::Modes& modes, double joystickX, double joystickY,
                    double throttleLever);

// Plane 1's data sheet (wing area, loading, balance, stall speed ...), or why there is none.
std::string DesignDataSheet(const aircraft::PlaneResources& planes,
                            const aircraft::DesignState& design);

// The pilot's camera, the sky and the field; called before the planes are drawn.
void DrawRealFlightScene(ViewState& view, const common::Modes& modes, gfx::Device* device,
                         gfx::Texture* sky, float width, float height);

// Puts the program's fixed camera back once the pilot's is no longer wanted.
void RestoreFixedCamera(ViewState& view, gfx::Device* device, float width, float height);

// Airspeed, height and throttle in the info text's place and colour.
void DrawRealFlightReadout(const ViewState& view, const common::Modes& modes, CTextFont* font);

}  // namespace view
