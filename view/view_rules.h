// SPDX-License-Identifier: GPL-3.0-or-later
// The rules behind turning, moving and flying the planes: rate steps, the arrow-key table,
// the drag dead zone, the flight speeds, the preset attitudes and the placement table.
#pragma once

#include <numbers>
#include <span>

#include "shell/graphics/math_types.h"

namespace view {

// --- Rates --------------------------------------------------------------------------------

constexpr double kRateStep = 0.02;

// The first step against the current direction only stops the motion.
constexpr double IncreaseRate(double rate) {
  return rate >= 0 ? rate + kRateStep : 0;
}
constexpr double DecreaseRate(double rate) {
  return rate > 0 ? 0 : rate - kRateStep;
}

enum class Rate { MoveX, MoveY, MoveZ, Pitch, Yaw, Roll };
enum class Step { Increase, Decrease };

// Key repeats speed a motion up to the fastest the program makes otherwise: a turn to the
// 0.2 rad per frame a fast drag reaches, a move to the 0.5 units per frame of the fastest
// flight (each is 0.1 x its rate per frame).
constexpr double kMaxTurnRate = 2.0;
constexpr double kMaxMoveRate = 5.0;
constexpr double RateLimit(Rate rate) {
  return rate == Rate::MoveX || rate == Rate::MoveY || rate == Rate::MoveZ ? kMaxMoveRate
                                                                           : kMaxTurnRate;
}
// The step, held within +-limit.
constexpr double StepRate(double rate, Step step, double limit) {
  const double next = step == Step::Increase ? IncreaseRate(rate) : DecreaseRate(rate);
  return next > limit ? limit : next < -limit ? -limit : next;
}

// The modifier that decides an arrow's rate: SHIFT wins over CTRL.
enum class Modifier { None, Shift, Control };
constexpr Modifier ActiveModifier(bool shiftDown, bool controlDown) {
  return shiftDown ? Modifier::Shift : controlDown ? Modifier::Control : Modifier::None;
}

struct ArrowRule {
  int key;
  Modifier modifier;
  int flying;  // 0 or 1, -1 for either
  Rate rate;
  Step step;
};

// First match wins.
std::span<const ArrowRule> ArrowRules();

struct RateChange {
  Rate rate;
  Step step;
};
// The rate an arrow key-down steps; false for any other key.
bool ArrowKeyDown(int key, bool shiftDown, bool controlDown, bool flying, RateChange* out);
// The rate an arrow key-up stops, chosen by the modifiers held at the release.
bool ArrowKeyUp(int key, bool shiftDown, bool controlDown, Rate* out);

// --- Distance ------------------------------------------------------------------------------

// The fixed camera: at z = kCameraZ looking along +z, its lens' field and clip planes.
constexpr float kCameraZ = -12.5f;
constexpr float kFieldOfView = std::numbers::pi_v<float> / 6;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;
// A plane pushed away stops where it is still this many pixels across.
constexpr float kFarthestPixels = 8.0f;

// The z range a plane's origin may be moved in: no nearer than the near plane plus its radius
// (no part is cut by it), no farther than where the plane still shows kFarthestPixels across
// on a viewport `height` pixels high, or than the far plane less its radius.
struct DistanceLimits {
  float nearZ = 0, farZ = 0;
};
DistanceLimits ModelDistanceLimits(float radius, int height);

// --- Drag -----------------------------------------------------------------------------------

// Mouse steps of 3 pixels or less per message do not count.
constexpr int DragDeadZone(int delta) {
  return delta > 3 ? delta - 3 : delta < -3 ? delta + 3 : 0;
}

struct DragTurn {
  gfx::Vec3 axis;
  float angle = 0;
};
// The turn for one mouse step (before the dead zone); false when the step is too small.
// The angle approaches 0.2 rad for fast movements.
bool DragTurnFor(int dx, int dy, DragTurn* out);

// --- Flight speed --------------------------------------------------------------------------

constexpr int kMinSpeedLevel = 1;
constexpr int kMaxSpeedLevel = 10;
// Distance per frame along the plane's third axis, levels 1..10.
constexpr double kFlightSpeeds[kMaxSpeedLevel] = {-0.002, -0.01, -0.02, -0.03, -0.04,
                                                  -0.06,  -0.08, -0.14, -0.2,  -0.5};
constexpr int ClampSpeedLevel(int level) {
  return level < kMinSpeedLevel ? kMinSpeedLevel : level > kMaxSpeedLevel ? kMaxSpeedLevel : level;
}
constexpr double FlightSpeedFor(int level) {
  return kFlightSpeeds[ClampSpeedLevel(level) - 1];
}

// --- Preset views --------------------------------------------------------------------------

constexpr float kHalfPi = 1.57079637f;
constexpr float kPi = 3.14159274f;

enum Preset { kTopView = 1, kSideView = 2, kBottomView = 3, kResetView = 4, kFlightStartView = 5 };

struct YawPitchRoll {
  float yaw = 0, pitch = 0, roll = 0;
  bool operator==(const YawPitchRoll&) const = default;
};
struct PresetAttitude {
  YawPitchRoll plane1;  // also the step rotation applied to plane 1's groups
  YawPitchRoll plane2;
};
// False for a number outside 1..5.
bool PresetAttitudeFor(int preset, bool sideBySide, PresetAttitude* out);

// --- Placement ------------------------------------------------------------------------------

struct PlacementMode {
  bool paintBooth = false;
  bool sideBySide = false;
  bool flightSim = false;
  bool flightAtStart = false;
  int currentPlane = 0;
};

struct Placement {
  gfx::Vec3 plane1;  // added to plane 1's groups
  enum class Plane2 { Set, FromPlane1, Unchanged } plane2Rule = Plane2::Set;
  // Set: the new position; FromPlane1: the offset from plane 1's new position.
  gfx::Vec3 plane2;
};

// Planes nearer than this come back to the normal distance when placed.
constexpr double kKeptDistance = 5.01;
constexpr float kNormalDistance = 1.0f;

// Where the mode wants the planes. plane2Position is plane 2's position before the placement;
// *distance is the remembered viewing distance, set back to 1.0 when it is below 5.01.
Placement ChoosePlacement(const PlacementMode& mode, const gfx::Vec3& plane2Position,
                          float* distance);

}  // namespace view
