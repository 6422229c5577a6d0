// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "export/gltf_writer.h"

namespace exporter {
namespace {

constexpr double kMargin = 5;    // around the drawing (a page adds its own), mm
constexpr double kDimRoom = 13;  // beside a view for its dimension, mm
constexpr double kGap = 16;      // between views, mm
constexpr double kLine = 0.35;   // outline width, mm
constexpr double kThin = 0.18;   // dimension lines, mm
constexpr double kTextMm = 3.5;  // lettering height, mm
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kOverlap = 10;  // shared by neighbouring pages, mm

enum class View { Top, Front, Side };

struct P2 {
  double x, y;
};

// A world point on the page (x right, y down) and its nearness to the viewer. Top: nose up,
// right wing right. Front: nose towards the viewer, right wing left. Side: from the left,
// nose left.
P2 Project(View view, gfx::Vec3 w, double* near) {
  switch (view) {
    case View::Top:
      *near = w.y;
      return {-w.x, w.z};
    case View::Front:
      *near = -w.z;
      return {w.x, -w.y};
    case View::Side:
      break;
  }
  *near = w.x;
  return {w.z, -w.y};
}

struct Extent {
  double lo[2] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  double hi[2] = {-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
  void Add(P2 p) {
    lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
    lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
  }
  double W() const { return hi[0] > lo[0] ? hi[0] - lo[0] : 0; }
  double H() const { return hi[1] > lo[1] ? hi[1] - lo[1] : 0; }
};

Extent ViewExtent(const ExportPlane& plane, View view, bool wingsOnly = false) {
  Extent e;
  double near = 0;
  for (const ExportPart& part : plane.parts) {
    if (wingsOnly && GroupLabel(part.kind) != "Wing") continue;
    for (size_t i = 0; i < part.positions.size(); ++i)
      e.Add(Project(view, WorldPosition(part, i), &near));
  }
  return e;
}

// Parts far from the viewer first; each part's faces are stroked twice the outline width and
// then filled white, so only its silhouette's outer half of the stroke stays, and nearer
// parts paint over what they hide.
void DrawView(cairo_t* cr, const ExportPlane& plane, View view, const Box& box, double scale) {
  const Extent e = ViewExtent(plane, view);
  struct Order {
    double depth;
    size_t part;
  };
  std::vector<Order> order;
  for (size_t p = 0; p < plane.parts.size(); ++p) {
    double sum = 0, near = 0;
    const ExportPart& part = plane.parts[p];
    for (size_t i = 0; i < part.positions.size(); ++i) {
      Project(view, WorldPosition(part, i), &near);
      sum += near;
    }
    if (!part.positions.empty()) order.push_back({sum / double(part.positions.size()), p});
  }
  std::sort(order.begin(), order.end(),
            [](const Order& a, const Order& b) { return a.depth < b.depth; });
  cairo_save(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Only what reaches the clip (a page of a tiled drawing) is drawn.
  double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cx0 -= 2 * kLine, cy0 -= 2 * kLine, cx1 += 2 * kLine, cy1 += 2 * kLine;
  const auto outside = [&](P2 a, P2 b, P2 c) {
    return std::max({a.x, b.x, c.x}) < cx0 || std::min({a.x, b.x, c.x}) > cx1 ||
           std::max({a.y, b.y, c.y}) < cy0 || std::min({a.y, b.y, c.y}) > cy1;
  };
  for (const Order& o : order) {
    const ExportPart& part = plane.parts[o.part];
    std::vector<P2> q(part.positions.size());
    double near = 0;
    for (size_t i = 0; i < q.size(); ++i) {
      const P2 p = Project(view, WorldPosition(part, i), &near);
      q[i] = {box.x + (p.x - e.lo[0]) * scale, box.y + (p.y - e.lo[1]) * scale};
    }
    cairo_new_path(cr);
    for (size_t f = 0; f + 2 < part.indices.size(); f += 3) {
      P2 a = q[part.indices[f]], b = q[part.indices[f + 1]], c = q[part.indices[f + 2]];
      const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(area) < 1e-9 || outside(a, b, c)) continue;
      if (area < 0) std::swap(b, c);  // one turn for all, so the fill is their union
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      cairo_line_to(cr, c.x, c.y);
      cairo_close_path(cr);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 2 * kLine);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, bool bold,
          double align /* 0 left, 0.5 centre */, double angle = 0) {
  cairo_save(cr);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t t;
  cairo_text_extents(cr, s.c_str(), &t);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_move_to(cr, -t.x_advance * align, 0);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
}

void Arrow(cairo_t* cr, P2 tip, double dx, double dy) {
  const double len = 2.5, half = 0.8;
  cairo_move_to(cr, tip.x, tip.y);
  cairo_line_to(cr, tip.x + dx * len - dy * half, tip.y + dy * len + dx * half);
  cairo_line_to(cr, tip.x + dx * len + dy * half, tip.y + dy * len - dx * half);
  cairo_close_path(cr);
  cairo_fill(cr);
}

std::string Millimetres(const char* what, double mm) {
  char s[64];
  std::snprintf(s, sizeof s, "%s %.0f mm", what, mm);
  return s;
}

// A dimension between a and b (a horizontal or vertical pair) drawn `offset` away from them
// (towards -y for horizontal, -x for vertical), with extension lines back to them.
void Dimension(cairo_t* cr, P2 a, P2 b, double offset, const std::string& label) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kThin);
  const bool horizontal = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
  const double gap = 2;
  if (horizontal) {
    const double y = std::min(a.y, b.y) - offset;
    cairo_move_to(cr, a.x, a.y - gap), cairo_line_to(cr, a.x, y - 1.5);
    cairo_move_to(cr, b.x, b.y - gap), cairo_line_to(cr, b.x, y - 1.5);
    cairo_move_to(cr, a.x, y), cairo_line_to(cr, b.x, y);
    cairo_stroke(cr);
    Arrow(cr, {a.x, y}, 1, 0);
    Arrow(cr, {b.x, y}, -1, 0);
    Text(cr, label, (a.x + b.x) / 2, y - 1.2, kTextMm, false, 0.5);
  } else {
    const double x = std::min(a.x, b.x) - offset;
    cairo_move_to(cr, a.x - gap, a.y), cairo_line_to(cr, x - 1.5, a.y);
    cairo_move_to(cr, b.x - gap, b.y), cairo_line_to(cr, x - 1.5, b.y);
    cairo_move_to(cr, x, a.y), cairo_line_to(cr, x, b.y);
    cairo_stroke(cr);
    Arrow(cr, {x, a.y}, 0, 1);
    Arrow(cr, {x, b.y}, 0, -1);
    Text(cr, label, x - 1.2, (a.y + b.y) / 2, kTextMm, false, 0.5, -M_PI / 2);
  }
  cairo_restore(cr);
}

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

bool Finish(cairo_surface_t* s, std::string* error) {
  cairo_surface_finish(s);
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return true;
  *error = std::string("the drawing could not be made: ") +
           cairo_status_to_string(cairo_surface_status(s));
  return false;
}

// Crosses where neighbouring pages meet, to lay them over each other: on each inner edge of
// the page's printed area, at the overlap's inner line.
void OverlapMarks(cairo_t* cr, double w, double h, bool left, bool right, bool up, bool down) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kThin);
  const auto cross = [&](double x, double y) {
    cairo_move_to(cr, x - 3, y), cairo_line_to(cr, x + 3, y);
    cairo_move_to(cr, x, y - 3), cairo_line_to(cr, x, y + 3);
  };
  const double o = kOverlap;
  if (left) cross(o, o), cross(o, h - o);
  if (right) cross(w - o, o), cross(w - o, h - o);
  if (up) cross(o, o), cross(w - o, o);
  if (down) cross(o, h - o), cross(w - o, h - o);
  cairo_stroke(cr);
  const double dash[] = {1.5, 1.5};
  cairo_set_dash(cr, dash, 2, 0);
  if (left) cairo_move_to(cr, o, 0), cairo_line_to(cr, o, h);
  if (right) cairo_move_to(cr, w - o, 0), cairo_line_to(cr, w - o, h);
  if (up) cairo_move_to(cr, 0, o), cairo_line_to(cr, w, o);
  if (down) cairo_move_to(cr, 0, h - o), cairo_line_to(cr, w, h - o);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

DrawingLayout LayOutDrawing(const ExportPlane& plane, double spanMm) {
  DrawingLayout l;
  l.mmPerUnit = MillimetresPerUnit(plane, spanMm);
  const double s = l.mmPerUnit;
  const Extent top = ViewExtent(plane, View::Top), front = ViewExtent(plane, View::Front),
               side = ViewExtent(plane, View::Side);
  const Extent wing = ViewExtent(plane, View::Top, /*wingsOnly=*/true);
  l.spanMm = WingSpanUnits(plane) * s;
  l.lengthMm = side.W() * s;
  l.chordMm = (wing.H() > 0 ? wing.H() : top.H()) * s;
  // Top view above the front view (their spans line up), side view right of the front view,
  // the title block right of the top view.
  l.top = {kMargin + kDimRoom, kMargin + kDimRoom, top.W() * s, top.H() * s};
  l.front = {l.top.x, l.top.y + l.top.h + kGap, front.W() * s, front.H() * s};
  l.side = {l.front.x + l.front.w + kGap, l.front.y, side.W() * s, side.H() * s};
  l.title = {std::max(l.top.x + l.top.w + kGap, l.side.x), l.top.y, 110, 34};
  l.width = std::max({l.side.x + l.side.w, l.title.x + l.title.w, l.front.x + l.front.w}) + kMargin;
  l.height = std::max(l.front.y + l.front.h, l.side.y + l.side.h) + kDimRoom + kMargin;
  l.height = std::max(l.height, l.title.y + l.title.h + kMargin);
  return l;
}

void DrawDrawing(cairo_t* cr, const ExportPlane& plane, const DrawingLayout& l) {
  const double s = l.mmPerUnit;
  DrawView(cr, plane, View::Top, l.top, s);
  DrawView(cr, plane, View::Front, l.front, s);
  DrawView(cr, plane, View::Side, l.side, s);

  // Span over the top view between the wing tips, chord beside it across the wing, length
  // under the side view.
  const Extent top = ViewExtent(plane, View::Top);
  const Extent wing = ViewExtent(plane, View::Top, true);
  const Extent& w = wing.W() > 0 ? wing : top;
  const double wl = l.top.x + (w.lo[0] - top.lo[0]) * s, wr = wl + l.spanMm;
  Dimension(cr, {wl, l.top.y}, {wr, l.top.y}, 8, Millimetres("Span", l.spanMm));
  const double wt = l.top.y + (w.lo[1] - top.lo[1]) * s;
  Dimension(cr, {l.top.x, wt}, {l.top.x, wt + l.chordMm}, 8, Millimetres("Wing chord", l.chordMm));
  const double below = l.side.y + l.side.h;
  {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kThin);
    const double y = below + 8, a = l.side.x, b = l.side.x + l.lengthMm;
    cairo_move_to(cr, a, below + 2), cairo_line_to(cr, a, y + 1.5);
    cairo_move_to(cr, b, below + 2), cairo_line_to(cr, b, y + 1.5);
    cairo_move_to(cr, a, y), cairo_line_to(cr, b, y);
    cairo_stroke(cr);
    Arrow(cr, {a, y}, 1, 0);
    Arrow(cr, {b, y}, -1, 0);
    Text(cr, Millimetres("Length", l.lengthMm), (a + b) / 2, y + 1.2 + kTextMm, kTextMm, false,
         0.5);
    cairo_restore(cr);
  }
  Text(cr, "TOP", l.top.x + l.top.w + 3, l.top.y + l.top.h, kTextMm, true, 0);
  Text(cr, "FRONT", l.front.x, l.front.y - 3, kTextMm, true, 0);
  Text(cr, "SIDE", l.side.x, l.side.y - 3, kTextMm, true, 0);

  // Title block.
  const Box& t = l.title;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kLine);
  cairo_rectangle(cr, t.x, t.y, t.w, t.h);
  cairo_move_to(cr, t.x, t.y + 13), cairo_line_to(cr, t.x + t.w, t.y + 13);
  cairo_stroke(cr);
  Text(cr, plane.title, t.x + 3, t.y + 9.5, 7, true, 0);
  char line[160];
  std::snprintf(line, sizeof line, "Span %.0f mm   Length %.0f mm   Wing chord %.0f mm", l.spanMm,
                l.lengthMm, l.chordMm);
  Text(cr, line, t.x + 3, t.y + 19, kTextMm, false, 0);
  Text(cr, "Full size (1:1), millimetres.", t.x + 3, t.y + 25, kTextMm, false, 0);
  Text(cr, GeneratorName(), t.x + 3, t.y + 31, kTextMm, false, 0);
  cairo_restore(cr);
}

std::vector<uint8_t> WriteSvgDrawing(const ExportPlane& plane, double spanMm, std::string* error) {
  const DrawingLayout l = LayOutDrawing(plane, spanMm);
  std::vector<uint8_t> bytes;
  {
    // With millimetres as the document unit, user space is millimetres too.
    Surface surface(cairo_svg_surface_create_for_stream(Append, &bytes, l.width, l.height));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_MM);
    Context cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    DrawDrawing(cr.get(), plane, l);
    cr.reset();
    if (!Finish(surface.get(), error)) return {};
  }
  return bytes;
}

std::vector<uint8_t> WritePdfDrawing(const ExportPlane& plane, double spanMm, Paper paper,
                                     std::string* error, int* pageCount) {
  const DrawingLayout l = LayOutDrawing(plane, spanMm);
  double pw = paper == Paper::A4 ? 210 : 215.9, ph = paper == Paper::A4 ? 297 : 279.4;
  // The printed area of a page, and how far each next page moves on (the overlap repeats).
  const double margin = 8;
  const auto count = [&](double size, double area) {
    return size <= area ? 1 : int(std::ceil((size - kOverlap) / (area - kOverlap)));
  };
  int cols = count(l.width, pw - 2 * margin), rows = count(l.height, ph - 2 * margin);
  if (count(l.width, ph - 2 * margin) * count(l.height, pw - 2 * margin) < cols * rows) {
    std::swap(pw, ph);  // landscape takes fewer sheets
    cols = count(l.width, pw - 2 * margin), rows = count(l.height, ph - 2 * margin);
  }
  const double aw = pw - 2 * margin, ah = ph - 2 * margin;
  std::vector<uint8_t> bytes;
  {
    Surface surface(
        cairo_pdf_surface_create_for_stream(Append, &bytes, pw * kPointsPerMm, ph * kPointsPerMm));
    Context cr(cairo_create(surface.get()));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        cairo_t* g = cr.get();
        cairo_save(g);
        cairo_scale(g, kPointsPerMm, kPointsPerMm);
        cairo_translate(g, margin, margin);
        cairo_save(g);
        cairo_rectangle(g, 0, 0, aw, ah);
        cairo_clip(g);
        // One sheet: the drawing centred on it. Tiles: each shows the next stretch.
        const double ox = cols == 1 ? (aw - l.width) / 2 : -c * (aw - kOverlap);
        const double oy = rows == 1 ? (ah - l.height) / 2 : -r * (ah - kOverlap);
        cairo_translate(g, ox, oy);
        DrawDrawing(g, plane, l);
        cairo_restore(g);
        if (rows * cols > 1) {
          OverlapMarks(g, aw, ah, c > 0, c + 1 < cols, r > 0, r + 1 < rows);
          char label[96];
          std::snprintf(label, sizeof label, "   row %d of %d, column %d of %d", r + 1, rows, c + 1,
                        cols);
          Text(g, plane.title + label, 0, ah + 5, 3, false, 0);
        }
        cairo_restore(g);
        cairo_show_page(g);
      }
    cr.reset();
    if (!Finish(surface.get(), error)) return {};
  }
  if (pageCount) *pageCount = rows * cols;
  return bytes;
}

}  // namespace exporter
