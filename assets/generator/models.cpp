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
  for (int i = 0; i < rays; ++i) {
    const double a0 = -spread / 2 + spread * (2 * i) / (2 * rays - 1);
    const double a1 = -spread / 2 + spread * (2 * i + 1) / (2 * rays - 1);
    p.Poly(panel, {{apexS, apexC}, {1.3, apexC + 1.6 * a0}, {1.3, apexC + 1.6 * a1}}, colour);
  }
}

uint32_t Shade(uint32_t rgb, int delta) {
  auto c = [delta](uint32_t v) {
    const int x = static_cast<int>(v) + delta;
    return static_cast<uint32_t>(x < 0 ? 0 : (x > 255 ? 255 : x));
  };
  return (c((rgb >> 16) & 255) << 16) | (c((rgb >> 8) & 255) << 8) | c(rgb & 255);
}

// Ailerons and elevators: a slightly darker panel along the trailing edge.
void ControlSurface(PlanPainter& p, int panel, double s0, double s1, double c0, uint32_t base) {
  p.Rect(panel, s0, s1, c0, 1.3, Shade(base, -22));
}

Aircraft Cap232() {
  const uint32_t red = 0xD01E24, blue = 0x1E3C8C, white = 0xF4F4F4;
  return {
      .model = 1,
      .name = "Cap 232",
      .zNose = -1.45,
      .zTail = 2.45,
      .top = {{{-1.45, 0.13},
               {-1.2, 0.2},
               {-0.8, 0.23},
               {-0.55, 0.22},
               {-0.45, 0.2},
               {0.6, 0.2},
               {0.75, 0.21},
               {1.5, 0.16},
               {2.45, 0.09}}},
      .bottom =
          {{{-1.45, -0.17}, {-1.2, -0.26}, {-0.7, -0.3}, {0.4, -0.3}, {1.2, -0.19}, {2.45, 0.02}}},
      .halfWidth =
          {{{-1.45, 0.15}, {-1.1, 0.2}, {-0.5, 0.21}, {0.4, 0.2}, {1.5, 0.11}, {2.45, 0.03}}},
      .squareness = {{{-1.45, 2.0}, {-0.6, 2.4}, {2.45, 2.6}}},
      .finRootY = 0.05,
      .finTipY = 0.86,
      .finRootLE = 1.85,
      .finRootTE = 2.52,
      .finTipLE = 2.22,
      .finTipTE = 2.5,
      .finThickness = 0.1,
      .canopyZ0 = -0.55,
      .canopyZ1 = 0.7,
      .canopyTop = {{{-0.55, 0.2}, {-0.25, 0.4}, {0.05, 0.47}, {0.4, 0.43}, {0.7, 0.21}}},
      .canopyWidth = 0.95,
      .canopySwatchZ = 0.05,
      .canopyAlpha = 0.298039f,
      .canopyColour = 0x2A3552,
      .pilotSeat = {0, 0.1, 0.12},
      .pilotShirt = 0x2040A0,
      .pilotHelmet = 0xF0F0F0,
      .wing = {Panel{.rootX = 0.12,
                     .tipX = 2.45,
                     .rootLE = -0.48,
                     .rootChord = 1.18,
                     .tipLE = -0.22,
                     .tipChord = 0.56,
                     .rootY = -0.19,
                     .dihedralDeg = 0.0,
                     .thickness = 0.15,
                     .foil = Foil::Symmetric}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.98,
                    .rootLE = 1.86,
                    .rootChord = 0.62,
                    .tipLE = 2.02,
                    .tipChord = 0.38,
                    .rootY = 0.05,
                    .dihedralDeg = 0,
                    .thickness = 0.09,
                    .foil = Foil::Symmetric},
      .gear = Gear::SpringLeg,
      .legTop = {-0.13, -0.27, -0.58},
      .axle = {-0.66, -0.8, -0.62},
      .wheelRadius = 0.17,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, -0.1, 2.38},
      .tailWheelRadius = 0.06,
      .spinnerRadius = 0.14,
      .spinnerLength = 0.3,
      .spinnerSharpness = 1.3,
      .propRadius = 0.62,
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
            p.BodyPoly({{-2, -0.2}, {-0.8, -0.2}, {-0.95, 1.3}, {-2, 1.3}}, red);
            p.Band(-0.95, 2.6, 0.34, 0.52, 0.5, 0.72, red);
            p.Band(-0.95, 2.6, 0.26, 0.34, 0.41, 0.5, blue);
            p.ModelPoly({{2.26, 0.0}, {2.3, 0.9}, {2.7, 0.9}, {2.7, 0.0}}, red);
            p.ModelPoly({{1.9, 0.56}, {2.26, 0.56}, {2.26, 0.64}, {1.9, 0.64}}, blue);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.3, 0.95, 0.76, white);
            if (!bottom) {
              Sunburst(p, 0, 5, -0.25, 0.5, red);
            } else {
              p.Rect(0, 0.8, 1.3, -0.3, 1.3, red);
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

Aircraft LowWing() {
  const uint32_t yellow = 0xFFD21F, blue = 0x1F4FA8, white = 0xF8F8F8;
  return {
      .model = 2,
      .name = "Low Wing",
      .zNose = -1.5,
      .zTail = 2.5,
      .top = {{{-1.5, 0.12},
               {-1.15, 0.2},
               {-0.6, 0.23},
               {-0.45, 0.21},
               {0.45, 0.2},
               {0.6, 0.22},
               {1.4, 0.17},
               {2.5, 0.08}}},
      .bottom =
          {{{-1.5, -0.16}, {-1.1, -0.25}, {-0.5, -0.28}, {0.5, -0.27}, {1.3, -0.17}, {2.5, 0.0}}},
      .halfWidth = {{{-1.5, 0.14}, {-1.0, 0.2}, {0.0, 0.21}, {1.3, 0.12}, {2.5, 0.03}}},
      .squareness = {{{-1.5, 2.0}, {0.0, 2.2}, {2.5, 2.4}}},
      .finRootY = 0.05,
      .finTipY = 0.78,
      .finRootLE = 1.95,
      .finRootTE = 2.56,
      .finTipLE = 2.25,
      .finTipTE = 2.55,
      .canopyZ0 = -0.5,
      .canopyZ1 = 0.6,
      .canopyTop = {{{-0.5, 0.21}, {-0.2, 0.37}, {0.1, 0.41}, {0.38, 0.37}, {0.6, 0.21}}},
      .canopyWidth = 0.9,
      .canopySwatchZ = 0.05,
      .canopyColour = 0x24324C,
      .pilotSeat = {0, 0.1, 0.12},
      .pilotScale = 0.9,
      .pilotShirt = 0xC02828,
      .pilotHelmet = 0x303030,
      .wing = {Panel{.rootX = 0.12,
                     .tipX = 2.5,
                     .rootLE = -0.42,
                     .rootChord = 1.0,
                     .tipLE = -0.42,
                     .tipChord = 1.0,
                     .rootY = -0.16,
                     .dihedralDeg = 3.5,
                     .thickness = 0.14,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.06}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.92,
                    .rootLE = 1.95,
                    .rootChord = 0.52,
                    .tipLE = 2.0,
                    .tipChord = 0.44,
                    .rootY = 0.04,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric,
                    .tipRound = 0.1},
      .gear = Gear::SpringLeg,
      .legTop = {-0.13, -0.25, -0.55},
      .axle = {-0.62, -0.78, -0.6},
      .wheelRadius = 0.17,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, -0.1, 2.42},
      .spinnerRadius = 0.13,
      .spinnerLength = 0.28,
      .spinnerSharpness = 1.2,
      .propRadius = 0.6,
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
            p.Band(-1.6, 2.6, 0.36, 0.52, 0.42, 0.6, blue);
            p.Band(-1.6, 2.6, 0.55, 0.6, 0.63, 0.68, white);
            p.ModelPoly({{2.28, 0.05}, {2.32, 0.85}, {2.7, 0.85}, {2.7, 0.05}}, blue);
            p.ModelPoly({{2.35, 0.42}, {2.7, 0.42}, {2.7, 0.5}, {2.35, 0.5}}, white);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.35, 0.88, 0.75, yellow);
            p.Rect(0, 0.88, 1.3, -0.3, 1.3, blue);
            if (!bottom) {
              p.Poly(
                  0,
                  {{0.45, -0.3}, {0.6, 0.5}, {0.45, 1.3}, {0.53, 1.3}, {0.68, 0.5}, {0.53, -0.3}},
                  blue);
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

Aircraft Pattern() {
  const uint32_t white = 0xF6F6F6, purple = 0x5A2A8C, orange = 0xF07A18;
  return {
      .model = 3,
      .name = "Pattern",
      .zNose = -2.0,
      .zTail = 2.9,
      .top = {{{-2.0, 0.08},
               {-1.6, 0.15},
               {-1.0, 0.2},
               {-0.75, 0.19},
               {0.55, 0.18},
               {0.75, 0.2},
               {1.6, 0.15},
               {2.9, 0.07}}},
      .bottom =
          {{{-2.0, -0.12}, {-1.5, -0.2}, {-0.6, -0.25}, {0.5, -0.25}, {1.5, -0.14}, {2.9, 0.0}}},
      .halfWidth = {{{-2.0, 0.1}, {-1.3, 0.15}, {-0.2, 0.16}, {1.4, 0.09}, {2.9, 0.025}}},
      .squareness = {{{-2.0, 2.0}, {0.0, 2.3}, {2.9, 2.5}}},
      .finRootY = 0.05,
      .finTipY = 0.98,
      .finRootLE = 2.1,
      .finRootTE = 2.98,
      .finTipLE = 2.62,
      .finTipTE = 2.92,
      .finThickness = 0.09,
      .canopyZ0 = -0.8,
      .canopyZ1 = 0.68,
      .canopyTop = {{{-0.8, 0.19}, {-0.4, 0.42}, {0.0, 0.52}, {0.35, 0.48}, {0.68, 0.19}}},
      .canopyWidth = 0.8,
      .canopySwatchZ = 0.0,
      .canopyColour = 0x2A2F48,
      .pilotSeat = {0, 0.12, 0.08},
      .pilotShirt = 0x303030,
      .pilotHelmet = 0xF08020,
      .wing = {Panel{.rootX = 0.1,
                     .tipX = 2.55,
                     .rootLE = -0.55,
                     .rootChord = 1.18,
                     .tipLE = -0.02,
                     .tipChord = 0.52,
                     .rootY = -0.17,
                     .dihedralDeg = 2.0,
                     .thickness = 0.14,
                     .foil = Foil::SemiSymmetric}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.98,
                    .rootLE = 2.08,
                    .rootChord = 0.6,
                    .tipLE = 2.38,
                    .tipChord = 0.32,
                    .rootY = 0.03,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric},
      .gear = Gear::Wire,
      .legTop = {-0.75, -0.19, 0.22},
      .axle = {-0.8, -0.82, 0.3},
      .wheelRadius = 0.15,
      .wheelWidth = 0.07,
      .pants = Pants::Spat,
      .tricycle = true,
      .noseLegTop = {0, -0.1, -1.78},
      .noseAxle = {0, -0.82, -1.82},
      .noseWheelRadius = 0.13,
      .spinnerRadius = 0.12,
      .spinnerLength = 0.5,
      .spinnerSharpness = 2.6,
      .propRadius = 0.62,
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
            p.BodyPoly({{-0.92, -0.2}, {-0.8, -0.2}, {-1.25, 1.3}, {-1.37, 1.3}}, orange);
            p.Band(-0.7, 3.0, -0.1, 0.3, -0.1, 0.5, purple);
            p.Band(-0.7, 3.0, 0.34, 0.4, 0.54, 0.6, orange);
            p.ModelPoly({{2.3, 0.45}, {2.8, 1.0}, {3.1, 1.0}, {3.1, 0.45}}, purple);
            p.ModelPoly({{2.22, 0.35}, {3.1, 0.35}, {3.1, 0.41}, {2.27, 0.41}}, orange);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.3, 0.92, 0.74, white);
            p.Poly(0, {{0.72, -0.3}, {1.3, -0.3}, {1.3, 1.3}, {0.9, 1.3}}, purple);
            p.Poly(0, {{0.62, -0.3}, {0.68, -0.3}, {0.86, 1.3}, {0.8, 1.3}}, orange);
            if (bottom) p.Poly(0, {{-0.2, -0.3}, {0.3, -0.3}, {0.1, 1.3}, {-0.2, 1.3}}, purple);
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.9, 0.58, white);
            p.Poly(0, {{0.6, -0.3}, {1.3, -0.3}, {1.3, 1.3}, {0.8, 1.3}}, purple);
          },
  };
}

Aircraft HighWing() {
  const double dih = std::tan(1.5 * M_PI / 180.0);
  const uint32_t yellow = 0xF5C518, black = 0x141414;
  return {
      .model = 4,
      .name = "High Wing",
      .zNose = -1.3,
      .zTail = 2.45,
      .top = {{{-1.3, 0.08},
               {-1.0, 0.13},
               {-0.78, 0.15},
               {-0.6, 0.12},
               {0.5, 0.12},
               {0.62, 0.42},
               {0.8, 0.42},
               {1.6, 0.22},
               {2.45, 0.1}}},
      .bottom =
          {{{-1.3, -0.18}, {-1.0, -0.28}, {-0.5, -0.31}, {0.5, -0.28}, {1.4, -0.16}, {2.45, 0.03}}},
      .halfWidth =
          {{{-1.3, 0.14}, {-0.9, 0.19}, {-0.3, 0.2}, {0.6, 0.18}, {1.6, 0.1}, {2.45, 0.03}}},
      .squareness = {{{-1.3, 2.3}, {-0.7, 3.4}, {2.45, 3.2}}},
      .finRootY = 0.08,
      .finTipY = 0.78,
      .finRootLE = 1.88,
      .finRootTE = 2.5,
      .finTipLE = 2.18,
      .finTipTE = 2.46,
      .finThickness = 0.08,
      .canopyZ0 = -0.8,
      .canopyZ1 = 0.64,
      .canopyTop = {{{-0.8, 0.15}, {-0.5, 0.47}, {0.55, 0.47}, {0.64, 0.42}}},
      .canopyWidth = 1.0,
      .canopySwatchZ = -0.05,
      .canopyColour = 0x22304A,
      .pilotSeat = {0, 0.0, 0.0},
      .pilotShirt = 0x6A4A2A,
      .pilotHelmet = 0x4A3020,
      .wing = {Panel{.rootX = 0.0,
                     .tipX = 2.65,
                     .rootLE = -0.5,
                     .rootChord = 0.95,
                     .tipLE = -0.5,
                     .tipChord = 0.95,
                     .rootY = 0.48,
                     .dihedralDeg = 1.5,
                     .thickness = 0.12,
                     .foil = Foil::FlatBottom,
                     .tipRound = 0.1}},
      .wingStruts = {{Vec3{-0.18, -0.2, -0.3}, Vec3{-1.6, 0.48 + 1.6 * dih - 0.01, -0.38}},
                     {Vec3{-0.18, -0.2, -0.24}, Vec3{-1.6, 0.48 + 1.6 * dih - 0.01, 0.25}}},
      .strutRadius = 0.022,
      .wingStrutColour = yellow,
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.88,
                    .rootLE = 1.9,
                    .rootChord = 0.55,
                    .tipLE = 1.95,
                    .tipChord = 0.46,
                    .rootY = 0.1,
                    .dihedralDeg = 0,
                    .thickness = 0.07,
                    .foil = Foil::Symmetric,
                    .tipRound = 0.3},
      .gear = Gear::VStrut,
      .legTop = {-0.18, -0.28, -0.7},
      .axle = {-0.62, -0.8, -0.52},
      .wheelRadius = 0.2,
      .wheelWidth = 0.1,
      .pants = Pants::HubCap,
      .tailWheel = {0, -0.04, 2.4},
      .tailWheelRadius = 0.06,
      .spinnerRadius = 0.08,
      .spinnerLength = 0.14,
      .spinnerSharpness = 1.0,
      .propRadius = 0.66,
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
            p.BodyPoly({{-1.4, 0.68},
                        {0.95, 0.68},
                        {0.7, 0.5},
                        {2.45, 0.44},
                        {0.55, 0.38},
                        {0.8, 0.56},
                        {-1.4, 0.56}},
                       black);
            p.BodyPoly({{-1.4, -0.2}, {-1.18, -0.2}, {-1.18, 1.2}, {-1.4, 1.2}},
                       Shade(yellow, -30));
            p.ModelPoly({{2.26, 0.1}, {2.28, 0.82}, {2.6, 0.82}, {2.6, 0.1}}, Shade(yellow, -22));
          },
      .paintWing = [=](PlanPainter& p, bool) { ControlSurface(p, 0, 0.45, 0.95, 0.76, yellow); },
      .paintStab = [=](PlanPainter& p, bool) { ControlSurface(p, 0, 0.0, 1.0, 0.55, yellow); },
  };
}

Aircraft Biplane() {
  const double du = std::tan(1.0 * M_PI / 180.0), dl = std::tan(3.0 * M_PI / 180.0);
  const double sx = 1.75;
  const uint32_t red = 0xD42020, white = 0xF6F6F6;
  return {
      .model = 5,
      .name = "RC Biplane",
      .zNose = -1.3,
      .zTail = 2.2,
      .top = {{{-1.3, 0.2},
               {-1.1, 0.25},
               {-0.8, 0.25},
               {-0.6, 0.22},
               {-0.1, 0.21},
               {0.05, 0.19},
               {0.8, 0.19},
               {0.95, 0.2},
               {1.5, 0.15},
               {2.2, 0.08}}},
      .bottom =
          {{{-1.3, -0.22}, {-1.1, -0.3}, {-0.8, -0.31}, {0.0, -0.29}, {1.1, -0.17}, {2.2, 0.02}}},
      .halfWidth =
          {{{-1.3, 0.22}, {-1.1, 0.28}, {-0.8, 0.27}, {-0.3, 0.21}, {1.0, 0.14}, {2.2, 0.03}}},
      .squareness = {{{-1.3, 2.0}, {-0.8, 2.0}, {-0.3, 2.8}, {2.2, 2.8}}},
      .finRootY = 0.05,
      .finTipY = 0.78,
      .finRootLE = 1.6,
      .finRootTE = 2.3,
      .finTipLE = 1.95,
      .finTipTE = 2.3,
      .finThickness = 0.1,
      .canopyZ0 = -0.05,
      .canopyZ1 = 0.95,
      .canopyTop = {{{-0.05, 0.19}, {0.2, 0.38}, {0.45, 0.43}, {0.7, 0.38}, {0.95, 0.19}}},
      .canopyWidth = 0.95,
      .canopySwatchZ = 0.45,
      .canopyColour = 0x26344E,
      .pilotSeat = {0, 0.08, 0.5},
      .pilotShirt = 0x4A3A2A,
      .pilotHelmet = 0x6A4020,
      .wing = {Panel{.rootX = 0.0,
                     .tipX = 2.3,
                     .rootLE = -0.82,
                     .rootChord = 0.78,
                     .tipLE = -0.64,
                     .tipChord = 0.74,
                     .rootY = 0.6,
                     .dihedralDeg = 1.0,
                     .thickness = 0.12,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.12},
               Panel{.rootX = 0.14,
                     .tipX = 2.15,
                     .rootLE = -0.45,
                     .rootChord = 0.74,
                     .tipLE = -0.3,
                     .tipChord = 0.7,
                     .rootY = -0.2,
                     .dihedralDeg = 3.0,
                     .thickness = 0.12,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.12}},
      // N-struts at the outer bay, cabane struts from the fuselage top.
      .wingStruts =
          {
              {Vec3{-sx, -0.2 + (sx - 0.14) * dl + 0.03, -0.3},
               Vec3{-sx, 0.6 + sx * du - 0.03, -0.58}},
              {Vec3{-sx, -0.2 + (sx - 0.14) * dl + 0.03, 0.2},
               Vec3{-sx, 0.6 + sx * du - 0.03, -0.05}},
              {Vec3{-sx, -0.2 + (sx - 0.14) * dl + 0.03, 0.2},
               Vec3{-sx, 0.6 + sx * du - 0.03, -0.58}},
              {Vec3{-0.12, 0.22, -0.6}, Vec3{-0.24, 0.58, -0.72}},
              {Vec3{-0.12, 0.2, -0.25}, Vec3{-0.24, 0.58, -0.2}},
          },
      .strutRadius = 0.02,
      .wingStrutColour = 0x2A2A30,
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.9,
                    .rootLE = 1.65,
                    .rootChord = 0.55,
                    .tipLE = 1.78,
                    .tipChord = 0.4,
                    .rootY = 0.06,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric,
                    .tipRound = 0.25},
      .gear = Gear::SpringLeg,
      .legTop = {-0.16, -0.28, -0.6},
      .axle = {-0.6, -0.8, -0.7},
      .wheelRadius = 0.16,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, -0.08, 2.12},
      .spinnerRadius = 0.1,
      .spinnerLength = 0.18,
      .spinnerSharpness = 1.0,
      .propRadius = 0.6,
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
            p.BodyPoly({{-1.4, -0.2}, {-1.16, -0.2}, {-1.16, 1.2}, {-1.4, 1.2}}, white);
            // A white arrow running aft from the cowl, split by a red pinstripe.
            p.BodyPoly(
                {{-1.16, 0.38}, {-0.9, 0.3}, {2.3, 0.5}, {2.3, 0.56}, {-0.9, 0.62}, {-1.16, 0.62}},
                white);
            p.Band(-1.0, 2.3, 0.44, 0.5, 0.52, 0.54, red);
            p.ModelPoly({{1.98, 0.3}, {2.4, 0.3}, {2.4, 0.4}, {2.03, 0.4}}, white);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            if (!bottom) {
              Sunburst(p, 0, 6, -0.15, 0.5, white, 1.9);
              Sunburst(p, 1, 4, -0.2, 0.5, white, 1.5);
            } else {
              p.Rect(0, 0.82, 0.9, -0.3, 1.3, white);
              p.Rect(1, 0.82, 0.9, -0.3, 1.3, white);
            }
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

Aircraft Bonanza() {
  const double dih = std::tan(6.0 * M_PI / 180.0);
  const uint32_t white = 0xF2F2F2, maroon = 0x7A1F2B, gold = 0xC9A13A;
  return {
      .model = 6,
      .name = "RC Bonanza",
      .zNose = -1.95,
      .zTail = 2.4,
      .top = {{{-1.95, 0.04},
               {-1.6, 0.14},
               {-1.1, 0.2},
               {-0.95, 0.2},
               {-0.85, 0.17},
               {0.4, 0.17},
               {0.6, 0.3},
               {1.4, 0.22},
               {2.4, 0.1}}},
      .bottom =
          {{{-1.95, -0.12}, {-1.5, -0.24}, {-0.8, -0.3}, {0.4, -0.3}, {1.3, -0.18}, {2.4, 0.0}}},
      .halfWidth =
          {{{-1.95, 0.13}, {-1.3, 0.22}, {-0.5, 0.27}, {0.4, 0.25}, {1.4, 0.13}, {2.4, 0.03}}},
      .squareness = {{{-1.95, 2.0}, {-0.8, 2.6}, {2.4, 2.6}}},
      .finRootY = 0.08,
      .finTipY = 0.86,
      .finRootLE = 1.72,
      .finRootTE = 2.46,
      .finTipLE = 2.2,
      .finTipTE = 2.44,
      .canopyZ0 = -1.0,
      .canopyZ1 = 0.62,
      .canopyTop = {{{-1.0, 0.2}, {-0.55, 0.47}, {0.3, 0.49}, {0.62, 0.3}}},
      .canopyWidth = 0.95,
      .canopySwatchZ = -0.3,
      .canopyColour = 0x1E2638,
      .pilotSeat = {0, 0.02, -0.3},
      .pilotShirt = 0xE8E8F0,
      .pilotHelmet = 0x503018,
      .wing = {Panel{.rootX = 0.14,
                     .tipX = 2.6,
                     .rootLE = -0.62,
                     .rootChord = 1.2,
                     .tipLE = -0.36,
                     .tipChord = 0.62,
                     .rootY = -0.2,
                     .dihedralDeg = 6.0,
                     .thickness = 0.15,
                     .foil = Foil::SemiSymmetric,
                     .tipRound = 0.05}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 1.02,
                    .rootLE = 1.85,
                    .rootChord = 0.58,
                    .tipLE = 2.02,
                    .tipChord = 0.36,
                    .rootY = 0.06,
                    .dihedralDeg = 4.0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric},
      .gear = Gear::Oleo,
      .legTop = {-0.95, -0.2 + (0.95 - 0.22) * dih - 0.06, 0.08},
      .axle = {-0.95, -0.84, 0.12},
      .wheelRadius = 0.16,
      .wheelWidth = 0.08,
      .pants = Pants::Door,
      .tricycle = true,
      .noseLegTop = {0, -0.2, -1.5},
      .noseAxle = {0, -0.86, -1.55},
      .noseWheelRadius = 0.14,
      .spinnerRadius = 0.12,
      .spinnerLength = 0.3,
      .spinnerSharpness = 1.6,
      .propRadius = 0.62,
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
            p.Band(-2.0, 2.5, 0.6, 0.66, 0.56, 0.62, gold);
            p.Band(-2.0, 2.5, -0.1, 0.12, -0.1, 0.2, maroon);
            p.ModelPoly({{1.9, 0.62}, {2.6, 0.62}, {2.6, 0.72}, {1.98, 0.72}}, maroon);
            p.ModelPoly({{1.86, 0.55}, {2.6, 0.55}, {2.6, 0.59}, {1.88, 0.59}}, gold);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.5, 0.94, 0.74, white);
            ControlSurface(p, 0, 0.02, 0.46, 0.78, white);
            p.Rect(0, 0.9, 1.3, -0.3, 1.3, maroon);
            if (!bottom) p.Rect(0, 0.84, 0.87, -0.3, 1.3, gold);
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.9, 0.6, white);
            p.Rect(0, 0.86, 1.3, -0.3, 1.3, maroon);
          },
  };
}

Aircraft Extra() {
  const uint32_t white = 0xF4F4F4, blue = 0x1848B8, red = 0xE0202A;
  return {
      .model = 7,
      .name = "RC Extra",
      .zNose = -1.6,
      .zTail = 2.75,
      .top = {{{-1.6, 0.12},
               {-1.3, 0.19},
               {-0.8, 0.22},
               {-0.65, 0.2},
               {1.0, 0.18},
               {1.15, 0.19},
               {1.8, 0.14},
               {2.75, 0.08}}},
      .bottom =
          {{{-1.6, -0.16}, {-1.3, -0.25}, {-0.7, -0.28}, {0.5, -0.27}, {1.4, -0.17}, {2.75, 0.0}}},
      .halfWidth =
          {{{-1.6, 0.14}, {-1.2, 0.19}, {-0.3, 0.19}, {1.0, 0.14}, {1.9, 0.08}, {2.75, 0.025}}},
      .squareness = {{{-1.6, 2.0}, {-0.6, 2.5}, {2.75, 2.7}}},
      .finRootY = 0.05,
      .finTipY = 0.95,
      .finRootLE = 2.0,
      .finRootTE = 2.85,
      .finTipLE = 2.42,
      .finTipTE = 2.82,
      .finThickness = 0.1,
      .canopyZ0 = -0.7,
      .canopyZ1 = 1.1,
      .canopyTop = {{{-0.7, 0.2}, {-0.35, 0.4}, {0.05, 0.45}, {0.6, 0.43}, {1.1, 0.19}}},
      .canopyWidth = 0.92,
      .canopySwatchZ = -0.05,
      .canopyColour = 0x283450,
      .pilotSeat = {0, 0.09, 0.42},
      .pilotShirt = 0x1848B8,
      .pilotHelmet = 0xE0202A,
      .wing = {Panel{.rootX = 0.12,
                     .tipX = 2.5,
                     .rootLE = -0.55,
                     .rootChord = 1.15,
                     .tipLE = -0.28,
                     .tipChord = 0.6,
                     .rootY = -0.08,
                     .dihedralDeg = 0.0,
                     .thickness = 0.16,
                     .foil = Foil::Symmetric}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 1.0,
                    .rootLE = 2.05,
                    .rootChord = 0.62,
                    .tipLE = 2.2,
                    .tipChord = 0.42,
                    .rootY = 0.04,
                    .dihedralDeg = 0,
                    .thickness = 0.09,
                    .foil = Foil::Symmetric},
      .gear = Gear::SpringLeg,
      .legTop = {-0.13, -0.26, -0.62},
      .axle = {-0.68, -0.82, -0.66},
      .wheelRadius = 0.17,
      .wheelWidth = 0.08,
      .pants = Pants::Spat,
      .tailWheel = {0, -0.1, 2.66},
      .spinnerRadius = 0.13,
      .spinnerLength = 0.32,
      .spinnerSharpness = 1.5,
      .propRadius = 0.62,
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
            p.BodyPoly({{-0.8, -0.2}, {-0.62, -0.2}, {-0.3, 0.42}, {-0.5, 0.47}}, red);
            p.BodyPoly({{-0.4, -0.2}, {2.9, -0.2}, {2.9, 0.38}, {0.8, 0.2}}, blue);
            p.BodyPoly({{0.2, 0.24}, {2.9, 0.46}, {2.9, 0.53}, {0.6, 0.3}}, red);
            p.ModelPoly({{2.6, 0.0}, {2.6, 1.0}, {3.0, 1.0}, {3.0, 0.0}}, blue);
            p.ModelPoly({{2.2, 0.6}, {2.6, 0.6}, {2.6, 0.68}, {2.27, 0.68}}, red);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            if (!bottom) {
              p.Poly(0, {{0.3, -0.3}, {1.3, -0.3}, {1.3, 0.4}}, blue);
              p.Poly(0, {{0.05, -0.3}, {0.22, -0.3}, {1.3, 0.55}, {1.3, 0.72}}, red);
              ControlSurface(p, 0, 0.3, 0.96, 0.76, white);
            } else {
              // Checkerboard tips.
              for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 5; ++j)
                  if ((i + j) % 2 == 0)
                    p.Rect(0, 0.72 + i * 0.1, 0.82 + i * 0.1, -0.3 + j * 0.26 + (j == 0 ? 0 : 0.0),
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

Aircraft Trainer() {
  const uint32_t white = 0xF4F4F4, red = 0xD42828, blue = 0x1E3FA0;
  return {
      .model = 8,
      .name = "RC Trainer",
      .zNose = -1.5,
      .zTail = 2.5,
      .top = {{{-1.5, 0.1},
               {-1.2, 0.15},
               {-0.88, 0.16},
               {-0.75, 0.14},
               {0.48, 0.14},
               {0.6, 0.38},
               {0.75, 0.38},
               {1.6, 0.2},
               {2.5, 0.1}}},
      .bottom =
          {{{-1.5, -0.2}, {-1.25, -0.29}, {-0.9, -0.3}, {0.6, -0.3}, {1.5, -0.2}, {2.5, 0.0}}},
      .halfWidth = {{{-1.5, 0.15}, {-1.0, 0.19}, {0.0, 0.2}, {1.0, 0.15}, {2.5, 0.035}}},
      .squareness = {{{-1.5, 3.0}, {-1.0, 5.0}, {2.5, 5.0}}},
      .finRootY = 0.08,
      .finTipY = 0.85,
      .finRootLE = 1.85,
      .finRootTE = 2.56,
      .finTipLE = 2.25,
      .finTipTE = 2.54,
      .canopyZ0 = -0.9,
      .canopyZ1 = 0.6,
      .canopyTop = {{{-0.9, 0.16}, {-0.48, 0.41}, {0.52, 0.41}, {0.6, 0.38}}},
      .canopyWidth = 1.0,
      .canopySwatchZ = -0.1,
      .canopyAlpha = 0.298039f,
      .canopyColour = 0x18202E,
      .pilotSeat = {0, -0.05, -0.08},
      .pilotShirt = 0x1E8040,
      .pilotHelmet = 0x303030,
      .wing = {Panel{.rootX = 0.0,
                     .tipX = 2.6,
                     .rootLE = -0.5,
                     .rootChord = 1.05,
                     .tipLE = -0.5,
                     .tipChord = 1.05,
                     .rootY = 0.42,
                     .dihedralDeg = 3.0,
                     .thickness = 0.15,
                     .foil = Foil::FlatBottom}},
      .stab = Panel{.rootX = 0.0,
                    .tipX = 0.95,
                    .rootLE = 1.95,
                    .rootChord = 0.5,
                    .tipLE = 1.97,
                    .tipChord = 0.46,
                    .rootY = 0.08,
                    .dihedralDeg = 0,
                    .thickness = 0.08,
                    .foil = Foil::Symmetric},
      .gear = Gear::Wire,
      .legTop = {-0.14, -0.3, 0.1},
      .axle = {-0.72, -0.86, 0.16},
      .wheelRadius = 0.17,
      .wheelWidth = 0.08,
      .pants = Pants::Collar,
      .tricycle = true,
      .noseLegTop = {0, -0.05, -1.38},
      .noseAxle = {0, -0.86, -1.5},
      .noseWheelRadius = 0.15,
      .spinnerRadius = 0.12,
      .spinnerLength = 0.26,
      .spinnerSharpness = 1.2,
      .propRadius = 0.58,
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
            p.BodyPoly({{-1.6, -0.2}, {-1.05, -0.2}, {-1.05, 1.3}, {-1.6, 1.3}}, red);
            // Straight trim lines, tapering into the tail.
            p.ModelPoly({{-1.05, -0.02}, {2.6, 0.045}, {2.6, 0.075}, {-1.05, 0.07}}, red);
            p.ModelPoly({{-1.05, -0.15}, {2.6, 0.005}, {2.6, 0.03}, {-1.05, -0.07}}, blue);
            p.ModelPoly({{2.28, 0.1}, {2.3, 0.9}, {2.6, 0.9}, {2.6, 0.1}}, red);
            // A star on the fin.
            std::vector<std::array<double, 2>> star;
            for (int i = 0; i < 10; ++i) {
              const double ang = M_PI / 2 + i * M_PI / 5;
              const double r = i % 2 == 0 ? 0.16 : 0.065;
              star.push_back({2.16 + r * std::cos(ang) * 0.8, 0.42 + r * std::sin(ang)});
            }
            p.ModelPoly(star, blue);
          },
      .paintWing =
          [=](PlanPainter& p, bool bottom) {
            ControlSurface(p, 0, 0.42, 0.9, 0.76, white);
            p.Rect(0, 0.86, 1.3, -0.3, 1.3, red);
            if (!bottom) p.Rect(0, 0.74, 0.8, -0.3, 1.3, blue);
          },
      .paintStab =
          [=](PlanPainter& p, bool) {
            ControlSurface(p, 0, 0.0, 0.94, 0.58, white);
            p.Rect(0, 0.8, 1.3, -0.3, 1.3, red);
          },
  };
}

}  // namespace

std::vector<Aircraft> AllAircraft() {
  return {Cap232(), LowWing(), Pattern(), HighWing(), Biplane(), Bonanza(), Extra(), Trainer()};
}

}  // namespace artgen
