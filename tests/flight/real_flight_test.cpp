// SPDX-License-Identifier: GPL-3.0-or-later
// The Real flight mode's pieces without the program: planes on the runway, the matrices they
// are drawn with, the pilot's camera, the controls and the readout.
#include "view/real_flight.h"

#include <gtest/gtest.h>

#include <cmath>

#include "export/export_design.h"
#include "export/flight_data.h"
#include "shell/graphics/matrix.h"

namespace {

std::vector<flight::PartShape> DefaultPlane() {
  exporter::ExportPlane plane;
  std::string error;
  EXPECT_TRUE(exporter::AssembleDesign(akf::Shape{}, &plane, &error)) << error;
  return exporter::FlightShapes(plane);
}

gfx::Vec3 Transform(const gfx::Vec3& p, const gfx::Matrix& m) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Where a world point lands on the screen, -1..1 each way.
std::array<float, 2> Project(const gfx::Vec3& p, const view::PilotCamera& c) {
  const gfx::Matrix m = c.view * c.projection;
  const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  return {x / w, y / w};
}

TEST(RealFlight, PlanesStandOnTheRunwayNoseTowardsPlusX) {
  view::RealFlight rf;
  const auto shapes = DefaultPlane();
  std::string error;
  ASSERT_TRUE(view::StartRealFlight(rf, shapes, shapes, &error)) << error;
  ASSERT_TRUE(rf.models[0] && rf.models[1]);
  view::AdvanceRealFlight(rf, flight::kStepsPerSecond);
  for (int plane = 1; plane <= 2; ++plane) {
    const gfx::Matrix world = view::RealFlightWorld(rf, plane, gfx::Matrix::Identity());
    // The nose (model -z) points along +x; every part stays above the ground.
    const gfx::Vec3 nose = Transform({0, 0, -1}, world), tail = Transform({0, 0, 1}, world);
    EXPECT_GT(nose.x, tail.x + 1.8f);
    EXPECT_NEAR(nose.z, tail.z, 0.01f);
    float lowest = 1e9f;
    for (const flight::PartShape& part : shapes)
      for (const gfx::Vec3& p : part.positions)
        lowest = std::min(lowest, Transform(p, part.world * world).y);
    EXPECT_GT(lowest, -0.15f) << "plane " << plane;  // tyres squash a little
    EXPECT_LT(lowest, 0.5f) << "plane " << plane;
    // The body turns about its centre of gravity, which is where the model says it is.
    const gfx::Vec3 cg = Transform(rf.centreOfGravity[plane - 1], world);
    const flight::Vec at = rf.models[plane - 1]->state().position / flight::kMetresPerUnit;
    EXPECT_NEAR(cg.x, at.x, 1e-3);
    EXPECT_NEAR(cg.y, at.y, 1e-3);
    EXPECT_NEAR(cg.z, at.z, 1e-3);
  }
  // Side by side on the runway, plane 1 nearer the pilot.
  EXPECT_LT(view::RealFlightWorld(rf, 1, {}).m[3][2], view::RealFlightWorld(rf, 2, {}).m[3][2] - 5);
}

TEST(RealFlight, FullThrottleRollsAcrossThePilotsViewAndClimbs) {
  view::RealFlight rf;
  std::string error;
  ASSERT_TRUE(view::StartRealFlight(rf, DefaultPlane(), {}, &error)) << error;
  EXPECT_FALSE(rf.models[1]);
  rf.controls = view::RealFlightControls(10, {});
  const view::PilotCamera before = view::PilotCameraFor(rf, 1, 4.f / 3);
  const gfx::Vec3 start = view::RealFlightWorld(rf, 1, {}).Translation();
  // Left of the middle of the screen, seen by the pilot.
  EXPECT_LT(Project(start, view::PilotCamera{before.view, before.projection})[0], 0.2f);
  view::AdvanceRealFlight(rf, 8 * flight::kStepsPerSecond);
  const gfx::Vec3 later = view::RealFlightWorld(rf, 1, {}).Translation();
  EXPECT_GT(later.x, start.x + 60);  // it rolled towards +x
  EXPECT_GT(later.y, 15);            // and climbed
  // The camera keeps it in the middle of the picture, a little above the centre while the
  // pilot still sees the field below it.
  const view::PilotCamera camera = view::PilotCameraFor(rf, 1, 4.f / 3);
  const auto onScreen = Project(later, camera);
  EXPECT_NEAR(onScreen[0], 0, 0.01f);
  EXPECT_GT(onScreen[1], 0.1f);
  EXPECT_LT(onScreen[1], 0.71f);
  EXPECT_NE(view::RealFlightReadout(rf, 1, 10).find("Throttle 100 %"), std::string::npos);
}

TEST(RealFlight, ALowPlaneIsSeenAboveTheField) {
  view::RealFlight rf;
  std::string error;
  ASSERT_TRUE(view::StartRealFlight(rf, DefaultPlane(), {}, &error));
  flight::BodyState low = rf.models[0]->state();
  low.position = {10, 5, 8};  // metres: down the field, a few metres up
  rf.models[0]->SetState(low);
  const view::PilotCamera camera = view::PilotCameraFor(rf, 1, 4.f / 3);
  const auto plane = Project(view::RealFlightWorld(rf, 1, {}).Translation(), camera);
  EXPECT_GT(plane[1], 0.05f);
  EXPECT_LT(plane[1], 0.71f);
  // The ground far behind the plane, on the pilot's line of sight, is in the picture.
  const gfx::Vec3 behind{10 / flight::kMetresPerUnit * 20, 0, 8 / flight::kMetresPerUnit * 20};
  EXPECT_GT(Project(behind, camera)[1], -1.f);
}

TEST(RealFlight, TheLensClosesInOnAFarPlane) {
  view::RealFlight rf;
  std::string error;
  ASSERT_TRUE(view::StartRealFlight(rf, DefaultPlane(), {}, &error));
  const float nearScale = view::PilotCameraFor(rf, 1, 1).projection.m[1][1];
  flight::BodyState far = rf.models[0]->state();
  far.position = {0, 30, 150};  // metres: far down the field and up
  rf.models[0]->SetState(far);
  EXPECT_GT(view::PilotCameraFor(rf, 1, 1).projection.m[1][1], 2 * nearScale);
}

TEST(RealFlight, ControlsFromKeysStickDragAndSpeedLevel) {
  struct Case {
    int level;
    view::StickInputs in;
    flight::Controls want;
  } cases[] = {
      {1, {}, {0, 0, 0, 0, 0}},
      {10, {}, {0, 0, 0, 1, 0}},
      {4, {0.02, -0.04, 0.06}, {-0.4, 0.2, 0.6, 1.0 / 3, 0}},
      {6, {0.5, 0.5, -0.5}, {1, 1, -1, 5.0 / 9, 0}},
      // The joystick overrides the keys' aileron and elevator, not their rudder.
      {6, {0.02, 0.02, 0.02, -0.45, 0.225}, {-1, 0.5, 0.2, 5.0 / 9, 0}},
      // So does a drag.
      {6, {0.02, 0.02, 0, 0.3, 0.3, 0.05, -0.2}, {-1, 0.5, 0, 5.0 / 9, 0}},
      // A throttle lever sets the throttle whatever the speed level.
      {10, {0, 0, 0, 0, 0, 0, 0, 0.25}, {0, 0, 0, 0.25, 0}},
      {1, {0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    const flight::Controls got = view::RealFlightControls(c.level, c.in);
    EXPECT_NEAR(got.aileron, c.want.aileron, 1e-9) << c.level;
    EXPECT_NEAR(got.elevator, c.want.elevator, 1e-9) << c.level;
    EXPECT_NEAR(got.rudder, c.want.rudder, 1e-9) << c.level;
    EXPECT_NEAR(got.throttle, c.want.throttle, 1e-9) << c.level;
  }
}

TEST(RealFlight, ACrashIsNamedInTheReadout) {
  view::RealFlight rf;
  std::string error;
  ASSERT_TRUE(view::StartRealFlight(rf, DefaultPlane(), {}, &error));
  EXPECT_NE(view::RealFlightReadout(rf, 1, 1).find("Airspeed 0.0 m/s  Height "), std::string::npos);
  flight::BodyState dive = rf.models[0]->state();
  dive.position.y = 3;
  dive.velocity = {0, -12, 0};
  rf.models[0]->SetState(dive);
  view::AdvanceRealFlight(rf, flight::kStepsPerSecond);
  EXPECT_EQ(view::RealFlightReadout(rf, 1, 1), "Crashed - press ESC to start again");
  EXPECT_EQ(view::RealFlightReadout(rf, 2, 1), "");
}

TEST(RealFlight, GroundCoversTheFieldOnceWithTheRunwayOnTop) {
  double grass = 0, runway = 0;
  for (const view::GroundPatch& p : view::GroundPatches()) {
    ASSERT_EQ(p.triangles.size() % 3, 0u);
    for (size_t i = 0; i < p.triangles.size(); i += 3) {
      const gfx::Vec3 &a = p.triangles[i], &b = p.triangles[i + 1], &c = p.triangles[i + 2];
      // Clockwise from above in a left-handed world: the cross product points down... up.
      const float ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
      EXPECT_GT(ny, 0);
      const double area = 0.5 * std::abs(ny);
      if (p.colour == 0xFF5E9E42) grass += area;
      if (p.colour == 0xFF7F8083) runway += area;
    }
  }
  EXPECT_NEAR(grass + runway, 4.0 * view::kGroundHalfSize * view::kGroundHalfSize, 1);
  EXPECT_NEAR(runway, 4.0 * view::kRunwayHalfWidth * view::kRunwayHalfLength, 1e-3);
}

}  // namespace
