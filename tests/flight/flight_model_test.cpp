// SPDX-License-Identifier: GPL-3.0-or-later
// The flight model flown on the headless clock, checked against what a flier knows of real
// models: glides, stability, take-off, turns, energy, and repeatable steps.
#include "flight/flight_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "export/export_design.h"
#include "export/flight_data.h"
#include "flight/data_sheet.h"

namespace {

using flight::BodyState;
using flight::Controls;
using flight::FlightModel;
using flight::Quat;
using flight::Vec;

flight::Airframe AirframeOf(const akf::Shape& shape) {
  exporter::ExportPlane plane;
  std::string error;
  EXPECT_TRUE(exporter::AssembleDesign(shape, &plane, &error)) << error;
  flight::Airframe a;
  EXPECT_TRUE(flight::BuildAirframe(exporter::FlightShapes(plane), {}, &a, &error)) << error;
  return a;
}

// Level and wings level at `speed`, flying along world -z, `height` up.
BodyState Level(double speed, double height = 300) {
  BodyState s;
  s.velocity = {0, 0, -speed};
  s.position = {0, height, 0};
  return s;
}

void Fly(FlightModel& m, double seconds, const Controls& c = {}) {
  for (int i = 0; i < int(std::lround(seconds * flight::kStepsPerSecond)); ++i) m.Step(c);
}

// The angle of attack of the body: how far the flight path lies below the nose.
double BodyAlpha(const FlightModel& m) {
  const Vec v = m.state().attitude.RotateBack(m.state().velocity);
  return std::atan2(-v.y, -v.z);
}

// Positive to the right: towards -x when flying along -z.
double Heading(const FlightModel& m) {
  const Vec& v = m.state().velocity;
  return std::atan2(-v.x, -v.z);
}

flight::ModelOptions InTheAir() {
  flight::ModelOptions o;
  o.ground = false;
  return o;
}

// Glide ratio over `seconds` after settling: distance covered over height lost.
double GlideRatio(const flight::Airframe& a, double* liftOverDrag = nullptr) {
  FlightModel m(a, InTheAir());
  m.SetState(Level(12));
  Fly(m, 40);
  const Vec p0 = m.state().position;
  Fly(m, 10);
  const Vec p1 = m.state().position;
  if (liftOverDrag) {
    const flight::Forces f = m.ForcesAt(m.state(), {});
    *liftOverDrag = f.lift / f.drag;
  }
  return std::hypot(p1.x - p0.x, p1.z - p0.z) / (p0.y - p1.y);
}

TEST(FlightModel, DefaultDesignSettlesIntoAGlideAtItsLiftOverDrag) {
  const flight::Airframe a = AirframeOf({});
  double ld = 0;
  const double ratio = GlideRatio(a, &ld);
  // A sport model glides at about 6 to 12 to 1; steady, the path is the forces' ratio.
  EXPECT_GT(ratio, 5);
  EXPECT_LT(ratio, 14);
  EXPECT_NEAR(ratio, ld, 0.02 * ld);
}

TEST(FlightModel, LongerWingGlidesFlatter) {
  akf::Shape longer;
  longer.sizeChange[3] = 0.4;  // wing x: 40 % more span
  EXPECT_GT(GlideRatio(AirframeOf(longer)), GlideRatio(AirframeOf({})) + 0.3);
}

// The largest angle of attack over the seconds after a gust hits the plane in level flight.
double WorstAlphaAfterGust(const flight::Airframe& a, double seconds) {
  FlightModel m(a, InTheAir());
  BodyState s = Level(13);
  s.rates.x = 0.3;
  m.SetState(s);
  double worst = 0;
  for (int i = 0; i < int(seconds * flight::kStepsPerSecond); ++i) {
    m.Step({});
    worst = std::max(worst, std::abs(BodyAlpha(m)));
  }
  return worst;
}

TEST(FlightModel, CentreOfGravityBehindTheNeutralPointDivergesInPitch) {
  akf::Shape tailHeavy;
  tailHeavy.positionChange[2] = -0.9;  // the wing far forward: the CG ends up behind it
  tailHeavy.positionChange[4] = -0.9;  // and a short tail arm
  const flight::Airframe unstable = AirframeOf(tailHeavy);
  ASSERT_TRUE(flight::ComputeDataSheet(unstable).unstable);
  const flight::Airframe stable = AirframeOf({});
  ASSERT_FALSE(flight::ComputeDataSheet(stable).unstable);
  EXPECT_LT(WorstAlphaAfterGust(stable, 4), 0.15);   // under 9 degrees, and back
  EXPECT_GT(WorstAlphaAfterGust(unstable, 4), 0.6);  // departs past the stall
}

// How much pitching is left in the short period after a gust: |pitch rate| over half a second.
double PitchRateAfterGust(const flight::Airframe& a) {
  FlightModel m(a, InTheAir());
  m.SetState(Level(13));
  Fly(m, 30);
  BodyState s = m.state();
  s.rates.x += 0.6;
  m.SetState(s);
  double sum = 0;
  for (int i = 0; i < flight::kStepsPerSecond / 2; ++i) {
    m.Step({});
    sum += std::abs(m.state().rates.x) * flight::kStep;
  }
  return sum;
}

TEST(FlightModel, LargerStabDampsPitchFaster) {
  akf::Shape bigStab;
  bigStab.sizeChange[6] = 0.5;  // stab x
  bigStab.sizeChange[8] = 0.5;  // stab z
  EXPECT_LT(PitchRateAfterGust(AirframeOf(bigStab)), 0.8 * PitchRateAfterGust(AirframeOf({})));
}

TEST(FlightModel, FullThrottleOnTheRunwayTakesOffAndClimbs) {
  FlightModel m(AirframeOf({}));
  m.PlaceOnGround(0, 0, 0);
  Fly(m, 0.5);  // settle on the gear
  ASSERT_TRUE(m.onGround());
  Controls full;
  full.throttle = 1;
  double liftOff = -1;
  for (int i = 0; i < 20 * flight::kStepsPerSecond && !m.crashed(); ++i) {
    m.Step(full);
    if (liftOff < 0 && m.state().position.y > 1.0) liftOff = -m.state().position.z;
  }
  EXPECT_FALSE(m.crashed());
  ASSERT_GT(liftOff, 0) << "never left the ground";
  EXPECT_GT(liftOff, 5);  // a model rolls a few metres first
  EXPECT_LT(liftOff, 80);
  EXPECT_GT(m.state().position.y, 20);
}

TEST(FlightModel, StandingStillOnTheGearStaysPut) {
  FlightModel m(AirframeOf({}));
  m.PlaceOnGround(2, 3, 0.5);
  Fly(m, 5);
  EXPECT_FALSE(m.crashed());
  EXPECT_TRUE(m.onGround());
  EXPECT_LT(flight::Length(m.state().velocity), 0.01);
  EXPECT_NEAR(m.state().position.x, 2, 0.05);
  EXPECT_NEAR(m.state().position.z, 3, 0.05);
}

TEST(FlightModel, DiveIntoTheGroundCrashesAndStops) {
  FlightModel m(AirframeOf({}));
  BodyState s = Level(15, 5);
  s.attitude = Quat::FromAxisAngle({1, 0, 0}, -0.8);  // nose down
  s.velocity = s.attitude.Rotate({0, 0, -15});
  m.SetState(s);
  Fly(m, 3);
  EXPECT_TRUE(m.crashed());
  const BodyState atCrash = m.state();
  Fly(m, 1);
  EXPECT_EQ(m.state().position, atCrash.position);
}

TEST(FlightModel, HeldBankTurnsThePlane) {
  FlightModel m(AirframeOf({}), InTheAir());
  BodyState s = Level(13);
  s.attitude = Quat::FromAxisAngle({0, 0, 1}, 0.5);  // left wing up: a bank to the right
  m.SetState(s);
  Fly(m, 3);
  EXPECT_GT(Heading(m), 0.3);
}

TEST(FlightModel, ControlsTurnTheWayTheirNamesSay) {
  const flight::Airframe a = AirframeOf({});
  // The strongest rate in the first fifth of a second, before the plane's stability answers.
  auto rate = [&](const Controls& c) {
    FlightModel m(a, InTheAir());
    m.SetState(Level(14));
    Vec most;
    for (int i = 0; i < flight::kStepsPerSecond / 5; ++i) {
      m.Step(c);
      const Vec& r = m.state().rates;
      if (std::abs(r.x) > std::abs(most.x)) most.x = r.x;
      if (std::abs(r.y) > std::abs(most.y)) most.y = r.y;
      if (std::abs(r.z) > std::abs(most.z)) most.z = r.z;
    }
    return most;
  };
  Controls up, right, rudder;
  up.elevator = 1;
  right.aileron = 1;
  rudder.rudder = 1;
  EXPECT_GT(rate(up).x, 0.5);      // nose up: y turns towards z
  EXPECT_GT(rate(right).z, 0.5);   // right wing (-x) down: x turns towards y
  EXPECT_GT(rate(rudder).y, 0.1);  // nose (-z) towards the right (-x)
}

TEST(FlightModel, WithoutDragAndThrustEnergyIsKept) {
  flight::ModelOptions o = InTheAir();
  o.aerofoil.noDrag = true;
  o.thrust = false;
  FlightModel m(AirframeOf({}), o);
  m.SetState(Level(15, 1000));
  const double e0 = m.Energy();
  Fly(m, 60);
  EXPECT_NEAR(m.Energy(), e0, 0.001 * std::abs(e0));
}

TEST(FlightModel, SameInputsGiveTheSameTrajectoryBitForBit) {
  const flight::Airframe a = AirframeOf({});
  auto fly = [&] {
    FlightModel m(a);
    m.PlaceOnGround(0, 0, 0);
    Controls c;
    c.throttle = 1;
    for (int i = 0; i < 8 * flight::kStepsPerSecond; ++i) {
      c.elevator = i > 3 * flight::kStepsPerSecond ? 0.3 : 0;
      m.Step(c);
    }
    return m.state();
  };
  const BodyState first = fly(), second = fly();
  EXPECT_EQ(first.position, second.position);
  EXPECT_EQ(first.velocity, second.velocity);
  EXPECT_EQ(first.rates, second.rates);
  EXPECT_GT(first.position.y, 1);  // it did fly
}

TEST(DataSheet, DefaultDesignAndHowChangesMoveIt) {
  const flight::DataSheet d = flight::ComputeDataSheet(AirframeOf({}));
  // A sport model of about 1.5 m span.
  EXPECT_NEAR(d.wingSpan, 1.5, 0.2);
  EXPECT_NEAR(d.aspectRatio, d.wingSpan * d.wingSpan / d.wingArea, 1e-9);
  EXPECT_GT(d.wingLoading, 2.5);  // kg/m2: 25 to 70 g/dm2
  EXPECT_LT(d.wingLoading, 7);
  EXPECT_GT(d.centreOfGravity, 15);
  EXPECT_LT(d.centreOfGravity, 40);
  EXPECT_GT(d.staticMargin, 5);
  EXPECT_FALSE(d.unstable);
  EXPECT_GT(d.stallSpeed, 5);
  EXPECT_LT(d.stallSpeed, 12);

  akf::Shape longer;
  longer.sizeChange[3] = 0.4;
  const flight::DataSheet l = flight::ComputeDataSheet(AirframeOf(longer));
  EXPECT_NEAR(l.wingSpan, 1.4 * d.wingSpan, 0.1 * d.wingSpan);
  EXPECT_GT(l.aspectRatio, d.aspectRatio);
  EXPECT_LT(l.stallSpeed, d.stallSpeed);

  akf::Shape stabForward;
  stabForward.positionChange[4] = -0.6;
  EXPECT_LT(flight::ComputeDataSheet(AirframeOf(stabForward)).staticMargin, d.staticMargin - 1);
}

TEST(DataSheet, EveryBaseModelComesBalancedAndStable) {
  // The battery trims each unchanged model near 28 % of its mean chord, as a modeller would.
  for (int model = 1; model <= kModelCount; ++model) {
    akf::Shape shape;
    shape.fuselageModel = shape.wingModel = shape.stabModel = model;
    const flight::DataSheet d = flight::ComputeDataSheet(AirframeOf(shape));
    EXPECT_GT(d.centreOfGravity, 20) << model;
    EXPECT_LT(d.centreOfGravity, 40) << model;
    EXPECT_FALSE(d.unstable) << model;
  }
}

TEST(DataSheet, TextNamesEveryFigureAndWarnsWhenUnstable) {
  flight::DataSheet d;
  d.wingArea = 0.35;
  d.wingSpan = 1.5;
  d.aspectRatio = 6.4;
  d.mass = 1.4;
  d.wingLoading = 4;
  d.centreOfGravity = 25;
  d.neutralPoint = 44;
  d.staticMargin = 19;
  d.stallSpeed = 8;
  const std::string text = flight::FormatDataSheet(d);
  for (const char* s :
       {"Wing area: 35.0 dm2", "Wing span: 1500 mm", "Aspect ratio: 6.4", "Mass: 1400 g",
        "Wing loading: 40 g/dm2 (13.1 oz/sq ft)", "Centre of gravity: 25 %", "Neutral point: 44 %",
        "Static margin: 19 %", "Stall speed: 8.0 m/s (29 km/h)"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
  EXPECT_EQ(text.find("unstable"), std::string::npos);
  d.staticMargin = -3;
  d.unstable = true;
  EXPECT_NE(flight::FormatDataSheet(d).find("Warning: unstable"), std::string::npos);
}

}  // namespace
