// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/ui/stand_in_renderer.h"

#include <vector>

namespace artgen::ui {

namespace {

// Paints flat silhouettes of a plane or one of its parts from polygons given in fractions of the
// picture. Scaled turns those fractions into pixels, so one set of outlines serves every width and
// height: x 0.5 in a 240-pixel picture lands on 120. RenderStandInPart picks a colour from the
// model number, then draws the shapes that the group and view call for, later shapes covering
// earlier ones.
std::vector<PointF> Scaled(std::initializer_list<PointF> unit, int w, int h) {
  std::vector<PointF> out;
  for (const PointF& p : unit) out.push_back({p.x * w, p.y * h});
  return out;
}

}  // namespace

Image RenderStandInPart(int model, int group, int view, int width, int height) {
  Image img(width, height, 0x00000000u);
  const uint32_t colours[8] = {Rgb(200, 40, 40),   Rgb(40, 120, 200), Rgb(230, 180, 20),
                               Rgb(230, 230, 230), Rgb(40, 160, 70),  Rgb(150, 60, 170),
                               Rgb(240, 120, 20),  Rgb(90, 90, 100)};
  // Models 1 to 8 take colours 0 to 7; the mask wraps others round, so model 9 gets colour 0
  // again.
  const uint32_t c = colours[(model - 1) & 7];
  const uint32_t dark = Rgb(30, 30, 40);
  const bool fuselage = group == 0 || group == 3;
  const bool wing = group == 1 || group == 3;
  const bool stab = group == 2 || group == 3;
  if (view == 0) {
    if (fuselage) {
      const auto body = Scaled({{0.04, 0.5},
                                {0.15, 0.32},
                                {0.55, 0.36},
                                {0.96, 0.44},
                                {0.96, 0.56},
                                {0.5, 0.7},
                                {0.12, 0.68}},
                               width, height);
      FillPolygon(img, body, c);
      const auto fin =
          Scaled({{0.82, 0.44}, {0.9, 0.12}, {0.97, 0.12}, {0.96, 0.44}}, width, height);
      FillPolygon(img, fin, c);
      FillEllipse(img, width * 0.35, height * 0.33, width * 0.08, height * 0.08, dark);
    }
    if (wing) FillRect(img, width * 0.28, height * 0.62, width * 0.5, height * 0.67, dark);
  } else {
    if (wing)
      FillPolygon(img,
                  Scaled({{0.02, 0.3}, {0.98, 0.3}, {0.95, 0.55}, {0.05, 0.55}}, width, height), c);
    if (stab) {
      // Alone, the tail fills the middle of the picture; with the whole plane it shrinks to a
      // strip near the bottom, since the nose points up.
      const double y0 = group == 3 ? 0.8 : 0.3, y1 = group == 3 ? 0.92 : 0.7;
      const double x0 = group == 3 ? 0.32 : 0.1, x1 = group == 3 ? 0.68 : 0.9;
      FillPolygon(img,
                  Scaled({{x0, y0}, {x1, y0}, {x1 - 0.02, y1}, {x0 + 0.02, y1}}, width, height), c);
    }
    if (fuselage && group == 3)
      FillPolygon(img,
                  Scaled({{0.46, 0.05}, {0.54, 0.05}, {0.53, 0.95}, {0.47, 0.95}}, width, height),
                  dark);
  }
  return img;
}

}  // namespace artgen::ui
