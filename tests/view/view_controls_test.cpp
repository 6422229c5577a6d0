// SPDX-License-Identifier: GPL-3.0-or-later
// Keys, rates, drag, presets and placement on the running program.
#include <gtest/gtest.h>

#include "aircraft/plane_resources.h"
#include "tests/view/view_app_fixture.h"
#include "view/view_rules.h"

namespace {

namespace vk = platform::vk;
using gfx::D3DXMatrixRotationYawPitchRoll;
using gfx::D3DXMatrixTranslation;

using ViewControls = ViewApp;

// Each key-down changes the rate by 0.02 in its arrow's direction, but one against a running
// motion sets the rate to zero: -0.04 becomes 0, not -0.02, and only the next press gives 0.02.
TEST_F(ViewControls, HoldingAnArrowSpeedsUpAndTheOppositeArrowFirstStops) {
  Start();
  app->HandleViewKeyDown(vk::kLeft);
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, -0.02);
  app->HandleViewKeyDown(vk::kLeft);  // auto-repeat
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, -0.04);
  app->HandleViewKeyDown(vk::kRight);
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, 0);
  app->HandleViewKeyDown(vk::kRight);
  EXPECT_DOUBLE_EQ(app->view.keyRates.rollRate, 0.02);
  // Nothing else moved.
  EXPECT_EQ(app->view.keyRates.yawRate, 0);
  EXPECT_EQ(app->view.keyRates.moveRateX, 0);
}

// Key repeats speed a motion up, but no further than the fastest motion the program makes
// otherwise: 0.2 rad per frame (a fast drag) and 0.5 units per frame (the fastest flight).
TEST_F(ViewControls, KeyRepeatsStopSpeedingUpAtTheFastestMotion) {
  Start();
  // 500 presses of 0.02 would add up to 10, far beyond either limit. The exact comparisons below
  // hold only if the rate is set to the limit itself.
  for (int i = 0; i < 500; ++i) app->HandleViewKeyDown(vk::kLeft);
  EXPECT_EQ(app->view.keyRates.rollRate, -view::kMaxTurnRate);
  app->HandleViewKeyDown(vk::kRight);  // the first press the other way still only stops
  EXPECT_EQ(app->view.keyRates.rollRate, 0);
  app->HandleViewKeyDown(vk::kControl);
  for (int i = 0; i < 500; ++i) app->HandleViewKeyDown(vk::kRight);
  EXPECT_EQ(app->view.keyRates.moveRateX, view::kMaxMoveRate);
  app->HandleViewKeyUp(vk::kControl);
  app->HandleViewKeyDown(vk::kShift);
  for (int i = 0; i < 500; ++i) app->HandleViewKeyDown(vk::kDown);
  EXPECT_EQ(app->view.keyRates.moveRateZ, -view::kMaxMoveRate);
  // The rate is scaled by a tenth when it becomes a step, so the limit is checked as the angle
  // turned per frame.
  EXPECT_EQ(view::kMaxTurnRate * 0.1, 0.2);
}

// Shift+Down held brings the plane nearer until its nearest part would reach the lens's near
// plane, and stops it there; Shift+Up takes it away until it is a few pixels wide. Neither
// overshoots and comes back.
TEST_F(ViewControls, NearerAndFartherStopAtTheDistanceLimits) {
  Start();
  app->modes.designShopOn = 0;
  app->modes.currentPlane = 1;  // shown, as once the welcome screen has ended
  // The limits depend on the plane's size, so the radius is worked out from the design's present
  // part sizes and positions.
  const float radius = aircraft::PlaneRadius(app->planes, 1, app->design.partSizeChange,
                                             app->design.partPositionChange);
  ASSERT_GT(radius, 1.0f);
  ASSERT_LT(radius, 10.0f);
  // The window height is needed because the far limit is given as a width in pixels.
  const view::DistanceLimits limits = view::ModelDistanceLimits(radius, H());
  // Near comes first, so the second round starts from the near limit and covers the whole range.
  for (const auto& [key, limit] : {std::pair{vk::kDown, limits.nearZ}, {vk::kUp, limits.farZ}}) {
    SCOPED_TRACE(key == vk::kDown ? "nearer" : "farther");
    app->HandleViewKeyDown(vk::kShift);
    float z = app->view.modelPosition().z, previous = z;
    // The rate is zero before the first key-down, so the loop must let frame 0 run. After that a
    // zero rate means the program has stopped the plane, and 20000 only keeps a failing run from
    // going on for ever.
    int frames = 0;
    // Held: a key repeat every other frame.
    for (; (frames < 20000 && app->view.keyRates.moveRateZ != 0) || frames == 0; ++frames) {
      if (frames % 2 == 0) app->HandleViewKeyDown(key);
      // The rates have to be turned into step matrices before StepMotion applies them, and
      // AdvanceFrame then does the bookkeeping for the new position.
      app->ApplyViewRates();
      ASSERT_EQ(app->StepMotion(), status::kOk);
      ASSERT_EQ(app->AdvanceFrame(), status::kOk);
      z = app->view.modelPosition().z;
      // Always towards the limit, never past it.
      if (key == vk::kDown) {
        ASSERT_LE(z, previous);
        ASSERT_GE(z, limit);
      } else {
        ASSERT_GE(z, previous);
        ASSERT_LE(z, limit);
      }
      previous = z;
    }
    EXPECT_LT(frames, 20000);
    // Compared exactly: the plane ends on the limit itself, not on the last full step before it.
    EXPECT_EQ(z, limit);
    // Still held: the plane stays there.
    for (int i = 0; i < 10; ++i) {
      // Each repeat asks for more motion in the same direction, and the position must still not
      // change.
      app->HandleViewKeyDown(key);
      app->ApplyViewRates();
      ASSERT_EQ(app->StepMotion(), status::kOk);
      ASSERT_EQ(app->AdvanceFrame(), status::kOk);
      EXPECT_EQ(app->view.modelPosition().z, limit);
    }
    // The arrow goes up before SHIFT, because an arrow's release stops the rate that belongs to
    // the modifier held at that moment.
    app->HandleViewKeyUp(key);
    app->HandleViewKeyUp(vk::kShift);
    app->ApplyViewRates();
  }
  // Out there it is still kFarthestPixels across on the screen.
  const float distance = limits.farZ - view::kCameraZ;
  // The plane's width, 2 * radius, over the height the lens sees at that distance, times the
  // window's height in pixels. The distance counts from the camera, not from z 0.
  EXPECT_NEAR(2 * radius / (2 * distance * std::tan(view::kFieldOfView / 2)) * float(H()),
              view::kFarthestPixels, 0.01f);
  // From the limit it comes back nearer at once.
  app->HandleViewKeyDown(vk::kShift);
  // The rate was already zero at the limit, so this first press moves the plane instead of only
  // stopping it.
  app->HandleViewKeyDown(vk::kDown);
  app->ApplyViewRates();
  ASSERT_EQ(app->StepMotion(), status::kOk);
  EXPECT_LT(app->view.modelPosition().z, limits.farZ);
}

TEST_F(ViewControls, ShiftWinsOverCtrlAndTheReleaseStopsTheRateOfTheModifierThenHeld) {
  Start();
  app->HandleViewKeyDown(vk::kShift);
  app->HandleViewKeyDown(vk::kControl);
  EXPECT_EQ(app->view.shiftDown, 1);
  EXPECT_EQ(app->view.controlDown, 1);
  app->HandleViewKeyDown(vk::kLeft);
  // LEFT with SHIFT raises the yaw, while plain LEFT lowers the roll.
  EXPECT_DOUBLE_EQ(app->view.keyRates.yawRate, 0.02);
  EXPECT_EQ(app->view.keyRates.moveRateX, 0);
  // SHIFT released first: the arrow's release now stops the CTRL rate, the yaw keeps running.
  app->HandleViewKeyUp(vk::kShift);
  EXPECT_EQ(app->view.shiftDown, 0);
  // Set by hand, since no arrow has been pressed with CTRL alone; it gives the release below
  // something to stop.
  app->view.keyRates.moveRateX = -0.04;
  app->HandleViewKeyUp(vk::kLeft);
  EXPECT_DOUBLE_EQ(app->view.keyRates.yawRate, 0.02);
  EXPECT_EQ(app->view.keyRates.moveRateX, 0);
  app->HandleViewKeyUp(vk::kControl);
  EXPECT_EQ(app->view.controlDown, 0);
  // Plain UP works the pitch the other way round.
  app->HandleViewKeyDown(vk::kUp);
  EXPECT_DOUBLE_EQ(app->view.keyRates.pitchRate, -0.02);
  // DOWN is released although UP was pressed: either arrow of a pair stops their shared rate.
  app->HandleViewKeyUp(vk::kDown);
  EXPECT_EQ(app->view.keyRates.pitchRate, 0);
  // The yaw has run on since SHIFT was let go, as no LEFT or RIGHT was released while SHIFT was
  // down.
  EXPECT_DOUBLE_EQ(app->view.keyRates.yawRate, 0.02);
}

TEST_F(ViewControls, SpaceAndEscapeOutsideTheSimulator) {
  Start();
  app->HandleViewKeyDown(vk::kSpace);
  EXPECT_EQ(PostedCommands(), (std::vector<int>{command::kRotate}));
  app->HandleViewKeyDown(vk::kEscape);
  // The check above emptied the queue, so anything found here would come from ESC.
  EXPECT_TRUE(PostedCommands().empty());
  EXPECT_EQ(app->flightSimOn, 0);
}

TEST_F(ViewControls, SpaceInTheSimulatorStartsAndStopsTheFlightAndEscapeRestartsIt) {
  Start();
  // The flag is set directly instead of through the command, so the positions given below are the
  // ones the flight starts from.
  app->flightSimOn = 1;
  app->view.flightAtStart = 1;
  app->setModelPosition({1, 2, 3});
  app->setPlane2Position({4, 5, 6});
  app->HandleViewKeyDown(vk::kSpace);
  EXPECT_EQ(app->view.flying, 1);
  EXPECT_EQ(app->view.flightAtStart, 0);
  // Taking off also prepares the pivots: the one matrix takes a plane to the origin and so holds
  // its negated position, the other brings it back.
  EXPECT_EQ(app->view.toPivot1.Translation(), (gfx::Vec3{-1, -2, -3}));
  EXPECT_EQ(app->view.fromPivot2.Translation(), (gfx::Vec3{4, 5, 6}));
  app->HandleViewKeyDown(vk::kSpace);
  EXPECT_EQ(app->view.flying, 0);
  EXPECT_TRUE(PostedCommands().empty());

  app->view.flying = 1;
  app->HandleViewKeyDown(vk::kEscape);
  // ESC leaves the simulator and posts its command. When that is handled it switches the simulator
  // on again, which makes the restart.
  EXPECT_EQ(app->flightSimOn, 0);
  EXPECT_EQ(app->view.flying, 0);
  EXPECT_EQ(PostedCommands(), (std::vector<int>{command::kFlightSimulator}));
}

TEST_F(ViewControls, F12ReleaseTogglesThePositionInfo) {
  Start();
  // Read rather than assumed, so the test does not depend on how the program starts.
  const int before = app->modes.positionInfoOn;
  app->HandleViewKeyDown(vk::kF12);
  // A held key repeats as key-downs; as only the release toggles, holding F12 does not make the
  // display flicker.
  EXPECT_EQ(app->modes.positionInfoOn, before);
  app->HandleViewKeyUp(vk::kF12);
  EXPECT_EQ(app->modes.positionInfoOn, !before);
  app->HandleViewKeyUp(vk::kF12);
  EXPECT_EQ(app->modes.positionInfoOn, before);
}

TEST_F(ViewControls, RatesBecomeOneStepRotationAndMoveAppliedEveryFrame) {
  Start();
  // Plain identity matrices, so that every rotation found later comes from the steps alone.
  app->view.fuselageWorld = app->view.wingWorld = app->view.stabWorld = app->view.plane2World =
      gfx::Matrix{};
  app->setModelPosition({0, 0.2f, 1});
  app->setPlane2Position({3, 0, 5});
  // Every rate is non-zero and becomes a tenth of itself per frame: moves of 0.02, -0.04 and 0.06
  // give 0.002, -0.004 and 0.006, and a roll of 0.04 gives -0.004 because its sign is reversed.
  app->view.keyRates = {0.02, -0.04, 0.06, 0.02, -0.02, 0.04};
  app->ApplyViewRates();
  ExpectMatrixNear(app->view.stepRotation,
                   D3DXMatrixRotationYawPitchRoll(0.002f, -0.002f, -0.004f));
  // The way back from the pivot includes the frame's move: z is 1 + 0.006. The way to it, checked
  // for plane 2, holds the bare position.
  ExpectVecNear(app->view.fromPivot1.Translation(), {0.002f, 0.2f - 0.004f, 1.006f});
  ExpectVecNear(app->view.fromPivot2.Translation(), {3.002f, -0.004f, 5.006f});
  EXPECT_EQ(app->view.toPivot2.Translation(), (gfx::Vec3{-3, 0, -5}));

  // Two frames move the plane twice, each turn about its own position.
  ASSERT_EQ(StepFrame(), status::kOk);
  ASSERT_EQ(StepFrame(), status::kOk);
  ExpectVecNear(app->modelPosition(), {0.004f, 0.2f - 0.008f, 1.012f});
  ExpectVecNear(app->plane2Position(), {3.004f, -0.008f, 5.012f});
  ExpectVecNear(app->view.lastModelPosition, app->modelPosition());
  const gfx::Matrix twice = app->view.stepRotation * app->view.stepRotation;
  ExpectMatrixNear(RotationOf(app->view.fuselageWorld), twice);
  ExpectMatrixNear(RotationOf(app->view.plane2World), twice);
  // The third row of the matrix is the fuselage's own z axis in world space.
  EXPECT_EQ(app->view.viewDirection,
            (gfx::Vec3{app->view.fuselageWorld.m[2][0], app->view.fuselageWorld.m[2][1],
                       app->view.fuselageWorld.m[2][2]}));
}

TEST_F(ViewControls, WithNoRatesThePlanesStandStillAndAutoRotateTurnsThemAboutTheirPositions) {
  Start();
  // Preset 4 tilts the planes on all three axes, so a change would show in any part of the
  // matrices.
  app->SetViewPreset(4);
  const gfx::Matrix f = app->view.fuselageWorld, p2 = app->view.plane2World;
  for (int i = 0; i < 5; ++i) StepFrame();
  // Compared exactly: standing still must not let rounding errors build up from frame to frame.
  EXPECT_EQ(app->view.fuselageWorld, f);
  EXPECT_EQ(app->view.plane2World, p2);

  app->modes.autoRotateOn = 1;
  StepFrame();
  const gfx::Matrix turn = gfx::D3DXMatrixRotationY(0.004f);
  // The turn is multiplied on the right, so it goes about the world's vertical axis and not about
  // the tilted plane's own.
  ExpectMatrixNear(RotationOf(app->view.fuselageWorld), RotationOf(f) * turn);
  ExpectVecNear(app->modelPosition(), f.Translation());
  ExpectMatrixNear(RotationOf(app->view.plane2World), RotationOf(p2) * turn);
  ExpectVecNear(app->plane2Position(), p2.Translation());
}

// Captured, a drag carried above or left of the window turns the way it went.
TEST_F(ViewControls, ADragPastTheWindowsTopOrLeftEdgeTurnsTheWayItWent) {
  // From (100, 50) the first drag goes 90 pixels up and turns about +X; the second goes 140 pixels
  // left and turns about +Y.
  struct Case {
    int toX, toY;
    gfx::Vec3 axis;
  } cases[] = {{100, -40, {1, 0, 0}}, {-40, 50, {0, 1, 0}}};
  for (const Case& c : cases) {
    Start();
    app->modes.designShopOn = 0;
    app->HandleMessage(app->window, platform::msg::kLButtonDown, platform::mouse_state::kLeft,
                       platform::MakeLong(100, 50));
    ASSERT_EQ(app->view.dragging, 1);
    app->HandleMessage(app->window, platform::msg::kMouseMove, platform::mouse_state::kLeft,
                       platform::MakeLong(c.toX, c.toY));
    // The two coordinates travel as 16-bit halves of one value. Read without their sign, -40 would
    // arrive as 65496 and the turn would go the other way.
    EXPECT_EQ(app->mouse.mouseX, c.toX);
    EXPECT_EQ(app->mouse.mouseY, c.toY);
    ExpectVecNear(app->view.dragAxis, c.axis);
    EXPECT_GT(app->view.dragAngle, 0.1f);
    EXPECT_LE(app->view.dragAngle, 0.2f);
  }
}

TEST_F(ViewControls, SmallDragStepsNeverTurnFastOnesSaturateAndAStillMouseKeepsTheTurn) {
  Start();
  app->setModelPosition({0, 0.2f, 1});
  app->view.dragging = 1;
  app->view.dragLastX = 100;
  app->view.dragLastY = 100;
  app->mouse.mouseY = 100;
  // Each step is measured from the message before it, not from the start of the drag. That is why
  // 30 pixels in all still turn nothing, while dragLastX follows to 130.
  for (int i = 1; i <= 10; ++i) {  // 3 pixels per message
    app->mouse.mouseX = 100 + 3 * i;
    app->UpdateDragRotation();
  }
  EXPECT_TRUE(app->view.stepRotation.IsIdentity());
  EXPECT_EQ(app->view.dragLastX, 130);

  app->mouse.mouseX = 730;  // 600 pixels at once
  app->UpdateDragRotation();
  // 600 pixels less 3 leave 597, and 0.2 * 597 / sqrt(597 * 597 + 50 * 50) is about 0.1993. The
  // square root keeps the angle below 0.2 however far the mouse jumps.
  EXPECT_NEAR(app->view.dragAngle, 0.2f * 597 / std::sqrt(597.0f * 597 + 2500), 1e-6);
  EXPECT_GT(app->view.dragAngle, 0.199f);
  // Dragging right turns about -Y, the opposite of a drag to the left.
  ExpectVecNear(app->view.dragAxis, {0, -1, 0});
  const gfx::Matrix turning = app->view.stepRotation;
  ExpectMatrixNear(turning, gfx::D3DXMatrixRotationAxis({0, -1, 0}, app->view.dragAngle));
  EXPECT_EQ(app->view.fromPivot1.Translation(), (gfx::Vec3{0, 0.2f, 1}));

  // dragLastX has caught up with the mouse, so the distance is zero, and the step is kept as it
  // was instead of being cleared.
  app->UpdateDragRotation();  // the mouse rests
  EXPECT_EQ(app->view.stepRotation, turning);
  StepFrame();
  ExpectVecNear(app->modelPosition(), {0, 0.2f, 1});  // turned about its own position

  app->view.keyRates.rollRate = 0.04;
  // The end of a drag is only flagged; the next UpdateDragRotation carries it out and clears the
  // turn together with any keyboard rate.
  app->view.dragEnded = 1;
  app->UpdateDragRotation();
  EXPECT_EQ(app->view.dragging, 0);
  EXPECT_EQ(app->view.dragEnded, 0);
  EXPECT_EQ(app->view.dragAngle, 0);
  EXPECT_EQ(app->view.dragAxis, gfx::Vec3{});
  EXPECT_EQ(app->view.keyRates.rollRate, 0);
  EXPECT_TRUE(app->view.stepRotation.IsIdentity());
}

TEST_F(ViewControls, EachPresetTurnsBothPlanesAndPlacesThem) {
  Start();
  const float hp = 1.5707964f, pi = 3.1415927f;
  // Side by side, preset 2 yaws the planes by -hp and hp, so that they face opposite ways, and
  // sets them at x -3 and 3. In the other cases both share one attitude and one place.
  const struct {
    int preset;
    bool sideBySide;
    gfx::Matrix plane1, plane2;
    gfx::Vec3 at1, at2;
  } cases[] = {
      {1,
       false,
       D3DXMatrixRotationYawPitchRoll(0, hp, pi),
       D3DXMatrixRotationYawPitchRoll(0, hp, pi),
       {0, 0.2f, 1},
       {0, 0.2f, 1}},
      {2,
       false,
       D3DXMatrixRotationYawPitchRoll(-hp, 0, 0),
       D3DXMatrixRotationYawPitchRoll(-hp, 0, 0),
       {0, 0.2f, 1},
       {0, 0.2f, 1}},
      {2,
       true,
       D3DXMatrixRotationYawPitchRoll(-hp, 0, 0),
       D3DXMatrixRotationYawPitchRoll(hp, 0, 0),
       {-3, 0.2f, 5.1f},
       {3, 0.2f, 5.1f}},
      {3,
       false,
       D3DXMatrixRotationYawPitchRoll(0, hp, 0),
       D3DXMatrixRotationYawPitchRoll(0, hp, 0),
       {0, 0.2f, 1},
       {0, 0.2f, 1}},
      {4,
       false,
       D3DXMatrixRotationYawPitchRoll(-1.72f, 0.32f, 0.52f),
       D3DXMatrixRotationYawPitchRoll(-1.72f, 0.32f, 0.52f),
       {0, 0.2f, 1},
       {0, 0.2f, 1}},
      {5,
       false,
       D3DXMatrixRotationYawPitchRoll(-3.2f, 0, 0),
       D3DXMatrixRotationYawPitchRoll(-3.2f, 0, 0),
       {0, 0.2f, 1},
       {0, 0.2f, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    // Set before the preset, which reads it to choose attitudes and places.
    app->modes.sideBySideOn = c.sideBySide;
    // Far-off starting places show that the preset replaces them. The z of 9 is not kept, because
    // no frame step has run to remember it.
    app->view.fuselageWorld = D3DXMatrixTranslation(9, 9, 9);
    app->view.plane2World = D3DXMatrixTranslation(-9, 9, 9);
    // A turn still in progress, which the preset has to end.
    app->view.stepRotation = gfx::D3DXMatrixRotationX(1);
    app->SetViewPreset(c.preset);
    ExpectMatrixNear(RotationOf(app->view.fuselageWorld), c.plane1);
    ExpectMatrixNear(RotationOf(app->view.wingWorld), c.plane1);
    ExpectMatrixNear(RotationOf(app->view.stabWorld), c.plane1);
    ExpectMatrixNear(RotationOf(app->view.plane2World), c.plane2);
    ExpectVecNear(app->modelPosition(), c.at1);
    ExpectVecNear(app->view.wingWorld.Translation(), c.at1);
    ExpectVecNear(app->plane2Position(), c.at2);
    EXPECT_TRUE(app->view.stepRotation.IsIdentity());
  }
  // Anything else changes nothing.
  const gfx::Matrix f = app->view.fuselageWorld;
  // One past the last preset and one before the first.
  app->SetViewPreset(6);
  app->SetViewPreset(0);
  EXPECT_EQ(app->view.fuselageWorld, f);
}

TEST_F(ViewControls, APresetWhileFlyingKeepsItsRotationAsTheStepAndPlacesNothing) {
  Start();
  app->view.flying = 1;
  // A translation the preset must wipe out: it writes a pure rotation, and in flight no placement
  // follows to add a position.
  app->view.plane2World = D3DXMatrixTranslation(5, 6, 7);
  app->SetViewPreset(5);
  // On the ground a preset leaves the step at identity; in flight its rotation stays there as the
  // step.
  ExpectMatrixNear(app->view.stepRotation, D3DXMatrixRotationYawPitchRoll(-3.2f, 0, 0));
  EXPECT_EQ(app->plane2Position(), gfx::Vec3{});  // a pure rotation, not placed
  EXPECT_EQ(app->modelPosition(), gfx::Vec3{});
}

TEST_F(ViewControls, ResetViewKeepsAFarPlaneAndBringsANearOneBack) {
  Start();
  // The limit lies at 5: a plane beyond it keeps its distance, a nearer one goes to z 1. The
  // values 5.01 and 4.99 sit just on either side.
  const struct { float z, expected; } cases[] = {{7, 7}, {3, 1}, {5.01f, 5.01f}, {4.99f, 1}};
  for (const auto& c : cases) {
    app->setModelPosition({0.5f, 0.1f, c.z});
    // The preset looks at the remembered position, so without this frame it would not know about
    // the z just set.
    StepFrame();  // the frame step remembers the distance
    app->SetViewPreset(4);
    EXPECT_FLOAT_EQ(app->modelPosition().z, c.expected) << c.z;
    EXPECT_FLOAT_EQ(app->plane2Position().z, c.expected) << c.z;
    EXPECT_FLOAT_EQ(app->view.lastModelPosition.z, c.expected) << c.z;
    // Only the distance can be kept; the sideways shift of 0.5 is dropped in every case.
    EXPECT_FLOAT_EQ(app->modelPosition().x, 0) << c.z;
  }
}

TEST_F(ViewControls, PlacementPutsEachGroupAtItsOwnOffsetsFromThePlanePosition) {
  Start();
  app->view.fuselageWorld = app->view.wingWorld = app->view.stabWorld = app->view.plane2World =
      gfx::Matrix{};
  // One pair for each of fuselage, wing and stab, z first and then y. The wing's -0.2 and 0.05
  // take it from y 0.2, z 1 to y 0.25, z 0.8.
  app->design.partPositionChange = {0.3f, 0.1f, -0.2f, 0.05f, 0.4f, -0.15f};
  app->modes.paintBoothOn = 1;
  app->PlacePlanes();
  ExpectVecNear(app->view.fuselageWorld.Translation(), {-1.5f, 0.3f, 1.3f});
  ExpectVecNear(app->view.wingWorld.Translation(), {-1.5f, 0.25f, 0.8f});
  ExpectVecNear(app->view.stabWorld.Translation(), {-1.5f, 0.05f, 1.4f});
  // Plane 2 gets the bare position without part offsets; x is -1.5 in the Paint Booth.
  ExpectVecNear(app->plane2Position(), {-1.5f, 0.2f, 1});

  // In flight with plane 1 current and side by side, plane 2 goes six units right of plane 1.
  app->modes.paintBoothOn = 0;
  app->modes.sideBySideOn = 1;
  app->flightSimOn = 1;
  app->view.flightAtStart = 0;
  app->modes.currentPlane = 1;
  // The position both planes are placed from here: the fuselage adds its own 0.1 and 0.3 to it.
  app->setPlane2Position({2, 1, 9});
  app->PlacePlanes();
  ExpectVecNear(app->modelPosition(), {2, 1.1f, 9.3f});
  // 2 + 6 = 8, and y and z are those of the fuselage with its offsets included.
  ExpectVecNear(app->plane2Position(), {8, 1.1f, 9.3f});
}

}  // namespace
