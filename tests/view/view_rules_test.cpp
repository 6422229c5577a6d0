// SPDX-License-Identifier: GPL-3.0-or-later
// The rules behind turning, moving and flying, with no app.
#include "view/view_rules.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/platform/window_system.h"

namespace {

namespace vk = platform::vk;
using view::Rate;
using view::Step;

// A step is 0.02. A rate that runs the other way is set to exactly 0 instead of being stepped,
// however large it is: decreasing 1.0 gives 0, not 0.98. Only the next step then starts the
// opposite motion.
TEST(RateSteps, TheFirstStepAgainstTheMotionOnlyStopsIt) {
  const struct {
    double rate, increased, decreased;
  } cases[] = {
      {0, 0.02, -0.02}, {0.04, 0.06, 0},   {-0.04, 0, -0.06},
      {0.02, 0.04, 0},  {-0.02, 0, -0.04}, {1.0, 1.02, 0},
  };
  for (const auto& c : cases) {
    // Compared within a few units in the last place, because a sum such as 0.04 + 0.02 need not
    // equal the literal 0.06 bit for bit.
    EXPECT_DOUBLE_EQ(view::IncreaseRate(c.rate), c.increased) << c.rate;
    EXPECT_DOUBLE_EQ(view::DecreaseRate(c.rate), c.decreased) << c.rate;
  }
  // Auto-repeat keeps speeding up without limit.
  double r = 0;
  // Starting at 0, every step goes the same way, so the stop at 0 never applies and 100 steps of
  // 0.02 add up to -2. The tolerance takes up the rounding of the repeated sums.
  for (int i = 0; i < 100; ++i) r = view::DecreaseRate(r);
  EXPECT_NEAR(r, -2.0, 1e-9);
}

// The modifier picks the kind of motion: SHIFT gives yaw and z, CTRL moves in x and y, and no
// modifier gives roll and pitch. Flight reverses yaw only: SHIFT+Left increases it on the ground
// and decreases it in the air, while roll and MoveX keep their direction.
TEST(ArrowKeys, KeyDownStepsTheRateOfTheKeyModifierAndFlightState) {
  const struct {
    int key;
    bool shift, control, flying;
    Rate rate;
    Step step;
  } cases[] = {
      {vk::kLeft, true, false, false, Rate::Yaw, Step::Increase},
      {vk::kLeft, true, false, true, Rate::Yaw, Step::Decrease},
      {vk::kLeft, false, true, false, Rate::MoveX, Step::Decrease},
      {vk::kLeft, false, true, true, Rate::MoveX, Step::Decrease},
      {vk::kLeft, false, false, false, Rate::Roll, Step::Decrease},
      {vk::kLeft, false, false, true, Rate::Roll, Step::Decrease},
      {vk::kRight, true, false, false, Rate::Yaw, Step::Decrease},
      {vk::kRight, true, false, true, Rate::Yaw, Step::Increase},
      {vk::kRight, false, true, false, Rate::MoveX, Step::Increase},
      {vk::kRight, false, false, true, Rate::Roll, Step::Increase},
      {vk::kUp, true, false, false, Rate::MoveZ, Step::Increase},
      {vk::kUp, false, true, true, Rate::MoveY, Step::Increase},
      {vk::kUp, false, false, false, Rate::Pitch, Step::Decrease},
      {vk::kDown, true, false, true, Rate::MoveZ, Step::Decrease},
      {vk::kDown, false, true, false, Rate::MoveY, Step::Decrease},
      {vk::kDown, false, false, false, Rate::Pitch, Step::Increase},
      // SHIFT wins over CTRL.
      {vk::kLeft, true, true, false, Rate::Yaw, Step::Increase},
      {vk::kRight, true, true, true, Rate::Yaw, Step::Increase},
      {vk::kUp, true, true, false, Rate::MoveZ, Step::Increase},
      {vk::kDown, true, true, false, Rate::MoveZ, Step::Decrease},
  };
  for (const auto& c : cases) {
    // Made anew for each row, so a result left from the row before cannot satisfy the checks.
    view::RateChange change{};
    ASSERT_TRUE(view::ArrowKeyDown(c.key, c.shift, c.control, c.flying, &change))
        << c.key << c.shift << c.control << c.flying;
    EXPECT_EQ(change.rate, c.rate) << c.key << c.shift << c.control << c.flying;
    EXPECT_EQ(change.step, c.step) << c.key << c.shift << c.control << c.flying;
  }
  view::RateChange change{};
  // The cast gives the list a single element type; a bare character next to the integer key codes
  // would not compile.
  for (int key : {vk::kSpace, vk::kEscape, vk::kShift, vk::kHome, int('A')})
    EXPECT_FALSE(view::ArrowKeyDown(key, false, false, false, &change)) << key;
}

// A release needs no flight state and no step, because stopping has no direction. The modifiers
// are read at the release: Left let go after SHIFT is already up reports Roll, even if its
// key-down reported Yaw.
TEST(ArrowKeys, KeyUpStopsTheRateOfTheModifierHeldAtTheRelease) {
  const struct {
    int key;
    bool shift, control;
    Rate rate;
  } cases[] = {
      {vk::kLeft, true, false, Rate::Yaw},    {vk::kRight, false, true, Rate::MoveX},
      {vk::kLeft, false, false, Rate::Roll},  {vk::kRight, true, true, Rate::Yaw},
      {vk::kUp, true, false, Rate::MoveZ},    {vk::kDown, false, true, Rate::MoveY},
      {vk::kDown, false, false, Rate::Pitch}, {vk::kUp, true, true, Rate::MoveZ},
  };
  for (const auto& c : cases) {
    Rate rate{};
    ASSERT_TRUE(view::ArrowKeyUp(c.key, c.shift, c.control, &rate));
    EXPECT_EQ(rate, c.rate) << c.key << c.shift << c.control;
  }
  Rate rate{};
  EXPECT_FALSE(view::ArrowKeyUp(vk::kF12, false, false, &rate));
}

// The dead zone is also subtracted from longer steps, so the count starts at 1 and does not jump:
// 4 gives 1 and -10 gives -7. Both directions shrink toward 0.
TEST(Drag, StepsOfThreePixelsOrLessDoNotCount) {
  const struct {
    int in, out;
  } cases[] = {{-10, -7}, {-4, -1}, {-3, 0}, {-1, 0}, {0, 0}, {2, 0}, {3, 0}, {4, 1}, {25, 22}};
  for (const auto& c : cases) EXPECT_EQ(view::DragDeadZone(c.in), c.out) << c.in;

  view::DragTurn turn;
  // Each axis passes through the dead zone by itself, so (3, -3) counts as (0, 0) although it is
  // longer than 3 pixels. Returning false there avoids a turn with no axis.
  for (auto [dx, dy] : {std::pair{3, 3}, {-3, 2}, {0, 0}, {3, -3}})
    EXPECT_FALSE(view::DragTurnFor(dx, dy, &turn)) << dx << "," << dy;
}

// With (cx, cy) the counted pixels and n their length, the expected axis is (-cy, -cx, 0) / n and
// the angle is 0.2 * n / sqrt(n * n + 2500). Small movements turn almost in proportion, and large
// ones level off below 0.2.
TEST(Drag, TheTurnIsAboutTheAxisAcrossTheMovementAndSaturatesAtAFifthRadian) {
  view::DragTurn turn;
  // Right by 4: one counted pixel, a turn about -y.
  ASSERT_TRUE(view::DragTurnFor(4, 0, &turn));
  EXPECT_FLOAT_EQ(turn.axis.x, 0);
  EXPECT_FLOAT_EQ(turn.axis.y, -1);
  // n is 1 here, so the root is taken of 1 + 2500.
  EXPECT_FLOAT_EQ(turn.angle, 0.2f / std::sqrt(2501.0f));
  // Down by 13: ten counted pixels, a turn about -x.
  ASSERT_TRUE(view::DragTurnFor(0, 13, &turn));
  EXPECT_FLOAT_EQ(turn.axis.x, -1);
  EXPECT_FLOAT_EQ(turn.axis.y, 0);
  // n is 10: 100 + 2500 under the root, about 0.039 rad.
  EXPECT_FLOAT_EQ(turn.angle, 0.2f * 10 / std::sqrt(2600.0f));
  // Diagonal (7, -7): (4, -4) counted.
  ASSERT_TRUE(view::DragTurnFor(7, -7, &turn));
  // cx = 4 and cy = -4, so the axis is (4, -4, 0) divided by its length: positive x, negative y.
  EXPECT_FLOAT_EQ(turn.axis.x, 1 / std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(turn.axis.y, -1 / std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(turn.axis.z, 0);
  // Fast movements come close to 0.2 rad and never pass it.
  ASSERT_TRUE(view::DragTurnFor(503, 0, &turn));
  // 503 counts as 500, and 250000 + 2500 stands under the root, which gives about 0.199.
  EXPECT_NEAR(turn.angle, 0.2f * 500 / std::sqrt(252500.0f), 1e-6);
  EXPECT_GT(turn.angle, 0.199f);
  // Each counted square is about 1e10, beyond a 32-bit int, so the length must not be computed in
  // one. The result is so near 0.2 that it may round to 0.2f itself, hence "at most" and not "less
  // than".
  ASSERT_TRUE(view::DragTurnFor(100000, 100000, &turn));
  EXPECT_LE(turn.angle, 0.2f);
  EXPECT_GT(turn.angle, 0.19999f);
}

TEST(FlightSpeed, EachLevelHasItsSpeedAndLevelsOutsideOneToTenAreClamped) {
  // Indexed by level - 1. The steps are uneven, from 0.008 between the first two levels to 0.3
  // between the last two, so the speeds cannot be replaced by a formula with one factor.
  const double speeds[] = {-0.002, -0.01, -0.02, -0.03, -0.04, -0.06, -0.08, -0.14, -0.2, -0.5};
  for (int level = 1; level <= 10; ++level)
    EXPECT_EQ(view::FlightSpeedFor(level), speeds[level - 1]) << level;
  const struct {
    int in, out;
  } clamps[] = {{-3, 1}, {0, 1}, {1, 1}, {6, 6}, {10, 10}, {11, 10}, {99, 10}};
  for (const auto& c : clamps) EXPECT_EQ(view::ClampSpeedLevel(c.in), c.out) << c.in;
  // The lookup clamps by itself, so a caller may pass a level it has not clamped: 11 flies like
  // 10, and 0 like 1.
  EXPECT_EQ(view::FlightSpeedFor(11), -0.5);
  EXPECT_EQ(view::FlightSpeedFor(0), -0.002);
}

// Side by side matters only for preset 2, where plane 2 gets the opposite yaw; 1 and 4 give both
// planes the same attitude either way.
TEST(Presets, EachPresetHasItsAttitudeAndSideViewTurnsThePlanesApartSideBySide) {
  const float hp = 1.5707964f, pi = 3.1415927f;
  const struct {
    int preset;
    bool sideBySide;
    view::YawPitchRoll plane1, plane2;
  } cases[] = {
      {1, false, {0, hp, pi}, {0, hp, pi}},
      {1, true, {0, hp, pi}, {0, hp, pi}},
      {2, false, {-hp, 0, 0}, {-hp, 0, 0}},
      {2, true, {-hp, 0, 0}, {hp, 0, 0}},
      {3, false, {0, hp, 0}, {0, hp, 0}},
      {4, false, {-1.72f, 0.32f, 0.52f}, {-1.72f, 0.32f, 0.52f}},
      {4, true, {-1.72f, 0.32f, 0.52f}, {-1.72f, 0.32f, 0.52f}},
      {5, false, {-3.2f, 0, 0}, {-3.2f, 0, 0}},
  };
  for (const auto& c : cases) {
    view::PresetAttitude a;
    ASSERT_TRUE(view::PresetAttitudeFor(c.preset, c.sideBySide, &a)) << c.preset;
    // Attitudes are compared exactly, so the rules must hold the same float values as this table,
    // not ones recomputed with other rounding.
    EXPECT_EQ(a.plane1, c.plane1) << c.preset << c.sideBySide;
    EXPECT_EQ(a.plane2, c.plane2) << c.preset << c.sideBySide;
  }
  view::PresetAttitude a;
  // Valid presets run from 1 to 5; the values just outside, and a negative one, are refused.
  for (int k : {0, 6, -1}) EXPECT_FALSE(view::PresetAttitudeFor(k, false, &a)) << k;
}

TEST(Placement, EveryModeRowPlacesBothPlanes) {
  using P2 = view::Placement::Plane2;
  // Three different coordinates make it visible which results come from p. Where plane 1 is worked
  // out from it, it lies 6 to the left: 2 - 6 = -4, with y and z kept.
  const gfx::Vec3 p{2, -1, 8};  // plane 2 before the placement
  const struct {
    const char* row;
    // Filled by position, so reordering the members of PlacementMode would change the meaning of
    // these rows. The booth row sets every flag and still gets the booth's position, so that mode
    // is decided first.
    view::PlacementMode mode;
    gfx::Vec3 plane1;
    // Tells how to read the vector after it: Set makes it a position, FromPlane1 an offset from
    // plane 1, and Unchanged means it is not used.
    P2 rule;
    gfx::Vec3 plane2;
  } cases[] = {
      {"booth", {true, true, true, true, 1}, {-1.5f, 0.2f, 1.0f}, P2::Set, {-1.5f, 0.2f, 1.0f}},
      {"twin flight at start",
       {false, true, true, true, 2},
       {-3, -1.2f, 5.1f},
       P2::Set,
       {3, -1.2f, 5.1f}},
      {"twin flight plane 1", {false, true, true, false, 1}, p, P2::FromPlane1, {6, 0, 0}},
      {"twin flight plane 2", {false, true, true, false, 2}, {-4, -1, 8}, P2::Unchanged, {}},
      {"twin", {false, true, false, true, 1}, {-3, 0.2f, 5.1f}, P2::Set, {3, 0.2f, 5.1f}},
      {"flight at start",
       {false, false, true, true, 2},
       {3, -1.2f, 5.1f},
       P2::Set,
       {3, -1.2f, 5.1f}},
      {"flight plane 1", {false, false, true, false, 1}, {-4, -1, 8}, P2::FromPlane1, {0, 0, 0}},
      {"flight plane 2", {false, false, true, false, 2}, p, P2::Unchanged, {}},
      {"normal", {false, false, false, true, 1}, {0, 0.2f, 1.0f}, P2::Set, {0, 0.2f, 1.0f}},
  };
  for (const auto& c : cases) {
    // Fresh for each row, as the normal mode writes to it: 3 is under that mode's limit, which is
    // why the last row expects z = 1.
    float d = 3;
    const view::Placement got = view::ChoosePlacement(c.mode, p, &d);
    EXPECT_EQ(got.plane1, c.plane1) << c.row;
    EXPECT_EQ(got.plane2Rule, c.rule) << c.row;
    if (c.rule != P2::Unchanged) {
      EXPECT_EQ(got.plane2, c.plane2) << c.row;
    }
  }
}

// A distance under 5.01 is replaced by 1, not raised to the limit: 5.0 becomes 1, while 5.01 and
// 40 stay. Negative distances become 1 too.
TEST(Placement, TheNormalViewKeepsADistanceOfFivePointZeroOneOrMore) {
  const struct {
    float before, after;
  } cases[] = {{7, 7}, {3, 1}, {5.01f, 5.01f}, {5.0f, 1}, {1, 1}, {-2, 1}, {40, 40}};
  for (const auto& c : cases) {
    float d = c.before;
    // An empty mode has no flag set, which selects the normal view; the position of plane 2 plays
    // no part there.
    const view::Placement got = view::ChoosePlacement({}, {}, &d);
    EXPECT_EQ(d, c.after) << c.before;  // stored back
    EXPECT_EQ(got.plane1, (gfx::Vec3{0, 0.2f, c.after})) << c.before;
    EXPECT_EQ(got.plane2, (gfx::Vec3{0, 0.2f, c.after})) << c.before;
  }
  // Other modes leave the remembered distance alone.
  float d = 3;
  // Here 3 would become 1 in the normal view, so an unchanged value shows that this mode does not
  // touch it.
  view::ChoosePlacement({.sideBySide = true}, {}, &d);
  EXPECT_EQ(d, 3);
}

}  // namespace
