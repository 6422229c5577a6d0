// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

namespace {

// Side of the square that shapes are laid out in. RenderIcon derives its pixel scale from it and
// Scaled its middle, while IconSvg spells out the same 64 in its viewBox, so the two must change
// together.
constexpr double kUnits = 64.0;

IconShape Polygon(std::vector<PointF> points, uint32_t colour) {
  IconShape s;
  s.points = std::move(points);
  s.colour = colour;
  return s;
}

// Stored as two opposite corners of the bounding box, like RoundedRect, so Scaled and the bounds
// search in RenderIcon can treat the points of every kind alike.
IconShape Ellipse(double cx, double cy, double rx, double ry, uint32_t colour) {
  IconShape s;
  s.kind = IconShape::Kind::Ellipse;
  s.points = {{cx - rx, cy - ry}, {cx + rx, cy + ry}};
  s.colour = colour;
  return s;
}

// A bottom of 0 means a flat fill: ColourAt and IconSvg both test it to decide whether there is a
// gradient.
IconShape RoundedRect(double x0, double y0, double x1, double y1, double r, uint32_t top,
                      uint32_t bottom = 0) {
  IconShape s;
  s.kind = IconShape::Kind::RoundedRect;
  s.points = {{x0, y0}, {x1, y1}};
  s.radius = r;
  s.colour = top;
  s.bottomColour = bottom;
  return s;
}

// The plane from above, nose up, on the 64-unit square: orange flying surfaces with blue trim,
// a white fuselage, a dark canopy and a spinning propeller.
IconDrawing Plane(uint32_t shadow) {
  const uint32_t orange = Rgb(0xFF, 0x8C, 0x10), trim = Rgb(0x1C, 0x3C, 0x9C);
  const uint32_t white = Rgb(0xFA, 0xFA, 0xF6), dark = Rgb(0x24, 0x2A, 0x38);
  const std::vector<PointF> wing = {{4, 24.5}, {60, 24.5}, {60, 30.5},
                                    {36, 35},  {28, 35},   {4, 30.5}};
  const std::vector<PointF> stab = {{18, 49},     {46, 49},     {46, 54},
                                    {34.5, 56.5}, {29.5, 56.5}, {18, 54}};
  const std::vector<PointF> fuselage = {{29.2, 8},  {34.8, 8},  {37.6, 18}, {36.4, 40},
                                        {34.2, 58}, {29.8, 58}, {27.6, 40}, {26.4, 18}};
  IconDrawing d;
  // A shadow of 0 leaves the shadow out. Otherwise the shifted outlines go in first, because later
  // shapes are painted over earlier ones.
  if (shadow) {
    for (const auto* outline : {&wing, &stab, &fuselage}) {
      std::vector<PointF> moved = *outline;
      for (PointF& p : moved) p = {p.x + 1.6, p.y + 2.4};
      d.push_back(Polygon(moved, shadow));
    }
  }
  d.push_back(Polygon(wing, orange));
  // Nothing clips the trim to the wing, so its corners must stay inside by their own numbers: at x
  // = 11 the trailing edge is at 30.5 + 7 * 4.5 / 24 = 31.8, below the 30.9 used here.
  d.push_back(Polygon({{11, 24.5}, {15, 24.5}, {15, 31.3}, {11, 30.9}}, trim));
  d.push_back(Polygon({{49, 24.5}, {53, 24.5}, {53, 30.9}, {49, 31.3}}, trim));
  d.push_back(Polygon(stab, orange));
  d.push_back(Polygon(fuselage, white));
  d.push_back(Polygon({{31.2, 46}, {32.8, 46}, {32.8, 59}, {31.2, 59}}, trim));
  d.push_back(Ellipse(32, 19.5, 2.7, 5.2, Rgb(0x16, 0x22, 0x4C)));
  d.push_back(Ellipse(31.2, 17.8, 0.9, 2.2, Rgb(0x9C, 0xC4, 0xF4)));
  // The propeller disc is translucent, so the nose shows through; the opaque hub follows to cover
  // its middle.
  d.push_back(Ellipse(32, 6.2, 12, 1.4, Argb(0x90, 0x30, 0x34, 0x40)));
  d.push_back(Ellipse(32, 7.4, 2.4, 2.4, dark));
  return d;
}

// Scales about the middle of the square and moves that middle to centre. The radius must shrink by
// the same factor, or rounded corners would change shape.
IconDrawing Scaled(IconDrawing d, double scale, PointF centre) {
  for (IconShape& s : d) {
    for (PointF& p : s.points)
      p = {centre.x + (p.x - kUnits / 2) * scale, centre.y + (p.y - kUnits / 2) * scale};
    s.radius *= scale;
  }
  return d;
}

bool Inside(const IconShape& s, double x, double y) {
  // Both points are read before the kind is known, so every shape, polygons included, needs at
  // least two.
  const PointF a = s.points[0], b = s.points[1];
  switch (s.kind) {
    case IconShape::Kind::Ellipse: {
      const double rx = (b.x - a.x) / 2, ry = (b.y - a.y) / 2;
      const double dx = (x - (a.x + rx)) / rx, dy = (y - (a.y + ry)) / ry;
      return dx * dx + dy * dy <= 1.0;
    }
    case IconShape::Kind::RoundedRect: {
      if (x < a.x || x > b.x || y < a.y || y > b.y) return false;
      // Finds the nearest point of the rectangle shrunk by the radius, then checks the distance to
      // it. For the box 2..62 with radius 12, (3, 3) clamps to (14, 14), squared distance 242 >
      // 144, so it is outside; (3, 32) clamps to (14, 32), 121, inside. The radius must not exceed
      // half the shorter side, or the clamp limits cross.
      const double cx = std::clamp(x, a.x + s.radius, b.x - s.radius);
      const double cy = std::clamp(y, a.y + s.radius, b.y - s.radius);
      return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= s.radius * s.radius;
    }
    case IconShape::Kind::Polygon:
      break;
  }
  // Even-odd rule: each edge crossed to the right of the point flips the result. Comparing both
  // ends with the same strict test counts a shared corner once and skips horizontal edges, which
  // would otherwise divide by zero.
  bool in = false;
  const auto& p = s.points;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > y) != (p[j].y > y) &&
        x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
      in = !in;
  return in;
}

uint32_t ColourAt(const IconShape& s, double y) {
  if (!s.bottomColour) return s.colour;
  // The gradient runs from the shape's top to its bottom. Halfway down, a red of 0x4A (74) heading
  // for 0x16 (22) gives 48; alpha is blended the same way.
  const double t = std::clamp((y - s.points[0].y) / (s.points[1].y - s.points[0].y), 0.0, 1.0);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double from = (s.colour >> shift) & 255, to = (s.bottomColour >> shift) & 255;
    out |= static_cast<uint32_t>(std::lround(from + (to - from) * t)) << shift;
  }
  return out;
}

// The mask drops alpha, which Opacity writes separately, and keeps the text to seven characters
// plus the terminator, exactly filling the buffer.
std::string Hex(uint32_t c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFFu);
  return buf;
}

std::string Number(double v) {
  char buf[32];
  // Two fixed decimals guarantee a point, which stops the zero stripping before the whole part:
  // 10.00 becomes 10 and 24.50 becomes 24.5.
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Opacity(uint32_t c) {
  const uint32_t a = c >> 24;
  // The leading space belongs to the attribute, so an opaque colour adds nothing at all. Alpha
  // 0x90 is 144 / 255, written as 0.56.
  return a == 255 ? "" : " fill-opacity=\"" + Number(a / 255.0) + "\"";
}

}  // namespace

IconDrawing ProgramIcon() {
  IconDrawing d = {RoundedRect(2, 2, 62, 62, 12, Rgb(0x4A, 0x8A, 0xE0), Rgb(0x16, 0x2E, 0x78))};
  const IconDrawing plane = Plane(Argb(0x50, 0x00, 0x08, 0x20));
  d.insert(d.end(), plane.begin(), plane.end());
  return d;
}

IconDrawing DesignFileIcon() {
  const uint32_t edge = Rgb(0x8E, 0x96, 0xA4), page = Rgb(0xFF, 0xFF, 0xFF);
  // The page is a slightly smaller polygon over the edge-coloured one, leaving a thin border; the
  // folded corner then covers both.
  IconDrawing d = {
      Polygon({{10, 2}, {44, 2}, {56, 14}, {56, 62}, {10, 62}}, edge),
      Polygon({{11.5, 3.5}, {43.4, 3.5}, {54.5, 14.6}, {54.5, 60.5}, {11.5, 60.5}}, page),
      Polygon({{44, 2}, {44, 14}, {56, 14}}, Rgb(0xD4, 0xD9, 0xE2)),
  };
  // At this scale the wing spans 33 - 28 * 0.66 = 14.5 to 51.5, within the page's 11.5 to 54.5.
  const IconDrawing plane = Scaled(Plane(0), 0.66, {33, 36});
  d.insert(d.end(), plane.begin(), plane.end());
  return d;
}

Image RenderIcon(const IconDrawing& drawing, int size) {
  constexpr int kSamples = 4;
  const double unit = kUnits / size;
  Image img(size, size, 0x00000000u);
  // Premultiplied colour per sample, composited shape over shape, then averaged per pixel.
  std::vector<double> acc(static_cast<size_t>(size) * size * 4, 0.0);
  for (const IconShape& s : drawing) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const PointF& p : s.points) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    // Only pixels under the shape's bounding box are sampled, cut to the image so that the index
    // into acc stays in range.
    const int px0 = std::max(0, static_cast<int>(x0 / unit)),
              py0 = std::max(0, static_cast<int>(y0 / unit));
    const int px1 = std::min(size - 1, static_cast<int>(x1 / unit)),
              py1 = std::min(size - 1, static_cast<int>(y1 / unit));
    for (int py = py0; py <= py1; ++py)
      for (int px = px0; px <= px1; ++px) {
        // Counts hits on a 4 by 4 grid of points inside the pixel, which smooths the edges.
        int covered = 0;
        for (int j = 0; j < kSamples; ++j)
          for (int i = 0; i < kSamples; ++i)
            covered +=
                Inside(s, (px + (i + 0.5) / kSamples) * unit, (py + (j + 0.5) / kSamples) * unit);
        if (!covered) continue;
        // The colour is taken once per pixel, at its middle row. On an edge pixel that row can lie
        // outside the shape, which ColourAt's clamp absorbs.
        const uint32_t c = ColourAt(s, (py + 0.5) * unit);
        // Coverage acts as extra transparency: alpha 0x90 with 8 of 16 samples hit gives 0.56 *
        // 0.5 = 0.28.
        const double a = ((c >> 24) / 255.0) * covered / (kSamples * kSamples);
        double* d = &acc[(static_cast<size_t>(py) * size + px) * 4];
        const double src[3] = {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                               (c & 255) / 255.0};
        for (int k = 0; k < 3; ++k) d[k] = src[k] * a + d[k] * (1 - a);
        d[3] = a + d[3] * (1 - a);
      }
  }
  for (int i = 0; i < size * size; ++i) {
    const double* d = &acc[static_cast<size_t>(i) * 4];
    // Untouched pixels keep the transparent fill, and the division by alpha below never sees zero.
    if (d[3] <= 0) continue;
    // Divides the alpha back out, since the image stores straight colour; the clamp catches
    // rounding just above 1.
    auto ch = [&](int k) {
      return static_cast<uint32_t>(std::lround(std::clamp(d[k] / d[3], 0.0, 1.0) * 255));
    };
    img.pixels[i] = Argb(static_cast<uint32_t>(std::lround(d[3] * 255)), ch(0), ch(1), ch(2));
  }
  return img;
}

// Writes the shapes in drawing order, which SVG also paints bottom to top. The title is inserted
// as it is, so it must not contain markup characters.
std::string IconSvg(const IconDrawing& drawing, const std::string& title) {
  std::string defs, body;
  int gradients = 0;
  for (const IconShape& s : drawing) {
    std::string fill = Hex(s.colour);
    if (s.bottomColour) {
      // Ids must be unique within the document, hence the counter. The gradient's 0 to 1
      // coordinates are relative to the shape's own box, matching the span ColourAt uses.
      const std::string id = "g" + std::to_string(gradients++);
      defs += "    <linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n" +
              "      <stop offset=\"0\" stop-color=\"" + Hex(s.colour) + "\"/>\n" +
              "      <stop offset=\"1\" stop-color=\"" + Hex(s.bottomColour) + "\"/>\n" +
              "    </linearGradient>\n";
      fill = "url(#" + id + ")";
    }
    const std::string paint = " fill=\"" + fill + "\"" + Opacity(s.colour);
    const PointF a = s.points[0], b = s.points[1];
    switch (s.kind) {
      case IconShape::Kind::Ellipse:
        body += "  <ellipse cx=\"" + Number((a.x + b.x) / 2) + "\" cy=\"" +
                Number((a.y + b.y) / 2) + "\" rx=\"" + Number((b.x - a.x) / 2) + "\" ry=\"" +
                Number((b.y - a.y) / 2) + "\"" + paint + "/>\n";
        break;
      case IconShape::Kind::RoundedRect:
        body += "  <rect x=\"" + Number(a.x) + "\" y=\"" + Number(a.y) + "\" width=\"" +
                Number(b.x - a.x) + "\" height=\"" + Number(b.y - a.y) + "\" rx=\"" +
                Number(s.radius) + "\"" + paint + "/>\n";
        break;
      case IconShape::Kind::Polygon: {
        std::string points;
        for (const PointF& p : s.points)
          points += (points.empty() ? "" : " ") + Number(p.x) + "," + Number(p.y);
        body += "  <polygon points=\"" + points + "\"" + paint + "/>\n";
        break;
      }
    }
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
         "viewBox=\"0 0 64 64\">\n"
         "  <title>" +
         title + "</title>\n" + (defs.empty() ? "" : "  <defs>\n" + defs + "  </defs>\n") + body +
         "</svg>\n";
}

bool WriteDesktopIcons(const std::string& folder) {
  const auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
    if (WriteFileIfChanged(folder + "/" + name, bytes)) return true;
    std::fprintf(stderr, "wingloft_artgen: cannot write %s/%s\n", folder.c_str(), name.c_str());
    return false;
  };
  const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  // A failed write is reported and remembered but does not stop the rest: &= always evaluates its
  // right side, so every file is still attempted.
  bool ok = true;
  const struct {
    const char* name;
    IconDrawing drawing;
    const char* title;
  } icons[] = {{"program", ProgramIcon(), "Wingloft"},
               {"design", DesignFileIcon(), "Wingloft aircraft design"}};
  for (const auto& icon : icons) {
    for (int size : kDesktopIconSizes)
      ok &= write(std::string(icon.name) + "-" + std::to_string(size) + ".png",
                  EncodePng(RenderIcon(icon.drawing, size)));
    ok &= write(std::string(icon.name) + ".svg", text(IconSvg(icon.drawing, icon.title)));
  }
  return ok;
}

}  // namespace artgen
