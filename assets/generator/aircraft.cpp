// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/aircraft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "aircraft/catalogue.h"
#include "assets/generator/text.h"

namespace artgen {

// Turns the parameters of an aircraft into painted panel images, textured part meshes and a list
// of problems found. BuildPlane builds the meshes, splits their sharp edges, paints the images
// through PaintSurfaces and then checks the two against each other. Painting and UVs must go
// through the same mapping, SideMap for the fuselage and PlanRects with PlanPixel for wing and
// stab, or the paint slides off the mesh. In model space the nose is at low z, y points up, and
// side -1 is the right-hand side. The curve evaluated here interpolates smoothly between keys and
// holds the end values outside them.
double Curve::operator()(double t) const {
  // The keys are {t, value} pairs and must rise strictly in t: the segment search assumes the
  // order, and two keys at the same t would make slope divide by zero.
  const size_t n = keys.size();
  if (n == 0) return 0;
  if (n == 1 || t <= keys[0][0]) return keys[0][1];
  if (t >= keys[n - 1][0]) return keys[n - 1][1];
  // Ends on the segment with keys[i] < t <= keys[i + 1]; the bound on i keeps keys[i + 1] valid,
  // and with two keys the loop does not run.
  size_t i = 0;
  while (i + 2 < n && t > keys[i + 1][0]) ++i;
  auto slope = [&](size_t k) {
    const double d = (keys[k + 1][1] - keys[k][1]) / (keys[k + 1][0] - keys[k][0]);
    return d;
  };
  // Monotone cubic Hermite: no overshoot between keys.
  auto tangent = [&](size_t k) {
    if (k == 0) return slope(0);
    if (k == n - 1) return slope(n - 2);
    const double a = slope(k - 1), b = slope(k);
    // Where the slopes on both sides differ in sign, or one is flat, the key is a peak, a trough
    // or the end of a level stretch. A zero tangent there stops the curve from swinging past it.
    if (a * b <= 0) return 0.0;
    // The harmonic mean leans towards the gentler slope: slopes 1 and 3 give 2 / (1 + 1/3) = 1.5,
    // not 2. It stays below twice the smaller slope, which keeps the segment monotone.
    return 2.0 / (1.0 / a + 1.0 / b);
  };
  const double t0 = keys[i][0], t1 = keys[i + 1][0], h = t1 - t0;
  const double s = (t - t0) / h;
  // The Hermite basis below runs over s from 0 to 1, so slopes per unit of t are scaled by the
  // segment's length h.
  const double m0 = tangent(i) * h, m1 = tangent(i + 1) * h;
  const double s2 = s * s, s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * keys[i][1] + (s3 - 2 * s2 + s) * m0 +
         (-2 * s3 + 3 * s2) * keys[i + 1][1] + (s3 - s2) * m1;
}

namespace {

constexpr uint32_t kOutline = 0x1C1C22;
constexpr int kFseSize = 256;
// The middle of kCanopyArea: (150 + 175) / 2 = 162.5 and (106 + 117) / 2 = 111.5. MakeSideMap pins
// the canopy to this point, so moving the hit area means changing both.
constexpr double kSwatchCentreX = 162.5, kSwatchCentreY = 111.5;

// A clickable rectangle of the fuselage image. (sx, sy) is the pixel from which CheckHitArea
// floods, and it has to lie on the swatch's own colour.
struct HitArea {
  int x0, y0, x1, y1;  // right and bottom excluded
  int sx, sy;
  const char* label;
};
constexpr HitArea kCanopyArea{150, 106, 175, 117, 160, 114, nullptr};
constexpr HitArea kBoxes[3] = {{46, 218, 71, 227, 58, 224, "PANTS"},
                               {115, 218, 140, 227, 128, 224, "STRUTS"},
                               {184, 218, 209, 227, 196, 224, "SPINNER"}};

// ---------------------------------------------------------------------------------------
// Geometry helpers

// sin(pi) is not 0 in doubles, and a superellipse's root of it is far from 0: both sides of a
// section must come out the same.
double Trig(double v) {
  return std::fabs(v) < 1e-12 ? 0.0 : v;
}

// Half the thickness of the section at chord fraction c, in chords, for a full thickness t. The
// five coefficients sum to 0 at c = 1, so the trailing edge closes to a point, and the clamp keeps
// the square root away from negative input.
double HalfThickness(double c, double t) {
  c = std::clamp(c, 0.0, 1.0);
  return 5 * t *
         (0.2969 * std::sqrt(c) - 0.1260 * c - 0.3516 * c * c + 0.2843 * c * c * c -
          0.1036 * c * c * c * c);
}

// Scales the symmetric half thickness by foil. SemiSymmetric takes 1.25 above and 0.75 below, so
// its total equals the symmetric one. Since the half thickness is 0 at both ends of the chord,
// upper and lower skins meet at the leading and trailing edges whatever the foil.
double FoilUpper(Foil f, double c, double t) {
  const double h = HalfThickness(c, t);
  switch (f) {
    case Foil::Symmetric:
      return h;
    case Foil::SemiSymmetric:
      return 1.25 * h;
    case Foil::FlatBottom:
      return 1.75 * h;
  }
  return h;
}
double FoilLower(Foil f, double c, double t) {
  const double h = HalfThickness(c, t);
  switch (f) {
    case Foil::Symmetric:
      return -h;
    case Foil::SemiSymmetric:
      return -0.75 * h;
    case Foil::FlatBottom:
      // The cubic makes the underside fade to flat quickly: at mid chord the factor is 0.25 *
      // 0.125, about 0.03 of h, while near the leading edge it is still close to 0.25.
      return -0.25 * h * std::pow(1.0 - c, 3.0);
  }
  return -h;
}

// A cross-section of a panel: distance from the centre line, z of the leading edge, chord, a
// factor on the thickness, and height.
struct Station {
  double x, le, chord, thick, y;
};

// Interpolates the panel at span fraction s, 0 at the root and 1 at the tip, then rounds the tip.
// The mesh, the painted outline and the bounds all take their shape from here, so a change to the
// planform reaches them together.
Station PanelStation(const Panel& p, double s) {
  Station st;
  st.x = p.rootX + s * (p.tipX - p.rootX);
  st.le = p.rootLE + s * (p.tipLE - p.rootLE);
  st.chord = p.rootChord + s * (p.tipChord - p.rootChord);
  st.thick = 1.0;
  if (p.tipRound > 0 && s > 1.0 - p.tipRound) {
    // q runs from 0 where the rounding starts to 1 at the tip, and f follows a quarter ellipse.
    // With tipRound 0.2 and s = 0.9, q = 0.5 and f = 0.866.
    const double q = (s - (1.0 - p.tipRound)) / p.tipRound;
    // The floor of 0.22 leaves a short chord at the very tip, so the tip rib has an area and the
    // last row of the skin does not collapse to a point.
    const double f = std::max(0.22, std::sqrt(std::max(0.0, 1.0 - q * q)));
    // Must come before the chord is shrunk, as it needs the full length. Of the chord lost, 45%
    // goes from the front and 55% from the back.
    st.le += (st.chord - st.chord * f) * 0.45;
    st.chord *= f;
    // Thickness is later multiplied by both chord and this factor, so it falls with the square of
    // f towards the tip.
    st.thick = f;
  }
  st.y = p.rootY + (st.x - p.rootX) * std::tan(p.dihedralDeg * M_PI / 180.0);
  return st;
}

struct PlanBounds {
  double zMin = 1e30, zMax = -1e30;
};
// Finds the fore and aft extent of the planform from 65 stations. PlanPixel stretches this extent
// over the full height of the rectangle, so every caller has to get the same bounds for the same
// panel.
PlanBounds Bounds(const Panel& p) {
  PlanBounds b;
  for (int i = 0; i <= 64; ++i) {
    const Station st = PanelStation(p, i / 64.0);
    b.zMin = std::min(b.zMin, st.le);
    b.zMax = std::max(b.zMax, st.le + st.chord);
  }
  return b;
}

// Model (|x|, z) of a panel to image pixels.
PointF PlanPixel(const Panel& p, const PlanformRect& r, double ax, double z) {
  const PlanBounds b = Bounds(p);
  // The panel's span and its fore and aft extent are divisors here and must not be 0. Neither
  // fraction is clamped, as PanelPainter passes points beyond the root and the tip and clips them
  // afterwards.
  const double fs = (ax - p.rootX) / (p.tipX - p.rootX);
  const double fc = (z - b.zMin) / (b.zMax - b.zMin);
  // A rectangle from 10 to 246 puts a quarter of the span at 69 when the root is at the left, and
  // at 187 when it is at the right.
  const double px = r.rootAtRight ? r.px1 - fs * (r.px1 - r.px0) : r.px0 + fs * (r.px1 - r.px0);
  return {px, r.py0 + fc * (r.py1 - r.py0)};
}

// Returns n + 1 span fractions from 0 to 1 that crowd towards the tip, where the rounding needs
// them. For n = 2 they are 0, about 0.61, and 1.
std::vector<double> SpanStations(int n) {
  std::vector<double> v;
  for (int i = 0; i <= n; ++i) v.push_back(1.0 - std::pow(1.0 - static_cast<double>(i) / n, 1.35));
  return v;
}
// Cosine spacing, dense at the leading and trailing edges where the section curves or closes. For
// n = 4 the fractions are 0, 0.146, 0.5, 0.854 and 1.
std::vector<double> ChordStations(int n) {
  std::vector<double> v;
  for (int i = 0; i <= n; ++i) v.push_back((1.0 - std::cos(M_PI * i / n)) / 2.0);
  return v;
}

// One skin (upper or lower) of a panel on one side, added to `mesh` with UVs in `rect`.
void AddSkin(Mesh& mesh, const Panel& p, const PlanformRect& rect, int imageSize, double side,
             bool upper, int material, int spanSteps, int chordSteps) {
  const auto ss = SpanStations(spanSteps);
  const auto cs = ChordStations(chordSteps);
  // Rows run along the span and columns along the chord. Upper and lower skins are built from the
  // same stations, so their edge points coincide.
  Grid g;
  g.rows = static_cast<int>(ss.size());
  g.cols = static_cast<int>(cs.size());
  for (double s : ss) {
    const Station st = PanelStation(p, s);
    for (double c : cs) {
      const double yOff =
          (upper ? FoilUpper(p.foil, c, p.thickness) : FoilLower(p.foil, c, p.thickness)) *
          st.chord * st.thick;
      const double z = st.le + c * st.chord;
      // Only the position is mirrored by `side`. The UV is taken from the unmirrored st.x, and the
      // mirroring in the image comes from rect.rootAtRight.
      g.points.push_back({side * st.x, st.y + yOff, z});
      const PointF px = PlanPixel(p, rect, st.x, z);
      g.uvs.push_back({px.x / imageSize, px.y / imageSize});
    }
  }
  // Upper skins face up and lower ones down everywhere: each skin is a height field over its
  // planform, so that one direction winds every quad the right way.
  const Vec3 away{0, upper ? -1.0 : 1.0, 0};
  // The callback returns a point 10 units below an upper skin or above a lower one, and faces are
  // turned away from that point.
  AddGrid(mesh, g, material, [away](Vec3 q) { return q + away * 10.0; });
  if (!upper) return;
  // The top skin carries the root and tip ribs that close it against the bottom skin.
  for (double s : {0.0, 1.0}) {
    const Station st = PanelStation(p, s);
    // Around the section: the top from the leading to the trailing edge, then the bottom
    // back; both skins meet at the two edges, which the rib shares.
    std::vector<int> rib;
    // The rib gets vertices of its own, including the two edge points, and does not reuse those of
    // the skin.
    for (size_t k = 0; k < cs.size(); ++k) {
      const double c = cs[k], z = st.le + c * st.chord;
      const PointF px = PlanPixel(p, rect, st.x, z);
      rib.push_back(mesh.AddVertex(
          {side * st.x, st.y + FoilUpper(p.foil, c, p.thickness) * st.chord * st.thick, z},
          {px.x / imageSize, px.y / imageSize}));
    }
    // Leaves out both edge points, which the top run has already added. Stopping at 1 also keeps
    // the unsigned k from wrapping below 0. With 8 chord steps the rib has 9 + 7 = 16 vertices.
    for (size_t k = cs.size() - 2; k >= 1; --k) {
      const double c = cs[k], z = st.le + c * st.chord;
      const PointF px = PlanPixel(p, rect, st.x, z);
      rib.push_back(mesh.AddVertex(
          {side * st.x, st.y + FoilLower(p.foil, c, p.thickness) * st.chord * st.thick, z},
          {px.x / imageSize, px.y / imageSize}));
    }
    // A strip across the section: the rib lies in the plane x = side * st.x.
    const Vec3 out{side * (s == 0.0 ? -1.0 : 1.0), 0, 0};
    // For 8 chord steps n = 16 and top = 9. A triangle at each edge and two for each of the six k
    // between them make 14, which is what a 16-sided outline needs.
    const int n = static_cast<int>(rib.size()), top = static_cast<int>(cs.size());
    auto face = [&](int i, int j, int k) {
      // A point just behind the face on the panel's side, so the root rib faces the centre line
      // and the tip rib faces outwards.
      const Vec3 mid = (mesh.positions[i] + mesh.positions[j] + mesh.positions[k]) * (1.0 / 3);
      mesh.AddFaceAway(i, j, k, material, mid - out);
    };
    // rib[k] on top pairs with rib[n - k] below; rib[0] and rib[top - 1] are the edges.
    face(rib[0], rib[1], rib[n - 1]);
    for (int k = 1; k + 2 < top; ++k) {
      face(rib[k], rib[k + 1], rib[n - k - 1]);
      face(rib[k], rib[n - k - 1], rib[n - k]);
    }
    face(rib[top - 2], rib[top - 1], rib[top]);
  }
}

// Runs along the leading edge from root to tip and back along the trailing edge, as one closed
// ring in image pixels. It includes the rounded tip.
std::vector<PointF> PanelOutline(const Panel& p, const PlanformRect& r) {
  std::vector<PointF> pts;
  const int n = 48;
  for (int i = 0; i <= n; ++i) {
    const Station st = PanelStation(p, static_cast<double>(i) / n);
    pts.push_back(PlanPixel(p, r, st.x, st.le));
  }
  for (int i = n; i >= 0; --i) {
    const Station st = PanelStation(p, static_cast<double>(i) / n);
    pts.push_back(PlanPixel(p, r, st.x, st.le + st.chord));
  }
  return pts;
}

// Grows the mask by one pixel in all eight directions per pass, so a radius of 2 turns a single
// pixel into a 5 x 5 block.
void Dilate(std::vector<uint8_t>& mask, int w, int h, int radius) {
  for (int pass = 0; pass < radius; ++pass) {
    // Reads from `mask` and writes to a copy. Written in place, a pixel set in this pass would
    // spread again in the same pass and the growth would depend on scan order.
    std::vector<uint8_t> out = mask;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (mask[static_cast<size_t>(y) * w + x]) continue;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            if (mask[static_cast<size_t>(ny) * w + nx]) out[static_cast<size_t>(y) * w + x] = 1;
          }
      }
    mask = std::move(out);
  }
}

// The union of the rings as 0 or 1 per pixel, grown by `dilate`. The extra margin lets UVs that
// land right on the outline still pick up paint and not background, which CheckTexturedUvs tests.
std::vector<uint8_t> PolygonMask(int w, int h, const std::vector<std::vector<PointF>>& rings,
                                 int dilate) {
  Image m(w, h, 0);
  for (const auto& ring : rings) FillPolygon(m, ring, 1);
  std::vector<uint8_t> mask(m.pixels.size());
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = m.pixels[i] ? 1 : 0;
  Dilate(mask, w, h, dilate);
  return mask;
}

// Image pixels carry alpha in the top byte. Colours from the aircraft data need it set before they
// are drawn or compared, or a test against the background would fail.
uint32_t Opaque(uint32_t rgb) {
  return 0xFF000000u | rgb;
}

// ---------------------------------------------------------------------------------------
// Fuselage side view

struct SideMap {
  // Links model (z, y) to pixels: zRef and yRef land on the swatch centre, and sx and sy are
  // pixels per model unit.
  double zRef = 0, sx = 60, yRef = 0, sy = 60;
  PointF Map(double z, double y) const {
    // z falls towards the nose, so the nose points right in the image; y is flipped because image
    // rows count downwards.
    return {kSwatchCentreX + (zRef - z) * sx, kSwatchCentreY - (y - yRef) * sy};
  }
};

// Chooses the reference point and scales so that the canopy falls on its fixed hit area and the
// whole side view still fits around it.
SideMap MakeSideMap(const Aircraft& a) {
  SideMap m;
  m.zRef = a.canopySwatchZ;
  const double zFront = a.zNose, zBack = std::max({a.zTail, a.finRootTE, a.finTipTE});
  // The smaller scale wins, so the nose stays left of column 248 and the tail right of column 7.
  // With 1 unit ahead of zRef and 2 behind, the limits are 85.5 and 77.75; 77.75 puts the tail at
  // 7 and the nose at 240.25. canopySwatchZ must lie strictly between nose and tail.
  m.sx = std::min((248.0 - kSwatchCentreX) / (m.zRef - zFront),
                  (kSwatchCentreX - 7.0) / (zBack - m.zRef));
  const double deck = a.top(m.zRef), roof = a.canopyTop(m.zRef);
  // Halfway between deck and canopy roof at the swatch, so the swatch centre falls on glazing and
  // not on its edge.
  m.yRef = 0.5 * (deck + roof);
  double yMin = 1e30, yMax = a.finTipY;
  // Samples the body at 201 stations for its lowest and highest points. The canopy's curve is read
  // only within its own z range.
  for (int i = 0; i <= 200; ++i) {
    const double z = a.zNose + (a.zTail - a.zNose) * i / 200.0;
    yMin = std::min(yMin, a.bottom(z));
    yMax = std::max(yMax, a.top(z));
    if (z >= a.canopyZ0 && z <= a.canopyZ1) yMax = std::max(yMax, a.canopyTop(z));
  }
  // The height may be stretched to at most 1.7 times the length scale. The other two limits keep
  // the belly above row 204, clear of the boxes that start at row 218, and the highest point below
  // row 6.
  m.sy = std::min({1.7 * m.sx, (204.0 - kSwatchCentreY) / (m.yRef - yMin),
                   (kSwatchCentreY - 6.0) / (yMax - m.yRef)});
  return m;
}

// Draws a paint scheme's polygons on the side view, restricted to the clip mask. It stores
// references, so the aircraft, map, image and mask must outlive it.
class FuselagePainter : public SidePainter {
 public:
  FuselagePainter(const Aircraft& a, const SideMap& m, Image& img, const std::vector<uint8_t>& clip)
      : a_(a), map_(m), img_(img), clip_(clip) {}
  // Points are {z, f}, with f = 0 on the belly line and 1 on the top line at that z. A stripe at
  // constant f therefore follows the body's curves.
  void BodyPoly(std::vector<std::array<double, 2>> zf, uint32_t colour) override {
    std::vector<PointF> pts;
    for (size_t i = 0; i < zf.size(); ++i) {
      const auto p = zf[i], q = zf[(i + 1) % zf.size()];
      // Each edge is cut into 16 pieces so that it can bend with the body. t stops at 15/16
      // because the next edge starts with the end point.
      for (int k = 0; k < 16; ++k) {
        const double t = k / 16.0;
        const double z = p[0] + (q[0] - p[0]) * t, f = p[1] + (q[1] - p[1]) * t;
        // The clamp applies to reading the body's height only. The point keeps its own z, so a
        // polygon may reach past nose or tail and take the end height there.
        const double zc = std::clamp(z, a_.zNose, a_.zTail);
        const double y = a_.bottom(zc) + f * (a_.top(zc) - a_.bottom(zc));
        pts.push_back(map_.Map(z, y));
      }
    }
    Fill(pts, colour);
  }
  // Points are plain model {z, y}, unlike BodyPoly, and edges stay straight. This suits shapes
  // that do not follow the body, such as those on the fin.
  void ModelPoly(std::vector<std::array<double, 2>> zy, uint32_t colour) override {
    std::vector<PointF> pts;
    for (const auto& p : zy) pts.push_back(map_.Map(p[0], p[1]));
    Fill(pts, colour);
  }

 private:
  void Fill(const std::vector<PointF>& pts, uint32_t colour) {
    FillPolygon(img_, pts, Opaque(colour), [this](int x, int y) {
      return clip_[static_cast<size_t>(y) * img_.width + x] != 0;
    });
  }
  const Aircraft& a_;
  const SideMap& map_;
  Image& img_;
  const std::vector<uint8_t>& clip_;
};

std::vector<PointF> BodyOutline(const Aircraft& a, const SideMap& m) {
  std::vector<PointF> pts;
  const int n = 120;
  for (int i = 0; i <= n; ++i) {
    const double z = a.zNose + (a.zTail - a.zNose) * i / n;
    pts.push_back(m.Map(z, a.top(z)));
  }
  for (int i = n; i >= 0; --i) {
    const double z = a.zNose + (a.zTail - a.zNose) * i / n;
    pts.push_back(m.Map(z, a.bottom(z)));
  }
  return pts;
}

std::vector<PointF> FinOutline(const Aircraft& a, const SideMap& m) {
  return {m.Map(a.finRootLE, a.finRootY), m.Map(a.finTipLE, a.finTipY),
          m.Map(a.finTipTE, a.finTipY), m.Map(a.finRootTE, a.finRootY)};
}

// The canopy's side profile. The upper line is held at or above the deck so the outline cannot
// cross itself where the canopy dips under it, and the lower line sits 0.01 below the deck to
// leave some height at the ends.
std::vector<PointF> CanopyOutline(const Aircraft& a, const SideMap& m) {
  std::vector<PointF> pts;
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    const double z = a.canopyZ0 + (a.canopyZ1 - a.canopyZ0) * i / n;
    pts.push_back(m.Map(z, std::max(a.canopyTop(z), a.top(z))));
  }
  for (int i = n; i >= 0; --i) {
    const double z = a.canopyZ0 + (a.canopyZ1 - a.canopyZ0) * i / n;
    pts.push_back(m.Map(z, a.top(z) - 0.01));
  }
  return pts;
}

// The order matters: base colour, scheme, canopy swatch, borders, then the three boxes. The swatch
// covers any trim beneath it, and the boxes come last so that sliver removal and outlining leave
// them alone.
Image PaintFuselage(const Aircraft& a, const SideMap& m, const Font& font) {
  Image img(kFseSize, kFseSize, Opaque(a.background));
  const std::vector<std::vector<PointF>> shapes = {BodyOutline(a, m), FinOutline(a, m)};
  // One mask for body and fin together, 2 pixels wider than their outlines; the same mask takes
  // the base colour and later limits the trim.
  const auto clip = PolygonMask(kFseSize, kFseSize, shapes, 2);
  for (size_t i = 0; i < clip.size(); ++i)
    if (clip[i]) img.pixels[i] = Opaque(a.bodyColour);
  FuselagePainter painter(a, m, img, clip);
  // A plane without a side scheme leaves this function empty and keeps its plain body colour.
  if (a.paintSide) a.paintSide(painter);
  // The canopy swatch: the canopy as seen from the side, grown to hold the whole hit area.
  FillPolygon(img, CanopyOutline(a, m), Opaque(a.canopyColour));
  // One pixel larger than the hit area on each side, so a border drawn along the swatch's rim does
  // not eat into the clickable pixels.
  FillRect(img, kCanopyArea.x0 - 1, kCanopyArea.y0 - 1, kCanopyArea.x1 + 1, kCanopyArea.y1 + 1,
           Opaque(a.canopyColour));
  // Panels keep a 3 x 3 block inside their outline (drawn on one side of each border).
  AbsorbSlivers(img, Opaque(a.background), 5);
  OutlineRegions(img, Opaque(kOutline), Opaque(a.background));
  // Where borders cross, the outline can cut off a few pixels: they join their neighbours.
  AbsorbSlivers(img, Opaque(a.background), 3);

  const uint32_t boxColours[3] = {a.pantColour, a.strutColour, a.spinnerColour};
  for (int i = 0; i < 3; ++i) {
    const HitArea& b = kBoxes[i];
    // The one-pixel frame separates the box from the background; CheckHitArea later floods from
    // inside it.
    FillRect(img, b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1, Opaque(kOutline));
    FillRect(img, b.x0, b.y0, b.x1, b.y1, Opaque(boxColours[i]));
    // The label may be 20 pixels wider than its box on either side: PANTS, on a box from 46 to 71,
    // is centred between 26 and 91.
    font.DrawCentred(img, b.x0 - 20, b.y1 + 3, b.x1 + 20, b.y1 + 14, b.label, Opaque(kOutline));
  }
  return img;
}

// ---------------------------------------------------------------------------------------
// Planform images

class PanelPainter : public PlanPainter {
 public:
  PanelPainter(const std::vector<Panel>& panels, const std::vector<PlanformRect>& rects, Image& img,
               const std::vector<std::vector<uint8_t>>& clips)
      : panels_(panels), rects_(rects), img_(img), clips_(clips) {}
  // Points are {s, c}: span fraction from root to tip and chord fraction from leading to trailing
  // edge.
  void Poly(int panel, std::vector<std::array<double, 2>> sc, uint32_t colour) override {
    // A scheme may address a panel this surface does not have, for example the outer panel of a
    // one-panel wing; the polygon is then dropped.
    if (panel < 0 || panel >= static_cast<int>(panels_.size())) return;
    const Panel& p = panels_[panel];
    std::vector<PointF> pts;
    for (size_t i = 0; i < sc.size(); ++i) {
      const auto u = sc[i], v = sc[(i + 1) % sc.size()];
      for (int k = 0; k < 12; ++k) {
        const double t = k / 12.0;
        const double s = u[0] + (v[0] - u[0]) * t, c = u[1] + (v[1] - u[1]) * t;
        // Unrounded planform so trim reaches into the rounded tip.
        const double sx = std::clamp(s, -0.2, 1.2);
        // Repeats the straight-line part of PanelStation without the tip rounding. The clip mask
        // trims the result to the real tip.
        const double x = p.rootX + sx * (p.tipX - p.rootX);
        const double le = p.rootLE + sx * (p.tipLE - p.rootLE);
        const double chord = p.rootChord + sx * (p.tipChord - p.rootChord);
        pts.push_back(PlanPixel(p, rects_[panel], x, le + c * chord));
      }
    }
    const auto& clip = clips_[panel];
    FillPolygon(img_, pts, Opaque(colour), [this, &clip](int x, int y) {
      return clip[static_cast<size_t>(y) * img_.width + x] != 0;
    });
  }

 private:
  const std::vector<Panel>& panels_;
  const std::vector<PlanformRect>& rects_;
  Image& img_;
  const std::vector<std::vector<uint8_t>>& clips_;
};

// Paints one wing or stab image. panels and rects run in parallel, and the rectangles must be
// those that BuildSkin uses for the same surface and side.
Image PaintPlanform(const Aircraft& a, const std::vector<Panel>& panels,
                    const std::vector<PlanformRect>& rects, int size, uint32_t base,
                    const std::function<void(PlanPainter&, bool)>& scheme, bool bottom) {
  Image img(size, size, Opaque(a.background));
  std::vector<std::vector<uint8_t>> clips;
  // All masks and base colours are in place before the scheme runs, as it may paint any of the
  // panels in any order.
  for (size_t i = 0; i < panels.size(); ++i) {
    clips.push_back(PolygonMask(size, size, {PanelOutline(panels[i], rects[i])}, 2));
    for (size_t k = 0; k < clips.back().size(); ++k)
      if (clips.back()[k]) img.pixels[k] = Opaque(base);
  }
  PanelPainter painter(panels, rects, img, clips);
  if (scheme) scheme(painter, bottom);
  AbsorbSlivers(img, Opaque(a.background), 5);
  OutlineRegions(img, Opaque(kOutline), Opaque(a.background));
  // Where borders cross, the outline can cut off a few pixels: they join their neighbours.
  AbsorbSlivers(img, Opaque(a.background), 3);
  return img;
}

// Image rectangles of the panels of one surface. Top skins are drawn as seen from above and
// bottom skins as seen from below, both with the leading edge up.
std::vector<PlanformRect> PlanRects(size_t panelCount, int size, bool rightSide, bool bottom) {
  const double margin = size == 256 ? 10 : 6;
  // True for a right-hand bottom skin and a left-hand top skin. Seen from above with the leading
  // edge up, the right wing runs to the right from a root at the left; seen from below it is the
  // other way round.
  const bool rootAtRight = rightSide == bottom;
  std::vector<PlanformRect> rects;
  // One panel takes the whole image and otherwise there are exactly two halves, so a surface may
  // have no more than two panels. At size 256 they span rows 10 to 124 and 132 to 246, and the
  // 8-pixel gap leaves room for the widened masks.
  if (panelCount == 1) {
    rects.push_back({margin, margin, size - margin, size - margin, rootAtRight});
  } else {
    const double half = size / 2.0;
    rects.push_back({margin, margin, size - margin, half - 4, rootAtRight});
    rects.push_back({margin, half + 4, size - margin, size - margin, rootAtRight});
  }
  return rects;
}

// ---------------------------------------------------------------------------------------
// Part meshes

double BodyHalfWidthAt(const Aircraft& a, double z, double y) {
  const double top = a.top(z), bot = a.bottom(z), hw = a.halfWidth(z), n = a.squareness(z);
  const double yc = 0.5 * (top + bot), hh = 0.5 * (top - bot);
  // q is the height above or below the section's middle, 0 at the middle and 1 at top or belly.
  // Heights beyond the body are clamped to 1 and give width 0.
  const double q = std::clamp(std::fabs(y - yc) / hh, 0.0, 1.0);
  // Solves the superellipse for x. With n = 2 and q = 0.6 the result is 0.8 of the half width; a
  // larger n gives squarer sides.
  return hw * std::pow(std::max(0.0, 1.0 - std::pow(q, n)), 1.0 / n);
}

// The glazing's section at z: it sits on the deck, a superellipse arch from sill to roof.
struct GlassSection {
  double base, roof, w, n;
  // The point at angle th (0 one sill, pi the other) of the arch grown by `out` outwards.
  Vec3 At(double z, double th, double out = 0) const {
    const double c = Trig(std::cos(th)), s = Trig(std::sin(th));
    const double x = (w + out) * (c < 0 ? -1 : 1) * std::pow(std::fabs(c), 2.0 / n);
    // s has no absolute value here, so th must stay between 0 and pi: a negative base with a
    // fractional exponent would give NaN.
    const double y = base + (roof - base + out) * std::pow(s, 2.0 / n);
    return {x, y, z};
  }
};

// The glazing is sunk 0.04 into the deck so that no gap shows at the sill. The minimum height and
// width of 0.004 keep a section from collapsing where the canopy runs out into the body.
GlassSection Glass(const Aircraft& a, double z) {
  GlassSection g;
  g.base = a.top(z) - 0.04;
  g.roof = std::max(a.canopyTop(z), g.base + 0.004);
  g.w = std::max(0.004, BodyHalfWidthAt(a, z, g.base) * a.canopyWidth);
  g.n = std::max(2.0, a.squareness(z) * 0.9);
  return g;
}

// The cabin roof: a closed shell over the top of the glazing.
Mesh CabinRoof(const Aircraft& a, Vec2 uv) {
  Mesh mesh;
  const double z0 = a.cabinRoof[0], z1 = a.cabinRoof[1];
  const int stations = 6, arc = 6;
  const double th0 = 0.55;  // the roof comes down this far from the sills
  Grid g;
  g.rows = stations + 1;
  // Each row is a closed loop of 14 points: columns 0 to 6 along the outer arch, then 7 to 13 back
  // along the inner one.
  g.cols = 2 * (arc + 1);
  for (int i = 0; i <= stations; ++i) {
    const double z = z0 + (z1 - z0) * i / stations;
    const GlassSection glass = Glass(a, z);
    // The outer layer lies 0.024 off the glazing and the inner one 0.006, so the shell is 0.018
    // thick and clear of the glass.
    for (int k = 0; k <= arc; ++k)
      g.points.push_back(glass.At(z, th0 + (M_PI - 2 * th0) * k / arc, 0.024));
    for (int k = arc; k >= 0; --k)
      g.points.push_back(glass.At(z, th0 + (M_PI - 2 * th0) * k / arc, 0.006));
    for (int k = 0; k < g.cols; ++k) g.uvs.push_back(uv);
  }
  // Vertices go in grid order into an empty mesh, so grid index and vertex index are the same
  // below.
  for (size_t k = 0; k < g.points.size(); ++k) mesh.AddVertex(g.points[k], g.uvs[k]);
  // Quads by hand, each turned the way its layer faces: the outer skin away from the arch's
  // centre, the inner one towards it, the rims along the arch.
  for (int i = 0; i < stations; ++i) {
    const double zq = z0 + (z1 - z0) * (i + 0.5) / stations;
    const GlassSection glass = Glass(a, zq);
    const Vec3 centre{0, glass.base, zq};
    for (int c = 0; c < g.cols; ++c) {
      const int c1 = (c + 1) % g.cols;
      const int p = i * g.cols + c, q = i * g.cols + c1;
      const int r = p + g.cols, t = q + g.cols;
      const Vec3 mid = (g.points[p] + g.points[q] + g.points[r] + g.points[t]) * 0.25;
      Vec3 in;
      // Columns 0 to 5 are outer quads, 6 is the rim at one sill, 7 to 12 are inner quads and 13
      // closes the loop at the other rim. Mirroring the centre through the quad's middle is what
      // turns an inner face towards the glass.
      if (c < arc)
        in = centre;  // outer
      else if (c == arc)
        in = glass.At(zq, M_PI - th0 - 0.2, 0.015);  // rim
      else if (c < g.cols - 1)
        in = mid + (mid - centre);  // inner
      else
        in = glass.At(zq, th0 + 0.2, 0.015);  // the other rim
      mesh.AddFaceAway(p, r, t, 0, in);
      mesh.AddFaceAway(p, t, q, 0, in);
    }
  }
  // Each end: a strip from the outer arch to the inner one.
  for (int end = 0; end < 2; ++end) {
    const int row = (end == 0 ? 0 : stations) * g.cols;
    const double z = end == 0 ? z0 : z1;
    const Vec3 in{0, Glass(a, z).roof, z + (end == 0 ? 0.3 : -0.3)};
    for (int k = 0; k < arc; ++k) {
      const int o0 = row + k, o1 = row + k + 1;
      // The inner arch is stored backwards, so arch position k on the outer side pairs with column
      // 13 - k. At k = 0 these are columns 13 and 12.
      const int i0 = row + 2 * arc + 1 - k, i1 = row + 2 * arc - k;
      mesh.AddFaceAway(o0, o1, i1, 0, in);
      mesh.AddFaceAway(o0, i1, i0, 0, in);
    }
  }
  return mesh;
}

// Builds body, fin, cabin roof and window posts into one mesh with a single textured material. UVs
// depend on z and y alone, so left and right sides wear the same painted side view.
Mesh BuildFuselage(const Aircraft& a, const SideMap& m) {
  Mesh mesh;
  mesh.materials.push_back(ColourMaterial(0xFFFFFF, 1.0f, "required.bmp"));
  const int stations = 36, ring = 20;
  Grid g;
  g.rows = stations + 1;
  g.cols = ring;
  auto uvOf = [&m](double z, double y) {
    const PointF p = m.Map(z, y);
    return Vec2{p.x / kFseSize, p.y / kFseSize};
  };
  for (int i = 0; i <= stations; ++i) {
    const double t = static_cast<double>(i) / stations;
    const double z = a.zNose + (a.zTail - a.zNose) * t;
    const double top = a.top(z), bot = a.bottom(z), hw = a.halfWidth(z);
    const double n = a.squareness(z);
    const double yc = 0.5 * (top + bot), hh = 0.5 * (top - bot);
    for (int k = 0; k < ring; ++k) {
      const double th = 2.0 * M_PI * k / ring;
      const double c = Trig(std::cos(th)), s = Trig(std::sin(th));
      // The root is taken of the absolute value and the sign put back, which gives a superellipse
      // in all four quadrants. th = 0 is the +x side, and the angle climbs towards the top.
      const double x = hw * (c < 0 ? -1 : 1) * std::pow(std::fabs(c), 2.0 / n);
      const double y = yc + hh * (s < 0 ? -1 : 1) * std::pow(std::fabs(s), 2.0 / n);
      g.points.push_back({x, y, z});
      g.uvs.push_back(uvOf(z, y));
    }
  }
  // A point on the body's centre line at the same z, from which the skin faces away. The clamp
  // keeps the height curves within the body.
  auto axis = [&a](Vec3 p) {
    const double z = std::clamp(p.z, a.zNose, a.zTail);
    return Vec3{0, 0.5 * (a.top(z) + a.bottom(z)), p.z};
  };
  AddGrid(mesh, g, 0, axis, true);
  // These indices hold because the body grid is the first thing added to the mesh: ring k of the
  // nose is vertex k, and the tail ring starts at stations * ring.
  std::vector<int> front, back;
  for (int k = 0; k < ring; ++k) {
    front.push_back(k);
    back.push_back(stations * ring + k);
  }
  const double ycN = 0.5 * (a.top(a.zNose) + a.bottom(a.zNose));
  const double ycT = 0.5 * (a.top(a.zTail) + a.bottom(a.zTail));
  // The callback's point lies 0.3 inside the body, so the nose cap faces forwards; the tail cap
  // does the same in reverse.
  AddFan(mesh, front, {0, ycN, a.zNose}, uvOf(a.zNose, ycN), 0, [&](Vec3) {
    return Vec3{0, ycN, a.zNose + 0.3};
  });
  AddFan(mesh, back, {0, ycT, a.zTail}, uvOf(a.zTail, ycT), 0, [&](Vec3) {
    return Vec3{0, ycT, a.zTail - 0.3};
  });

  // Fin: symmetric sections stacked from inside the body to the tip.
  const int finRows = 6, half = 7;
  Grid f;
  f.rows = finRows + 1;
  // 14 columns, with the leading edge at k = 0 and the trailing edge at k = 7. On the way back kk
  // mirrors k, so k = 8 uses the chord position of k = 6.
  f.cols = 2 * half;
  for (int j = 0; j <= finRows; ++j) {
    const double t = static_cast<double>(j) / finRows;
    const double y = a.finRootY + (a.finTipY - a.finRootY) * t;
    const double le = a.finRootLE + (a.finTipLE - a.finRootLE) * t;
    const double te = a.finRootTE + (a.finTipTE - a.finRootTE) * t;
    const double chord = te - le;
    for (int k = 0; k < 2 * half; ++k) {
      // Around the section: LE to TE on +x, back to LE on -x.
      const int kk = k <= half ? k : 2 * half - k;
      const double c = (1.0 - std::cos(M_PI * kk / half)) / 2.0;
      const double sign = k <= half ? 1.0 : -1.0;
      // The edges lie on the centre plane, where both sides meet.
      const bool edge = kk == 0 || kk == half;
      // Away from the edges the fin is at least 0.004 thick to each side, which keeps its two
      // faces apart near the thin trailing edge.
      const double x =
          edge ? 0.0 : sign * std::max(HalfThickness(c, a.finThickness) * chord, 0.004);
      const double z = le + c * chord;
      f.points.push_back({x, y, z});
      f.uvs.push_back(uvOf(z, y));
    }
  }
  auto finInside = [&a](Vec3 p) {
    const double t = std::clamp((p.y - a.finRootY) / (a.finTipY - a.finRootY), 0.0, 1.0);
    const double le = a.finRootLE + (a.finTipLE - a.finRootLE) * t;
    const double te = a.finRootTE + (a.finTipTE - a.finRootTE) * t;
    return Vec3{0, p.y, 0.5 * (le + te)};
  };
  // Has to be read before the fin grid is added, as the root and tip caps below find their rings
  // by counting from it.
  const int finBase = static_cast<int>(mesh.positions.size());
  AddGrid(mesh, f, 0, finInside, true);
  // The root may stick out behind a short tail, so close it too.
  std::vector<int> root;
  for (int k = 0; k < 2 * half; ++k) root.push_back(finBase + k);
  const double rootMid = 0.5 * (a.finRootLE + a.finRootTE);
  AddFan(mesh, root, {0, a.finRootY, rootMid}, uvOf(rootMid, a.finRootY + 0.01), 0, [&](Vec3) {
    return Vec3{0, a.finRootY + 0.2, rootMid};
  });
  std::vector<int> tip;
  // The last row of the fin grid: six rows of 14 vertices after finBase.
  for (int k = 0; k < 2 * half; ++k) tip.push_back(finBase + finRows * 2 * half + k);
  const double tipMid = 0.5 * (a.finTipLE + a.finTipTE);
  AddFan(mesh, tip, {0, a.finTipY, tipMid}, uvOf(tipMid, a.finTipY - 0.01), 0, [&](Vec3) {
    return Vec3{0, a.finTipY - 0.2, tipMid};
  });

  // Equal or reversed ends mean the plane has no cabin roof. The roof gets one UV for all its
  // vertices, so it wears a single colour taken from just below the deck.
  if (a.cabinRoof[1] > a.cabinRoof[0]) {
    const double zm = 0.5 * (a.cabinRoof[0] + a.cabinRoof[1]);
    mesh.Append(CabinRoof(a, uvOf(zm, a.top(zm) - 0.03)));
  }

  // Window posts from the sill to the roof, just outside the glazing; they wear the paint of
  // the side just below the sill.
  for (const auto& post : a.cabinPosts) {
    // A post runs from the sill at its first z to the roof at its second, so a slanted post has
    // two different values.
    const double z0 = post[0], z1 = post[1];
    const double base0 = a.top(z0) - 0.04, base1 = a.top(z1) - 0.04;
    const double w0 = BodyHalfWidthAt(a, z0, base0) * a.canopyWidth;
    const double w1 = BodyHalfWidthAt(a, z1, base1) * a.canopyWidth;
    const double roof1 = std::max(a.canopyTop(z1), base1 + 0.004);
    for (double side : {-1.0, 1.0}) {
      // The foot stands 0.012 outside the glass. The head comes in to 0.94 of the width, since the
      // arch narrows on its way to the roof.
      Mesh bar = Bar({side * (w0 + 0.012), a.top(z0) - 0.03, z0},
                     {side * (w1 * 0.94 + 0.012), roof1 - 0.005, z1}, 0.045, 0.022, {1, 0, 0}, 0);
      // Every vertex gets the same UV, which gives the post one flat colour.
      for (auto& uv : bar.uvs) uv = uvOf(z0, a.top(z0) - 0.03);
      mesh.Append(bar);
    }
  }
  return mesh;
}

// Builds the glazing as a separate mesh with its own colour and alpha; it uses the same Glass
// sections as the roof shell, so the two fit.
Mesh BuildCanopy(const Aircraft& a) {
  Mesh mesh;
  mesh.materials.push_back(ColourMaterial(a.canopyColour, a.canopyAlpha));
  mesh.materials[0].power = 40;
  mesh.materials[0].sr = mesh.materials[0].sg = mesh.materials[0].sb = 0.8f;
  const int stations = 14, around = 12;
  // Each section runs over the roof from one sill to the other and closes along the floor
  // through a point on the centre line, so the glazing is a closed solid.
  Grid g;
  g.rows = stations + 1;
  // 13 points over the arch and one on the floor. The grid is wrapped, and the floor point joins
  // the two sills.
  g.cols = around + 2;
  for (int i = 0; i <= stations; ++i) {
    const double t = static_cast<double>(i) / stations;
    const double z = a.canopyZ0 + (a.canopyZ1 - a.canopyZ0) * t;
    const GlassSection glass = Glass(a, z);
    for (int k = 0; k <= around; ++k) {
      g.points.push_back(glass.At(z, M_PI * k / around));
      g.uvs.push_back({static_cast<double>(k) / around, t});
    }
    g.points.push_back({0, glass.base, z});
    g.uvs.push_back({0.5, t});
  }
  const auto inside = [&](Vec3 p) {
    const double z = std::clamp(p.z, a.canopyZ0, a.canopyZ1);
    const GlassSection glass = Glass(a, z);
    // A point low inside the glazing, 30% of the way from base to roof, so that both the arch and
    // the flat floor face away from it.
    return Vec3{0, glass.base + 0.3 * (glass.roof - glass.base), z};
  };
  AddGrid(mesh, g, 0, inside, true);
  for (int end = 0; end < 2; ++end) {
    const int row = end == 0 ? 0 : stations;
    const double z = end == 0 ? a.canopyZ0 : a.canopyZ1;
    std::vector<int> ring;
    // The end cap takes the full row, floor point included; its centre lies on the end plane at
    // 40% of the height.
    for (int k = 0; k < g.cols; ++k) ring.push_back(row * g.cols + k);
    const GlassSection glass = Glass(a, z);
    const Vec3 centre{0, glass.base + 0.4 * (glass.roof - glass.base), z};
    AddFan(mesh, ring, centre, {0.5, end * 1.0}, 0, [&](Vec3) {
      return centre + Vec3{0, 0, end == 0 ? 0.3 : -0.3};
    });
  }
  return mesh;
}

// Three ellipsoids placed from the seat point and scaled by pilotScale: body in material 0, head
// in 1 and helmet in 2.
Mesh BuildPilot(const Aircraft& a) {
  Mesh mesh;
  const bool textured = a.model == 4;
  mesh.materials.push_back(ColourMaterial(a.pilotShirt, 1.0f, textured ? "required.bmp" : ""));
  mesh.materials.push_back(ColourMaterial(0xE8B894));
  mesh.materials.push_back(ColourMaterial(a.pilotHelmet));
  const double s = a.pilotScale;
  const Vec3 seat = a.pilotSeat;
  mesh.Append(
      Ellipsoid(seat + Vec3{0, 0.11 * s, 0.02 * s}, {0.12 * s, 0.15 * s, 0.085 * s}, 6, 10, 0));
  Mesh head = Ellipsoid(seat + Vec3{0, 0.30 * s, 0}, {0.066 * s, 0.078 * s, 0.072 * s}, 6, 10, 1);
  mesh.Append(head);
  Mesh helmet =
      Ellipsoid(seat + Vec3{0, 0.325 * s, 0.012 * s}, {0.074 * s, 0.066 * s, 0.078 * s}, 5, 10, 2);
  mesh.Append(helmet);
  // UVs are made over the whole figure first; for the textured model they are then squeezed into a
  // small corner patch of the texture. Reversing the two steps would overwrite the patch.
  PlanarUvs(mesh);
  if (textured)
    for (auto& uv : mesh.uvs) uv = {0.1 + uv.u * 0.1, 0.1 + uv.v * 0.1};
  mesh.SortFacesByMaterial();
  return mesh;
}

// A wheel about the x axis at `c`: tyre (material 0) and hub (material 1).
Mesh Wheel(Vec3 c, double r, double w, int segments) {
  const double h = w / 2;
  // Pairs of offset along the axle and radius. The profile starts and ends at radius 0, so the
  // turned wheel is closed at both sides.
  std::vector<std::array<double, 2>> prof = {
      {-h * 0.7, 0}, {-h * 0.7, 0.42 * r}, {-h, 0.68 * r}, {-h * 0.8, 0.92 * r}, {-h * 0.35, r},
      {h * 0.35, r}, {h * 0.8, 0.92 * r},  {h, 0.68 * r},  {h * 0.7, 0.42 * r},  {h * 0.7, 0}};
  Mesh m = Lathe(prof, segments, c + Vec3{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
  for (size_t f = 0; f < m.faces.size(); ++f) {
    Vec3 centre{0, 0, 0};
    for (int k = 0; k < 3; ++k) centre = centre + m.positions[m.faces[f][k]] * (1.0 / 3.0);
    const double radial = std::hypot(centre.y - c.y, centre.z - c.z);
    // Lathe gives all faces one material, so they are sorted out by the distance of their centres
    // from the axle. Triangles of the hub disc, which reaches 0.42 r, have centres near 0.28 r and
    // fall well inside the limit.
    m.faceMaterial[f] = radial < 0.5 * r ? 1 : 0;
  }
  return m;
}

// Gear and strut positions are stored for side -1; this gives the other side.
Vec3 Mirror(Vec3 p) {
  return {-p.x, p.y, p.z};
}

Mesh BuildWheels(const Aircraft& a) {
  Mesh mesh;
  mesh.materials.push_back(ColourMaterial(0x262626));
  mesh.materials[0].sr = mesh.materials[0].sg = mesh.materials[0].sb = 0.1f;
  mesh.materials.push_back(ColourMaterial(0xC8C8C8));
  mesh.Append(Wheel(a.axle, a.wheelRadius, a.wheelWidth, 14));
  mesh.Append(Wheel(Mirror(a.axle), a.wheelRadius, a.wheelWidth, 14));
  // Exactly one third wheel is added: at the nose for a tricycle, otherwise at the tail, narrower
  // than the main wheels in both cases.
  if (a.tricycle) {
    mesh.Append(Wheel(a.noseAxle, a.noseWheelRadius, a.wheelWidth * 0.85, 12));
  } else {
    mesh.Append(Wheel(a.tailWheel, a.tailWheelRadius, a.wheelWidth * 0.6, 10));
    // Tail wheel wire up into the fuselage.
    Mesh wire = Tube(a.tailWheel + Vec3{0, 0, 0}, a.tailWheel + Vec3{0, 0.18, -0.08}, 0.012, 6, 1);
    mesh.Append(wire);
  }
  PlanarUvs(mesh);
  // The wheels were appended one after another, each with tyre and hub faces, so the materials are
  // interleaved until this groups them.
  mesh.SortFacesByMaterial();
  return mesh;
}

// One landing-gear side; side is -1 for "01" and +1 for "02". The nose leg goes with "01".
Mesh BuildLeg(const Aircraft& a, double side) {
  Mesh mesh;
  mesh.materials.push_back(ColourMaterial(a.strutColour));
  mesh.materials[0].sr = mesh.materials[0].sg = mesh.materials[0].sb = 0.6f;
  // Takes a stored point to this leg's side. Offsets written with `side` below must not go through
  // it as well, or they would be mirrored twice.
  auto S = [side](Vec3 p) { return side < 0 ? p : Mirror(p); };
  const Vec3 top = S(a.legTop), axle = S(a.axle);
  const Vec3 inward{-side * -1.0, 0, 0};  // towards the centre line
  // The leg ends 0.75 of the wheel's width inboard of its centre. The tyre reaches 0.5, so a
  // quarter of the width stays free between them.
  const Vec3 hubInner = axle + Vec3{side * -1.0 * (a.wheelWidth * 0.75), 0, 0};
  (void)inward;
  switch (a.gear) {
    case Gear::SpringLeg:
      mesh.Append(Bar(top, hubInner + Vec3{0, 0.02, 0}, 0.10, 0.028, {1, 0, 0}, 0));
      break;
    // Two tubes from the body, the rear one 0.42 further aft, meet at the hub, with a third from
    // the centre line to brace them.
    case Gear::VStrut: {
      const Vec3 rear = top + Vec3{0, 0.02, 0.42};
      mesh.Append(Tube(top, hubInner, 0.024, 8, 0));
      mesh.Append(Tube(rear, hubInner, 0.024, 8, 0));
      mesh.Append(Tube({0, top.y - 0.04, axle.z - 0.02}, hubInner, 0.02, 8, 0));
      break;
    }
    case Gear::Oleo: {
      // The thick upper tube covers 55% of the leg and the thinner one continues to the hub, so
      // the leg looks telescoped.
      const Vec3 mid = Lerp(top, hubInner, 0.55);
      mesh.Append(Tube(top, mid, 0.04, 10, 0));
      mesh.Append(Tube(mid, hubInner + Vec3{0, 0.02, 0}, 0.026, 10, 0));
      break;
    }
    case Gear::Wire:
      mesh.Append(Tube(top, hubInner, 0.022, 8, 0));
      mesh.Append(
          Tube(top + Vec3{side * -0.0, 0, 0}, top + Vec3{-side * 0.0, 0, 0.12}, 0.022, 8, 0));
      break;
  }
  // Axle stub through the wheel.
  mesh.Append(Tube(hubInner, axle + Vec3{side * a.wheelWidth * 0.6, 0, 0}, 0.016, 6, 0));
  // The nose leg belongs to side -1 alone; built on both sides it would be in the plane twice.
  if (a.tricycle && side < 0) {
    const Vec3 fork = a.noseAxle + Vec3{0, 0.02, 0};
    if (a.gear == Gear::Wire) {
      mesh.Append(Tube(a.noseLegTop, a.noseLegTop + Vec3{0, -0.12, -0.04}, 0.022, 8, 0));
      mesh.Append(
          Tube(a.noseLegTop + Vec3{0, -0.12, -0.04}, fork + Vec3{0, 0.06, 0.1}, 0.022, 8, 0));
      mesh.Append(Tube(fork + Vec3{0, 0.06, 0.1}, fork, 0.022, 8, 0));
    } else {
      mesh.Append(Tube(a.noseLegTop, Lerp(a.noseLegTop, fork, 0.5), 0.036, 10, 0));
      mesh.Append(Tube(Lerp(a.noseLegTop, fork, 0.5), fork + Vec3{0, a.noseWheelRadius * 0.9, 0},
                       0.024, 10, 0));
    }
    // Fork arms either side of the nose wheel.
    const double hw = a.wheelWidth * 0.6;
    const Vec3 crown = fork + Vec3{0, a.noseWheelRadius * 0.9, 0};
    mesh.Append(Bar(crown + Vec3{-hw, 0, 0}, fork + Vec3{-hw, 0, 0}, 0.05, 0.014, {1, 0, 0}, 0));
    mesh.Append(Bar(crown + Vec3{hw, 0, 0}, fork + Vec3{hw, 0, 0}, 0.05, 0.014, {1, 0, 0}, 0));
    mesh.Append(Tube(crown + Vec3{-hw, 0, 0}, crown + Vec3{hw, 0, 0}, 0.018, 6, 0));
  }
  PlanarUvs(mesh);
  return mesh;
}

Mesh BuildPant(const Aircraft& a, double side) {
  Mesh mesh;
  const bool textured = a.model == 4;
  mesh.materials.push_back(ColourMaterial(a.pantColour, 1.0f, textured ? "required1.bmp" : ""));
  mesh.materials[0].sr = mesh.materials[0].sg = mesh.materials[0].sb = 0.5f;
  const Vec3 axle = side < 0 ? a.axle : Mirror(a.axle);
  const double r = a.wheelRadius;
  switch (a.pants) {
    case Pants::Spat: {
      // Pairs of distance from the front and radius. The nose is an elliptic quarter and the tail
      // a power curve; both give rmax at u = 0.36, so they join without a step, and both ends
      // close at radius 0.
      std::vector<std::array<double, 2>> prof;
      const int n = 10;
      const double len = 2.9 * r, rmax = 0.86 * r, front = 0.36;
      for (int i = 0; i <= n; ++i) {
        const double u = static_cast<double>(i) / n;
        double rad;
        if (u < front) {
          const double q = (front - u) / front;
          rad = rmax * std::sqrt(std::max(0.0, 1 - q * q));
        } else {
          const double q = (u - front) / (1 - front);
          rad = rmax * std::max(0.0, 1 - std::pow(q, 1.7));
        }
        prof.push_back({u * len, rad});
      }
      // Moves the start forwards by front * len, which brings the widest section to the axle's z.
      const Vec3 start = axle + Vec3{0, 0.22 * r, -front * len};
      Mesh spat = Lathe(prof, 12, start, {0, 0, 1}, {0, 1, 0}, 0);
      // The spat is turned round and then scaled in x only, to a half width of half the wheel plus
      // 0.035. For a wheel 0.1 wide that is 0.085.
      const double xs = (a.wheelWidth * 0.5 + 0.035) / rmax;
      for (auto& p : spat.positions) p.x = axle.x + (p.x - axle.x) * xs;
      mesh.Append(spat);
      break;
    }
    case Pants::HubCap: {
      const double o = side * (a.wheelWidth * 0.5);
      Mesh cap = Lathe({{0, 0}, {0, 0.62 * r}, {0.02, 0.6 * r}, {0.04, 0.4 * r}, {0.05, 0}}, 16,
                       axle + Vec3{o * 0.95, 0, 0}, {side, 0, 0}, {0, 1, 0}, 0);
      mesh.Append(cap);
      break;
    }
    case Pants::Door: {
      // The offset points outboard, so the door stands 0.03 clear of the tyre's outer side.
      const double o = side * (a.wheelWidth * 0.5 + 0.03);
      const Vec3 top = side < 0 ? a.legTop : Mirror(a.legTop);
      // A plate along the strut, wide fore and aft.
      Mesh door = Bar(Vec3{axle.x + o, top.y - 0.03, axle.z},
                      Vec3{axle.x + o, axle.y + 0.25 * r, axle.z}, 1.2 * r, 0.016, {1, 0, 0}, 0);
      mesh.Append(door);
      mesh.Append(Lathe({{0, 0}, {0, 0.55 * r}, {0.03, 0.5 * r}, {0.045, 0}}, 14,
                        axle + Vec3{o * 0.75, 0, 0}, {side, 0, 0}, {0, 1, 0}, 0));
      break;
    }
    case Pants::Collar: {
      const double o = side * (a.wheelWidth * 0.5 + 0.005);
      mesh.Append(Lathe({{0, 0}, {0, 0.28 * r}, {0.05, 0.28 * r}, {0.05, 0}}, 12,
                        axle + Vec3{o, 0, 0}, {side, 0, 0}, {0, 1, 0}, 0));
      // The inner collar. The lathe grows 0.05 towards `side`, so it starts 0.05 further inboard
      // to end with the same 0.005 gap to the wheel as the outer one.
      mesh.Append(Lathe({{0, 0}, {0, 0.28 * r}, {0.05, 0.28 * r}, {0.05, 0}}, 12,
                        axle - Vec3{o + side * 0.05, 0, 0}, {side, 0, 0}, {0, 1, 0}, 0));
      break;
    }
  }
  PlanarUvs(mesh);
  return mesh;
}

// Turns the vertices from x towards y and leaves z alone. As a pure rotation it keeps the winding
// of the faces.
void RotateAboutZ(Mesh& m, Vec3 centre, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for (auto& p : m.positions) {
    const double x = p.x - centre.x, y = p.y - centre.y;
    p.x = centre.x + c * x - s * y;
    p.y = centre.y + s * x + c * y;
  }
}

Mesh BuildSpinner(const Aircraft& a) {
  Mesh mesh;
  mesh.materials.push_back(ColourMaterial(a.spinnerColour));
  mesh.materials[0].sr = mesh.materials[0].sg = mesh.materials[0].sb = 0.7f;
  mesh.materials[0].power = 30;
  mesh.materials.push_back(ColourMaterial(0x2A2A2A));
  const double yc = 0.5 * (a.top(a.zNose) + a.bottom(a.zNose));
  const double len = a.spinnerLength, r = a.spinnerRadius;
  // Starts with the flat back plate from the axis out to r; the loop then adds the nose from there
  // to the tip.
  std::vector<std::array<double, 2>> prof = {{0, 0}, {0, r}};
  const int n = 9;
  for (int i = 1; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    // At sharpness 1 the profile is an ellipse, with 0.8 r left at t = 0.6. At sharpness 2 it is
    // 0.63 r, so larger values make a more pointed spinner.
    const double rad =
        r * std::pow(std::max(0.0, 1.0 - std::pow(t, 2.0 / a.spinnerSharpness)), 0.5);
    // The last radius is set to exactly 0 so that the tip closes.
    prof.push_back({t * len, i == n ? 0.0 : rad});
  }
  // The spinner stands 0.01 ahead of the nose and grows along -z, which is forwards.
  const Vec3 base{0, yc, a.zNose - 0.01};
  mesh.Append(Lathe(prof, 16, base, {0, 0, -1}, {0, 1, 0}, 0));
  // Propeller blades behind the spinner's widest part.
  const Vec3 hub = base + Vec3{0, 0, -0.06};
  // Each blade is shaped and twisted while it stands upright along y, then turned to its place
  // about the hub. After the turn, the twist's fixed y axis would no longer be the blade's. With
  // no blades the loop, and its division by propBlades, is skipped.
  for (int b = 0; b < a.propBlades; ++b) {
    const double pr = a.propRadius;
    Mesh blade = Ellipsoid(hub + Vec3{0, pr * 0.52, 0}, {0.055, pr * 0.5, 0.014}, 6, 8, 1);
    // Blade pitch: twist about the blade's own axis.
    for (auto& p : blade.positions) {
      const double x = p.x - hub.x, z = p.z - hub.z;
      const double ang = 0.35;
      p.x = hub.x + std::cos(ang) * x - std::sin(ang) * z;
      p.z = hub.z + std::sin(ang) * x + std::cos(ang) * z;
    }
    RotateAboutZ(blade, hub, 2.0 * M_PI * b / a.propBlades + 0.5);
    mesh.Append(blade);
  }
  PlanarUvs(mesh);
  mesh.SortFacesByMaterial();
  return mesh;
}

Mesh BuildSkin(const Aircraft& a, const std::vector<Panel>& panels, int size, double side,
               bool upper, const char* texture, bool withStruts) {
  Mesh mesh;
  mesh.materials.push_back(ColourMaterial(0xFFFFFF, 1.0f, texture));
  // Side -1 is passed as the right side, matching PaintSurfaces. Count, size, side and top or
  // bottom must agree with the painted image, or the UVs point at the wrong panel.
  const auto rects = PlanRects(panels.size(), size, side < 0, !upper);
  // Fewer steps on the stab and on two-panel wings keep the plane inside its budget.
  const int spanSteps = size == 256 ? (panels.size() > 1 ? 9 : 10) : 6;
  const int chordSteps = size == 256 ? (panels.size() > 1 ? 8 : 10) : 8;
  for (size_t i = 0; i < panels.size(); ++i)
    AddSkin(mesh, panels[i], rects[i], size, side, upper, 0, spanSteps, chordSteps);
  // BuildPlane asks for struts on the bottom wing skins only, so each side gets them once.
  if (withStruts && !a.wingStruts.empty()) {
    mesh.materials.push_back(ColourMaterial(a.wingStrutColour));
    const int mat = 1;
    // Marks where the strut vertices begin, so that the UVs of the wing skin before them are left
    // as they are.
    const size_t first = mesh.positions.size();
    for (const auto& s : a.wingStruts) {
      const Vec3 p = side < 0 ? s[0] : Mirror(s[0]);
      const Vec3 q = side < 0 ? s[1] : Mirror(s[1]);
      mesh.Append(Tube(p, q, a.strutRadius, 8, mat));
    }
    // Struts take the texture coordinate of the panel root; they are not textured.
    for (size_t i = first; i < mesh.positions.size(); ++i) mesh.uvs[i] = {0.5, 0.5};
  }
  mesh.SortFacesByMaterial();
  return mesh;
}

// ---------------------------------------------------------------------------------------
// Checks on what the program relies on.

void CheckTexturedUvs(const Mesh& mesh, const Image& img, uint32_t background, const char* what,
                      std::vector<std::string>& problems) {
  int bad = 0;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    // Material 0 is the textured one; faces in another material, such as wing struts, do not read
    // the image.
    if (mesh.faceMaterial[f] != 0) continue;
    Vec2 c{0, 0};
    // Tests the three corners and then the centroid, which the first three rounds add up in c. The
    // centroid catches a triangle that spans background although its corners are on paint.
    for (int k = 0; k <= 3; ++k) {
      Vec2 uv;
      if (k < 3) {
        uv = mesh.uvs[mesh.faces[f][k]];
        c.u += uv.u / 3;
        c.v += uv.v / 3;
      } else {
        uv = c;
      }
      // A UV of exactly 1 would give column 256 of a 256-pixel image, so it is clamped to 255. UVs
      // out of range are still counted as bad below; the clamp just keeps the read inside the
      // image.
      const int x = std::clamp(static_cast<int>(uv.u * img.width), 0, img.width - 1);
      const int y = std::clamp(static_cast<int>(uv.v * img.height), 0, img.height - 1);
      if (uv.u < 0 || uv.u > 1 || uv.v < 0 || uv.v > 1 || img.At(x, y) == Opaque(background)) ++bad;
    }
  }
  if (bad)
    problems.push_back(std::string(what) + ": " + std::to_string(bad) +
                       " UV samples on background");
}

void CheckHitArea(const Image& img, const HitArea& h, const char* what,
                  std::vector<std::string>& problems) {
  // The whole rectangle must belong to the region that contains the seed, so that a click anywhere
  // in it picks the same panel. One miss is enough to report, so the check stops there.
  const auto region = FloodRegion(img, h.sx, h.sy);
  for (int y = h.y0; y < h.y1; ++y)
    for (int x = h.x0; x < h.x1; ++x)
      if (!region[static_cast<size_t>(y) * img.width + x]) {
        problems.push_back(std::string(what) + " swatch area is not one panel at " +
                           std::to_string(x) + "," + std::to_string(y));
        return;
      }
}

}  // namespace

// Paints the fuselage, four wing and four stab images. The loops rely on RWT to LWB and RST to LSB
// being consecutive values.
std::array<Image, 9> PaintSurfaces(const Aircraft& a, const Font& labelFont) {
  std::array<Image, 9> surfaces;
  surfaces[FSE] = PaintFuselage(a, MakeSideMap(a), labelFont);
  for (int s = RWT; s <= LWB; ++s) {
    const bool right = s == RWT || s == RWB, bottom = s == RWB || s == LWB;
    surfaces[s] = PaintPlanform(a, a.wing, PlanRects(a.wing.size(), 256, right, bottom), 256,
                                bottom ? a.wingBottomColour : a.wingColour, a.paintWing, bottom);
  }
  const std::vector<Panel> stab = {a.stab};
  for (int s = RST; s <= LSB; ++s) {
    const bool right = s == RST || s == RSB, bottom = s == RSB || s == LSB;
    surfaces[s] = PaintPlanform(a, stab, PlanRects(1, 128, right, bottom), 128,
                                bottom ? a.stabBottomColour : a.stabColour, a.paintStab, bottom);
  }
  return surfaces;
}

// Builds all parts first, then paints and checks. Faults in the result are gathered in
// out.problems and the plane is returned all the same, so the caller has to look at that list.
BuiltPlane BuildPlane(const Aircraft& a, const Font& labelFont) {
  BuiltPlane out;
  const SideMap side = MakeSideMap(a);
  const auto K = [](PartKind k) { return static_cast<size_t>(k); };

  out.parts[K(PartKind::FUSE)] = BuildFuselage(a, side);
  out.parts[K(PartKind::CANOPY)] = BuildCanopy(a);
  out.parts[K(PartKind::PILOT)] = BuildPilot(a);
  out.parts[K(PartKind::WHEELS)] = BuildWheels(a);
  out.parts[K(PartKind::LEG01)] = BuildLeg(a, -1);
  out.parts[K(PartKind::LEG02)] = BuildLeg(a, +1);
  out.parts[K(PartKind::PANT01)] = BuildPant(a, -1);
  out.parts[K(PartKind::PANT02)] = BuildPant(a, +1);
  out.parts[K(PartKind::SPINNER)] = BuildSpinner(a);
  out.parts[K(PartKind::WING01T)] = BuildSkin(a, a.wing, 256, -1, true, "required.bmp", false);
  out.parts[K(PartKind::WING01B)] = BuildSkin(a, a.wing, 256, -1, false, "required.bmp", true);
  out.parts[K(PartKind::WING02T)] = BuildSkin(a, a.wing, 256, +1, true, "required.bmp", false);
  out.parts[K(PartKind::WING02B)] = BuildSkin(a, a.wing, 256, +1, false, "required.bmp", true);
  const std::vector<Panel> stab = {a.stab};
  out.parts[K(PartKind::STAB01T)] = BuildSkin(a, stab, 128, -1, true, "required2.bmp", false);
  out.parts[K(PartKind::STAB01B)] = BuildSkin(a, stab, 128, -1, false, "required2.bmp", false);
  out.parts[K(PartKind::STAB02T)] = BuildSkin(a, stab, 128, +1, true, "required2.bmp", false);
  out.parts[K(PartKind::STAB02B)] = BuildSkin(a, stab, 128, +1, false, "required2.bmp", false);

  // Sharp edges (ribs, firewalls, the fin's trailing edge) get vertices on each side.
  for (Mesh& m : out.parts) SplitCreases(m, 0.5);

  out.surfaces = PaintSurfaces(a, labelFont);

  // One index serves both arrays, so the first kSurfaceCount part kinds must be in the same order
  // as the surfaces that they wear.
  for (int s = 0; s < kSurfaceCount; ++s) {
    const std::string what = a.name + " " + SurfaceCode(s).value;
    CheckTexturedUvs(out.parts[s], out.surfaces[s], a.background, what.c_str(), out.problems);
  }
  CheckHitArea(out.surfaces[FSE], kCanopyArea, (a.name + " canopy").c_str(), out.problems);
  for (const auto& b : kBoxes)
    CheckHitArea(out.surfaces[FSE], b, (a.name + " " + b.label).c_str(), out.problems);
  return out;
}

// Goes through all parts twice, passing true to the rasterizer on the second pass, so whatever it
// draws for that flag comes after the first pass of every part.
void DrawPlane(Rasterizer& r, const BuiltPlane& p, const Camera& cam) {
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 0; k < kPartKindCount; ++k) {
      // One slot per material, with null for no image. Only the painted surfaces get one, in slot
      // 0, so their textured material must come first. The pointers refer to images inside p.
      std::vector<const Image*> textures(p.parts[k].materials.size(), nullptr);
      if (k < kSurfaceCount) textures[0] = &p.surfaces[k];
      r.Draw(p.parts[k], textures, cam, pass == 1);
    }
}

}  // namespace artgen
