// SPDX-License-Identifier: GPL-3.0-or-later
// The flight step, its rates, the speed levels and the joystick on the running program.
#include <gtest/gtest.h>

#include "tests/view/view_app_fixture.h"

namespace {

namespace vk = platform::vk;
using gfx::D3DXMatrixRotationYawPitchRoll;

// Runs the flight code on the started program one frame at a time and compares the positions and
// attitudes of the plane's parts. Input arrives through the key handler or is written straight
// into the rate and joystick fields. It reaches the planes only after one of the apply functions
// has turned it into a step, and a new speed level needs its own update call, so the tests make
// these calls before stepping a frame. The start helper places the planes but does not begin the
// flight; a test presses space or sets the flying flag for that.
class Flight : public ViewApp {
 protected:
  // The simulator switched on and at its start, as command 40033 leaves it.
  void AtStart() {
    app->flightSimOn = 1;
    app->view.flightAtStart = 1;
    // Comes last because the preset does the placing and has to find the flags already set.
    app->SetViewPreset(5);
  }
};

TEST_F(Flight, TheStartPlacesThePlanesWithTheStartAttitude) {
  Start();
  AtStart();
  // A yaw of -3.2 is slightly more than half a turn, so the plane's own z axis points almost
  // straight along -z.
  const gfx::Matrix attitude = D3DXMatrixRotationYawPitchRoll(-3.2f, 0, 0);
  ExpectMatrixNear(RotationOf(app->view.fuselageWorld), attitude);
  ExpectMatrixNear(RotationOf(app->view.plane2World), attitude);
  ExpectVecNear(app->modelPosition(), {3, -1.2f, 5.1f});
  ExpectVecNear(app->plane2Position(), {3, -1.2f, 5.1f});

  app->modes.sideBySideOn = 1;
  // The twin view moves plane one only when the preset runs again: its x goes from 3 to -3 while
  // plane two stays.
  app->SetViewPreset(5);
  ExpectVecNear(app->modelPosition(), {-3, -1.2f, 5.1f});
  ExpectVecNear(app->plane2Position(), {3, -1.2f, 5.1f});
}

TEST_F(Flight, EachFrameMovesThePlaneNoseFirstByItsSpeed) {
  Start();
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    AtStart();
    app->HandleViewKeyDown(vk::kSpace);
    ASSERT_EQ(app->view.flying, 1);
    app->ApplyFlightRates();
    app->view.speedLevel = level;
    app->UpdateFlightSpeed();
    const gfx::Vec3 start = app->plane2Position();
    // With row vectors, the third row of the world matrix is the direction of the plane's own z
    // axis.
    const gfx::Vec3 axis{app->view.plane2World.m[2][0], app->view.plane2World.m[2][1],
                         app->view.plane2World.m[2][2]};
    ASSERT_EQ(StepFrame(), status::kOk);
    ASSERT_EQ(StepFrame(), status::kOk);
    // Two frames at a negative speed move the plane against its z axis. At level 6 that is 2 *
    // -0.06 = -0.12, and as the axis points along -z, the plane gains about 0.12 in z.
    const float s = static_cast<float>(2 * app->view.flightSpeed);
    ExpectVecNear(app->plane2Position(), start + axis * s, 1e-5f);
    ExpectVecNear(app->modelPosition(), app->plane2Position(), 1e-6f);
    ExpectVecNear(app->view.lastModelPosition, app->modelPosition());
    // The start attitude points the nose away from the camera: the plane flies into the view.
    EXPECT_GT(app->plane2Position().z, start.z);
    ExpectMatrixNear(RotationOf(app->view.plane2World),
                     D3DXMatrixRotationYawPitchRoll(-3.2f, 0, 0));
    // Space toggles the flight, so it must be stopped here; otherwise the press in the next round
    // would stop it instead of starting it.
    app->HandleViewKeyDown(vk::kSpace);
    ASSERT_EQ(app->view.flying, 0);
  }
}

TEST_F(Flight, SideBySidePlaneOneFliesSixUnitsLeftWithTheSameAttitude) {
  Start();
  app->modes.sideBySideOn = 1;
  AtStart();
  // Only the first part, the fuselage, is shifted. The wing therefore shows the plain distance of
  // six units.
  app->design.partPositionChange = {0.5f, 0, 0, 0, 0, 0};
  app->view.flying = 1;
  app->view.keyRates.rollRate = 0.04;
  app->ApplyFlightRates();
  for (int i = 0; i < 3; ++i) StepFrame();
  const gfx::Vec3 p2 = app->plane2Position();
  ExpectMatrixNear(RotationOf(app->view.wingWorld), RotationOf(app->view.plane2World));
  ExpectVecNear(app->view.wingWorld.Translation(), p2 - gfx::Vec3{6, 0, 0});
  // The fuselage keeps its own offset along the plane's length.
  const gfx::Vec3 offset =
      gfx::D3DXVec3TransformNormal({0, 0, 0.5f}, RotationOf(app->view.plane2World));
  // The 0.5 is turned with the plane before it is added, so at this attitude it points almost
  // along -z.
  ExpectVecNear(app->modelPosition(), p2 - gfx::Vec3{6, 0, 0} + offset);
}

TEST_F(Flight, KeysTurnThePlaneAboutItsOwnAxesAndADragAboutTheWorldAxes) {
  Start();
  AtStart();
  app->view.flying = 1;
  app->HandleViewKeyDown(vk::kUp);  // elevator
  app->ApplyFlightRates();
  ExpectMatrixNear(app->view.stepRotation, D3DXMatrixRotationYawPitchRoll(0, -0.002f, 0));
  const gfx::Matrix before = RotationOf(app->view.plane2World);
  StepFrame();
  // With the step on the left, the turn is about the plane's own axes.
  ExpectMatrixNear(RotationOf(app->view.plane2World), app->view.stepRotation * before);
  ExpectMatrixNear(RotationOf(app->view.fuselageWorld), app->view.stepRotation * before);

  // SHIFT+RIGHT is the rudder, increased while flying.
  app->HandleViewKeyUp(vk::kUp);
  app->HandleViewKeyDown(vk::kShift);
  app->HandleViewKeyDown(vk::kRight);
  EXPECT_DOUBLE_EQ(app->view.keyRates.yawRate, 0.02);

  app->view.dragging = 1;
  app->view.stepRotation = gfx::D3DXMatrixRotationY(0.1f);
  const gfx::Matrix held = RotationOf(app->view.plane2World);
  StepFrame();
  // With the step on the right, the same kind of matrix turns the plane about the world axes, as a
  // drag needs.
  ExpectMatrixNear(RotationOf(app->view.plane2World), held * app->view.stepRotation);
  ExpectMatrixNear(RotationOf(app->view.stabWorld), held * app->view.stepRotation);
}

TEST_F(Flight, MoveKeysWhileFlyingOnlyActOnceTheFlightStops) {
  Start();
  AtStart();
  app->HandleViewKeyDown(vk::kSpace);
  app->HandleViewKeyDown(vk::kControl);
  app->HandleViewKeyDown(vk::kRight);
  app->ApplyFlightRates();
  EXPECT_DOUBLE_EQ(app->view.keyRates.moveRateX, 0.02);
  app->view.speedLevel = 1;
  app->UpdateFlightSpeed();
  const gfx::Vec3 start = app->plane2Position();
  StepFrame();
  // Only the flight's own sideways drift is allowed: -0.002 * sin(-3.2) is about -0.0001. The held
  // move key would add 0.002, far more than the tolerance.
  EXPECT_NEAR(app->plane2Position().x, start.x + 0.002f * std::sin(-3.2f) * -1, 1e-5);
  app->HandleViewKeyDown(vk::kSpace);  // stop
  // The key was never released, so its rate is still stored and now becomes a move of 0.002 a
  // frame.
  app->ApplyViewRates();
  const gfx::Vec3 stopped = app->plane2Position();
  StepFrame();
  ExpectVecNear(app->plane2Position(), stopped + gfx::Vec3{0.002f, 0, 0});
}

TEST_F(Flight, TheSpeedLevelIsClampedToOneToTen) {
  Start();
  const struct {
    int level, clamped;
    double speed;
  } cases[] = {{11, 10, -0.5}, {0, 1, -0.002}, {6, 6, -0.06}, {8, 8, -0.14}, {-4, 1, -0.002}};
  for (const auto& c : cases) {
    app->view.speedLevel = c.level;
    app->UpdateFlightSpeed();
    // The clamped level is written back to the field: 11 becomes 10, and -4 becomes 1.
    EXPECT_EQ(app->view.speedLevel, c.clamped) << c.level;
    EXPECT_EQ(app->view.flightSpeed, c.speed) << c.level;
  }
}

TEST_F(Flight, ACentredStickIsAppliedOnceThenTheKeyboardKeepsControl) {
  Start();
  AtStart();
  app->joystickX = 0.3;
  app->joystickY = -0.1;
  app->ApplyJoystick();  // not flying: nothing
  EXPECT_EQ(app->view.keyRates.rollRate, 0);
  EXPECT_TRUE(app->view.stepRotation.IsIdentity());

  app->view.flying = 1;
  // The stick sets only roll and pitch, so this yaw has to survive. Rates are scaled by 0.02 for
  // the step: 0.04 gives 0.0008 and a roll of 0.3 gives 0.006.
  app->view.keyRates.yawRate = 0.04;
  app->ApplyJoystick();
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, 0.3);
  EXPECT_DOUBLE_EQ(app->view.keyRates.pitchRate, -0.1);
  ExpectMatrixNear(app->view.stepRotation,
                   D3DXMatrixRotationYawPitchRoll(0.0008f, -0.002f, 0.006f));
  EXPECT_EQ(app->view.joystickIdleLatch, 0);

  // Centred: roll and pitch stop once.
  app->joystickX = 0;
  app->joystickY = 0;
  app->ApplyJoystick();
  EXPECT_EQ(app->view.keyRates.rollRate, 0);
  EXPECT_EQ(app->view.keyRates.pitchRate, 0);
  // The latch records that the centred stick has already been applied. Without it, each further
  // tick would set the keyboard's roll back to 0.
  EXPECT_EQ(app->view.joystickIdleLatch, 1);
  ExpectMatrixNear(app->view.stepRotation, D3DXMatrixRotationYawPitchRoll(0.0008f, 0, 0));

  // A keyboard roll that starts now is not cancelled by further centred ticks.
  app->HandleViewKeyDown(vk::kLeft);
  app->ApplyFlightRates();
  const gfx::Matrix keyboard = app->view.stepRotation;
  app->ApplyJoystick();
  app->ApplyJoystick();
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, -0.02);
  EXPECT_EQ(app->view.stepRotation, keyboard);

  // A deflected stick takes over again.
  app->joystickY = 0.2;
  app->ApplyJoystick();
  // Both stick axes are taken over together, so the centred x replaces the keyboard roll of -0.02
  // with 0. The cleared latch lets the next centring act once more.
  EXPECT_EQ(app->view.keyRates.rollRate, 0);
  EXPECT_DOUBLE_EQ(app->view.keyRates.pitchRate, 0.2);
  EXPECT_EQ(app->view.joystickIdleLatch, 0);
}

}  // namespace
