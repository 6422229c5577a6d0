// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/view_rules.h"

#include <algorithm>
#include <cmath>

#include "shell/platform/window_system.h"

namespace view {

namespace {

using platform::vk::kDown;
using platform::vk::kLeft;
using platform::vk::kRight;
using platform::vk::kUp;

// Each arrow, modifier and flight state meets exactly one row, so a lookup for an arrow cannot
// fail. A row added later that overlaps another would be settled by its place in the table. Flight
// reverses only the yaw steps of Left and Right; the rate stays the same, and ArrowKeyUp relies on
// that.
constexpr ArrowRule kArrowRules[] = {
    {kLeft, Modifier::Shift, 0, Rate::Yaw, Step::Increase},
    {kLeft, Modifier::Shift, 1, Rate::Yaw, Step::Decrease},
    {kLeft, Modifier::Control, -1, Rate::MoveX, Step::Decrease},
    {kLeft, Modifier::None, -1, Rate::Roll, Step::Decrease},
    {kRight, Modifier::Shift, 0, Rate::Yaw, Step::Decrease},
    {kRight, Modifier::Shift, 1, Rate::Yaw, Step::Increase},
    {kRight, Modifier::Control, -1, Rate::MoveX, Step::Increase},
    {kRight, Modifier::None, -1, Rate::Roll, Step::Increase},
    {kUp, Modifier::Shift, -1, Rate::MoveZ, Step::Increase},
    {kUp, Modifier::Control, -1, Rate::MoveY, Step::Increase},
    {kUp, Modifier::None, -1, Rate::Pitch, Step::Decrease},
    {kDown, Modifier::Shift, -1, Rate::MoveZ, Step::Decrease},
    {kDown, Modifier::Control, -1, Rate::MoveY, Step::Decrease},
    {kDown, Modifier::None, -1, Rate::Pitch, Step::Increase},
};

}  // namespace

std::span<const ArrowRule> ArrowRules() {
  return kArrowRules;
}

// Leaves *out untouched when it returns false.
bool ArrowKeyDown(int key, bool shiftDown, bool controlDown, bool flying, RateChange* out) {
  const Modifier modifier = ActiveModifier(shiftDown, controlDown);
  for (const ArrowRule& r : kArrowRules) {
    if (r.key != key || r.modifier != modifier) continue;
    // A negative entry skips this test. SHIFT+Left in flight passes over the row marked 0 and
    // takes the one marked 1, a yaw decrease.
    if (r.flying >= 0 && r.flying != (flying ? 1 : 0)) continue;
    *out = {r.rate, r.step};
    return true;
  }
  return false;
}

// Repeats the rate choices of kArrowRules by hand, so a rate changed in the table must change here
// too, or a release would stop a different rate from the one the press stepped.
bool ArrowKeyUp(int key, bool shiftDown, bool controlDown, Rate* out) {
  const Modifier modifier = ActiveModifier(shiftDown, controlDown);
  if (key == kLeft || key == kRight) {
    *out = modifier == Modifier::Shift     ? Rate::Yaw
           : modifier == Modifier::Control ? Rate::MoveX
                                           : Rate::Roll;
    return true;
  }
  if (key == kUp || key == kDown) {
    *out = modifier == Modifier::Shift     ? Rate::MoveZ
           : modifier == Modifier::Control ? Rate::MoveY
                                           : Rate::Pitch;
    return true;
  }
  return false;
}

bool DragTurnFor(int dx, int dy, DragTurn* out) {
  const float x = static_cast<float>(DragDeadZone(dx));
  const float y = static_cast<float>(DragDeadZone(dy));
  const float len = std::sqrt(x * x + y * y);
  // The dead zone yields whole numbers, so the length is exactly zero only when both are. This
  // must come before the divisions by len.
  if (len == 0) return false;
  // A unit axis in the xy plane: a horizontal drag turns about y, a vertical one about x.
  out->axis = {-y / len, -x / len, 0};
  // With dx = 13 and dy = 0 the length is 10 and the angle 0.2 * 10 / sqrt(2600), about 0.039 rad.
  out->angle = 0.2f * len / std::sqrt(len * len + 2500.0f);
  return true;
}

bool PresetAttitudeFor(int preset, bool sideBySide, PresetAttitude* out) {
  switch (preset) {
    case kTopView:
      // Differs from the bottom view only by half a turn of roll.
      out->plane1 = out->plane2 = {0, kHalfPi, kPi};
      return true;
    case kSideView:
      // Side by side, the planes face each other's way.
      out->plane1 = {-kHalfPi, 0, 0};
      out->plane2 = {sideBySide ? kHalfPi : -kHalfPi, 0, 0};
      return true;
    case kBottomView:
      out->plane1 = out->plane2 = {0, kHalfPi, 0};
      return true;
    case kResetView:
      out->plane1 = out->plane2 = {-1.72f, 0.32f, 0.52f};
      return true;
    case kFlightStartView:
      out->plane1 = out->plane2 = {-3.2f, 0, 0};
      return true;
  }
  return false;
}

Placement ChoosePlacement(const PlacementMode& m, const gfx::Vec3& p, float* distance) {
  using P2 = Placement::Plane2;
  // The order of the tests matters: the booth overrides the other flags, and the combined mode
  // must be tested before either of its parts.
  if (m.paintBooth) return {{-1.5f, 0.2f, 1.0f}, P2::Set, {-1.5f, 0.2f, 1.0f}};
  if (m.sideBySide && m.flightSim) {
    // In flight the plane that is drawn stays where it is; plane 1 flies six units left.
    if (m.flightAtStart) return {{-3.0f, -1.2f, 5.1f}, P2::Set, {3.0f, -1.2f, 5.1f}};
    // Either way plane 2 ends six units to the right of plane 1. With p.x = 3 this gives 3 and 9,
    // the next line -3 and 3.
    if (m.currentPlane == 1) return {p, P2::FromPlane1, {6, 0, 0}};
    return {{p.x - 6, p.y, p.z}, P2::Unchanged, {}};
  }
  if (m.sideBySide) return {{-3.0f, 0.2f, 5.1f}, P2::Set, {3.0f, 0.2f, 5.1f}};
  if (m.flightSim) {
    if (m.flightAtStart) return {{3.0f, -1.2f, 5.1f}, P2::Set, {3.0f, -1.2f, 5.1f}};
    // The zero offset puts plane 2 on plane 1, so both share one position in single-view flight,
    // as they do in the line below.
    if (m.currentPlane == 1) return {{p.x - 6, p.y, p.z}, P2::FromPlane1, {0, 0, 0}};
    return {p, P2::Unchanged, {}};
  }
  // Only this last case reads or writes *distance: 4 becomes 1, while 8 is kept.
  if (*distance < kKeptDistance) *distance = kNormalDistance;
  return {{0, 0.2f, *distance}, P2::Set, {0, 0.2f, *distance}};
}

DistanceLimits ModelDistanceLimits(float radius, int height) {
  // Seen d units from the camera a plane is 2 r / (2 d tan(fov / 2)) of the viewport's height.
  const float pixelsPerUnitAtOne = float(height) / (2 * std::tan(kFieldOfView / 2));
  // For radius 1 and height 600 a unit at distance 1 covers about 1120 pixels, so the size limit
  // is about 280 units, well inside the far plane's 999.
  const float farthest =
      std::min(kFarPlane - radius, 2 * radius * pixelsPerUnitAtOne / kFarthestPixels);
  DistanceLimits limits;
  limits.nearZ = kCameraZ + kNearPlane + radius;
  // A very low viewport could put the far limit in front of the near one; the range then shrinks
  // to the single point nearZ.
  limits.farZ = std::max(limits.nearZ, kCameraZ + farthest);
  return limits;
}

}  // namespace view
