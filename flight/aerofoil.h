// SPDX-License-Identifier: GPL-3.0-or-later
// Section lift and drag of a strip: a thin-aerofoil lift slope reduced for the surface's aspect
// ratio (Helmbold's lifting-line form), induced drag from the same ratio, and a stall that
// blends into flat-plate flow past the stall angle (the sigmoid blend of Beard and McLain,
// "Small Unmanned Aircraft", 2012, eq. 4.9-4.10).
#pragma once

namespace flight {

struct AerofoilOptions {
  double stallAngle = 0.24;    // rad (about 14 degrees) past the zero-lift angle
  double blendSharpness = 40;  // 1/rad: how quickly lift falls away past the stall
  double profileDrag = 0.012;  // of the section, attached flow
  double oswald = 0.85;        // span efficiency
  bool noDrag = false;         // lift only (energy checks)
};

struct Coefficients {
  double lift = 0;
  double drag = 0;
};

// Lift slope of a surface per radian.
double LiftSlope(double aspectRatio);

// `alpha` is the angle of attack from the section's zero-lift line, in radians, any value.
Coefficients SectionCoefficients(double alpha, double aspectRatio, const AerofoilOptions& o);

}  // namespace flight
