// SPDX-License-Identifier: GPL-3.0-or-later
#include "flight/airframe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace flight {
namespace {

constexpr double kDegree = M_PI / 180;
// A strip's vertices split into stacked panels (a biplane's wings) across gaps this tall.
constexpr double kPanelGap = 0.06;
// Fuselage vertices closer than this to the centre plane belong to the fin.
constexpr double kFinHalfThickness = 0.01;
constexpr int kStripsPerHalf = 10;
constexpr int kFinStrips = 4;
constexpr int kBodySlices = 40;

// The matrix works in drawing units, its translation row included, so the scale to metres comes
// last.
Vec ToMetres(const gfx::Vec3& p, const gfx::Matrix& m) {
  // Row vector times the drawing matrix, as the device transforms it.
  const double x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  const double y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  const double z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
  return Vec{x, y, z} * kMetresPerUnit;
}

// A part's points in metres, with the mesh's indices unchanged: indices[i] still picks from
// `points` of the same part.
struct Placed {
  PartKind kind;
  std::vector<Vec> points;
  std::vector<uint16_t> indices;
};

std::vector<Vec> PointsOf(const std::vector<Placed>& parts, std::initializer_list<PartKind> kinds) {
  std::vector<Vec> out;
  for (const Placed& p : parts)
    if (std::find(kinds.begin(), kinds.end(), p.kind) != kinds.end())
      out.insert(out.end(), p.points.begin(), p.points.end());
  return out;
}

// Mass per square metre of a part's surface; SkinAndMotorMasses multiplies it by each triangle's
// area. Kinds not named here count as fittings.
double SkinDensity(PartKind kind, const BuildOptions& o) {
  switch (kind) {
    case PartKind::FUSE:
      return o.fuselageShellDensity;
    case PartKind::WING01T:
    case PartKind::WING01B:
    case PartKind::WING02T:
    case PartKind::WING02B:
      return o.wingSkinDensity;
    case PartKind::STAB01T:
    case PartKind::STAB01B:
    case PartKind::STAB02T:
    case PartKind::STAB02B:
      return o.tailSkinDensity;
    default:
      return o.fittingDensity;
  }
}

struct MassPoint {
  double mass;
  Vec at;
};

// Strips of one wing or stab half (both skins), in model metres. `side` is the sign of x.
std::vector<Strip> HalfStrips(const std::vector<Vec>& points, SurfaceRole role, double side) {
  // The points are sorted into equal bands by distance from the centre plane, each band is split
  // by height into stacked panels, and each panel gives one strip from its foremost and rearmost
  // points. Lower z is further forward. A last pass fits the dihedral of each level and sets the
  // strips' axes.
  std::vector<Strip> strips;
  std::vector<int> stripLevel;
  if (points.empty()) return strips;
  double uMin = std::numeric_limits<double>::max(), uMax = 0;
  for (const Vec& p : points) {
    uMin = std::min(uMin, std::abs(p.x));
    uMax = std::max(uMax, std::abs(p.x));
  }
  const double width = (uMax - uMin) / kStripsPerHalf;
  // With all points at one distance from the centre plane there is no span to divide, and the
  // binning below would divide by zero.
  if (width <= 0) return strips;
  std::array<std::vector<Vec>, kStripsPerHalf> bins;
  for (const Vec& p : points) {
    // The outermost point works out at index kStripsPerHalf, one past the end, so it is put into
    // the last band.
    const int b = std::min(kStripsPerHalf - 1, int((std::abs(p.x) - uMin) / width));
    bins[b].push_back(p);
  }
  // level -> (span coordinate, height) of its strips, for the dihedral fit
  std::map<int, std::vector<std::array<double, 2>>> levels;
  for (int b = 0; b < kStripsPerHalf; ++b) {
    std::vector<Vec>& bin = bins[b];
    if (bin.empty()) continue;
    // Sorting by height makes a gap between panels show up as a jump between neighbours. It has to
    // be done before `le` and `te` point into the bin.
    std::sort(bin.begin(), bin.end(), [](const Vec& a, const Vec& c) { return a.y < c.y; });
    size_t start = 0;
    int level = 0;
    // i runs one past the last point so that the final panel is closed too. Heights 0.00, 0.02,
    // 0.20 and 0.22 split at i = 2, where the jump is 0.18, and the second panel ends at i = 4.
    for (size_t i = 1; i <= bin.size(); ++i) {
      if (i < bin.size() && bin[i].y - bin[i - 1].y < kPanelGap) continue;
      const Vec* le = &bin[start];
      const Vec* te = &bin[start];
      for (size_t k = start; k < i; ++k) {
        if (bin[k].z < le->z) le = &bin[k];
        if (bin[k].z > te->z) te = &bin[k];
      }
      const double chord = te->z - le->z;
      // Panels with a chord of a centimetre or less give no strip and use up no level number, so
      // the next panel above takes that level.
      if (chord > 0.01) {
        Strip s;
        s.role = role;
        s.chord = chord;
        s.width = width;
        s.leadingEdgeZ = le->z;
        // Positive when the leading edge is the higher one: 0.01 m of rise over a chord of 0.2 m
        // gives about 0.05 rad.
        s.incidence = std::atan2(le->y - te->y, chord);
        // Spanwise the point is the middle of the band, in height the mean of the two edges, and
        // in z a quarter of the chord behind the leading edge.
        s.quarterChord = {side * (uMin + (b + 0.5) * width), 0.5 * (le->y + te->y),
                          le->z + 0.25 * chord};
        strips.push_back(s);
        stripLevel.push_back(level);
        levels[level].push_back({std::abs(s.quarterChord.x), s.quarterChord.y});
        ++level;
      }
      start = i;
    }
  }
  // The dihedral of each level: a least-squares line of height over span.
  std::map<int, double> slope;
  for (auto& [level, pts] : levels) {
    double su = 0, sy = 0, suu = 0, suy = 0;
    for (auto& [u, y] : pts) {
      su += u, sy += y, suu += u * u, suy += u * y;
    }
    const double n = double(pts.size());
    const double d = n * suu - su * su;
    // A level with a single strip, or with no spread along the span, counts as flat. Heights 0,
    // 0.01 and 0.02 at 0.1, 0.2 and 0.3 give d = 0.06 and a slope of 0.006 / 0.06 = 0.1.
    slope[level] = pts.size() > 1 && d > 1e-12 ? (n * suy - su * sy) / d : 0;
  }
  for (size_t i = 0; i < strips.size(); ++i) {
    Strip& s = strips[i];
    const double k = slope[stripLevel[i]];
    // The span axis points outwards on both halves. The normal is at right angles to it and keeps
    // a positive y on either side, so both halves agree on which way is up.
    s.span = Normalized(Vec{side, k, 0});
    s.normal = Normalized(Vec{-side * k, 1, 0});
    s.chordwise = {0, 0, 1};
    s.zeroLiftAngle = role == SurfaceRole::Wing ? -2 * kDegree : 0;
  }
  return strips;
}

// Span and area of each stacked level of a surface pair, for its aspect ratio.
void SetAspectRatios(std::vector<Strip>& strips, size_t first) {
  // Covers every strip from `first` to the end of the list, so it has to run right after a
  // surface's two halves are added and before the next surface follows.
  double span = 0;
  double area = 0;
  int levels = 1;
  double yLow = std::numeric_limits<double>::max(), yHigh = -yLow;
  for (size_t i = first; i < strips.size(); ++i) {
    span = std::max(span, std::abs(strips[i].quarterChord.x) + strips[i].width / 2);
    area += strips[i].chord * strips[i].width;
    yLow = std::min(yLow, strips[i].quarterChord.y);
    yHigh = std::max(yHigh, strips[i].quarterChord.y);
  }
  // A spread in height of more than 0.12 m between the strips counts as two stacked panels.
  if (yHigh - yLow > 2 * kPanelGap) levels = 2;
  // Full span squared over the area of one level. A half span of 0.5 m and 0.2 m² in total give 5;
  // the same area shared by two levels gives 10.
  const double ar = area > 0 ? (2 * span) * (2 * span) / (area / levels) : 6;
  for (size_t i = first; i < strips.size(); ++i) strips[i].aspectRatio = ar;
}

// One step along the fuselage. `any` tells whether body points were found and does not count
// points at the centre plane, which only raise finTop. finTop starts at the lowest double so that
// the first such point replaces it.
struct Slice {
  bool any = false;
  double bodyLow = 0, bodyHigh = 0, halfWidth = 0;
  double finTop = -std::numeric_limits<double>::max();
  bool fin = false;
};

}  // namespace

PartShape ShapeOfMesh(PartKind kind, const gfx::Mesh& mesh, const gfx::Matrix& world) {
  PartShape shape;
  shape.kind = kind;
  shape.world = world;
  const uint32_t stride = gfx::VertexSize(mesh.GetFVF());
  // Without both buffers, or with vertices too small to hold a position, the shape comes back with
  // its kind and matrix but no geometry.
  if (!mesh.vertexBuffer() || !mesh.indexBuffer() || stride < sizeof(gfx::Vec3)) return shape;
  const uint8_t* bytes = mesh.vertexBuffer()->data();
  for (uint32_t i = 0; i < mesh.GetNumVertices(); ++i) {
    gfx::Vec3 p;
    // The position is read from the start of each vertex; the stride steps over whatever else the
    // vertex holds.
    std::memcpy(&p, bytes + size_t(i) * stride, sizeof p);
    shape.positions.push_back(p);
  }
  const uint16_t* idx = mesh.indexBuffer()->data();
  shape.indices.assign(idx, idx + size_t(mesh.GetNumFaces()) * 3);
  return shape;
}

namespace {

// With asDrawn false the parts' matrices are ignored and the base models come out as they were
// designed, which is what BatterySpot balances.
std::vector<Placed> Place(const std::vector<PartShape>& parts, bool asDrawn) {
  std::vector<Placed> placed;
  for (const PartShape& part : parts) {
    Placed p{part.kind, {}, part.indices};
    const gfx::Matrix m = asDrawn ? part.world : gfx::Matrix::Identity();
    for (const gfx::Vec3& v : part.positions) p.points.push_back(ToMetres(v, m));
    placed.push_back(std::move(p));
  }
  return placed;
}

// Every skin by its area, and the motor just behind the spinner.
std::vector<MassPoint> SkinAndMotorMasses(const std::vector<Placed>& placed,
                                          const BuildOptions& options, double* airframeMass,
                                          Vec* spinnerCentre) {
  std::vector<MassPoint> masses;
  *airframeMass = 0;
  for (const Placed& p : placed) {
    const double density = SkinDensity(p.kind, options);
    for (size_t i = 0; i + 2 < p.indices.size(); i += 3) {
      const size_t a = p.indices[i], b = p.indices[i + 1], c = p.indices[i + 2];
      // A triangle with an index outside the part's points is left out, so it adds neither mass
      // nor an invalid read.
      if (a >= p.points.size() || b >= p.points.size() || c >= p.points.size()) continue;
      const double area = 0.5 * Length(Cross(p.points[b] - p.points[a], p.points[c] - p.points[a]));
      // Each triangle becomes a point mass at its centroid.
      masses.push_back({density * area, (p.points[a] + p.points[b] + p.points[c]) / 3});
      *airframeMass += density * area;
    }
  }
  const std::vector<Vec> spinner = PointsOf(placed, {PartKind::SPINNER});
  // The foremost point of the fuselage stands in for the spinner's centre when the plane has no
  // spinner.
  Vec nose{0, 0, std::numeric_limits<double>::max()};
  for (const Vec& p : PointsOf(placed, {PartKind::FUSE}))
    if (p.z < nose.z) nose = p;
  *spinnerCentre = nose;
  if (!spinner.empty()) {
    *spinnerCentre = {};
    for (const Vec& p : spinner) *spinnerCentre += p;
    *spinnerCentre = *spinnerCentre / double(spinner.size());
  }
  // The motor's mass is a share of the skins' mass and is not added to airframeMass, so the
  // battery's share is also taken from the skins alone. It sits 0.06 m behind the spinner's
  // centre, as z grows towards the tail.
  masses.push_back({options.motorShare * *airframeMass, *spinnerCentre + Vec{0, 0, 0.06}});
  return masses;
}

// The mean aerodynamic chord of a wing's strips and its leading edge's z.
void MeanChord(const std::vector<Strip>& strips, double* chord, double* leadingEdge) {
  double area = 0, c2 = 0, le = 0;
  for (const Strip& s : strips) {
    if (s.role != SurfaceRole::Wing) continue;
    const double a = s.chord * s.width;
    area += a;
    // Weighting the chord by area makes wide strips count for more than a plain average would.
    // Strips 0.1 m wide with chords of 0.2 and 0.1 m give 0.005 / 0.03 = 0.167 m, not 0.15. The
    // leading edge is weighted the same way.
    c2 += s.chord * a;
    le += s.leadingEdgeZ * a;
  }
  *chord = area > 0 ? c2 / area : 0;
  *leadingEdge = area > 0 ? le / area : 0;
}

// Where the battery lies in the fuselage's own axes (units): the spot that balances the
// design's base models, unchanged, at `balance` of their mean chord, as a modeller trims a
// new model. Changes of size and position then move the balance as they would on the field.
gfx::Vec3 BatterySpot(const std::vector<PartShape>& parts, const BuildOptions& options) {
  const std::vector<Placed> base = Place(parts, false);
  double airframeMass = 0;
  Vec spinner;
  const std::vector<MassPoint> masses = SkinAndMotorMasses(base, options, &airframeMass, &spinner);
  double m = 0;
  Vec moment;
  for (const MassPoint& p : masses) m += p.mass, moment += p.at * p.mass;
  std::vector<Strip> wing =
      HalfStrips(PointsOf(base, {PartKind::WING01T, PartKind::WING01B}), SurfaceRole::Wing, -1);
  for (const Strip& s :
       HalfStrips(PointsOf(base, {PartKind::WING02T, PartKind::WING02B}), SurfaceRole::Wing, 1))
    wing.push_back(s);
  double mac = 0, le = 0;
  MeanChord(wing, &mac, &le);
  const std::vector<Vec> fuselage = PointsOf(base, {PartKind::FUSE});
  double zNose = std::numeric_limits<double>::max(), zTail = -zNose, yMid = 0;
  for (const Vec& p : fuselage) {
    zNose = std::min(zNose, p.z), zTail = std::max(zTail, p.z);
    yMid += p.y / double(fuselage.size());
  }
  const double battery = options.batteryShare * airframeMass;
  const double target = le + options.balance * mac;
  // Solves (moment.z + battery * z) / (m + battery) = target for z. With m = 1, moment.z = 0.1,
  // battery = 0.25 and target = 0.15, z is (0.1875 - 0.1) / 0.25 = 0.35. Where the clamp below
  // takes effect, the balance misses the target.
  double z = (target * (m + battery) - moment.z) / battery;
  // It has to fit in the front of the body.
  z = std::clamp(z, zNose + 0.03 * (zTail - zNose), zNose + 0.75 * (zTail - zNose));
  // Converted back to drawing units because the caller passes the spot through the fuselage's
  // matrix and ToMetres, which applies the scale again.
  return {0, float(yMid / kMetresPerUnit), float(z / kMetresPerUnit)};
}

}  // namespace

bool BuildAirframe(const std::vector<PartShape>& parts, const BuildOptions& options, Airframe* out,
                   std::string* error) {
  *out = Airframe{};
  // From here on, points are in the drawn plane's own coordinates. Positions in the result are
  // measured from the centre of gravity, which is subtracted as each is stored or, for strips, in
  // the later loop over all surfaces.
  const std::vector<Placed> placed = Place(parts, true);
  const std::vector<Vec> fuselage = PointsOf(placed, {PartKind::FUSE});
  const std::vector<Vec> rightWing = PointsOf(placed, {PartKind::WING01T, PartKind::WING01B});
  const std::vector<Vec> leftWing = PointsOf(placed, {PartKind::WING02T, PartKind::WING02B});
  if (fuselage.empty() || rightWing.empty() || leftWing.empty()) {
    *error = "the plane has no fuselage or no wing";
    return false;
  }

  double airframeMass = 0;
  Vec spinnerCentre;
  std::vector<MassPoint> masses =
      SkinAndMotorMasses(placed, options, &airframeMass, &spinnerCentre);
  // The battery rides in the fuselage: it moves with the fuselage's changes.
  gfx::Matrix fuselageMatrix;
  for (const PartShape& part : parts)
    if (part.kind == PartKind::FUSE) fuselageMatrix = part.world;
  masses.push_back(
      {options.batteryShare * airframeMass, ToMetres(BatterySpot(parts, options), fuselageMatrix)});

  double mass = 0;
  Vec moment;
  for (const MassPoint& m : masses) {
    mass += m.mass;
    moment += m.at * m.mass;
  }
  const Vec cg = moment / mass;
  Mat3 inertia;
  // The sums below add to the matrix, so its diagonal has to start at zero.
  for (int i = 0; i < 3; ++i) inertia.m[i][i] = 0;
  for (const MassPoint& m : masses) {
    const Vec r = m.at - cg;
    const double rr = Dot(r, r);
    // Each point mass adds m * (|r|² on the diagonal - r rᵀ). A mass of 0.1 kg lying 0.5 m
    // straight behind the centre of gravity adds 0.025 to the x and y diagonal terms and nothing
    // to z.
    const double c[3] = {r.x, r.y, r.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) inertia.m[i][j] += m.mass * ((i == j ? rr : 0) - c[i] * c[j]);
  }
  out->mass = mass;
  out->inertia = inertia;
  out->centreOfGravity = cg;
  out->thrustPoint = spinnerCentre - cg;
  out->staticThrust = options.thrustToWeight * mass * 9.81;

  auto addHalves = [&](const std::vector<Vec>& right, const std::vector<Vec>& left,
                       SurfaceRole role) {
    const size_t first = out->strips.size();
    // The right half lies at negative x, hence its sign of -1.
    for (Strip& s : HalfStrips(right, role, -1)) out->strips.push_back(s);
    for (Strip& s : HalfStrips(left, role, +1)) out->strips.push_back(s);
    SetAspectRatios(out->strips, first);
    return first;
  };
  const size_t wingFirst = addHalves(rightWing, leftWing, SurfaceRole::Wing);
  addHalves(PointsOf(placed, {PartKind::STAB01T, PartKind::STAB01B}),
            PointsOf(placed, {PartKind::STAB02T, PartKind::STAB02B}), SurfaceRole::Stab);

  // The fuselage in slices from nose to tail: the body, and the fin standing above it.
  double zMin = std::numeric_limits<double>::max(), zMax = -zMin;
  for (const Vec& p : fuselage) zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
  const double sliceLength = (zMax - zMin) / kBodySlices;
  std::array<Slice, kBodySlices> slices;
  for (const Vec& p : fuselage) {
    Slice& s = slices[std::min(kBodySlices - 1, int((p.z - zMin) / sliceLength))];
    // Points this close to the centre plane may also lie on the body's own ridge or belly, so they
    // only raise finTop here. Whether a slice really has a fin is decided below, by comparing
    // finTop with the body's height.
    if (std::abs(p.x) < kFinHalfThickness) {
      s.finTop = std::max(s.finTop, p.y);
      continue;
    }
    if (!s.any) s.bodyLow = s.bodyHigh = p.y;
    s.any = true;
    s.bodyLow = std::min(s.bodyLow, p.y);
    s.bodyHigh = std::max(s.bodyHigh, p.y);
    s.halfWidth = std::max(s.halfWidth, std::abs(p.x));
  }
  double finBase = 0, finTip = -std::numeric_limits<double>::max();
  int finSlices = 0;
  double side = 0, plan = 0;
  Vec sideMoment, planMoment;
  for (int i = 0; i < kBodySlices; ++i) {
    Slice& s = slices[i];
    const double z = zMin + (i + 0.5) * sliceLength;
    // In a slice without body points the base equals finTop, so the rise is zero and the slice is
    // not taken as fin.
    const double base = s.any ? s.bodyHigh : s.finTop;
    // Fin slices lie in the rear half and rise more than 3 cm above the body, which keeps out a
    // canopy or ridge further forward.
    if (z > 0.5 * (zMin + zMax) && s.finTop - base > 0.03 && s.finTop > -1e300) {
      s.fin = true;
      finBase += base;
      finTip = std::max(finTip, s.finTop);
      ++finSlices;
    }
    if (!s.any) continue;
    const double h = s.bodyHigh - s.bodyLow, w = 2 * s.halfWidth;
    side += h * sliceLength;
    plan += w * sliceLength;
    // Sums each slice's centre times its area; dividing by the total area afterwards gives the
    // centres of the side and plan views.
    sideMoment += Vec{0, 0.5 * (s.bodyHigh + s.bodyLow), z} * (h * sliceLength);
    planMoment += Vec{0, 0.5 * (s.bodyHigh + s.bodyLow), z} * (w * sliceLength);
    // The section is taken as an ellipse of the slice's height and width, and the largest one
    // counts.
    out->body.frontalArea = std::max(out->body.frontalArea, M_PI / 4 * h * w);
  }
  out->body.sideArea = side;
  out->body.planArea = plan;
  out->body.sideCentre = (side > 0 ? sideMoment / side : Vec{}) - cg;
  out->body.planCentre = (plan > 0 ? planMoment / plan : Vec{}) - cg;

  if (finSlices > 0) {
    // finBase held a sum until now and becomes the mean body height under the fin, while finTip is
    // the highest point of any fin slice.
    finBase /= finSlices;
    const double height = finTip - finBase;
    const size_t first = out->strips.size();
    for (int k = 0; k < kFinStrips; ++k) {
      // The middle of the k-th horizontal band: for a fin 0.2 m high, these lie 0.025, 0.075,
      // 0.125 and 0.175 m above the base.
      const double y = finBase + (k + 0.5) * height / kFinStrips;
      double z0 = std::numeric_limits<double>::max(), z1 = -z0;
      for (int i = 0; i < kBodySlices; ++i) {
        const Slice& s = slices[i];
        // Only slices that reach this height count, so the chord shrinks towards the tip as the
        // fin's outline does.
        if (!s.fin || s.finTop < y) continue;
        const double z = zMin + (i + 0.5) * sliceLength;
        z0 = std::min(z0, z - sliceLength / 2);
        z1 = std::max(z1, z + sliceLength / 2);
      }
      if (z1 <= z0) continue;
      Strip s;
      s.role = SurfaceRole::Fin;
      s.chord = z1 - z0;
      s.width = height / kFinStrips;
      s.leadingEdgeZ = z0;
      s.quarterChord = {0, y, z0 + 0.25 * s.chord};
      s.span = {0, 1, 0};
      s.normal = {1, 0, 0};
      s.chordwise = {0, 0, 1};
      out->strips.push_back(s);
    }
    double area = 0;
    for (size_t i = first; i < out->strips.size(); ++i)
      area += out->strips[i].chord * out->strips[i].width;
    // The body and the stab below the fin act as an end plate: twice its geometric ratio.
    for (size_t i = first; i < out->strips.size(); ++i)
      out->strips[i].aspectRatio = area > 0 ? 2 * height * height / area : 2;
  }

  // Surface figures and controls.
  double wingSpanHalf = 0;
  // Measured before the loop below shifts the strips by the centre of gravity, so x still counts
  // from the centre plane.
  for (size_t i = wingFirst; i < out->strips.size(); ++i)
    if (out->strips[i].role == SurfaceRole::Wing)
      wingSpanHalf = std::max(wingSpanHalf,
                              std::abs(out->strips[i].quarterChord.x) + out->strips[i].width / 2);
  for (Strip& s : out->strips) {
    const double area = s.chord * s.width;
    switch (s.role) {
      case SurfaceRole::Wing:
        out->wingArea += area;
        // Strips centred beyond 45% of the half span carry the ailerons, with opposite signs on
        // the two sides. For a half span of 0.5 m that begins at 0.225 m.
        if (std::abs(s.quarterChord.x) > 0.45 * wingSpanHalf) {
          s.control = Control::Aileron;
          s.controlSign = s.quarterChord.x > 0 ? 1 : -1;
        }
        break;
      case SurfaceRole::Stab:
        out->stabArea += area;
        s.control = Control::Elevator;
        s.controlSign = -1;
        break;
      case SurfaceRole::Fin:
        out->finArea += area;
        s.control = Control::Rudder;
        s.controlSign = 1;
        break;
    }
    // The shift comes after the aileron test, which needs x from the centre plane, and before
    // MeanChord, so that the mean chord's leading edge is also measured from the centre of
    // gravity.
    s.quarterChord -= cg;
    s.leadingEdgeZ -= cg.z;
  }
  out->wingSpan = 2 * wingSpanHalf;
  MeanChord(out->strips, &out->meanChord, &out->meanChordLeadingEdge);

  // Wheels touch the ground at their lowest points; a taildragger's tail rests on a skid.
  const std::vector<Vec> wheels = PointsOf(placed, {PartKind::WHEELS});
  double wheelHalfWidth = 0;
  for (const Vec& p : wheels) wheelHalfWidth = std::max(wheelHalfWidth, std::abs(p.x));
  // These point into `wheels`, which must stay unchanged while they are in use. An entry stays
  // null when its group has no points.
  std::array<const Vec*, 3> lowest{};  // right, centre, left
  for (const Vec& p : wheels) {
    // With wheels reaching 0.1 m to each side, points beyond 0.03 m belong to the right or left
    // wheel and the rest to a centre wheel.
    const int cluster = p.x < -0.3 * wheelHalfWidth ? 0 : p.x > 0.3 * wheelHalfWidth ? 2 : 1;
    if (!lowest[cluster] || p.y < lowest[cluster]->y) lowest[cluster] = &p;
  }
  for (int c = 0; c < 3; ++c)
    if (lowest[c]) out->contacts.push_back({*lowest[c] - cg, true, c == 1});
  // Without a centre wheel, the lowest fuselage point in the last 40% of the way from the centre
  // of gravity to the tail becomes the skid. With these at z = 0.3 and 0.8, that is behind 0.6.
  if (!lowest[1]) {
    const Vec* skid = nullptr;
    for (const Vec& p : fuselage)
      if (p.z > cg.z + 0.6 * (zMax - cg.z) && (!skid || p.y < skid->y)) skid = &p;
    if (skid) out->contacts.push_back({*skid - cg, false, true});
  }
  // Points that end the flight when they strike the ground hard.
  auto extreme = [&](const std::vector<Vec>& pts, auto better) {
    // Keeps the point that `better` prefers to all others, the first one on a tie; an empty list
    // adds no contact.
    const Vec* best = nullptr;
    for (const Vec& p : pts)
      if (!best || better(p, *best)) best = &p;
    if (best) out->contacts.push_back({*best - cg, false, false});
  };
  // The two wing tips come first, the right one at the lowest x, then the fuselage's nose, belly,
  // top and tail.
  extreme(rightWing, [](const Vec& a, const Vec& b) { return a.x < b.x; });
  extreme(leftWing, [](const Vec& a, const Vec& b) { return a.x > b.x; });
  extreme(fuselage, [](const Vec& a, const Vec& b) { return a.z < b.z; });
  extreme(fuselage, [](const Vec& a, const Vec& b) { return a.y < b.y; });
  extreme(fuselage, [](const Vec& a, const Vec& b) { return a.y > b.y; });
  extreme(fuselage, [](const Vec& a, const Vec& b) { return a.z > b.z; });
  return true;
}

}  // namespace flight
