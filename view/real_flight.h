// SPDX-License-Identifier: GPL-3.0-or-later
// The "Real flight" mode of the flight simulator: the design flown by the flight model, seen
// from where an RC pilot stands beside the runway. The program's world here is the flight
// model's in model units (feet): the ground at y = 0, the runway along x in front of the pilot.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flight/flight_model.h"
#include "shell/graphics/math_types.h"

namespace view {

// Where things are, in model units.
constexpr float kPilotEyeHeight = 5.5f;  // a standing pilot
constexpr float kPilotDistance = 30.f;   // from the runway's centre line, on the -z side
constexpr float kRunwayStartX = -60.f;   // where the plane stands ready, rolling towards +x
constexpr float kRunwayHalfWidth = 10.f;
constexpr float kRunwayHalfLength = 250.f;
constexpr float kGroundHalfSize = 900.f;
constexpr float kPlaneSpacing = 12.f;  // plane 1 beside plane 2, towards the pilot, side by side

struct RealFlight {
  std::array<std::unique_ptr<flight::FlightModel>, 2> models;  // by plane - 1
  std::array<gfx::Vec3, 2> centreOfGravity{};  // model units, in the plane's own axes
  flight::Controls controls;
  // What has been reported to the trace of the followed plane: lift-off, the climb, a crash.
  int milestones = 0;
};

// Both planes stand on the runway, ready. `plane2` may be empty (only plane 1 flies).
bool StartRealFlight(RealFlight& rf, const std::vector<flight::PartShape>& plane1,
                     const std::vector<flight::PartShape>& plane2, std::string* error);

// `steps` steps of the flight model for every plane that has one.
void AdvanceRealFlight(RealFlight& rf, int steps);

// The matrix a part group of `plane` is drawn with: its design matrix, then the body's
// attitude and position. Identity placement while the plane has no model.
gfx::Matrix RealFlightWorld(const RealFlight& rf, int plane, const gfx::Matrix& design);

struct PilotCamera {
  gfx::Matrix view;
  gfx::Matrix projection;
};
// The pilot looks at `plane` and zooms in gently once it is far away.
PilotCamera PilotCameraFor(const RealFlight& rf, int plane, float aspect);

// The sticks a pilot holds: the arrow-key rates, a joystick's axes, a mouse drag's turn.
struct StickInputs {
  double pitchRate = 0, rollRate = 0, yawRate = 0;  // the keys': 0.02 a repeat
  double joystickX = 0, joystickY = 0;              // after the dead zone, about +-0.45
  double dragPitch = 0, dragRoll = 0;               // the drag's turn, rad per step
  double throttleLever = -1;                        // a joystick's lever 0..1, -1 for none
};

// The throttle from a joystick's lever, else from the speed level (1 idle .. 10 full); the
// sticks from the keys (each key repeat a tenth of full deflection), overridden by a deflected
// joystick or a held drag.
flight::Controls RealFlightControls(int speedLevel, const StickInputs& in);

// "Airspeed 12.3 m/s  Height 4.5 m  Throttle 60 %", or the crash notice.
std::string RealFlightReadout(const RealFlight& rf, int plane, int speedLevel);

// The field: grass, runway and its centre-line dashes, as triangles with upward normals.
struct GroundPatch {
  uint32_t colour;                   // 0xAARRGGBB
  std::vector<gfx::Vec3> triangles;  // three corners each, clockwise seen from above
};
std::vector<GroundPatch> GroundPatches();

}  // namespace view
