// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/data_sheet.h"

#include <cmath>
#include <cstdio>

namespace flight {
namespace {

constexpr double kOuncesPerKilogram = 35.274;
constexpr double kSquareFeetPerSquareMetre = 10.7639;
// A whole wing reaches about nine tenths of its sections' greatest lift (unswept wings).
constexpr double kWingLiftShare = 0.9;

}  // namespace

DataSheet ComputeDataSheet(const Airframe& a, const ModelOptions& options) {
  DataSheet d;
  d.wingArea = a.wingArea;
  d.wingSpan = a.wingSpan;
  d.aspectRatio = a.wingArea > 0 ? a.wingSpan * a.wingSpan / a.wingArea : 0;
  d.mass = a.mass;
  d.wingLoading = a.wingArea > 0 ? a.mass / a.wingArea : 0;
  d.meanChord = a.meanChord;
  const double mac = a.meanChord > 0 ? a.meanChord : 1;
  d.centreOfGravity = 100 * (0 - a.meanChordLeadingEdge) / mac;

  // The neutral point: where the pitching moment stays the same as the angle of attack
  // changes. Two level flights at 15 m/s, two angles, no ground, no propeller.
  ModelOptions o = options;
  o.ground = false;
  o.thrust = false;
  FlightModel model(a, o);
  auto at = [&](double alpha) {
    BodyState s;
    // Flying along world -z with the nose raised by alpha.
    s.attitude = Quat::FromAxisAngle({1, 0, 0}, alpha);
    s.velocity = {0, 0, -15};
    s.position = {0, 100, 0};
    const Forces f = model.ForcesAt(s, Controls{});
    const Vec bodyForce = s.attitude.RotateBack(f.force - Vec{0, -kGravity * a.mass, 0});
    return std::pair{bodyForce, f.torque};
  };
  const auto [f1, m1] = at(0.02);
  const auto [f2, m2] = at(0.06);
  // A normal force F at body z gives a pitching moment -z F about the centre of gravity.
  const double dF = f2.y - f1.y;
  const double npZ = dF != 0 ? -(m2.x - m1.x) / dF : 0;
  d.neutralPoint = 100 * (npZ - a.meanChordLeadingEdge) / mac;
  d.staticMargin = d.neutralPoint - d.centreOfGravity;
  d.unstable = d.staticMargin < 0;

  const double clMax = kWingLiftShare * LiftSlope(d.aspectRatio > 0 ? d.aspectRatio : 6) *
                       options.aerofoil.stallAngle;
  d.stallSpeed =
      a.wingArea > 0 ? std::sqrt(2 * a.mass * kGravity / (kAirDensity * a.wingArea * clMax)) : 0;
  return d;
}

std::string FormatDataSheet(const DataSheet& d) {
  char text[1024];
  std::snprintf(text, sizeof text,
                "Wing area: %.1f dm2 (%.2f sq ft)\n"
                "Wing span: %.0f mm\n"
                "Aspect ratio: %.1f\n"
                "Mass: %.0f g\n"
                "Wing loading: %.0f g/dm2 (%.1f oz/sq ft)\n"
                "Mean chord: %.0f mm\n"
                "Centre of gravity: %.0f %% of the mean chord\n"
                "Neutral point: %.0f %% of the mean chord\n"
                "Static margin: %.0f %%\n"
                "Stall speed: %.1f m/s (%.0f km/h)\n"
                "%s",
                d.wingArea * 100, d.wingArea * kSquareFeetPerSquareMetre, d.wingSpan * 1000,
                d.aspectRatio, d.mass * 1000, d.wingLoading * 10,
                d.wingLoading * kOuncesPerKilogram / kSquareFeetPerSquareMetre, d.meanChord * 1000,
                d.centreOfGravity, d.neutralPoint, d.staticMargin, d.stallSpeed, d.stallSpeed * 3.6,
                d.unstable ? "Warning: unstable - the centre of gravity is behind the neutral "
                             "point.\n"
                           : "");
  return text;
}

}  // namespace flight
