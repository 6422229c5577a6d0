// SPDX-License-Identifier: GPL-3.0-or-later
// The eight base models, each one table. Lengths are in model units: each model is its real
// type scaled to a span of about 5. Every wing's root sits at y = 0 and each fuselage puts its
// wing seat there (the bottom of a low wing's body, the cabin roof of a high wing's, the
// middle of a mid wing's), so any wing fits any fuselage; z = 0 lies near the wing's quarter
// chord so the plane turns about its middle.
#include <cmath>

#include "assets/generator/aircraft.h"

namespace artgen {

namespace {

using Keys = std::vector<std::array<double, 2>>;

// Fan of rays from a point beyond the root, alternate ones drawn: the classic sunburst.
void Sunburst(PlanPainter& p, int panel, int rays, double apexS, double apexC, uint32_t colour,
              double spread = 1.7) {
  // The spread is cut into 2 * rays - 1 equal slices and the even ones are drawn, so both
  // outermost slices are coloured. With 5 rays and a spread of 1.7 there are 9 slices of about
  // 0.189: the first ray runs from -0.85 to -0.661 and the last from 0.661 to 0.85. The spread is
  // a double, so no integer division takes place.
  for (int i = 0; i < rays; ++i) {
    const double a0 = -spread / 2 + spread * (2 * i) / (2 * rays - 1);
    const double a1 = -spread / 2 + spread * (2 * i + 1) / (2 * rays - 1);
    // The values a0 and a1 are offsets and not angles: they are scaled by 1.6 and added to apexC
    // at the fixed far edge s = 1.3. For an apexC of 0.5 and a spread of 1.7 the fan ends between
    // -0.86 and 1.86. Moving apexS changes how steep the rays are but not where they end.
    p.Poly(panel, {{apexS, apexC}, {1.3, apexC + 1.6 * a0}, {1.3, apexC + 1.6 * a1}}, colour);
  }
}

uint32_t Shade(uint32_t rgb, int delta) {
  auto c = [delta](uint32_t v) {
    // The channel is made signed before delta is added, since 24 - 30 in unsigned arithmetic would
    // wrap to a huge value and clamp to 255 instead of 0. Clamping each channel also keeps it from
    // spilling into its neighbour.
    const int x = static_cast<int>(v) + delta;
    return static_cast<uint32_t>(x < 0 ? 0 : (x > 255 ? 255 : x));
  };
  return (c((rgb >> 16) & 255) << 16) | (c((rgb >> 8) & 255) << 8) | c(rgb & 255);
}

// Ailerons and elevators: a slightly darker panel along the trailing edge.
void ControlSurface(PlanPainter& p, int panel, double s0, double s1, double c0, uint32_t base) {
  // The strip is shaded from the base colour passed in, not from what is painted there, so callers
  // pass the colour of the surface around it. A base of 0xF4F4F4 gives 0xDEDEDE. The strip runs on
  // to 1.3, the same outer limit the other wing shapes use.
  p.Rect(panel, s0, s1, c0, 1.3, Shade(base, -22));
}

// Cap 232: span 8.08 m, length 7.08 m, wing root chord 1.5 m, tip 0.8 m; a short, round
// mid-wing aerobatic fuselage and a bubble canopy.
Aircraft Cap232() {
  // These locals are gone by the time the painters run. The painters capture with [=] and so hold
  // their own values; capturing by reference would leave them reading dead variables.
  const uint32_t red = 0xD01E24, blue = 0x1E3C8C, white = 0xF4F4F4;
  // Designated initialisers must follow the order in which Aircraft declares its members, so a new
  // entry goes in at its member's place. Members left out take their defaults. The scale is 5 /
  // 8.08 = 0.619 units per metre, which makes the 1.5 m root chord about 0.93 and the 0.8 m tip
  // about 0.5. The root's quarter chord is at -0.26 + 0.95 / 4 = -0.02, close to z = 0.
  return {
      .model = 1,
      .name = "Cap 232",
      .zNose = -1.5,
      .zTail = 2.5,
      .top = {{{-1.5, 0.16},
               {-1.25, 0.26},
               {-0.8, 0.3},
               {-0.5, 0.29},
               {-0.4, 0.27},
               {0.55, 0.27},
               {0.75, 0.28},
               {1.6, 0.21},
               {2.5, 0.12}}},
      .bottom =
          {{{-1.5, -0.14}, {-1.2, -0.26}, {-0.6, -0.31}, {0.4, -0.31}, {1.3, -0.2}, {2.5, 0.05}}},
      .halfWidth =
          {{{-1.5, 0.16}, {-1.1, 0.23}, {-0.4, 0.25}, {0.4, 0.24}, {1.5, 0.13}, {2.5, 0.035}}},
      .squareness = {{{-1.5, 2.0}, {-0.6, 2.2}, {2.5, 2.4}}},
      .finRootY = 0.09,
      .finTipY = 0.92,
      .finRootLE = 1.85,
      .finRootTE = 2.6,
      .finTipLE = 2.28,
      .finTipTE = 2.56,
      .finThickness = 0.1,
      .canopyZ0 = -0.45,
      .canopyZ1 = 0.6,
      .canopyTop = {{{-0.45, 0.26}, {-0.2, 0.45}, {0.1, 0.53}, {0.4, 0.48}, {0.6, 0.27}}},
      .canopyWidth = 0.92,
      .canopySwatchZ = 0.1,
      .canopyAlpha = 0.298039f,
      .canopyColour = 0x2A3552,
      .pilotSeat = {0, 0.12, 0.15},
      .pilotScale = 0.95,
      .pilotShirt = 0x2040A0,
      .pilotHelmet = 0xF0F0F0,
      .wing = {Panel{.rootX = 0.12,
                     .tipX = 2.5,
                     .rootLE = -0.26,
                     .rootChord = 0.95,
                     .tipLE = -0.06,
                     .tipChord = 0.5,
                     .rootY = 0.0,
                     .dihedralDeg = 0.0,
                     .thickness = 0.15,
                     .foil = Foil::Symmetric}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.93,
                    .rootLE = 1.9,
                    .rootChord = 0.55,
                    .tipLE = 2.06,
                    .tipChord = 0.36,
                    .rootY = 0.09,
                    .dihedralDeg = 0,
                    .thickness = 0.09,
                    .foil = Foil::Symmetric},
      .gear = Gear::SpringLeg,
      .legTop = {-0.14, -0.26, -0.5},
      .axle = {-0.62, -0.72, -0.55},
      .wheelRadius = 0.15,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, 0.0, 2.45},
      .tailWheelRadius = 0.055,
      .spinnerRadius = 0.14,
      .spinnerLength = 0.32,
      .spinnerSharpness = 1.3,
      .propRadius = 0.6,
      .pantColour = red,
      .strutColour = 0xB4B4BE,
      .spinnerColour = red,
      .bodyColour = white,
      .wingColour = white,
      .stabColour = white,
      .wingBottomColour = white,
      .stabBottomColour = white,
      .paintSide =
          [=](SidePainter& p) {
            // The polygon starts at -2, ahead of zNose at -1.5, so the red covers the nose to its
            // very end. The visible boundary is the slanted rear edge, from -0.85 to -1.0.
            p.BodyPoly({{-2, -0.2}, {-0.85, -0.2}, {-1.0, 1.3}, {-2, 1.3}}, red);
            p.Band(-1.0, 2.7, 0.34, 0.52, 0.5, 0.72, red);
            // Shares its borders with the red band above: its pairs end at 0.34 and 0.5, where the
            // red ones begin. Change these numbers in both calls or the stripes will part or
            // overlap.
            p.Band(-1.0, 2.7, 0.24, 0.34, 0.41, 0.5, blue);
            // Covers the rear of the fin. The points lie beyond finTipY 0.92 and finRootTE 2.6, so
            // three sides fall outside the fin and just the front edge, 2.34 to 2.38, shows as a
            // colour border.
            p.ModelPoly({{2.34, 0.0}, {2.38, 1.0}, {2.8, 1.0}, {2.8, 0.0}}, red);
            p.ModelPoly({{1.95, 0.6}, {2.34, 0.6}, {2.34, 0.7}, {1.99, 0.7}}, blue);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.3, 0.95, 0.76, white);
            if (!bottom) {
              // The apex at -0.25 lies short of the root, so the rays already have some width
              // there. At s = 0 they are 0.25 / 1.55 of the way out, and the fan reaches from
              // about 0.28 to 0.72. The rays cross the aileron strip, which is painted before
              // them.
              Sunburst(p, 0, 5, -0.25, 0.5, red);
            } else {
              p.Rect(0, 0.8, 1.3, -0.3, 1.3, red);
              // Ends at 0.75 while the red tip starts at 0.8, which leaves a white gap of 0.05
              // between the two.
              p.Rect(0, 0.7, 0.75, -0.3, 1.3, blue);
            }
          },
      .paintStab =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.0, 0.93, 0.6, white);
            if (!bottom)
              Sunburst(p, 0, 3, -0.2, 0.5, red, 1.4);
            else
              p.Rect(0, 0.7, 1.3, -0.3, 1.3, red);
          },
  };
}

// Sport low wing (a 68-inch four-channel sport plane): span 1.73 m, length 1.37 m, constant
// chord 0.33 m with squared tips; a deep, slab-sided box fuselage on top of the wing, a low
// cockpit hatch, a square fin and rudder, bare wheels on a sprung leg.
Aircraft LowWing() {
  const uint32_t yellow = 0xFFD21F, blue = 0x1F4FA8, white = 0xF8F8F8;
  // At 5 / 1.73 = 2.89 units per metre the 0.33 m chord becomes 0.95. Root and tip repeat the same
  // leading edge and chord, which is what makes the wing a plain rectangle, so change them
  // together. The canopy begins and ends at height 0.44, equal to the flat deck between z = -0.45
  // and 0.45, so that it meets the body without a step.
  return {
      .model = 2,
      .name = "Low Wing",
      .zNose = -1.45,
      .zTail = 2.35,
      .top = {{{-1.45, 0.3},
               {-1.2, 0.42},
               {-0.8, 0.46},
               {-0.55, 0.46},
               {-0.45, 0.44},
               {0.45, 0.44},
               {0.6, 0.46},
               {1.2, 0.39},
               {2.35, 0.25}}},
      .bottom =
          {{{-1.45, -0.02}, {-1.2, -0.09}, {-0.6, -0.11}, {0.6, -0.11}, {1.3, 0.0}, {2.35, 0.12}}},
      .halfWidth = {{{-1.45, 0.15}, {-1.1, 0.19}, {0.6, 0.19}, {1.5, 0.12}, {2.35, 0.04}}},
      .squareness = {{{-1.45, 3.0}, {-1.0, 6.0}, {2.35, 6.0}}},
      .finRootY = 0.2,
      .finTipY = 0.9,
      .finRootLE = 1.82,
      .finRootTE = 2.42,
      .finTipLE = 2.0,
      .finTipTE = 2.42,
      .finThickness = 0.08,
      .canopyZ0 = -0.4,
      .canopyZ1 = 0.4,
      .canopyTop = {{{-0.4, 0.44}, {-0.15, 0.54}, {0.1, 0.56}, {0.4, 0.44}}},
      .canopyWidth = 0.85,
      .canopySwatchZ = 0.05,
      .canopyColour = 0x24324C,
      .pilotSeat = {0, 0.25, 0.08},
      .pilotScale = 0.75,
      .pilotShirt = 0xC02828,
      .pilotHelmet = 0x303030,
      .wing = {Panel{.rootX = 0.16,
                     .tipX = 2.5,
                     .rootLE = -0.24,
                     .rootChord = 0.95,
                     .tipLE = -0.24,
                     .tipChord = 0.95,
                     .rootY = 0.0,
                     .dihedralDeg = 2.5,
                     .thickness = 0.14,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.02}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.84,
                    .rootLE = 1.75,
                    .rootChord = 0.4,
                    .tipLE = 1.75,
                    .tipChord = 0.4,
                    .rootY = 0.18,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric,
                    .tipRound = 0.04},
      .gear = Gear::SpringLeg,
      .legTop = {-0.16, -0.06, -0.5},
      .axle = {-0.6, -0.46, -0.55},
      .wheelRadius = 0.15,
      .wheelWidth = 0.08,
      .pants = Pants::Collar,
      .tailWheel = {0, 0.08, 2.3},
      .tailWheelRadius = 0.055,
      .spinnerRadius = 0.13,
      .spinnerLength = 0.28,
      .spinnerSharpness = 1.2,
      .propRadius = 0.58,
      .pantColour = blue,
      .strutColour = 0x484850,
      .spinnerColour = blue,
      .bodyColour = yellow,
      .wingColour = yellow,
      .stabColour = yellow,
      .wingBottomColour = yellow,
      .stabBottomColour = yellow,
      .paintSide =
          [=](SidePainter& p) {
            p.Band(-1.6, 2.5, 0.36, 0.52, 0.42, 0.6, blue);
            // Keeps 0.03 clear of the blue band at both ends, 0.52 to 0.55 and 0.6 to 0.63, so the
            // yellow shows through as a thin line of even width.
            p.Band(-1.6, 2.5, 0.55, 0.62, 0.63, 0.7, white);
            p.ModelPoly({{2.16, 0.2}, {2.2, 0.95}, {2.6, 0.95}, {2.6, 0.2}}, blue);
            // Lies inside the blue rudder area and so has to be painted after it. It starts at
            // 2.2, slightly behind the blue front edge.
            p.ModelPoly({{2.2, 0.55}, {2.6, 0.55}, {2.6, 0.63}, {2.2, 0.63}}, white);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.35, 0.88, 0.75, yellow);
            // Starts at 0.88, exactly where the aileron strip stops, so the two meet without
            // overlapping. Both limits have to move together.
            p.Rect(0, 0.88, 1.3, -0.3, 1.3, blue);
            if (!bottom) {
              // A chevron 0.08 wide with its point towards the tip. The bend is at c = 0.5, midway
              // between -0.3 and 1.3, which makes both arms equal. The points go along one edge
              // and return along the other; another order would make the outline cross itself.
              p.Poly(
                  0,
                  {{0.45, -0.3}, {0.6, 0.5}, {0.45, 1.3}, {0.53, 1.3}, {0.68, 0.5}, {0.53, -0.3}},
                  blue);
              // Follows the blue chevron's shape 0.02 further out: its inner edge runs 0.55, 0.7,
              // 0.55 against the blue outer edge of 0.53, 0.68, 0.53.
              p.Poly(0,
                     {{0.55, -0.3}, {0.7, 0.5}, {0.55, 1.3}, {0.6, 1.3}, {0.75, 0.5}, {0.6, -0.3}},
                     white);
            }
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.82, 0.6, yellow);
            p.Rect(0, 0.82, 1.3, -0.3, 1.3, blue);
          },
  };
}

// Pattern ship (an F3A aerobatic competition model): span 1.9 m, length 2.0 m, a long slim
// fuselage, a low tuned canopy, a long spinner and a tricycle gear.
Aircraft Pattern() {
  const uint32_t white = 0xF6F6F6, purple = 0x5A2A8C, orange = 0xF07A18;
  // At about 2.68 units per metre the 2.0 m length comes to 5.4, which is the distance from the
  // spinner tip at -2.0 - 0.45 to the fin's trailing edge at 2.95. The wheels must stand on one
  // level: the main wheels reach down to -0.52 - 0.13 = -0.65 and the nose wheel to -0.53 - 0.12 =
  // -0.65. A change to a radius or an axle height needs a matching change on the other leg.
  return {
      .model = 3,
      .name = "Pattern",
      .zNose = -2.0,
      .zTail = 2.85,
      .top = {{{-2.0, 0.13},
               {-1.6, 0.22},
               {-1.0, 0.28},
               {-0.75, 0.27},
               {0.55, 0.26},
               {0.75, 0.28},
               {1.6, 0.22},
               {2.85, 0.14}}},
      .bottom =
          {{{-2.0, -0.06}, {-1.5, -0.13}, {-0.6, -0.17}, {0.5, -0.17}, {1.5, -0.05}, {2.85, 0.08}}},
      .halfWidth = {{{-2.0, 0.1}, {-1.3, 0.15}, {-0.2, 0.16}, {1.4, 0.09}, {2.85, 0.025}}},
      .squareness = {{{-2.0, 2.0}, {0.0, 2.3}, {2.85, 2.5}}},
      .finRootY = 0.11,
      .finTipY = 1.02,
      .finRootLE = 2.05,
      .finRootTE = 2.95,
      .finTipLE = 2.6,
      .finTipTE = 2.9,
      .finThickness = 0.09,
      .canopyZ0 = -0.85,
      .canopyZ1 = 0.75,
      .canopyTop = {{{-0.85, 0.27}, {-0.4, 0.47}, {0.0, 0.54}, {0.35, 0.5}, {0.75, 0.27}}},
      .canopyWidth = 0.8,
      .canopySwatchZ = 0.0,
      .canopyColour = 0x2A2F48,
      .pilotSeat = {0, 0.16, 0.05},
      .pilotScale = 0.9,
      .pilotShirt = 0x303030,
      .pilotHelmet = 0xF08020,
      .wing = {Panel{.rootX = 0.1,
                     .tipX = 2.55,
                     .rootLE = -0.38,
                     .rootChord = 1.18,
                     .tipLE = 0.14,
                     .tipChord = 0.52,
                     .rootY = 0.0,
                     .dihedralDeg = 1.5,
                     .thickness = 0.14,
                     .foil = Foil::SemiSymmetric}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.98,
                    .rootLE = 2.08,
                    .rootChord = 0.6,
                    .tipLE = 2.38,
                    .tipChord = 0.32,
                    .rootY = 0.1,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric},
      .gear = Gear::Wire,
      .legTop = {-0.75, -0.02, 0.26},
      .axle = {-0.8, -0.52, 0.32},
      .wheelRadius = 0.13,
      .wheelWidth = 0.07,
      .pants = Pants::Spat,
      .tricycle = true,
      .noseLegTop = {0, -0.02, -1.75},
      .noseAxle = {0, -0.53, -1.8},
      .noseWheelRadius = 0.12,
      .spinnerRadius = 0.12,
      .spinnerLength = 0.45,
      .spinnerSharpness = 2.6,
      .propRadius = 0.6,
      .pantColour = purple,
      .strutColour = 0xA8A8B4,
      .spinnerColour = purple,
      .bodyColour = white,
      .wingColour = white,
      .stabColour = white,
      .wingBottomColour = white,
      .stabBottomColour = white,
      .paintSide =
          [=](SidePainter& p) {
            p.BodyPoly({{-2.1, -0.2}, {-1.0, -0.2}, {-1.45, 1.3}, {-2.1, 1.3}}, purple);
            // Runs parallel to the purple nose panel: both edges move back by 0.45 from bottom to
            // top, as the purple edge does. The gap between them is 0.1 and the stripe is 0.14
            // wide.
            p.BodyPoly({{-0.9, -0.2}, {-0.76, -0.2}, {-1.21, 1.3}, {-1.35, 1.3}}, orange);
            p.Band(-0.7, 3.0, -0.1, 0.3, -0.1, 0.5, purple);
            // Sits 0.04 above the purple band at both ends, 0.3 to 0.34 and 0.5 to 0.54, and keeps
            // its width of 0.08 while rising with it.
            p.Band(-0.7, 3.0, 0.34, 0.42, 0.54, 0.62, orange);
            p.ModelPoly({{2.3, 0.5}, {2.8, 1.1}, {3.1, 1.1}, {3.1, 0.5}}, purple);
            p.ModelPoly({{2.2, 0.4}, {3.1, 0.4}, {3.1, 0.47}, {2.26, 0.47}}, orange);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.3, 0.92, 0.74, white);
            p.Poly(0, {{0.72, -0.3}, {1.3, -0.3}, {1.3, 1.3}, {0.9, 1.3}}, purple);
            // Each edge shifts by 0.18 from front to back, the same as the inner edge of the
            // purple tip, so the 0.04 gap between stripe and tip stays constant.
            p.Poly(0, {{0.61, -0.3}, {0.68, -0.3}, {0.86, 1.3}, {0.79, 1.3}}, orange);
            // Marks the underside alone with a root patch that narrows from s = 0.3 at the front
            // to 0.1 at the back, so that top and bottom can be told apart.
            if (bottom) p.Poly(0, {{-0.2, -0.3}, {0.3, -0.3}, {0.1, 1.3}, {-0.2, 1.3}}, purple);
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.9, 0.58, white);
            p.Poly(0, {{0.6, -0.3}, {1.3, -0.3}, {1.3, 1.3}, {0.8, 1.3}}, purple);
          },
  };
}

// Cub-type high wing (Piper J-3): span 10.74 m, length 6.83 m, constant chord 1.6 m with
// round tips; a fabric box fuselage hanging under the wing with a windowed cabin, V lift
// struts from the lower longerons and a split-axle gear on 0.5 m wheels.
Aircraft HighWing() {
  const uint32_t yellow = 0xF5C518, black = 0x141414;
  // Repeats the 1.0 degree of the wing's dihedralDeg below. If one changes the other must too, or
  // the struts will miss the wing.
  const double dih = std::tan(1.0 * M_PI / 180.0);
  // The wing line starts at x = 0 and y = 0, so at x = 1.25 it has risen by 1.25 * 0.01746 =
  // 0.022. Taking off 0.005 puts the strut ends at y = 0.017, just under that line.
  const double strutX = 1.25, strutY = strutX * dih - 0.005;
  // The scale is 5 / 10.74 = 0.466, so the 1.6 m chord becomes 0.745, entered as 0.75. The body
  // top drops to -0.28 between z = -0.52 and 0.44 to make room for the cabin, which canopyTop
  // closes at 0.01, and it returns to 0.005 behind it. Both lift struts start from the same body
  // point and reach the wing at z = -0.06 and 0.36, which forms the V.
  return {
      .model = 4,
      .name = "High Wing",
      .zNose = -1.04,
      .zTail = 1.95,
      .top = {{{-1.04, -0.25},
               {-0.75, -0.2},
               {-0.6, -0.21},
               {-0.52, -0.28},
               {0.44, -0.28},
               {0.52, 0.005},
               {0.62, 0.005},
               {1.2, -0.2},
               {1.95, -0.3}}},
      .bottom =
          {{{-1.0, -0.5}, {-0.8, -0.59}, {-0.4, -0.63}, {0.3, -0.62}, {1.2, -0.45}, {1.95, -0.35}}},
      .halfWidth =
          {{{-1.0, 0.14}, {-0.7, 0.17}, {0.0, 0.175}, {0.6, 0.16}, {1.4, 0.08}, {1.95, 0.03}}},
      .squareness = {{{-1.04, 2.6}, {-0.6, 4.0}, {1.95, 3.6}}},
      .finRootY = -0.33,
      .finTipY = 0.12,
      .finRootLE = 1.5,
      .finRootTE = 2.06,
      .finTipLE = 1.82,
      .finTipTE = 2.04,
      .finThickness = 0.08,
      .canopyZ0 = -0.6,
      .canopyZ1 = 0.5,
      .canopyTop = {{{-0.6, -0.21}, {-0.19, 0.01}, {0.5, 0.01}}},
      .canopyWidth = 1.0,
      .canopySwatchZ = 0.0,
      .canopyColour = 0x22304A,
      .cabinPosts = {{-0.6, -0.19}, {0.05, 0.05}, {0.44, 0.46}},
      .pilotSeat = {0, -0.52, 0.05},
      .pilotScale = 0.85,
      .pilotShirt = 0x6A4A2A,
      .pilotHelmet = 0x4A3020,
      .wing = {Panel{.rootX = 0.0,
                     .tipX = 2.5,
                     .rootLE = -0.19,
                     .rootChord = 0.75,
                     .tipLE = -0.19,
                     .tipChord = 0.75,
                     .rootY = 0.0,
                     .dihedralDeg = 1.0,
                     .thickness = 0.12,
                     .foil = Foil::FlatBottom,
                     .tipRound = 0.12}},
      .wingStruts = {{Vec3{-0.16, -0.56, -0.05}, Vec3{-strutX, strutY, -0.06}},
                     {Vec3{-0.16, -0.56, -0.05}, Vec3{-strutX, strutY, 0.36}}},
      .strutRadius = 0.018,
      .wingStrutColour = yellow,
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.76,
                    .rootLE = 1.52,
                    .rootChord = 0.42,
                    .tipLE = 1.56,
                    .tipChord = 0.36,
                    .rootY = -0.32,
                    .dihedralDeg = 0,
                    .thickness = 0.07,
                    .foil = Foil::Symmetric,
                    .tipRound = 0.3},
      .gear = Gear::VStrut,
      .legTop = {-0.16, -0.58, -0.42},
      .axle = {-0.42, -0.86, -0.3},
      .wheelRadius = 0.12,
      .wheelWidth = 0.07,
      .pants = Pants::HubCap,
      .tailWheel = {0, -0.42, 1.9},
      .tailWheelRadius = 0.045,
      .spinnerRadius = 0.06,
      .spinnerLength = 0.1,
      .spinnerSharpness = 1.0,
      .propRadius = 0.45,
      .pantColour = 0xE8E8E8,
      .strutColour = yellow,
      .spinnerColour = 0xB0B0B0,
      .bodyColour = yellow,
      .wingColour = yellow,
      .stabColour = yellow,
      .wingBottomColour = yellow,
      .stabBottomColour = yellow,
      .paintSide =
          [=](SidePainter& p) {
            // The lightning bolt from the cowl to the tail.
            p.BodyPoly({{-1.1, 0.62},
                        {0.7, 0.62},
                        {0.5, 0.44},
                        {2.0, 0.4},
                        {0.35, 0.3},
                        {0.55, 0.5},
                        {-1.1, 0.5}},
                       black);
            // The cowl is darkened by 30, more than the 22 used for control surfaces. The blue
            // channel, 24, would go below zero and is held at 0, which gives 0xD7A700.
            p.BodyPoly({{-1.1, -0.2}, {-0.86, -0.2}, {-0.86, 1.2}, {-1.1, 1.2}},
                       Shade(yellow, -30));
            // Uses the same -22 as ControlSurface, so that the rudder matches the ailerons and
            // elevators. The outline overshoots the fin at top, bottom and rear, and the front
            // edge alone is visible.
            p.ModelPoly({{1.84, -0.36}, {1.86, 0.16}, {2.2, 0.16}, {2.2, -0.36}},
                        Shade(yellow, -22));
          },
      .paintWing = [=](PlanPainter& p, bool) { ControlSurface(p, 0, 0.45, 0.95, 0.76, yellow); },
      .paintStab = [=](PlanPainter& p, bool) { ControlSurface(p, 0, 0.0, 1.0, 0.55, yellow); },
  };
}

// Biplane (Pitts S-2 type): span 6.1 m, length 5.4 m, chord 1.0 m, the upper wing 0.55 m ahead
// of the lower and 1.2 m above it on cabane struts, N struts between the wings.
Aircraft Biplane() {
  // Slopes of the upper and lower wing. The angles repeat the dihedralDeg of the two panels below,
  // 0.5 and 3.0, and must be kept equal to them for the struts to fit.
  const double du = std::tan(0.5 * M_PI / 180.0), dl = std::tan(3.0 * M_PI / 180.0);
  // Heights of the strut ends at x = 1.75. The lower panel starts at x = 0.2, so only 1.55 counts
  // towards its rise: 1.55 * 0.0524 + 0.03 = 0.111. The upper one starts at 0 with a height of
  // 0.98: 0.98 + 0.015 - 0.03 = 0.965. The 0.03 offsets move both ends into the space between the
  // two wing lines.
  const double sx = 1.75, lowY = (sx - 0.2) * dl + 0.03, upY = 0.98 + sx * du - 0.03;
  const uint32_t red = 0xD42020, white = 0xF6F6F6;
  // The upper wing comes first in the wing list and the lower second, and the painters number them
  // 0 and 1 in the same way. Swapping the panels would swap their paint. The span here is 4.6, not
  // 5, so the scale is 4.6 / 6.1 = 0.754 and the 1.0 m chord becomes about 0.76.
  return {
      .model = 5,
      .name = "RC Biplane",
      .zNose = -1.25,
      .zTail = 2.75,
      .top = {{{-1.25, 0.4},
               {-1.05, 0.48},
               {-0.8, 0.48},
               {-0.6, 0.45},
               {-0.1, 0.44},
               {0.05, 0.42},
               {0.8, 0.42},
               {0.95, 0.43},
               {1.6, 0.35},
               {2.75, 0.26}}},
      .bottom =
          {{{-1.25, -0.02}, {-1.05, -0.09}, {-0.8, -0.1}, {0.0, -0.1}, {1.2, 0.05}, {2.75, 0.2}}},
      .halfWidth =
          {{{-1.25, 0.22}, {-1.05, 0.28}, {-0.8, 0.27}, {-0.3, 0.22}, {1.0, 0.14}, {2.75, 0.03}}},
      .squareness = {{{-1.25, 2.0}, {-0.8, 2.0}, {-0.3, 2.8}, {2.75, 2.8}}},
      .finRootY = 0.24,
      .finTipY = 0.95,
      .finRootLE = 2.1,
      .finRootTE = 2.85,
      .finTipLE = 2.42,
      .finTipTE = 2.82,
      .finThickness = 0.1,
      .canopyZ0 = -0.05,
      .canopyZ1 = 0.95,
      .canopyTop = {{{-0.05, 0.42}, {0.2, 0.6}, {0.45, 0.65}, {0.7, 0.6}, {0.95, 0.42}}},
      .canopyWidth = 0.95,
      .canopySwatchZ = 0.45,
      .canopyColour = 0x26344E,
      .pilotSeat = {0, 0.3, 0.5},
      .pilotShirt = 0x4A3A2A,
      .pilotHelmet = 0x6A4020,
      .wing = {Panel{.rootX = 0.0,
                     .tipX = 2.3,
                     .rootLE = -0.8,
                     .rootChord = 0.8,
                     .tipLE = -0.58,
                     .tipChord = 0.76,
                     .rootY = 0.98,
                     .dihedralDeg = 0.5,
                     .thickness = 0.12,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.12},
               Panel{.rootX = 0.2,
                     .tipX = 2.2,
                     .rootLE = -0.35,
                     .rootChord = 0.76,
                     .tipLE = -0.3,
                     .tipChord = 0.72,
                     .rootY = 0.0,
                     .dihedralDeg = 3.0,
                     .thickness = 0.12,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.12}},
      // N struts at the outer bay, cabane struts from the fuselage top.
      .wingStruts =
          {
              {Vec3{-sx, lowY, -0.2}, Vec3{-sx, upY, -0.5}},
              {Vec3{-sx, lowY, 0.3}, Vec3{-sx, upY, 0.0}},
              {Vec3{-sx, lowY, 0.3}, Vec3{-sx, upY, -0.5}},
              {Vec3{-0.12, 0.44, -0.55}, Vec3{-0.24, 0.96, -0.68}},
              {Vec3{-0.12, 0.42, -0.15}, Vec3{-0.24, 0.96, -0.2}},
          },
      .strutRadius = 0.02,
      .wingStrutColour = 0x2A2A30,
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.9,
                    .rootLE = 2.15,
                    .rootChord = 0.55,
                    .tipLE = 2.28,
                    .tipChord = 0.4,
                    .rootY = 0.23,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric,
                    .tipRound = 0.25},
      .gear = Gear::SpringLeg,
      .legTop = {-0.16, -0.06, -0.45},
      .axle = {-0.55, -0.52, -0.55},
      .wheelRadius = 0.14,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, 0.13, 2.7},
      .tailWheelRadius = 0.05,
      .spinnerRadius = 0.1,
      .spinnerLength = 0.18,
      .spinnerSharpness = 1.0,
      .propRadius = 0.58,
      .pantColour = red,
      .strutColour = 0x2A2A30,
      .spinnerColour = red,
      .bodyColour = red,
      .wingColour = red,
      .stabColour = red,
      .wingBottomColour = red,
      .stabBottomColour = red,
      .paintSide =
          [=](SidePainter& p) {
            // Radial cowl with a bright front ring.
            p.BodyPoly({{-1.4, -0.2}, {-1.1, -0.2}, {-1.1, 1.2}, {-1.4, 1.2}}, white);
            // A white arrow running aft from the cowl, split by a red pinstripe.
            p.BodyPoly({{-1.1, 0.36},
                        {-0.85, 0.28},
                        {2.85, 0.48},
                        {2.85, 0.58},
                        {-0.85, 0.64},
                        {-1.1, 0.64}},
                       white);
            // The pinstripe lies within the white arrow and must come after it. At the tail the
            // white spans 0.48 to 0.58 and the red 0.51 to 0.55, which leaves 0.03 of white on
            // either side.
            p.Band(-0.95, 2.85, 0.43, 0.5, 0.51, 0.55, red);
            p.ModelPoly({{2.48, 0.5}, {2.9, 0.5}, {2.9, 0.6}, {2.53, 0.6}}, white);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            if (!bottom) {
              // Six rays over a spread of 1.9 make 11 slices, each 1.6 * 1.9 / 11 = 0.28 wide at
              // the far edge. The lower wing's four rays over 1.5 are broader, at 0.34.
              Sunburst(p, 0, 6, -0.15, 0.5, white, 1.9);
              Sunburst(p, 1, 4, -0.2, 0.5, white, 1.5);
            } else {
              p.Rect(0, 0.8, 0.9, -0.3, 1.3, white);
              p.Rect(1, 0.8, 0.9, -0.3, 1.3, white);
            }
            // Applies to the lower wing alone and to both of its sides. It comes after the
            // sunburst, so the strip, 0xBE0A0A, is painted last where rays cross the ailerons.
            ControlSurface(p, 1, 0.4, 0.92, 0.76, red);
          },
      .paintStab =
          [=](PlanPainter& p, bool bottom) {
            if (!bottom)
              Sunburst(p, 0, 3, -0.15, 0.5, white, 1.3);
            else
              p.Rect(0, 0.75, 0.85, -0.3, 1.3, white);
          },
  };
}

// Bonanza (Beech A36, the straight-tail one: a V-tail would leave the fuselage finless under
// any other model's stab): span 10.2 m, length 8.4 m, root chord 2.1 m, tip 1.2 m, 6 degrees
// of dihedral; a long cowl, a four-seat cabin with side windows and a tricycle gear.
Aircraft Bonanza() {
  const uint32_t white = 0xF2F2F2, maroon = 0x7A1F2B, gold = 0xC9A13A;
  // Matches the wing's dihedralDeg of 6.0 and is used to place the tops of the main legs. The wing
  // starts at x = 0.2, so at x = 0.95 it has risen by 0.75 * 0.105 = 0.079, and the leg starts
  // 0.04 below that, at 0.039.
  const double dih = std::tan(6.0 * M_PI / 180.0);
  // At 5 / 10.2 = 0.49 units per metre the chords of 2.1 m and 1.2 m become 1.03 and 0.59. Main
  // and nose wheels share a ground level: -0.48 - 0.13 and -0.49 - 0.12 are both -0.61. The canopy
  // starts at height 0.3, the body's own height at z = -0.9, so the windscreen grows out of the
  // cowl without a step.
  return {
      .model = 6,
      .name = "RC Bonanza",
      .zNose = -1.75,
      .zTail = 2.15,
      .top = {{{-1.75, 0.1},
               {-1.45, 0.23},
               {-1.0, 0.3},
               {-0.9, 0.3},
               {-0.8, 0.27},
               {0.6, 0.27},
               {0.82, 0.38},
               {1.3, 0.32},
               {2.15, 0.2}}},
      .bottom =
          {{{-1.75, -0.02}, {-1.4, -0.1}, {-0.8, -0.13}, {0.5, -0.13}, {1.3, 0.0}, {2.15, 0.12}}},
      .halfWidth =
          {{{-1.75, 0.13}, {-1.3, 0.22}, {-0.5, 0.26}, {0.4, 0.24}, {1.4, 0.13}, {2.15, 0.03}}},
      .squareness = {{{-1.75, 2.0}, {-0.8, 2.6}, {2.15, 2.6}}},
      .finRootY = 0.14,
      .finTipY = 0.82,
      .finRootLE = 1.5,
      .finRootTE = 2.22,
      .finTipLE = 1.95,
      .finTipTE = 2.18,
      .finThickness = 0.08,
      .canopyZ0 = -0.9,
      .canopyZ1 = 0.8,
      .canopyTop = {{{-0.9, 0.3}, {-0.5, 0.6}, {0.25, 0.63}, {0.8, 0.38}}},
      .canopyWidth = 0.98,
      .canopySwatchZ = -0.2,
      .canopyColour = 0x1E2638,
      .cabinPosts = {{-0.86, -0.5}, {-0.2, -0.2}, {0.3, 0.3}},
      .cabinRoof = {-0.52, 0.45},
      .pilotSeat = {0, 0.08, -0.25},
      .pilotShirt = 0xE8E8F0,
      .pilotHelmet = 0x503018,
      .wing = {Panel{.rootX = 0.2,
                     .tipX = 2.5,
                     .rootLE = -0.3,
                     .rootChord = 1.03,
                     .tipLE = -0.05,
                     .tipChord = 0.59,
                     .rootY = 0.0,
                     .dihedralDeg = 6.0,
                     .thickness = 0.15,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.05}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.95,
                    .rootLE = 1.62,
                    .rootChord = 0.52,
                    .tipLE = 1.8,
                    .tipChord = 0.33,
                    .rootY = 0.16,
                    .dihedralDeg = 4.0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric},
      .gear = Gear::Oleo,
      .legTop = {-0.95, (0.95 - 0.2) * dih - 0.04, 0.1},
      .axle = {-0.95, -0.48, 0.14},
      .wheelRadius = 0.13,
      .wheelWidth = 0.08,
      .pants = Pants::Door,
      .tricycle = true,
      .noseLegTop = {0, 0.0, -1.35},
      .noseAxle = {0, -0.49, -1.42},
      .noseWheelRadius = 0.12,
      .spinnerRadius = 0.12,
      .spinnerLength = 0.28,
      .spinnerSharpness = 1.6,
      .propRadius = 0.52,
      .propBlades = 3,
      .pantColour = white,
      .strutColour = 0xC0C0C8,
      .spinnerColour = maroon,
      .bodyColour = white,
      .wingColour = white,
      .stabColour = white,
      .wingBottomColour = white,
      .stabBottomColour = white,
      .paintSide =
          [=](SidePainter& p) {
            p.Band(-2.0, 2.5, 0.4, 0.56, 0.36, 0.52, maroon);
            // Stays 0.04 above the maroon band from end to end, 0.56 to 0.6 and 0.52 to 0.56. Both
            // fall by 0.04 towards the tail.
            p.Band(-2.0, 2.5, 0.6, 0.67, 0.56, 0.63, gold);
            p.Band(-2.0, 2.5, -0.1, 0.12, -0.1, 0.2, maroon);
            p.ModelPoly({{1.75, 0.5}, {2.4, 0.5}, {2.4, 0.6}, {1.8, 0.6}}, maroon);
            // Ends at y = 0.46, 0.04 below the maroon bar that starts at 0.5, which repeats the
            // spacing of the body bands.
            p.ModelPoly({{1.7, 0.42}, {2.4, 0.42}, {2.4, 0.46}, {1.72, 0.46}}, gold);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.5, 0.94, 0.74, white);
            // A second strip further in, for the flap. It stops at 0.46 and the aileron begins at
            // 0.5, so the bare wing between them reads as the gap. It is also slightly narrower,
            // starting at 0.78 instead of 0.74.
            ControlSurface(p, 0, 0.02, 0.46, 0.78, white);
            // Overlaps the aileron strip between 0.9 and 0.94. It is called after it so that the
            // tip stays evenly maroon.
            p.Rect(0, 0.9, 1.3, -0.3, 1.3, maroon);
            if (!bottom) p.Rect(0, 0.83, 0.87, -0.3, 1.3, gold);
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.9, 0.6, white);
            p.Rect(0, 0.86, 1.3, -0.3, 1.3, maroon);
          },
  };
}

// Extra 300: span 8.0 m, length 6.95 m, root chord 1.85 m, tip 0.85 m with a straight leading
// edge; a longer, flatter-sided fuselage than the Cap's and a long two-seat canopy.
Aircraft Extra() {
  const uint32_t white = 0xF4F4F4, blue = 0x1848B8, red = 0xE0202A;
  // At 5 / 8.0 = 0.625 units per metre the chords of 1.85 m and 0.85 m become 1.16 and 0.53. Root
  // and tip share the leading edge -0.35, so all the taper is in the trailing edge; changing one
  // value alone would sweep the wing.
  return {
      .model = 7,
      .name = "RC Extra",
      .zNose = -1.6,
      .zTail = 2.5,
      .top = {{{-1.6, 0.19},
               {-1.3, 0.29},
               {-0.8, 0.33},
               {-0.65, 0.32},
               {1.0, 0.3},
               {1.15, 0.31},
               {1.8, 0.25},
               {2.5, 0.17}}},
      .bottom =
          {{{-1.6, -0.06}, {-1.3, -0.14}, {-0.7, -0.16}, {0.5, -0.16}, {1.4, -0.05}, {2.5, 0.08}}},
      .halfWidth =
          {{{-1.6, 0.14}, {-1.2, 0.19}, {-0.3, 0.19}, {1.0, 0.14}, {1.9, 0.08}, {2.5, 0.03}}},
      .squareness = {{{-1.6, 2.0}, {-0.6, 3.0}, {2.5, 3.0}}},
      .finRootY = 0.12,
      .finTipY = 1.0,
      .finRootLE = 1.85,
      .finRootTE = 2.62,
      .finTipLE = 2.2,
      .finTipTE = 2.58,
      .finThickness = 0.1,
      .canopyZ0 = -0.65,
      .canopyZ1 = 1.1,
      .canopyTop = {{{-0.65, 0.32}, {-0.3, 0.51}, {0.1, 0.56}, {0.6, 0.54}, {1.1, 0.3}}},
      .canopyWidth = 0.92,
      .canopySwatchZ = -0.05,
      .canopyColour = 0x283450,
      .pilotSeat = {0, 0.16, 0.42},
      .pilotScale = 0.95,
      .pilotShirt = 0x1848B8,
      .pilotHelmet = 0xE0202A,
      .wing = {Panel{.rootX = 0.12,
                     .tipX = 2.5,
                     .rootLE = -0.35,
                     .rootChord = 1.16,
                     .tipLE = -0.35,
                     .tipChord = 0.53,
                     .rootY = 0.0,
                     .dihedralDeg = 0.0,
                     .thickness = 0.16,
                     .foil = Foil::Symmetric}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 1.0,
                    .rootLE = 1.9,
                    .rootChord = 0.6,
                    .tipLE = 2.05,
                    .tipChord = 0.42,
                    .rootY = 0.12,
                    .dihedralDeg = 0,
                    .thickness = 0.09,
                    .foil = Foil::Symmetric},
      .gear = Gear::SpringLeg,
      .legTop = {-0.14, -0.12, -0.55},
      .axle = {-0.64, -0.56, -0.6},
      .wheelRadius = 0.15,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, 0.03, 2.44},
      .tailWheelRadius = 0.055,
      .spinnerRadius = 0.13,
      .spinnerLength = 0.32,
      .spinnerSharpness = 1.5,
      .propRadius = 0.6,
      .pantColour = blue,
      .strutColour = 0xE4E4EA,
      .spinnerColour = red,
      .bodyColour = white,
      .wingColour = white,
      .stabColour = white,
      .wingBottomColour = white,
      .stabBottomColour = white,
      .paintSide =
          [=](SidePainter& p) {
            p.BodyPoly({{-1.7, -0.2}, {-0.9, -0.2}, {-0.55, 0.45}, {-1.7, 0.75}}, blue);
            p.BodyPoly({{-0.8, -0.2}, {-0.6, -0.2}, {-0.28, 0.42}, {-0.5, 0.47}}, red);
            p.BodyPoly({{-0.4, -0.2}, {2.9, -0.2}, {2.9, 0.38}, {0.8, 0.2}}, blue);
            p.BodyPoly({{0.2, 0.24}, {2.9, 0.46}, {2.9, 0.54}, {0.6, 0.31}}, red);
            p.ModelPoly({{2.35, 0.0}, {2.35, 1.1}, {2.8, 1.1}, {2.8, 0.0}}, blue);
            // Ends at 2.35, exactly where the blue rudder begins, so the bar and the rudder touch
            // without overlapping.
            p.ModelPoly({{2.0, 0.66}, {2.35, 0.66}, {2.35, 0.74}, {2.06, 0.74}}, red);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            // The underside gets a grid of 3 by 5 squares with those of even i + j painted, 8 in
            // all. Columns are 0.1 wide from s = 0.72 to 1.02 and rows 0.26 deep from c = -0.3.
            // The last row would end at 1.0, so it gets an extra 0.3 to reach the usual limit of
            // 1.3.
            if (!bottom) {
              p.Poly(0, {{0.3, -0.3}, {1.3, -0.3}, {1.3, 0.4}}, blue);
              p.Poly(0, {{0.05, -0.3}, {0.22, -0.3}, {1.3, 0.55}, {1.3, 0.72}}, red);
              // The order does not matter here: the blue and red wedges end at c = 0.4 and 0.72,
              // ahead of the strip's start at 0.76.
              ControlSurface(p, 0, 0.3, 0.96, 0.76, white);
            } else {
              // Checkerboard tips.
              for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 5; ++j)
                  if ((i + j) % 2 == 0)
                    p.Rect(0, 0.72 + i * 0.1, 0.82 + i * 0.1, -0.3 + j * 0.26,
                           -0.04 + j * 0.26 + (j == 4 ? 0.3 : 0.0), red);
              p.Poly(0, {{-0.2, 0.2}, {0.5, 0.2}, {0.5, 0.5}, {-0.2, 0.5}}, blue);
            }
          },
      .paintStab =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.0, 0.92, 0.6, white);
            if (!bottom)
              p.Poly(0, {{0.3, -0.3}, {1.3, -0.3}, {1.3, 0.6}}, blue);
            else
              p.Rect(0, 0.75, 1.3, -0.3, 1.3, red);
          },
  };
}

// Trainer (a 40-size high-wing trainer): span 1.78 m, length 1.45 m, constant chord 0.34 m,
// a flat-bottom wing on the flat roof of a boxy cabin fuselage with windows, and a tricycle
// gear.
Aircraft Trainer() {
  const uint32_t white = 0xF4F4F4, red = 0xD42828, blue = 0x1E3FA0;
  // At 5 / 1.78 = 2.81 units per metre the 0.34 m chord becomes 0.95, the same from root to tip.
  // The body top stays at -0.12 under the cabin and rises to 0.005 behind it, at the wing seat.
  // All three wheels touch the ground at -0.94, from -0.8 - 0.14 for the main pair and -0.81 -
  // 0.13 at the nose.
  return {
      .model = 8,
      .name = "RC Trainer",
      .zNose = -1.4,
      .zTail = 2.4,
      .top = {{{-1.4, -0.2},
               {-1.1, -0.15},
               {-0.78, -0.15},
               {-0.68, -0.12},
               {0.44, -0.12},
               {0.52, 0.005},
               {0.62, 0.005},
               {1.3, -0.15},
               {2.4, -0.24}}},
      .bottom = {{{-1.4, -0.42}, {-1.1, -0.5}, {0.5, -0.5}, {1.4, -0.4}, {2.4, -0.3}}},
      .halfWidth = {{{-1.4, 0.13}, {-1.0, 0.16}, {0.4, 0.16}, {1.4, 0.1}, {2.4, 0.04}}},
      .squareness = {{{-1.4, 3.0}, {-1.0, 6.0}, {2.4, 6.0}}},
      .finRootY = -0.28,
      .finTipY = 0.42,
      .finRootLE = 1.75,
      .finRootTE = 2.5,
      .finTipLE = 2.15,
      .finTipTE = 2.48,
      .finThickness = 0.08,
      .canopyZ0 = -0.76,
      .canopyZ1 = 0.44,
      .canopyTop = {{{-0.76, -0.15}, {-0.3, 0.01}, {0.44, 0.01}}},
      .canopyWidth = 1.0,
      .canopySwatchZ = -0.05,
      .canopyAlpha = 0.298039f,
      .canopyColour = 0x18202E,
      .cabinPosts = {{-0.74, -0.3}, {0.0, 0.0}, {0.42, 0.42}},
      .pilotSeat = {0, -0.48, -0.05},
      .pilotScale = 0.8,
      .pilotShirt = 0x1E8040,
      .pilotHelmet = 0x303030,
      .wing = {Panel{.rootX = 0.0,
                     .tipX = 2.5,
                     .rootLE = -0.3,
                     .rootChord = 0.95,
                     .tipLE = -0.3,
                     .tipChord = 0.95,
                     .rootY = 0.0,
                     .dihedralDeg = 3.5,
                     .thickness = 0.15,
                     .foil = Foil::FlatBottom}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.9,
                    .rootLE = 1.85,
                    .rootChord = 0.45,
                    .tipLE = 1.87,
                    .tipChord = 0.42,
                    .rootY = -0.27,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric},
      .gear = Gear::Wire,
      .legTop = {-0.14, -0.46, 0.15},
      .axle = {-0.6, -0.8, 0.2},
      .wheelRadius = 0.14,
      .wheelWidth = 0.08,
      .pants = Pants::Collar,
      .tricycle = true,
      .noseLegTop = {0, -0.3, -1.25},
      .noseAxle = {0, -0.81, -1.35},
      .noseWheelRadius = 0.13,
      .spinnerRadius = 0.11,
      .spinnerLength = 0.24,
      .spinnerSharpness = 1.2,
      .propRadius = 0.5,
      .pantColour = 0xD0D0D4,
      .strutColour = 0x505058,
      .spinnerColour = red,
      .bodyColour = white,
      .wingColour = white,
      .stabColour = white,
      .wingBottomColour = white,
      .stabBottomColour = white,
      .paintSide =
          [=](SidePainter& p) {
            p.BodyPoly({{-1.6, -0.2}, {-1.0, -0.2}, {-1.0, 1.3}, {-1.6, 1.3}}, red);
            // Trim bands along the side, following the body into the tail.
            p.Band(-1.0, 2.6, 0.56, 0.66, 0.5, 0.62, red);
            // Begins at z = -1.0 like the red band, where the red nose panel ends. Both bands drop
            // by about the same amount towards the tail, so they stay roughly parallel.
            p.Band(-1.0, 2.6, 0.36, 0.46, 0.3, 0.42, blue);
            p.ModelPoly({{2.3, -0.32}, {2.32, 0.5}, {2.6, 0.5}, {2.6, -0.32}}, red);
            // A star on the fin.
            std::vector<std::array<double, 2>> star;
            // Ten points in steps of 36 degrees alternate between the outer radius 0.15 and the
            // inner 0.065, which gives five tips. The first is at 90 degrees, so one tip points
            // straight up, at (2.08, 0.25), and i = 5 is the notch straight below it, at (2.08,
            // 0.035).
            for (int i = 0; i < 10; ++i) {
              const double ang = M_PI / 2 + i * M_PI / 5;
              const double r = i % 2 == 0 ? 0.15 : 0.065;
              // The factor 0.8 narrows the star along z. Its widest tips reach 0.15 * 0.951 * 0.8
              // = 0.114 to either side, so it ends near 2.19, clear of the red rudder area that
              // starts at 2.3.
              star.push_back({2.08 + r * std::cos(ang) * 0.8, 0.1 + r * std::sin(ang)});
            }
            p.ModelPoly(star, blue);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.42, 0.9, 0.76, white);
            // Covers the outer 0.04 of the aileron strip, which ends at 0.9, and therefore follows
            // it. The blue stripe on the top ends at 0.8, so 0.06 of white remains between it and
            // the tip.
            p.Rect(0, 0.86, 1.3, -0.3, 1.3, red);
            if (!bottom) p.Rect(0, 0.73, 0.8, -0.3, 1.3, blue);
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.94, 0.58, white);
            p.Rect(0, 0.8, 1.3, -0.3, 1.3, red);
          },
  };
}

}  // namespace

// The order matches the model numbers, so index i holds model i + 1; a new type belongs at the end
// with the next number. Each call builds all the tables again, and the braced list copies every
// Aircraft into the vector, so callers should keep the result.
std::vector<Aircraft> AllAircraft() {
  return {Cap232(), LowWing(), Pattern(), HighWing(), Biplane(), Bonanza(), Extra(), Trainer()};
}

}  // namespace artgen
