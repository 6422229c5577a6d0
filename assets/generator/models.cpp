// The eight base models. Lengths are in model units (span about 5); y = 0 lies near the wing
// and z = 0 near its quarter chord so the plane turns about its middle.
#include <cmath>

#include "assets/generator/aircraft.h"

namespace artgen {

namespace {

using Keys = std::vector<std::array<double, 2>>;

// Fan of rays from a point beyond the root, alternate ones drawn: the classic sunburst.
void Sunburst(PlanPainter& p, int panel, int rays, double apexS, double apexC, uint32_t colour,
              double spread = 1.7) {
  // The spread is cut into 2 * rays - 1 equal slices and the even ones are drawn, so a ray lies at
  // both edges. With 5 rays and spread 1.7 a slice is 0.189: the first ray runs from -0.85 to
  // -0.661, the last from 0.661 to 0.85. These are slopes scaled by 1.6 at s = 1.3, not angles.
  // Rays must be at least 1.
  for (int i = 0; i < rays; ++i) {
    const double a0 = -spread / 2 + spread * (2 * i) / (2 * rays - 1);
    const double a1 = -spread / 2 + spread * (2 * i + 1) / (2 * rays - 1);
    p.Poly(panel, {{apexS, apexC}, {1.3, apexC + 1.6 * a0}, {1.3, apexC + 1.6 * a1}}, colour);
  }
}

// Adds delta to each channel and clamps it to 0..255. Yellow 0xF5C518 by -22 gives 0xDFAF02; by
// -30 the blue channel would be -6 and stops at 0, giving 0xD7A700.
uint32_t Shade(uint32_t rgb, int delta) {
  auto c = [delta](uint32_t v) {
    // Signed arithmetic is needed here: unsigned, a channel smaller than the step would wrap to a
    // huge value and clamp to 255 instead of 0.
    const int x = static_cast<int>(v) + delta;
    return static_cast<uint32_t>(x < 0 ? 0 : (x > 255 ? 255 : x));
  };
  return (c((rgb >> 16) & 255) << 16) | (c((rgb >> 8) & 255) << 8) | c(rgb & 255);
}

// Ailerons and elevators: a slightly darker panel along the trailing edge.
void ControlSurface(PlanPainter& p, int panel, double s0, double s1, double c0, uint32_t base) {
  // The colour comes from the base passed in, so pass the panel's own ground colour. White
  // 0xF4F4F4 becomes 0xDEDEDE. The far edge is fixed at 1.3, so c0 alone sets how deep the surface
  // is.
  p.Rect(panel, s0, s1, c0, 1.3, Shade(base, -22));
}

// Low-winged aerobatic shape with a tail wheel. This function fills in numbers and stores painting
// callbacks; no geometry or texture is made here. Negative z is forward. The other model functions
// follow the same pattern, and fields they do not set keep what Aircraft starts with.
Aircraft Cap232() {
  Aircraft a;
  a.model = 1;
  a.name = "Cap 232";
  a.zNose = -1.45;
  a.zTail = 2.45;
  // Each row pairs a z position with a value, in rising z. The first and last rows of the body
  // curves sit at zNose and zTail, so moving either end of the body means changing those rows too.
  a.top = {{{-1.45, 0.13},
            {-1.2, 0.2},
            {-0.8, 0.23},
            {-0.55, 0.22},
            {-0.45, 0.2},
            {0.6, 0.2},
            {0.75, 0.21},
            {1.5, 0.16},
            {2.45, 0.09}}};
  a.bottom = {
      {{-1.45, -0.17}, {-1.2, -0.26}, {-0.7, -0.3}, {0.4, -0.3}, {1.2, -0.19}, {2.45, 0.02}}};
  a.halfWidth = {{{-1.45, 0.15}, {-1.1, 0.2}, {-0.5, 0.21}, {0.4, 0.2}, {1.5, 0.11}, {2.45, 0.03}}};
  a.squareness = {{{-1.45, 2.0}, {-0.6, 2.4}, {2.45, 2.6}}};
  a.finRootY = 0.05;
  a.finTipY = 0.86;
  a.finRootLE = 1.85;
  a.finRootTE = 2.52;
  a.finTipLE = 2.22;
  a.finTipTE = 2.5;
  a.finThickness = 0.1;
  a.canopyZ0 = -0.55;
  a.canopyZ1 = 0.7;
  // The glass line spans canopyZ0 to canopyZ1 and starts and ends close to the body's top line,
  // about 0.2 here, so the canopy meets the fuselage without a step.
  a.canopyTop = {{{-0.55, 0.2}, {-0.25, 0.4}, {0.05, 0.47}, {0.4, 0.43}, {0.7, 0.21}}};
  a.canopyWidth = 0.95;
  a.canopySwatchZ = 0.05;
  a.canopyAlpha = 0.298039f;
  a.canopyColour = 0x2A3552;
  a.pilotSeat = {0, 0.1, 0.12};
  a.pilotShirt = 0x2040A0;
  a.pilotHelmet = 0xF0F0F0;
  Panel w;
  // The root starts at x 0.12, inside the body's half width of about 0.2, so the join is hidden in
  // the fuselage. Leading edges are z positions: the trailing edge is at -0.48 + 1.18 = 0.70 at
  // the root and -0.22 + 0.56 = 0.34 at the tip.
  w.rootX = 0.12;
  w.tipX = 2.45;
  w.rootLE = -0.48;
  w.rootChord = 1.18;
  w.tipLE = -0.22;
  w.tipChord = 0.56;
  w.rootY = -0.19;
  w.dihedralDeg = 0.0;
  w.thickness = 0.15;
  w.foil = Foil::Symmetric;
  a.wing = {w};
  Panel s;
  s.rootX = 0.0;
  s.tipX = 0.98;
  s.rootLE = 1.86;
  s.rootChord = 0.62;
  s.tipLE = 2.02;
  s.tipChord = 0.38;
  s.rootY = 0.05;
  s.dihedralDeg = 0;
  s.thickness = 0.09;
  s.foil = Foil::Symmetric;
  a.stab = s;
  a.gear = Gear::SpringLeg;
  // Leg and axle are given for the -x side. The wheel bottom is at -0.8 - 0.17 = -0.97 while the
  // tail wheel's is at -0.16, so the model rests nose up.
  a.legTop = {-0.13, -0.27, -0.58};
  a.axle = {-0.66, -0.8, -0.62};
  a.wheelRadius = 0.17;
  a.wheelWidth = 0.08;
  a.pants = Pants::Spat;
  a.tailWheel = {0, -0.1, 2.38};
  a.tailWheelRadius = 0.06;
  a.spinnerRadius = 0.14;
  a.spinnerLength = 0.3;
  a.spinnerSharpness = 1.3;
  a.propRadius = 0.62;
  const uint32_t red = 0xD01E24, blue = 0x1E3C8C, white = 0xF4F4F4;
  a.pantColour = red;
  a.strutColour = 0xB4B4BE;
  a.spinnerColour = red;
  a.bodyColour = white;
  a.wingColour = white;
  a.wingBottomColour = white;
  a.stabColour = white;
  a.stabBottomColour = white;
  // Captures by value, because the callback is kept in the returned Aircraft and runs after these
  // local colours are gone. The same holds for the other painters.
  a.paintSide = [=](SidePainter& p) {
    p.BodyPoly({{-2, -0.2}, {-0.8, -0.2}, {-0.95, 1.3}, {-2, 1.3}}, red);
    // The band starts at -0.95, ahead of the slanted end of the red nose, so the two overlap and
    // no white shows between them. The following blue band shares its edge: 0.34 at the front and
    // 0.5 at the back appear in both calls.
    p.Band(-0.95, 2.6, 0.34, 0.52, 0.5, 0.72, red);
    p.Band(-0.95, 2.6, 0.26, 0.34, 0.41, 0.5, blue);
    // ModelPoly points are z and y in model units. This one reaches past the fin's trailing edge
    // at 2.52 and its tip at 0.86, so the rear of the fin is covered to its outline.
    p.ModelPoly({{2.26, 0.0}, {2.3, 0.9}, {2.7, 0.9}, {2.7, 0.0}}, red);
    p.ModelPoly({{1.9, 0.56}, {2.26, 0.56}, {2.26, 0.64}, {1.9, 0.64}}, blue);
  };
  // Top and underside get different designs so that the model's attitude can be read in the air:
  // rays above, a solid tip and a stripe below. Shapes run past the panel, to -0.3 or 1.3, so that
  // no ground colour is left along the edges.
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    ControlSurface(p, 0, 0.3, 0.95, 0.76, white);
    if (!bottom) {
      Sunburst(p, 0, 5, -0.25, 0.5, red);
    } else {
      p.Rect(0, 0.8, 1.3, -0.3, 1.3, red);
      p.Rect(0, 0.7, 0.75, -0.3, 1.3, blue);
    }
  };
  a.paintStab = [=](PlanPainter& p, bool bottom) {
    ControlSurface(p, 0, 0.0, 0.93, 0.6, white);
    if (!bottom)
      Sunburst(p, 0, 3, -0.2, 0.5, red, 1.4);
    else
      p.Rect(0, 0.7, 1.3, -0.3, 1.3, red);
  };
  return a;
}

// Low wing of constant chord with a tail wheel. Its canopy colour is set but not its alpha, which
// stays at the default.
Aircraft LowWing() {
  Aircraft a;
  a.model = 2;
  a.name = "Low Wing";
  a.zNose = -1.5;
  a.zTail = 2.5;
  a.top = {{{-1.5, 0.12},
            {-1.15, 0.2},
            {-0.6, 0.23},
            {-0.45, 0.21},
            {0.45, 0.2},
            {0.6, 0.22},
            {1.4, 0.17},
            {2.5, 0.08}}};
  a.bottom = {
      {{-1.5, -0.16}, {-1.1, -0.25}, {-0.5, -0.28}, {0.5, -0.27}, {1.3, -0.17}, {2.5, 0.0}}};
  a.halfWidth = {{{-1.5, 0.14}, {-1.0, 0.2}, {0.0, 0.21}, {1.3, 0.12}, {2.5, 0.03}}};
  a.squareness = {{{-1.5, 2.0}, {0.0, 2.2}, {2.5, 2.4}}};
  a.finRootY = 0.05;
  a.finTipY = 0.78;
  a.finRootLE = 1.95;
  a.finRootTE = 2.56;
  a.finTipLE = 2.25;
  a.finTipTE = 2.55;
  a.canopyZ0 = -0.5;
  a.canopyZ1 = 0.6;
  a.canopyTop = {{{-0.5, 0.21}, {-0.2, 0.37}, {0.1, 0.41}, {0.38, 0.37}, {0.6, 0.21}}};
  a.canopyWidth = 0.9;
  a.canopySwatchZ = 0.05;
  a.canopyColour = 0x24324C;
  a.pilotSeat = {0, 0.1, 0.12};
  a.pilotScale = 0.9;
  a.pilotShirt = 0xC02828;
  a.pilotHelmet = 0x303030;
  Panel w;
  w.rootX = 0.12;
  w.tipX = 2.5;
  w.rootLE = -0.42;
  w.rootChord = 1.0;
  // Root and tip share leading edge and chord, which makes the plan rectangular. Change them in
  // pairs to keep it so. The 3.5 degrees of dihedral lift the tip by about 0.146 over the 2.38
  // from root to tip.
  w.tipLE = -0.42;
  w.tipChord = 1.0;
  w.rootY = -0.16;
  w.dihedralDeg = 3.5;
  w.thickness = 0.14;
  w.foil = Foil::SemiSymmetric;
  w.tipRound = 0.06;
  a.wing = {w};
  Panel s;
  s.rootX = 0.0;
  s.tipX = 0.92;
  s.rootLE = 1.95;
  s.rootChord = 0.52;
  s.tipLE = 2.0;
  s.tipChord = 0.44;
  s.rootY = 0.04;
  s.dihedralDeg = 0;
  s.thickness = 0.08;
  s.foil = Foil::Symmetric;
  s.tipRound = 0.1;
  a.stab = s;
  a.gear = Gear::SpringLeg;
  a.legTop = {-0.13, -0.25, -0.55};
  a.axle = {-0.62, -0.78, -0.6};
  a.wheelRadius = 0.17;
  a.wheelWidth = 0.08;
  a.pants = Pants::Spat;
  a.tailWheel = {0, -0.1, 2.42};
  a.spinnerRadius = 0.13;
  a.spinnerLength = 0.28;
  a.spinnerSharpness = 1.2;
  a.propRadius = 0.6;
  const uint32_t yellow = 0xFFD21F, blue = 0x1F4FA8, white = 0xF8F8F8;
  a.pantColour = blue;
  a.strutColour = 0x484850;
  a.spinnerColour = blue;
  a.bodyColour = yellow;
  a.wingColour = yellow;
  a.wingBottomColour = yellow;
  a.stabColour = yellow;
  a.stabBottomColour = yellow;
  a.paintSide = [=](SidePainter& p) {
    // Both bands rise towards the tail. The white one keeps a gap of 0.03 above the blue at either
    // end, 0.52 to 0.55 and 0.6 to 0.63, so the yellow line between them has an even share of the
    // height.
    p.Band(-1.6, 2.6, 0.36, 0.52, 0.42, 0.6, blue);
    p.Band(-1.6, 2.6, 0.55, 0.6, 0.63, 0.68, white);
    p.ModelPoly({{2.28, 0.05}, {2.32, 0.85}, {2.7, 0.85}, {2.7, 0.05}}, blue);
    p.ModelPoly({{2.35, 0.42}, {2.7, 0.42}, {2.7, 0.5}, {2.35, 0.5}}, white);
  };
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    // The aileron stops at 0.88, exactly where the blue tip begins. Move both numbers together, or
    // a strip of the wrong colour appears or part of the aileron is hidden.
    ControlSurface(p, 0, 0.35, 0.88, 0.75, yellow);
    p.Rect(0, 0.88, 1.3, -0.3, 1.3, blue);
    if (!bottom) {
      // A chevron: both long edges bend at mid chord, 0.15 further out, and lie 0.08 apart. The
      // white one after it is 0.05 wide and starts 0.1 further out, which leaves a yellow gap of
      // 0.02.
      p.Poly(0, {{0.45, -0.3}, {0.6, 0.5}, {0.45, 1.3}, {0.53, 1.3}, {0.68, 0.5}, {0.53, -0.3}},
             blue);
      p.Poly(0, {{0.55, -0.3}, {0.7, 0.5}, {0.55, 1.3}, {0.6, 1.3}, {0.75, 0.5}, {0.6, -0.3}},
             white);
    }
  };
  a.paintStab = [=](PlanPainter& p, bool) {
    ControlSurface(p, 0, 0.0, 0.82, 0.6, yellow);
    // Starts at 0.82, the same place where the elevator shading ends.
    p.Rect(0, 0.82, 1.3, -0.3, 1.3, blue);
  };
  return a;
}

// Long, slender shape on three wheels: the body runs from -2.0 to 2.9, against 3.9 in the first
// model. It has no tail wheel, so that field is left unset.
Aircraft Pattern() {
  Aircraft a;
  a.model = 3;
  a.name = "Pattern";
  a.zNose = -2.0;
  a.zTail = 2.9;
  a.top = {{{-2.0, 0.08},
            {-1.6, 0.15},
            {-1.0, 0.2},
            {-0.75, 0.19},
            {0.55, 0.18},
            {0.75, 0.2},
            {1.6, 0.15},
            {2.9, 0.07}}};
  a.bottom = {{{-2.0, -0.12}, {-1.5, -0.2}, {-0.6, -0.25}, {0.5, -0.25}, {1.5, -0.14}, {2.9, 0.0}}};
  a.halfWidth = {{{-2.0, 0.1}, {-1.3, 0.15}, {-0.2, 0.16}, {1.4, 0.09}, {2.9, 0.025}}};
  a.squareness = {{{-2.0, 2.0}, {0.0, 2.3}, {2.9, 2.5}}};
  a.finRootY = 0.05;
  a.finTipY = 0.98;
  a.finRootLE = 2.1;
  a.finRootTE = 2.98;
  a.finTipLE = 2.62;
  a.finTipTE = 2.92;
  a.finThickness = 0.09;
  a.canopyZ0 = -0.8;
  a.canopyZ1 = 0.68;
  a.canopyTop = {{{-0.8, 0.19}, {-0.4, 0.42}, {0.0, 0.52}, {0.35, 0.48}, {0.68, 0.19}}};
  a.canopyWidth = 0.8;
  a.canopySwatchZ = 0.0;
  a.canopyColour = 0x2A2F48;
  a.pilotSeat = {0, 0.12, 0.08};
  a.pilotShirt = 0x303030;
  a.pilotHelmet = 0xF08020;
  Panel w;
  w.rootX = 0.1;
  w.tipX = 2.55;
  // The leading edge sweeps back by 0.53 while the trailing edge moves from 0.63 forward to 0.50,
  // so nearly all of the taper is at the front.
  w.rootLE = -0.55;
  w.rootChord = 1.18;
  w.tipLE = -0.02;
  w.tipChord = 0.52;
  w.rootY = -0.17;
  w.dihedralDeg = 2.0;
  w.thickness = 0.14;
  w.foil = Foil::SemiSymmetric;
  a.wing = {w};
  Panel s;
  s.rootX = 0.0;
  s.tipX = 0.98;
  s.rootLE = 2.08;
  s.rootChord = 0.6;
  s.tipLE = 2.38;
  s.tipChord = 0.32;
  s.rootY = 0.03;
  s.dihedralDeg = 0;
  s.thickness = 0.08;
  s.foil = Foil::Symmetric;
  a.stab = s;
  a.gear = Gear::Wire;
  a.tricycle = true;
  // The main legs hang from the wing, not the body: x -0.75 lies well outside the half width of
  // 0.16, and the panel line there is at about -0.147, just above the leg top. If the wing's
  // height or dihedral changes, this point must follow.
  a.legTop = {-0.75, -0.19, 0.22};
  a.axle = {-0.8, -0.82, 0.3};
  a.wheelRadius = 0.15;
  a.wheelWidth = 0.07;
  a.pants = Pants::Spat;
  a.noseLegTop = {0, -0.1, -1.78};
  // The nose wheel's bottom is at -0.95 and the main wheels' at -0.97, so the model stands nearly
  // level. The main axle is behind z = 0 and the nose axle far ahead, which keeps the weight
  // between them.
  a.noseAxle = {0, -0.82, -1.82};
  a.noseWheelRadius = 0.13;
  a.spinnerRadius = 0.12;
  a.spinnerLength = 0.5;
  a.spinnerSharpness = 2.6;
  a.propRadius = 0.62;
  const uint32_t white = 0xF6F6F6, purple = 0x5A2A8C, orange = 0xF07A18;
  a.pantColour = purple;
  a.strutColour = 0xA8A8B4;
  a.spinnerColour = purple;
  a.bodyColour = white;
  a.wingColour = white;
  a.wingBottomColour = white;
  a.stabColour = white;
  a.stabBottomColour = white;
  a.paintSide = [=](SidePainter& p) {
    // The edge of the purple nose and both sides of the orange stripe lean by the same 0.45 from
    // bottom to top, so they stay parallel with a gap of 0.08.
    p.BodyPoly({{-2.1, -0.2}, {-1.0, -0.2}, {-1.45, 1.3}, {-2.1, 1.3}}, purple);
    p.BodyPoly({{-0.92, -0.2}, {-0.8, -0.2}, {-1.25, 1.3}, {-1.37, 1.3}}, orange);
    // Starts below the body's lower edge at both ends, so the whole lower side is filled and just
    // the upper edge shows as a rising line. The orange band stays 0.04 above it.
    p.Band(-0.7, 3.0, -0.1, 0.3, -0.1, 0.5, purple);
    p.Band(-0.7, 3.0, 0.34, 0.4, 0.54, 0.6, orange);
    p.ModelPoly({{2.3, 0.45}, {2.8, 1.0}, {3.1, 1.0}, {3.1, 0.45}}, purple);
    p.ModelPoly({{2.22, 0.35}, {3.1, 0.35}, {3.1, 0.41}, {2.27, 0.41}}, orange);
  };
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    ControlSurface(p, 0, 0.3, 0.92, 0.74, white);
    // The inner edge moves out by 0.18 across the chord, and the orange stripe does the same,
    // which keeps the white gap at 0.04. Both come after the aileron, so they cross over its
    // shading.
    p.Poly(0, {{0.72, -0.3}, {1.3, -0.3}, {1.3, 1.3}, {0.9, 1.3}}, purple);
    p.Poly(0, {{0.62, -0.3}, {0.68, -0.3}, {0.86, 1.3}, {0.8, 1.3}}, orange);
    // A second purple area at the root, on the underside alone, tells the two faces apart.
    if (bottom) p.Poly(0, {{-0.2, -0.3}, {0.3, -0.3}, {0.1, 1.3}, {-0.2, 1.3}}, purple);
  };
  a.paintStab = [=](PlanPainter& p, bool) {
    ControlSurface(p, 0, 0.0, 0.9, 0.58, white);
    p.Poly(0, {{0.6, -0.3}, {1.3, -0.3}, {1.3, 1.3}, {0.8, 1.3}}, purple);
  };
  return a;
}

// Strut-braced high wing with a cabin and a tail wheel. The wing is one panel from x = 0, passing
// over the cabin rather than starting inside the body.
Aircraft HighWing() {
  Aircraft a;
  a.model = 4;
  a.name = "High Wing";
  a.zNose = -1.3;
  a.zTail = 2.45;
  // The top line stays low, at 0.12, under the cabin glass and climbs to 0.42 at z 0.62, where the
  // glass ends at the same height. Change this curve and canopyTop together, or the rear of the
  // cabin opens up.
  a.top = {{{-1.3, 0.08},
            {-1.0, 0.13},
            {-0.78, 0.15},
            {-0.6, 0.12},
            {0.5, 0.12},
            {0.62, 0.42},
            {0.8, 0.42},
            {1.6, 0.22},
            {2.45, 0.1}}};
  a.bottom = {
      {{-1.3, -0.18}, {-1.0, -0.28}, {-0.5, -0.31}, {0.5, -0.28}, {1.4, -0.16}, {2.45, 0.03}}};
  a.halfWidth = {{{-1.3, 0.14}, {-0.9, 0.19}, {-0.3, 0.2}, {0.6, 0.18}, {1.6, 0.1}, {2.45, 0.03}}};
  a.squareness = {{{-1.3, 2.3}, {-0.7, 3.4}, {2.45, 3.2}}};
  a.finRootY = 0.08;
  a.finTipY = 0.78;
  a.finRootLE = 1.88;
  a.finRootTE = 2.5;
  a.finTipLE = 2.18;
  a.finTipTE = 2.46;
  a.finThickness = 0.08;
  a.canopyZ0 = -0.8;
  a.canopyZ1 = 0.64;
  // The roof is level at 0.47 from -0.5 to 0.55, just under the wing's 0.48, so the wing rests on
  // it.
  a.canopyTop = {{{-0.8, 0.15}, {-0.5, 0.47}, {0.55, 0.47}, {0.64, 0.42}}};
  a.canopyWidth = 1.0;
  a.canopySwatchZ = -0.05;
  a.canopyColour = 0x22304A;
  a.pilotSeat = {0, 0.0, 0.0};
  a.pilotShirt = 0x6A4A2A;
  a.pilotHelmet = 0x4A3020;
  Panel w;
  w.rootX = 0.0;
  w.tipX = 2.65;
  w.rootLE = -0.5;
  w.rootChord = 0.95;
  w.tipLE = -0.5;
  w.tipChord = 0.95;
  w.rootY = 0.48;
  w.dihedralDeg = 1.5;
  w.thickness = 0.12;
  w.foil = Foil::FlatBottom;
  w.tipRound = 0.1;
  a.wing = {w};
  // Repeats the wing's 1.5 degrees so that the strut tops can follow its slope. The strut height
  // also repeats rootY, so a change to either field has to be made here too.
  const double dih = std::tan(1.5 * M_PI / 180.0);
  // Both struts leave the body close together, at z -0.3 and -0.24, and spread to -0.38 and 0.25
  // at the wing, forming a V. Their tops are at 0.48 + 1.6 * 0.0262 - 0.01 = 0.512, slightly below
  // the panel line.
  a.wingStruts = {{Vec3{-0.18, -0.2, -0.3}, Vec3{-1.6, 0.48 + 1.6 * dih - 0.01, -0.38}},
                  {Vec3{-0.18, -0.2, -0.24}, Vec3{-1.6, 0.48 + 1.6 * dih - 0.01, 0.25}}};
  a.strutRadius = 0.022;
  Panel s;
  s.rootX = 0.0;
  s.tipX = 0.88;
  s.rootLE = 1.9;
  s.rootChord = 0.55;
  s.tipLE = 1.95;
  s.tipChord = 0.46;
  s.rootY = 0.1;
  s.dihedralDeg = 0;
  s.thickness = 0.07;
  s.foil = Foil::Symmetric;
  s.tipRound = 0.3;
  a.stab = s;
  a.gear = Gear::VStrut;
  a.legTop = {-0.18, -0.28, -0.7};
  a.axle = {-0.62, -0.8, -0.52};
  a.wheelRadius = 0.2;
  a.wheelWidth = 0.1;
  a.pants = Pants::HubCap;
  a.tailWheel = {0, -0.04, 2.4};
  a.tailWheelRadius = 0.06;
  a.spinnerRadius = 0.08;
  a.spinnerLength = 0.14;
  a.spinnerSharpness = 1.0;
  a.propRadius = 0.66;
  const uint32_t yellow = 0xF5C518, black = 0x141414;
  a.pantColour = 0xE8E8E8;
  a.strutColour = yellow;
  a.wingStrutColour = yellow;
  a.spinnerColour = 0xB0B0B0;
  a.bodyColour = yellow;
  a.wingColour = yellow;
  a.wingBottomColour = yellow;
  a.stabColour = yellow;
  a.stabBottomColour = yellow;
  a.paintSide = [=](SidePainter& p) {
    // One outline makes a lightning flash: a bar from the nose, a step down near z 0.8, then a
    // long point ending at 2.45. The points go round the edge in order, so inserting one out of
    // turn would cross the shape.
    p.BodyPoly({{-1.4, 0.68},
                {0.95, 0.68},
                {0.7, 0.5},
                {2.45, 0.44},
                {0.55, 0.38},
                {0.8, 0.56},
                {-1.4, 0.56}},
               black);
    p.BodyPoly({{-1.4, -0.2}, {-1.18, -0.2}, {-1.18, 1.2}, {-1.4, 1.2}}, Shade(yellow, -30));
    // The same -22 as ControlSurface uses, so the rudder matches the ailerons and elevators.
    p.ModelPoly({{2.26, 0.1}, {2.28, 0.82}, {2.6, 0.82}, {2.6, 0.1}}, Shade(yellow, -22));
  };
  a.paintWing = [=](PlanPainter& p, bool) { ControlSurface(p, 0, 0.45, 0.95, 0.76, yellow); };
  a.paintStab = [=](PlanPainter& p, bool) { ControlSurface(p, 0, 0.0, 1.0, 0.55, yellow); };
  return a;
}

Aircraft Biplane() {
  Aircraft a;
  a.model = 5;
  a.name = "RC Biplane";
  a.zNose = -1.3;
  a.zTail = 2.2;
  a.top = {{{-1.3, 0.2},
            {-1.1, 0.25},
            {-0.8, 0.25},
            {-0.6, 0.22},
            {-0.1, 0.21},
            {0.05, 0.19},
            {0.8, 0.19},
            {0.95, 0.2},
            {1.5, 0.15},
            {2.2, 0.08}}};
  a.bottom = {
      {{-1.3, -0.22}, {-1.1, -0.3}, {-0.8, -0.31}, {0.0, -0.29}, {1.1, -0.17}, {2.2, 0.02}}};
  a.halfWidth = {
      {{-1.3, 0.22}, {-1.1, 0.28}, {-0.8, 0.27}, {-0.3, 0.21}, {1.0, 0.14}, {2.2, 0.03}}};
  a.squareness = {{{-1.3, 2.0}, {-0.8, 2.0}, {-0.3, 2.8}, {2.2, 2.8}}};
  a.finRootY = 0.05;
  a.finTipY = 0.78;
  a.finRootLE = 1.6;
  a.finRootTE = 2.3;
  a.finTipLE = 1.95;
  a.finTipTE = 2.3;
  a.finThickness = 0.1;
  a.canopyZ0 = -0.05;
  a.canopyZ1 = 0.95;
  a.canopyTop = {{{-0.05, 0.19}, {0.2, 0.38}, {0.45, 0.43}, {0.7, 0.38}, {0.95, 0.19}}};
  a.canopyWidth = 0.95;
  a.canopySwatchZ = 0.45;
  a.canopyColour = 0x26344E;
  a.pilotSeat = {0, 0.08, 0.5};
  a.pilotShirt = 0x4A3A2A;
  a.pilotHelmet = 0x6A4020;
  Panel up;
  up.rootX = 0.0;
  up.tipX = 2.3;
  up.rootLE = -0.82;
  up.rootChord = 0.78;
  up.tipLE = -0.64;
  up.tipChord = 0.74;
  up.rootY = 0.6;
  up.dihedralDeg = 1.0;
  up.thickness = 0.12;
  up.foil = Foil::SemiSymmetric;
  up.tipRound = 0.12;
  // Starts as a copy of the upper wing, so thickness, foil and tip rounding are shared: changing
  // them above changes both wings. Position, size and dihedral are then replaced. The upper root
  // sits 0.37 ahead of the lower one.
  Panel lo = up;
  lo.rootX = 0.14;
  lo.tipX = 2.15;
  lo.rootLE = -0.45;
  lo.tipLE = -0.3;
  lo.rootChord = 0.74;
  lo.tipChord = 0.7;
  lo.rootY = -0.2;
  lo.dihedralDeg = 3.0;
  // The order is significant: paintWing addresses the upper wing as panel 0 and the lower as panel
  // 1.
  a.wing = {up, lo};
  // Slopes of the upper and lower wing, repeating their dihedralDeg values. The struts must use
  // the same angles, or their ends leave the wings.
  const double du = std::tan(1.0 * M_PI / 180.0), dl = std::tan(3.0 * M_PI / 180.0);
  const double sx = 1.75;
  // N-struts at the outer bay, cabane struts from the fuselage top.
  a.wingStruts = {
      {Vec3{-sx, -0.2 + (sx - 0.14) * dl + 0.03, -0.3}, Vec3{-sx, 0.6 + sx * du - 0.03, -0.58}},
      {Vec3{-sx, -0.2 + (sx - 0.14) * dl + 0.03, 0.2}, Vec3{-sx, 0.6 + sx * du - 0.03, -0.05}},
      {Vec3{-sx, -0.2 + (sx - 0.14) * dl + 0.03, 0.2}, Vec3{-sx, 0.6 + sx * du - 0.03, -0.58}},
      {Vec3{-0.12, 0.22, -0.6}, Vec3{-0.24, 0.58, -0.72}},
      {Vec3{-0.12, 0.2, -0.25}, Vec3{-0.24, 0.58, -0.2}},
  };
  a.strutRadius = 0.02;
  Panel s;
  s.rootX = 0.0;
  s.tipX = 0.9;
  s.rootLE = 1.65;
  s.rootChord = 0.55;
  s.tipLE = 1.78;
  s.tipChord = 0.4;
  s.rootY = 0.06;
  s.dihedralDeg = 0;
  s.thickness = 0.08;
  s.foil = Foil::Symmetric;
  s.tipRound = 0.25;
  a.stab = s;
  a.gear = Gear::SpringLeg;
  a.legTop = {-0.16, -0.28, -0.6};
  a.axle = {-0.6, -0.8, -0.7};
  a.wheelRadius = 0.16;
  a.wheelWidth = 0.08;
  a.pants = Pants::Spat;
  a.tailWheel = {0, -0.08, 2.12};
  a.spinnerRadius = 0.1;
  a.spinnerLength = 0.18;
  a.spinnerSharpness = 1.0;
  a.propRadius = 0.6;
  const uint32_t red = 0xD42020, white = 0xF6F6F6;
  a.pantColour = red;
  a.strutColour = 0x2A2A30;
  a.wingStrutColour = 0x2A2A30;
  a.spinnerColour = red;
  a.bodyColour = red;
  a.wingColour = red;
  a.wingBottomColour = red;
  a.stabColour = red;
  a.stabBottomColour = red;
  a.paintSide = [=](SidePainter& p) {
    // Radial cowl with a bright front ring.
    p.BodyPoly({{-1.4, -0.2}, {-1.16, -0.2}, {-1.16, 1.2}, {-1.4, 1.2}}, white);
    // A white arrow running aft from the cowl, split by a red pinstripe.
    p.BodyPoly({{-1.16, 0.38}, {-0.9, 0.3}, {2.3, 0.5}, {2.3, 0.56}, {-0.9, 0.62}, {-1.16, 0.62}},
               white);
    // Has to come after the white shape, which it divides, and stays within it: 0.44 to 0.5 inside
    // 0.3 to 0.62 at the front, 0.52 to 0.54 inside 0.5 to 0.56 at the tail.
    p.Band(-1.0, 2.3, 0.44, 0.5, 0.52, 0.54, red);
    p.ModelPoly({{1.98, 0.3}, {2.4, 0.3}, {2.4, 0.4}, {2.03, 0.4}}, white);
  };
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    if (!bottom) {
      // The upper wing gets more and narrower rays than the lower: 1.9 / 11 = 0.173 per slice
      // against 1.5 / 7 = 0.214.
      Sunburst(p, 0, 6, -0.15, 0.5, white, 1.9);
      Sunburst(p, 1, 4, -0.2, 0.5, white, 1.5);
    } else {
      p.Rect(0, 0.82, 0.9, -0.3, 1.3, white);
      p.Rect(1, 0.82, 0.9, -0.3, 1.3, white);
    }
    // Just the lower wing has ailerons. They are drawn after the pattern on both faces, so the red
    // strip interrupts the white rays and the underside stripe.
    ControlSurface(p, 1, 0.4, 0.92, 0.76, red);
  };
  a.paintStab = [=](PlanPainter& p, bool bottom) {
    if (!bottom)
      Sunburst(p, 0, 3, -0.15, 0.5, white, 1.3);
    else
      p.Rect(0, 0.75, 0.85, -0.3, 1.3, white);
  };
  return a;
}

// Low wing on three wheels, with a closed cabin and the strongest dihedral of the eight, 6
// degrees. It is also the one model here that sets its number of propeller blades.
Aircraft Bonanza() {
  Aircraft a;
  a.model = 6;
  a.name = "RC Bonanza";
  a.zNose = -1.95;
  a.zTail = 2.4;
  a.top = {{{-1.95, 0.04},
            {-1.6, 0.14},
            {-1.1, 0.2},
            {-0.95, 0.2},
            {-0.85, 0.17},
            {0.4, 0.17},
            {0.6, 0.3},
            {1.4, 0.22},
            {2.4, 0.1}}};
  a.bottom = {{{-1.95, -0.12}, {-1.5, -0.24}, {-0.8, -0.3}, {0.4, -0.3}, {1.3, -0.18}, {2.4, 0.0}}};
  a.halfWidth = {
      {{-1.95, 0.13}, {-1.3, 0.22}, {-0.5, 0.27}, {0.4, 0.25}, {1.4, 0.13}, {2.4, 0.03}}};
  a.squareness = {{{-1.95, 2.0}, {-0.8, 2.6}, {2.4, 2.6}}};
  a.finRootY = 0.08;
  a.finTipY = 0.86;
  a.finRootLE = 1.72;
  a.finRootTE = 2.46;
  a.finTipLE = 2.2;
  a.finTipTE = 2.44;
  a.canopyZ0 = -1.0;
  a.canopyZ1 = 0.62;
  a.canopyTop = {{{-1.0, 0.2}, {-0.55, 0.47}, {0.3, 0.49}, {0.62, 0.3}}};
  a.canopyWidth = 0.95;
  a.canopySwatchZ = -0.3;
  a.canopyColour = 0x1E2638;
  a.pilotSeat = {0, 0.02, -0.3};
  a.pilotShirt = 0xE8E8F0;
  a.pilotHelmet = 0x503018;
  Panel w;
  w.rootX = 0.14;
  w.tipX = 2.6;
  w.rootLE = -0.62;
  w.rootChord = 1.2;
  w.tipLE = -0.36;
  w.tipChord = 0.62;
  w.rootY = -0.2;
  w.dihedralDeg = 6.0;
  w.thickness = 0.15;
  w.foil = Foil::SemiSymmetric;
  w.tipRound = 0.05;
  a.wing = {w};
  Panel s;
  s.rootX = 0.0;
  s.tipX = 1.02;
  s.rootLE = 1.85;
  s.rootChord = 0.58;
  s.tipLE = 2.02;
  s.tipChord = 0.36;
  s.rootY = 0.06;
  s.dihedralDeg = 4.0;
  s.thickness = 0.08;
  s.foil = Foil::Symmetric;
  a.stab = s;
  // Must equal the wing's dihedralDeg, since the main leg's top is placed by it.
  const double dih = std::tan(6.0 * M_PI / 180.0);
  a.gear = Gear::Oleo;
  a.tricycle = true;
  // The height follows the slope of the wing and comes out at about -0.183 for x -0.95. Leg top
  // and axle share that x, so the leg stands upright when seen from the front.
  a.legTop = {-0.95, -0.2 + (0.95 - 0.22) * dih - 0.06, 0.08};
  a.axle = {-0.95, -0.84, 0.12};
  a.wheelRadius = 0.16;
  a.wheelWidth = 0.08;
  a.pants = Pants::Door;
  a.noseLegTop = {0, -0.2, -1.5};
  // Wheel bottoms agree: -0.86 - 0.14 and -0.84 - 0.16 are both -1.0, so the model stands level. A
  // new radius or axle height at one end calls for a matching change at the other.
  a.noseAxle = {0, -0.86, -1.55};
  a.noseWheelRadius = 0.14;
  a.spinnerRadius = 0.12;
  a.spinnerLength = 0.3;
  a.spinnerSharpness = 1.6;
  a.propRadius = 0.62;
  a.propBlades = 3;
  const uint32_t white = 0xF2F2F2, maroon = 0x7A1F2B, gold = 0xC9A13A;
  a.pantColour = white;
  a.strutColour = 0xC0C0C8;
  a.spinnerColour = maroon;
  a.bodyColour = white;
  a.wingColour = white;
  a.wingBottomColour = white;
  a.stabColour = white;
  a.stabBottomColour = white;
  a.paintSide = [=](SidePainter& p) {
    // This band and the gold one fall by 0.04 towards the tail, keeping the same 0.04 between
    // them. The third band starts below the body's edge and so colours the belly.
    p.Band(-2.0, 2.5, 0.4, 0.56, 0.36, 0.52, maroon);
    p.Band(-2.0, 2.5, 0.6, 0.66, 0.56, 0.62, gold);
    p.Band(-2.0, 2.5, -0.1, 0.12, -0.1, 0.2, maroon);
    p.ModelPoly({{1.9, 0.62}, {2.6, 0.62}, {2.6, 0.72}, {1.98, 0.72}}, maroon);
    p.ModelPoly({{1.86, 0.55}, {2.6, 0.55}, {2.6, 0.59}, {1.88, 0.59}}, gold);
  };
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    // Two separate surfaces share the trailing edge: an outer one from 0.5 and a shallower inner
    // one up to 0.46. The 0.04 left between them shows as a division.
    ControlSurface(p, 0, 0.5, 0.94, 0.74, white);
    ControlSurface(p, 0, 0.02, 0.46, 0.78, white);
    // Covers the outer 0.04 of the aileron shading, so it has to be drawn after it. The gold line
    // on top leaves 0.03 of white beside it.
    p.Rect(0, 0.9, 1.3, -0.3, 1.3, maroon);
    if (!bottom) p.Rect(0, 0.84, 0.87, -0.3, 1.3, gold);
  };
  a.paintStab = [=](PlanPainter& p, bool) {
    ControlSurface(p, 0, 0.0, 0.9, 0.6, white);
    p.Rect(0, 0.86, 1.3, -0.3, 1.3, maroon);
  };
  return a;
}

// Aerobatic shape with a tail wheel and a wing set near the middle of the body, at y -0.08. Its
// foil is symmetric and it has no dihedral, so neither side of the wing is favoured.
Aircraft Extra() {
  Aircraft a;
  a.model = 7;
  a.name = "RC Extra";
  a.zNose = -1.6;
  a.zTail = 2.75;
  a.top = {{{-1.6, 0.12},
            {-1.3, 0.19},
            {-0.8, 0.22},
            {-0.65, 0.2},
            {1.0, 0.18},
            {1.15, 0.19},
            {1.8, 0.14},
            {2.75, 0.08}}};
  a.bottom = {
      {{-1.6, -0.16}, {-1.3, -0.25}, {-0.7, -0.28}, {0.5, -0.27}, {1.4, -0.17}, {2.75, 0.0}}};
  a.halfWidth = {
      {{-1.6, 0.14}, {-1.2, 0.19}, {-0.3, 0.19}, {1.0, 0.14}, {1.9, 0.08}, {2.75, 0.025}}};
  a.squareness = {{{-1.6, 2.0}, {-0.6, 2.5}, {2.75, 2.7}}};
  a.finRootY = 0.05;
  a.finTipY = 0.95;
  a.finRootLE = 2.0;
  a.finRootTE = 2.85;
  a.finTipLE = 2.42;
  a.finTipTE = 2.82;
  a.finThickness = 0.1;
  a.canopyZ0 = -0.7;
  a.canopyZ1 = 1.1;
  // The glass is long, from -0.7 to 1.1, and the pilot sits far back at z 0.42. A shorter canopy
  // has to keep that seat under it.
  a.canopyTop = {{{-0.7, 0.2}, {-0.35, 0.4}, {0.05, 0.45}, {0.6, 0.43}, {1.1, 0.19}}};
  a.canopyWidth = 0.92;
  a.canopySwatchZ = -0.05;
  a.canopyColour = 0x283450;
  a.pilotSeat = {0, 0.09, 0.42};
  a.pilotShirt = 0x1848B8;
  a.pilotHelmet = 0xE0202A;
  Panel w;
  w.rootX = 0.12;
  w.tipX = 2.5;
  w.rootLE = -0.55;
  w.rootChord = 1.15;
  w.tipLE = -0.28;
  w.tipChord = 0.6;
  w.rootY = -0.08;
  w.dihedralDeg = 0.0;
  w.thickness = 0.16;
  w.foil = Foil::Symmetric;
  a.wing = {w};
  Panel s;
  s.rootX = 0.0;
  s.tipX = 1.0;
  s.rootLE = 2.05;
  s.rootChord = 0.62;
  s.tipLE = 2.2;
  s.tipChord = 0.42;
  s.rootY = 0.04;
  s.dihedralDeg = 0;
  s.thickness = 0.09;
  s.foil = Foil::Symmetric;
  a.stab = s;
  a.gear = Gear::SpringLeg;
  a.legTop = {-0.13, -0.26, -0.62};
  a.axle = {-0.68, -0.82, -0.66};
  a.wheelRadius = 0.17;
  a.wheelWidth = 0.08;
  a.pants = Pants::Spat;
  a.tailWheel = {0, -0.1, 2.66};
  a.spinnerRadius = 0.13;
  a.spinnerLength = 0.32;
  a.spinnerSharpness = 1.5;
  a.propRadius = 0.62;
  const uint32_t white = 0xF4F4F4, blue = 0x1848B8, red = 0xE0202A;
  a.pantColour = blue;
  a.strutColour = 0xE4E4EA;
  a.spinnerColour = red;
  a.bodyColour = white;
  a.wingColour = white;
  a.wingBottomColour = white;
  a.stabColour = white;
  a.stabBottomColour = white;
  a.paintSide = [=](SidePainter& p) {
    // The first two shapes are slanted bars behind the nose, the next two a wedge that widens
    // towards the tail with a red line above it. They start at different z, so white remains
    // between the front and rear groups.
    p.BodyPoly({{-1.7, -0.2}, {-0.9, -0.2}, {-0.55, 0.45}, {-1.7, 0.75}}, blue);
    p.BodyPoly({{-0.8, -0.2}, {-0.62, -0.2}, {-0.3, 0.42}, {-0.5, 0.47}}, red);
    p.BodyPoly({{-0.4, -0.2}, {2.9, -0.2}, {2.9, 0.38}, {0.8, 0.2}}, blue);
    p.BodyPoly({{0.2, 0.24}, {2.9, 0.46}, {2.9, 0.53}, {0.6, 0.3}}, red);
    // Its front edge is upright at z 2.6, exactly where the red stripe that follows ends, so the
    // two meet without a gap.
    p.ModelPoly({{2.6, 0.0}, {2.6, 1.0}, {3.0, 1.0}, {3.0, 0.0}}, blue);
    p.ModelPoly({{2.2, 0.6}, {2.6, 0.6}, {2.6, 0.68}, {2.27, 0.68}}, red);
  };
  // Top and underside share nothing. The underside has a grid of 3 by 5 squares in which those
  // with an even i + j are filled, 8 of 15, starting at the corner. The last row is stretched by
  // 0.3, from 1.0 to 1.3, so that it reaches the full depth.
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    if (!bottom) {
      p.Poly(0, {{0.3, -0.3}, {1.3, -0.3}, {1.3, 0.4}}, blue);
      p.Poly(0, {{0.05, -0.3}, {0.22, -0.3}, {1.3, 0.55}, {1.3, 0.72}}, red);
      // Drawn last, so its shading lies over the blue wedge and the red stripe where they reach
      // the trailing edge.
      ControlSurface(p, 0, 0.3, 0.96, 0.76, white);
    } else {
      // Checkerboard tips.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j)
          if ((i + j) % 2 == 0)
            p.Rect(0, 0.72 + i * 0.1, 0.82 + i * 0.1, -0.3 + j * 0.26 + (j == 0 ? 0 : 0.0),
                   -0.04 + j * 0.26 + (j == 4 ? 0.3 : 0.0), red);
      // A block from the root to 0.5, which stays clear of the squares that begin at 0.72.
      p.Poly(0, {{-0.2, 0.2}, {0.5, 0.2}, {0.5, 0.5}, {-0.2, 0.5}}, blue);
    }
  };
  a.paintStab = [=](PlanPainter& p, bool bottom) {
    ControlSurface(p, 0, 0.0, 0.92, 0.6, white);
    if (!bottom)
      p.Poly(0, {{0.3, -0.3}, {1.3, -0.3}, {1.3, 0.6}}, blue);
    else
      p.Rect(0, 0.75, 1.3, -0.3, 1.3, red);
  };
  return a;
}

// High wing of constant chord on three wheels, with a boxy body: its squareness reaches 5.0, where
// the other models stay at 3.4 or less.
Aircraft Trainer() {
  Aircraft a;
  a.model = 8;
  a.name = "RC Trainer";
  a.zNose = -1.5;
  a.zTail = 2.5;
  // As on the other high-wing model, the top line is low under the cabin and rises to the height
  // at which the glass ends, here 0.38 at z 0.6.
  a.top = {{{-1.5, 0.1},
            {-1.2, 0.15},
            {-0.88, 0.16},
            {-0.75, 0.14},
            {0.48, 0.14},
            {0.6, 0.38},
            {0.75, 0.38},
            {1.6, 0.2},
            {2.5, 0.1}}};
  a.bottom = {{{-1.5, -0.2}, {-1.25, -0.29}, {-0.9, -0.3}, {0.6, -0.3}, {1.5, -0.2}, {2.5, 0.0}}};
  a.halfWidth = {{{-1.5, 0.15}, {-1.0, 0.19}, {0.0, 0.2}, {1.0, 0.15}, {2.5, 0.035}}};
  a.squareness = {{{-1.5, 3.0}, {-1.0, 5.0}, {2.5, 5.0}}};
  a.finRootY = 0.08;
  a.finTipY = 0.85;
  a.finRootLE = 1.85;
  a.finRootTE = 2.56;
  a.finTipLE = 2.25;
  a.finTipTE = 2.54;
  a.canopyZ0 = -0.9;
  a.canopyZ1 = 0.6;
  a.canopyTop = {{{-0.9, 0.16}, {-0.48, 0.41}, {0.52, 0.41}, {0.6, 0.38}}};
  a.canopyWidth = 1.0;
  a.canopySwatchZ = -0.1;
  a.canopyAlpha = 0.298039f;
  a.canopyColour = 0x18202E;
  a.pilotSeat = {0, -0.05, -0.08};
  a.pilotShirt = 0x1E8040;
  a.pilotHelmet = 0x303030;
  Panel w;
  w.rootX = 0.0;
  w.tipX = 2.6;
  w.rootLE = -0.5;
  w.rootChord = 1.05;
  w.tipLE = -0.5;
  w.tipChord = 1.05;
  // Just above the cabin roof at 0.41, so the wing sits on the glass. The panel starts at x = 0
  // and gains about 0.136 in height over its 2.6.
  w.rootY = 0.42;
  w.dihedralDeg = 3.0;
  w.thickness = 0.15;
  w.foil = Foil::FlatBottom;
  a.wing = {w};
  Panel s;
  s.rootX = 0.0;
  s.tipX = 0.95;
  s.rootLE = 1.95;
  s.rootChord = 0.5;
  s.tipLE = 1.97;
  s.tipChord = 0.46;
  s.rootY = 0.08;
  s.dihedralDeg = 0;
  s.thickness = 0.08;
  s.foil = Foil::Symmetric;
  a.stab = s;
  a.gear = Gear::Wire;
  a.tricycle = true;
  // These legs start at the body's bottom line, -0.3, unlike the wing-mounted ones. The main axle
  // at z 0.16 is behind the wing's quarter chord, so the nose wheel carries some weight.
  a.legTop = {-0.14, -0.3, 0.1};
  a.axle = {-0.72, -0.86, 0.16};
  a.wheelRadius = 0.17;
  a.wheelWidth = 0.08;
  a.pants = Pants::Collar;
  a.noseLegTop = {0, -0.05, -1.38};
  a.noseAxle = {0, -0.86, -1.5};
  a.noseWheelRadius = 0.15;
  a.spinnerRadius = 0.12;
  a.spinnerLength = 0.26;
  a.spinnerSharpness = 1.2;
  a.propRadius = 0.58;
  const uint32_t white = 0xF4F4F4, red = 0xD42828, blue = 0x1E3FA0;
  a.pantColour = 0xD0D0D4;
  a.strutColour = 0x505058;
  a.spinnerColour = red;
  a.bodyColour = white;
  a.wingColour = white;
  a.wingBottomColour = white;
  a.stabColour = white;
  a.stabBottomColour = white;
  a.paintSide = [=](SidePainter& p) {
    // Ends upright at z -1.05, the same place where both trim lines begin.
    p.BodyPoly({{-1.6, -0.2}, {-1.05, -0.2}, {-1.05, 1.3}, {-1.6, 1.3}}, red);
    // Straight trim lines, tapering into the tail.
    p.ModelPoly({{-1.05, -0.02}, {2.6, 0.045}, {2.6, 0.075}, {-1.05, 0.07}}, red);
    // Narrows from 0.08 to 0.025 while the red line goes from 0.09 to 0.03, and the gap between
    // them closes from 0.05 to 0.015, so the pair appears to run together at the tail.
    p.ModelPoly({{-1.05, -0.15}, {2.6, 0.005}, {2.6, 0.03}, {-1.05, -0.07}}, blue);
    p.ModelPoly({{2.28, 0.1}, {2.3, 0.9}, {2.6, 0.9}, {2.6, 0.1}}, red);
    // A star on the fin.
    std::vector<std::array<double, 2>> star;
    // Ten points at steps of 36 degrees, alternating between the outer and inner radius, give five
    // tips. The start at 90 degrees puts the first tip straight up, at (2.16, 0.58). The factor
    // 0.8 makes the star narrower along z.
    for (int i = 0; i < 10; ++i) {
      const double ang = M_PI / 2 + i * M_PI / 5;
      const double r = i % 2 == 0 ? 0.16 : 0.065;
      star.push_back({2.16 + r * std::cos(ang) * 0.8, 0.42 + r * std::sin(ang)});
    }
    p.ModelPoly(star, blue);
  };
  a.paintWing = [=](PlanPainter& p, bool bottom) {
    ControlSurface(p, 0, 0.42, 0.9, 0.76, white);
    // The red tip starts at 0.86 and so hides the end of the aileron, which runs to 0.9. The blue
    // stripe, on top alone, leaves 0.06 of white before it.
    p.Rect(0, 0.86, 1.3, -0.3, 1.3, red);
    if (!bottom) p.Rect(0, 0.74, 0.8, -0.3, 1.3, blue);
  };
  a.paintStab = [=](PlanPainter& p, bool) {
    ControlSurface(p, 0, 0.0, 0.94, 0.58, white);
    p.Rect(0, 0.8, 1.3, -0.3, 1.3, red);
  };
  return a;
}

}  // namespace

// The list is in order of the model field, so entry 0 is model 1 and entry 7 is model 8. Keep both
// in step when adding one. Each call builds the descriptions afresh, and the painters own their
// colours, so the result depends on nothing that ends with this call.
std::vector<Aircraft> AllAircraft() {
  return {Cap232(), LowWing(), Pattern(), HighWing(), Biplane(), Bonanza(), Extra(), Trainer()};
}

}  // namespace artgen
