// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/trims.h"

#include <algorithm>

#include "aircraft/catalogue.h"

namespace artgen {
namespace {

constexpr uint32_t kDark = 0x1E2A50;  // the second colour of every trim: a dark navy

// The model's accent: its wheel-pants colour, unless that is too close to the body colour;
// then red on a light body, white on a dark one.
uint32_t Accent(const Aircraft& a) {
  const auto lum = [](uint32_t c) {
    return int(c >> 16 & 255) * 3 + int(c >> 8 & 255) * 6 + int(c & 255);
  };
  if (std::abs(lum(a.pantColour) - lum(a.bodyColour)) > 600) return a.pantColour;
  return lum(a.bodyColour) > 1500 ? 0xD02020 : 0xF4F4F4;
}

void Stripes(SidePainter& p, const Aircraft& a, uint32_t accent) {
  const double z0 = a.zNose - 0.5, z1 = a.zTail + 0.5;
  p.Band(z0, z1, 0.36, 0.66, 0.36, 0.66, accent);
  p.Band(z0, z1, 0.14, 0.28, 0.14, 0.28, kDark);
}

void Checker(SidePainter& p, const Aircraft& a, uint32_t accent) {
  // The middle of the body in squares of alternate colours, where it is tallest.
  const double length = a.zTail - a.zNose;
  const double z0 = a.zNose + length * 0.22, dz = length * 0.07;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j) {
      if ((i + j) % 2) continue;
      const double za = z0 + i * dz, zb = za + dz, fa = j / 3.0, fb = fa + 1 / 3.0;
      p.BodyPoly({{za, fa - (j == 0 ? 0.3 : 0)},
                  {zb, fa - (j == 0 ? 0.3 : 0)},
                  {zb, fb + (j == 2 ? 0.3 : 0)},
                  {za, fb + (j == 2 ? 0.3 : 0)}},
                 accent);
    }
  p.Band(z0 + 5 * dz, a.zTail + 0.5, 0.42, 0.58, 0.42, 0.58, kDark);
}

void Flash(SidePainter& p, const Aircraft& a, uint32_t accent) {
  // A coloured nose and a flash that tapers towards the tail.
  const double length = a.zTail - a.zNose;
  const double cowl = a.zNose + length * 0.2;
  p.BodyPoly(
      {{a.zNose - 0.5, -0.2}, {cowl, -0.2}, {cowl - length * 0.06, 1.2}, {a.zNose - 0.5, 1.2}},
      accent);
  p.BodyPoly({{cowl, 0.25}, {a.zTail + 0.5, 0.45}, {a.zTail + 0.5, 0.60}, {cowl, 0.80}}, kDark);
}

// The planform trims, on every panel of the wing (two on the biplane) or the stab.
void PlanTrim(PlanPainter& p, int panels, int trim, uint32_t accent) {
  for (int panel = 0; panel < panels; ++panel) switch (trim) {
      case 2:
        p.Rect(panel, 0.70, 0.80, -0.3, 1.3, accent);
        p.Rect(panel, 0.84, 0.90, -0.3, 1.3, kDark);
        break;
      case 3:
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 4; ++j)
            if ((i + j) % 2 == 0)
              p.Rect(panel, 0.70 + i * 0.10, 0.80 + i * 0.10, j * 0.25, (j + 1) * 0.25, accent);
        break;
      case 4: {
        // Rays from beyond the root, alternate ones drawn.
        const int rays = 4;
        const double spread = 1.6;
        for (int i = 0; i < rays; ++i) {
          const double a0 = -spread / 2 + spread * (2 * i) / (2 * rays - 1);
          const double a1 = -spread / 2 + spread * (2 * i + 1) / (2 * rays - 1);
          p.Poly(panel, {{-0.25, 0.5}, {1.3, 0.5 + 1.6 * a0}, {1.3, 0.5 + 1.6 * a1}},
                 i % 2 ? kDark : accent);
        }
        break;
      }
      default:
        break;  // plain
    }
}

}  // namespace

Aircraft WithTrim(const Aircraft& a, int trim) {
  if (trim <= 0 || trim >= kTrimCount) return a;
  Aircraft t = a;
  const uint32_t accent = Accent(a);
  t.paintSide = [a, trim, accent](SidePainter& p) {
    if (trim == 2) Stripes(p, a, accent);
    if (trim == 3) Checker(p, a, accent);
    if (trim == 4) Flash(p, a, accent);
  };
  const int wingPanels = static_cast<int>(a.wing.size());
  t.paintWing = [wingPanels, trim, accent](PlanPainter& p, bool) {
    PlanTrim(p, wingPanels, trim, accent);
  };
  t.paintStab = [trim, accent](PlanPainter& p, bool) { PlanTrim(p, 1, trim, accent); };
  return t;
}

}  // namespace artgen
