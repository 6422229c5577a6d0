// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/aerofoil.h"

#include <cmath>

namespace flight {

double LiftSlope(double aspectRatio) {
  const double a0 = 2 * M_PI;
  // This reduces to 2 / aspectRatio, which must be positive. For a ratio of 6, k is 0.333 and the
  // slope 6.283 / (1.054 + 0.333) = 4.53 per radian.
  const double k = a0 / (M_PI * aspectRatio);
  return a0 / (std::sqrt(1 + k * k) + k);
}

Coefficients SectionCoefficients(double alpha, double aspectRatio, const AerofoilOptions& o) {
  // Keep the angle in (-pi, pi] so a strip flying backwards still sees flat-plate flow.
  alpha = std::remainder(alpha, 2 * M_PI);
  const double a = LiftSlope(aspectRatio);
  const double m = o.blendSharpness, s = o.stallAngle;
  // sigma is the share of flat-plate flow: near 0 at small angles, about one half at the stall
  // angle on either side, and near 1 well past it.
  const double e1 = std::exp(-m * (alpha - s)), e2 = std::exp(m * (alpha + s));
  const double sigma = (1 + e1 + e2) / ((1 + e1) * (1 + e2));
  const double attached = a * alpha;
  const double sn = std::sin(alpha), cs = std::cos(alpha);
  // Squaring the sine loses its sign, so the sign of alpha is put back.
  const double plate = 2 * (alpha < 0 ? -1 : 1) * sn * sn * cs;
  Coefficients c;
  c.lift = (1 - sigma) * attached + sigma * plate;
  if (o.noDrag) return c;
  const double induced = attached * attached / (M_PI * o.oswald * aspectRatio);
  c.drag = o.profileDrag + (1 - sigma) * induced + sigma * 1.98 * sn * sn;
  return c;
}

}  // namespace flight
