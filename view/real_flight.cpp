// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/real_flight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "shell/graphics/matrix.h"

namespace view {
namespace {

constexpr double kUnitsPerMetre = 1 / flight::kMetresPerUnit;
constexpr float kNormalFov = std::numbers::pi_v<float> / 6;  // the program's own lens
constexpr float kNarrowestFov = std::numbers::pi_v<float> / 30;
constexpr float kZoomFrom = 60.f;  // units away before the lens starts to close in

gfx::Vec3 ToUnits(const flight::Vec& v) {
  return {float(v.x * kUnitsPerMetre), float(v.y * kUnitsPerMetre), float(v.z * kUnitsPerMetre)};
}

// The flight model's runway position of a plane: plane 2 on the centre line, plane 1 beside it.
double LaneZ(int index) {
  return index == 0 ? -kPlaneSpacing * flight::kMetresPerUnit : 0;
}

}  // namespace

bool StartRealFlight(RealFlight& rf, const std::vector<flight::PartShape>& plane1,
                     const std::vector<flight::PartShape>& plane2, std::string* error) {
  const std::vector<flight::PartShape>* shapes[2] = {&plane1, &plane2};
  for (int i = 0; i < 2; ++i) {
    rf.models[i].reset();
    if (shapes[i]->empty()) continue;
    flight::Airframe airframe;
    if (!flight::BuildAirframe(*shapes[i], flight::BuildOptions{}, &airframe, error)) return false;
    rf.centreOfGravity[i] = ToUnits(airframe.centreOfGravity);
    rf.models[i] = std::make_unique<flight::FlightModel>(airframe);
    // Nose towards +x: body -z turned a quarter about y.
    rf.models[i]->PlaceOnGround(kRunwayStartX * flight::kMetresPerUnit, LaneZ(i),
                                -std::numbers::pi / 2);
  }
  rf.controls = {};
  return true;
}

void AdvanceRealFlight(RealFlight& rf, int steps) {
  for (int n = steps; n > 0; --n)
    for (auto& model : rf.models)
      if (model) model->Step(rf.controls);
}

gfx::Matrix RealFlightWorld(const RealFlight& rf, int plane, const gfx::Matrix& design) {
  const int i = plane - 1;
  if (i < 0 || i > 1 || !rf.models[i]) return design;
  const flight::BodyState& s = rf.models[i]->state();
  const flight::Mat3 r = s.attitude.ToMatrix();
  // Row vectors: p' = p R^T + position.
  gfx::Matrix body;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) body.m[row][col] = float(r.m[col][row]);
  body.SetTranslation(ToUnits(s.position));
  const gfx::Vec3 cg = rf.centreOfGravity[i];
  return design * gfx::D3DXMatrixTranslation(-cg.x, -cg.y, -cg.z) * body;
}

PilotCamera PilotCameraFor(const RealFlight& rf, int plane, float aspect) {
  const gfx::Vec3 eye{0, kPilotEyeHeight, -kPilotDistance};
  gfx::Vec3 at{kRunwayStartX, 1, 0};
  const int i = plane - 1;
  if (i >= 0 && i < 2 && rf.models[i]) at = ToUnits(rf.models[i]->state().position);
  const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Straight overhead the look direction meets the up vector: lean the target a little.
  if (std::abs(dx) + std::abs(dz) < 1e-3f) at.z += 0.01f;
  const float fov =
      std::clamp(kNormalFov * kZoomFrom / std::max(distance, kZoomFrom), kNarrowestFov, kNormalFov);
  // Aim a little nearer the horizon than the plane, so the field stays in sight while the
  // plane is low; never so far that it leaves the middle seven tenths of the picture.
  const float across = std::sqrt(dx * dx + dz * dz);
  const float elevation = std::atan2(dy, across);
  const float lead = std::clamp(0.4f * elevation, -0.35f * fov, 0.35f * fov);
  at.y = eye.y + across * std::tan(elevation - lead);
  return {gfx::D3DXMatrixLookAtLH(eye, at, {0, 1, 0}),
          gfx::D3DXMatrixPerspectiveFovLH(fov, aspect, 1.0f, 2000.0f)};
}

flight::Controls RealFlightControls(int speedLevel, const StickInputs& in) {
  flight::Controls c;
  c.throttle = in.throttleLever >= 0 ? std::min(in.throttleLever, 1.0)
                                     : std::clamp((speedLevel - 1) / 9.0, 0.0, 1.0);
  // A key repeat adds 0.02 to its rate: five repeats give full deflection.
  c.elevator = std::clamp(in.pitchRate * 10, -1.0, 1.0);
  c.aileron = std::clamp(in.rollRate * 10, -1.0, 1.0);
  c.rudder = std::clamp(in.yawRate * 10, -1.0, 1.0);
  // The stick reaches about 0.45 at its ends.
  if (in.joystickX != 0) c.aileron = std::clamp(in.joystickX / 0.45, -1.0, 1.0);
  if (in.joystickY != 0) c.elevator = std::clamp(in.joystickY / 0.45, -1.0, 1.0);
  // A drag turns at most 0.2 rad a step; a tenth of that is full deflection.
  if (in.dragPitch != 0) c.elevator = std::clamp(in.dragPitch / 0.1, -1.0, 1.0);
  if (in.dragRoll != 0) c.aileron = std::clamp(in.dragRoll / 0.1, -1.0, 1.0);
  return c;
}

std::string RealFlightReadout(const RealFlight& rf, int plane, int speedLevel) {
  const int i = plane - 1;
  if (i < 0 || i > 1 || !rf.models[i]) return "";
  const flight::FlightModel& m = *rf.models[i];
  if (m.crashed()) return "Crashed - press ESC to start again";
  char text[96];
  std::snprintf(text, sizeof text, "Airspeed %.1f m/s  Height %.1f m  Throttle %d %%", m.airspeed(),
                std::max(0.0, m.state().position.y),
                int(std::lround(100 * std::clamp((speedLevel - 1) / 9.0, 0.0, 1.0))));
  return text;
}

std::vector<GroundPatch> GroundPatches() {
  auto rect = [](float x0, float z0, float x1, float z1, std::vector<gfx::Vec3>* out) {
    // Clockwise seen from above (looking down -y) in a left-handed world.
    const gfx::Vec3 a{x0, 0, z0}, b{x0, 0, z1}, c{x1, 0, z1}, d{x1, 0, z0};
    out->insert(out->end(), {a, b, c, a, c, d});
  };
  std::vector<GroundPatch> patches(3);
  patches[0].colour = 0xFF5E9E42;  // grass
  patches[1].colour = 0xFF7F8083;  // runway
  patches[2].colour = 0xFFF2F2F2;  // centre-line dashes
  const float g = kGroundHalfSize, w = kRunwayHalfWidth, l = kRunwayHalfLength;
  // The grass around the runway, in four pieces so nothing is drawn twice.
  rect(-g, -g, g, -w, &patches[0].triangles);
  rect(-g, w, g, g, &patches[0].triangles);
  rect(-g, -w, -l, w, &patches[0].triangles);
  rect(l, -w, g, w, &patches[0].triangles);
  rect(-l, -w, l, w, &patches[1].triangles);
  for (float x = -l + 5; x + 10 < l; x += 25) rect(x, -0.5f, x + 10, 0.5f, &patches[2].triangles);
  // The dashes lie a hair above the runway so depth keeps them in front.
  for (gfx::Vec3& v : patches[2].triangles) v.y = 0.02f;
  return patches;
}

}  // namespace view
