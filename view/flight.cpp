// SPDX-License-Identifier: GPL-3.0-or-later
// The flight simulator.
#include "view/flight.h"

#include "shell/graphics/matrix.h"
#include "view/view_rules.h"

namespace {

using gfx::Matrix;
using gfx::Vec3;

Matrix Translation(const Vec3& v) {
  return gfx::D3DXMatrixTranslation(v.x, v.y, v.z);
}

}  // namespace

namespace view {

void ApplyJoystick(ViewState& view, double joystickX, double joystickY) {
  if (!view.flying) return;
  // A centred stick is applied once; after that the keyboard keeps aileron and elevator.
  if (joystickX == 0 && joystickY == 0 && view.joystickIdleLatch) return;
  view.keyRates.rollRate = joystickX;
  view.keyRates.pitchRate = joystickY;
  view.stepRotation = gfx::D3DXMatrixRotationYawPitchRoll(
      static_cast<float>(0.02 * view.keyRates.yawRate), static_cast<float>(0.02 * joystickY),
      static_cast<float>(0.02 * joystickX));
  view.joystickIdleLatch = view.keyRates.rollRate == 0 && view.keyRates.pitchRate == 0;
}

void FlightStep(ViewState& view, const common::Modes& modes, const aircraft::DesignState& design) {
  const Vec3 p = view.plane2Position();
  Matrix* groups[3] = {&view.fuselageWorld, &view.wingWorld, &view.stabWorld};
  const Matrix* scales[3] = {&view.fuselageScale, &view.wingScale, &view.stabScale};
  for (Matrix* g : groups) *g = *g * Translation(Vec3{} - g->Translation());

  Matrix attitude = view.plane2World;  // before this frame's turn
  attitude.SetTranslation({});
  for (int r = 0; r < 3; ++r) attitude.m[r][3] = 0;
  attitude.m[3][3] = 1;

  if (view.dragging) {
    // The mouse turns the plane about the world axes.
    for (Matrix* g : groups) *g = *g * view.stepRotation;
    view.plane2World = view.plane2World * view.stepRotation;
  } else {
    // Keys and joystick turn it about its own axes.
    for (int g = 0; g < 3; ++g) *groups[g] = view.stepRotation * *scales[g] * attitude;
    view.plane2World = view.stepRotation * view.plane2World;
  }

  // Nose first along the plane's own third axis.
  const double nx = p.x + view.flightSpeed * view.plane2World.m[2][0];
  const double ny = p.y + view.flightSpeed * view.plane2World.m[2][1];
  const double nz = p.z + view.flightSpeed * view.plane2World.m[2][2];
  const Vec3 n{static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
  // Side by side, plane 1 flies in formation six units to the left.
  const Vec3 plane1 = modes.sideBySideOn ? Vec3{static_cast<float>(nx - 6), n.y, n.z} : n;
  const auto& o = design.partPositionChange;
  for (int g = 0; g < 3; ++g) {
    *groups[g] = *groups[g] * Translation(plane1);
    *groups[g] = gfx::D3DXMatrixTranslation(0, o[2 * g + 1], o[2 * g]) * *groups[g];
  }
  view.setPlane2Position(n);
}

void ApplyFlightRates(ViewState& view) {
  view.stepRotation =
      gfx::D3DXMatrixRotationYawPitchRoll(static_cast<float>(0.1 * view.keyRates.yawRate),
                                          static_cast<float>(0.1 * view.keyRates.pitchRate),
                                          static_cast<float>(0.1 * view.keyRates.rollRate));
}

void UpdateFlightSpeed(ViewState& view) {
  view.speedLevel = view::ClampSpeedLevel(view.speedLevel);
  view.flightSpeed = view::FlightSpeedFor(view.speedLevel);
}

}  // namespace view
