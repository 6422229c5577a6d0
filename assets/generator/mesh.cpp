// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace artgen {

// Builds triangle meshes out of simple shapes and writes them as DirectX X text. The shape
// builders add vertices first and then pass index triples to AddFaceAway, which settles the
// winding from a point on the inner side. Positions pair with uvs by index, and faces pair with
// faceMaterial, so an edit to one list must keep its partner in step. The builders store only
// material numbers; the materials list itself has to be filled before WriteXText. SplitCreases
// replaces the vertex list, so vertex indices saved earlier no longer hold after it.
double Length(Vec3 a) {
  return std::sqrt(Dot(a, a));
}
// A vector of length zero has no direction, so it comes back as +y instead of dividing by zero.
// FaceNormal of a zero-area triangle and VertexNormals of an unused vertex therefore both yield
// (0, 1, 0).
Vec3 Normalised(Vec3 a) {
  const double l = Length(a);
  return l > 0 ? a * (1.0 / l) : Vec3{0, 1, 0};
}
Vec3 Lerp(Vec3 a, Vec3 b, double t) {
  return a + (b - a) * t;
}

Material ColourMaterial(uint32_t rgb, float alpha, std::string texture) {
  Material m;
  m.r = static_cast<float>((rgb >> 16) & 255) / 255.0f;
  m.g = static_cast<float>((rgb >> 8) & 255) / 255.0f;
  m.b = static_cast<float>(rgb & 255) / 255.0f;
  m.a = alpha;
  m.texture = std::move(texture);
  return m;
}

int Mesh::AddVertex(Vec3 p, Vec2 uv) {
  positions.push_back(p);
  uvs.push_back(uv);
  return static_cast<int>(positions.size()) - 1;
}

void Mesh::AddFace(int a, int b, int c, int material) {
  faces.push_back({a, b, c});
  faceMaterial.push_back(material);
}

// The corners must already be in positions. The sign of the normal against the line from inside to
// the centroid decides the winding; swapping b and c reverses the normal. With inside at the
// origin, a triangle centred at z = 2 whose normal points to -z gives a negative dot product and
// is swapped.
void Mesh::AddFaceAway(int a, int b, int c, int material, Vec3 inside) {
  const Vec3 pa = positions[a], pb = positions[b], pc = positions[c];
  const Vec3 n = Cross(pb - pa, pc - pa);
  // The cross product's length is twice the triangle's area. Below this limit its direction is too
  // unreliable to choose a winding, and builders count on the drop where quads collapse at a pole
  // or on an axis.
  if (Length(n) < 1e-12) return;
  const Vec3 centroid = (pa + pb + pc) * (1.0 / 3.0);
  if (Dot(n, centroid - inside) < 0) std::swap(b, c);
  AddFace(a, b, c, material);
}

// Vertex indices of the other mesh are shifted by the vertex count before the insert: with 8
// vertices here, its face 0, 1, 2 becomes 8, 9, 10. Material numbers are copied unshifted and its
// materials list is not taken over, so both meshes must number their materials alike. The other
// mesh must not be this one, as its vectors are read while these grow.
void Mesh::Append(const Mesh& other) {
  const int base = static_cast<int>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
  for (size_t i = 0; i < other.faces.size(); ++i) {
    const auto& f = other.faces[i];
    AddFace(f[0] + base, f[1] + base, f[2] + base, other.faceMaterial[i]);
  }
}

void Mesh::SortFacesByMaterial() {
  std::vector<size_t> order(faces.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return faceMaterial[a] < faceMaterial[b]; });
  std::vector<std::array<int, 3>> f;
  std::vector<int> m;
  for (size_t i : order) {
    f.push_back(faces[i]);
    m.push_back(faceMaterial[i]);
  }
  faces = std::move(f);
  faceMaterial = std::move(m);
}

void Mesh::Translate(Vec3 d) {
  for (auto& p : positions) p = p + d;
}

Vec3 FaceNormal(const Mesh& mesh, int face) {
  const auto& f = mesh.faces[face];
  return Normalised(Cross(mesh.positions[f[1]] - mesh.positions[f[0]],
                          mesh.positions[f[2]] - mesh.positions[f[0]]));
}

std::vector<Vec3> VertexNormals(const Mesh& mesh) {
  std::vector<Vec3> n(mesh.positions.size());
  for (const auto& f : mesh.faces) {
    // Left unnormalised on purpose: the length is twice the face's area, so large faces pull the
    // sum harder. Normalising here would give a sliver as much say as a big face.
    const Vec3 c = Cross(mesh.positions[f[1]] - mesh.positions[f[0]],
                         mesh.positions[f[2]] - mesh.positions[f[0]]);
    for (int k = 0; k < 3; ++k) n[f[k]] = n[f[k]] + c;
  }
  for (auto& v : n) v = Normalised(v);
  return n;
}

void AddGrid(Mesh& mesh, const Grid& grid, int material, const InsideFn& inside, bool wrapCols) {
  const int base = static_cast<int>(mesh.positions.size());
  for (size_t i = 0; i < grid.points.size(); ++i) mesh.AddVertex(grid.points[i], grid.uvs[i]);
  // The base offset lets a grid join a mesh that already holds vertices. The modulo matters only
  // for the column after the last: with 12 columns, column 12 maps back to 0, which closes a
  // wrapped grid without a duplicate seam column.
  auto idx = [&](int r, int c) { return base + r * grid.cols + (c % grid.cols); };
  const int colLimit = wrapCols ? grid.cols : grid.cols - 1;
  for (int r = 0; r + 1 < grid.rows; ++r)
    for (int c = 0; c < colLimit; ++c) {
      const int a = idx(r, c), b = idx(r + 1, c), d = idx(r, c + 1), e = idx(r + 1, c + 1);
      const Vec3 centre =
          (mesh.positions[a] + mesh.positions[b] + mesh.positions[d] + mesh.positions[e]) * 0.25;
      const Vec3 in = inside(centre);
      mesh.AddFaceAway(a, b, e, material, in);
      mesh.AddFaceAway(a, e, d, material, in);
    }
}

void AddFan(Mesh& mesh, const std::vector<int>& ring, Vec3 centre, Vec2 centreUv, int material,
            const InsideFn& inside) {
  const int c = mesh.AddVertex(centre, centreUv);
  for (size_t i = 0; i < ring.size(); ++i) {
    const int a = ring[i], b = ring[(i + 1) % ring.size()];
    const Vec3 mid = (mesh.positions[a] + mesh.positions[b] + centre) * (1.0 / 3.0);
    mesh.AddFaceAway(c, a, b, material, inside(mid));
  }
}

Mesh Lathe(const std::vector<std::array<double, 2>>& profile, int segments, Vec3 origin, Vec3 axis,
           Vec3 reference, int material, double rotationOffset) {
  Mesh m;
  axis = Normalised(axis);
  // Removes the part of the reference that lies along the axis, so that reference, third and axis
  // form a right-angled unit frame. The reference must not be parallel to the axis, because
  // nothing would then be left to normalise.
  reference = Normalised(reference - axis * Dot(reference, axis));
  const Vec3 third = Cross(axis, reference);
  const int rows = static_cast<int>(profile.size());
  std::vector<int> index(static_cast<size_t>(rows) * segments);
  for (int r = 0; r < rows; ++r) {
    const double t = profile[r][0], radius = profile[r][1];
    for (int s = 0; s < segments; ++s) {
      const double a = 2.0 * M_PI * (s + rotationOffset) / segments;
      const Vec3 radial = reference * std::cos(a) + third * std::sin(a);
      // A point on the axis needs only one vertex.
      if (radius <= 1e-9 && s > 0) {
        // The other segments reuse the row's first vertex, so each quad touching the axis has two
        // equal corners. One of its two triangles then has zero area and is dropped by
        // AddFaceAway, and the other becomes a slice of the cap.
        index[static_cast<size_t>(r) * segments + s] = index[static_cast<size_t>(r) * segments];
        continue;
      }
      index[static_cast<size_t>(r) * segments + s] =
          m.AddVertex(origin + axis * t + radial * radius,
                      {static_cast<double>(s) / segments, static_cast<double>(r) / (rows - 1)});
    }
  }
  for (int r = 0; r + 1 < rows; ++r) {
    // The direction of the profile decides which side is out. In Tube's profile the first step has
    // dt = 0 and dr = radius, so outward is -axis, the start cap. The second has dr = 0 and faces
    // along the radial, and the last has dr = -radius and faces +axis. A profile listed backwards
    // would turn the surface inside out.
    const double dt = profile[r + 1][0] - profile[r][0];
    const double dr = profile[r + 1][1] - profile[r][1];
    for (int s = 0; s < segments; ++s) {
      const int s1 = (s + 1) % segments;
      const int a = index[static_cast<size_t>(r) * segments + s];
      const int b = index[static_cast<size_t>(r + 1) * segments + s];
      const int c = index[static_cast<size_t>(r) * segments + s1];
      const int d = index[static_cast<size_t>(r + 1) * segments + s1];
      const double am = 2.0 * M_PI * (s + 0.5 + rotationOffset) / segments;
      const Vec3 radial = reference * std::cos(am) + third * std::sin(am);
      // Outwards is to the +r side of the profile when it runs towards +t.
      const Vec3 outward = axis * (-dr) + radial * dt;
      const Vec3 centre =
          (m.positions[a] + m.positions[b] + m.positions[c] + m.positions[d]) * 0.25;
      const Vec3 in = centre - outward * 10.0;
      m.AddFaceAway(a, b, d, material, in);
      m.AddFaceAway(a, d, c, material, in);
    }
  }
  return m;
}

Mesh Ellipsoid(Vec3 c, Vec3 r, int rings, int segments, int material) {
  Grid g;
  // Both poles get a full row of coinciding points, so rows is one more than rings. At a pole each
  // quad loses its zero-area triangle in AddFaceAway. The centre serves as the inside point
  // everywhere because an ellipsoid is convex.
  g.rows = rings + 1;
  g.cols = segments;
  for (int i = 0; i <= rings; ++i) {
    const double phi = M_PI * i / rings;
    for (int s = 0; s < segments; ++s) {
      const double th = 2.0 * M_PI * s / segments;
      g.points.push_back({c.x + r.x * std::sin(phi) * std::cos(th), c.y + r.y * std::cos(phi),
                          c.z + r.z * std::sin(phi) * std::sin(th)});
      g.uvs.push_back({static_cast<double>(s) / segments, static_cast<double>(i) / rings});
    }
  }
  Mesh m;
  AddGrid(
      m, g, material, [c](Vec3) { return c; }, true);
  return m;
}

Mesh Tube(Vec3 a, Vec3 b, double radius, int segments, int material) {
  // Run on past both points by half the radius: tubes meeting at a point then overlap instead
  // of sharing the rims of their end caps.
  const Vec3 dir = Normalised(b - a);
  a = a - dir * (0.5 * radius);
  b = b + dir * (0.5 * radius);
  const Vec3 axis = b - a;
  const double len = Length(axis);
  // Picks a reference well away from the axis, as Lathe needs. A vertical tube has |axis.y| equal
  // to len, fails the 0.9 test and takes x instead of y.
  Vec3 ref = std::fabs(axis.y) < 0.9 * len ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  return Lathe({{0, 0}, {0, radius}, {len, radius}, {len, 0}}, segments, a, axis, ref, material);
}

Mesh Bar(Vec3 a, Vec3 b, double width, double thickness, Vec3 up, int material) {
  const Vec3 dir = Normalised(b - a);
  // The up vector must not be parallel to the bar, or the cross product vanishes. Width is laid
  // along side and thickness along normal, which needs no normalising as dir and side are
  // perpendicular unit vectors.
  const Vec3 side = Normalised(Cross(up, dir));
  const Vec3 normal = Cross(dir, side);
  Mesh m;
  const double hw = width / 2, ht = thickness / 2;
  for (int end = 0; end < 2; ++end) {
    const Vec3 p = end ? b : a;
    for (int k = 0; k < 4; ++k) {
      const double sx = (k == 0 || k == 3) ? -hw : hw;
      const double sy = (k < 2) ? -ht : ht;
      m.AddVertex(p + side * sx + normal * sy,
                  {static_cast<double>(k) / 3, static_cast<double>(end)});
    }
  }
  const Vec3 centre = (a + b) * 0.5;
  const int quads[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& q : quads) {
    m.AddFaceAway(q[0], q[1], q[2], material, centre);
    m.AddFaceAway(q[0], q[2], q[3], material, centre);
  }
  return m;
}

Mesh Box(Vec3 lo, Vec3 hi, int material) {
  Mesh m;
  // The bits of k choose the corner: bit 0 for x, bit 1 for y, bit 2 for z, so k = 5 is (hi.x,
  // lo.y, hi.z). The quads below go around each side's edge, hence 0, 1, 3, 2; in the order 0, 1,
  // 2, 3 the outline would cross itself.
  for (int k = 0; k < 8; ++k)
    m.AddVertex({(k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z},
                {(k & 1) ? 1.0 : 0.0, (k & 2) ? 1.0 : 0.0});
  const Vec3 centre = (lo + hi) * 0.5;
  const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    m.AddFaceAway(q[0], q[1], q[2], material, centre);
    m.AddFaceAway(q[0], q[2], q[3], material, centre);
  }
  return m;
}

void SplitCreases(Mesh& mesh, double cosLimit) {
  std::vector<Vec3> normals(mesh.faces.size());
  for (size_t f = 0; f < mesh.faces.size(); ++f) normals[f] = FaceNormal(mesh, static_cast<int>(f));
  std::vector<std::vector<int>> around(mesh.positions.size());
  for (size_t f = 0; f < mesh.faces.size(); ++f)
    for (int v : mesh.faces[f]) around[v].push_back(static_cast<int>(f));
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<std::array<int, 3>> faces = mesh.faces;
  for (size_t v = 0; v < around.size(); ++v) {
    // Each face's corner goes with the faces around the vertex that turn less than the limit
    // from it; corners with the same company share one vertex.
    std::vector<std::pair<std::vector<int>, int>> groups;
    for (int f : around[v]) {
      std::vector<int> company;
      // Every company is collected by scanning the same list in the same order, so comparing two
      // vectors is enough to tell whether the sets of faces match.
      for (int g : around[v])
        if (Dot(normals[f], normals[g]) > cosLimit) company.push_back(g);
      int id = -1;
      for (const auto& [c, i] : groups)
        if (c == company) id = i;
      if (id < 0) {
        id = static_cast<int>(positions.size());
        positions.push_back(mesh.positions[v]);
        uvs.push_back(mesh.uvs[v]);
        groups.emplace_back(company, id);
      }
      // The search goes through the untouched mesh.faces and the result goes into the copy. New
      // ids start from 0 again, so searching the copy could mistake an id already written for the
      // old vertex v.
      for (int k = 0; k < 3; ++k)
        if (mesh.faces[f][k] == static_cast<int>(v)) faces[f][k] = id;
    }
  }
  mesh.positions = std::move(positions);
  mesh.uvs = std::move(uvs);
  mesh.faces = std::move(faces);
}

void PlanarUvs(Mesh& mesh) {
  if (mesh.positions.empty()) return;
  Vec3 lo = mesh.positions[0], hi = lo;
  for (const auto& p : mesh.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const double sx = hi.x - lo.x > 1e-9 ? hi.x - lo.x : 1.0;
  const double sz = hi.z - lo.z > 1e-9 ? hi.z - lo.z : 1.0;
  for (size_t i = 0; i < mesh.positions.size(); ++i)
    mesh.uvs[i] = {(mesh.positions[i].x - lo.x) / sx, (mesh.positions[i].z - lo.z) / sz};
}

namespace {

class TextOut {
 public:
  explicit TextOut(bool crlf) : eol_(crlf ? "\r\n" : "\n") {}
  void Line(const std::string& s) {
    text_ += s;
    text_ += eol_;
  }
  std::string& Text() { return text_; }

 private:
  std::string text_;
  const char* eol_;
};

std::string F(double v) {
  char buf[32];
  if (std::fabs(v) < 5e-7) v = 0.0;  // no "-0.000000"
  std::snprintf(buf, sizeof buf, "%.6f", v);
  return buf;
}

}  // namespace

std::string WriteXText(const Mesh& mesh, const XWriteOptions& o) {
  TextOut out(o.crlf);
  const size_t nv = mesh.positions.size(), nf = mesh.faces.size();
  out.Line("xof 0303txt 0032");
  out.Line("");
  out.Line("Header {");
  out.Line(" 1;");
  out.Line(" 0;");
  out.Line(" 1;");
  out.Line("}");
  out.Line("");
  out.Line("Mesh {");
  out.Line(" " + std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i) {
    const Vec3 p = mesh.positions[i];
    out.Line(" " + F(p.x) + ";" + F(p.y) + ";" + F(p.z) + ";" + (i + 1 < nv ? "," : ";"));
  }
  auto faceLine = [&](const std::array<int, 3>& f, bool last) {
    out.Line(" 3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
             std::to_string(f[2]) + ";" + (last ? ";" : ","));
  };
  out.Line(" " + std::to_string(nf) + ";");
  for (size_t i = 0; i < nf; ++i) faceLine(mesh.faces[i], i + 1 == nf);

  if (o.normals) {
    out.Line("");
    out.Line(" MeshNormals {");
    if (o.faceNormals) {
      out.Line("  " + std::to_string(nf) + ";");
      for (size_t i = 0; i < nf; ++i) {
        const Vec3 n = FaceNormal(mesh, static_cast<int>(i));
        out.Line("  " + F(n.x) + ";" + F(n.y) + ";" + F(n.z) + ";" + (i + 1 < nf ? "," : ";"));
      }
      out.Line("  " + std::to_string(nf) + ";");
      for (size_t i = 0; i < nf; ++i) {
        const std::string k = std::to_string(i);
        out.Line("  3;" + k + "," + k + "," + k + ";" + (i + 1 < nf ? "," : ";"));
      }
    } else {
      const auto normals = VertexNormals(mesh);
      out.Line("  " + std::to_string(nv) + ";");
      for (size_t i = 0; i < nv; ++i) {
        const Vec3 n = normals[i];
        out.Line("  " + F(n.x) + ";" + F(n.y) + ";" + F(n.z) + ";" + (i + 1 < nv ? "," : ";"));
      }
      out.Line("  " + std::to_string(nf) + ";");
      for (size_t i = 0; i < nf; ++i) {
        const auto& f = mesh.faces[i];
        out.Line("  3;" + std::to_string(f[0]) + "," + std::to_string(f[1]) + "," +
                 std::to_string(f[2]) + ";" + (i + 1 < nf ? "," : ";"));
      }
    }
    out.Line(" }");
  }

  out.Line("");
  out.Line(" MeshTextureCoords {");
  out.Line("  " + std::to_string(nv) + ";");
  for (size_t i = 0; i < nv; ++i)
    out.Line("  " + F(mesh.uvs[i].u) + ";" + F(mesh.uvs[i].v) + ";" + (i + 1 < nv ? "," : ";"));
  out.Line(" }");

  out.Line("");
  out.Line(" MeshMaterialList {");
  out.Line("  " + std::to_string(mesh.materials.size()) + ";");
  size_t listed = nf;
  if (mesh.materials.size() == 1) {
    listed = 1;
  } else if (o.shortMaterialList) {
    // Faces past the list take its last index, so stop right after the last change.
    listed = 1;
    // Material numbers 0, 0, 1, 1, 1 last change at i = 2, so three entries are written and the
    // remaining two faces take the final 1. The saving is largest after SortFacesByMaterial, when
    // each material is one run.
    for (size_t i = 1; i < nf; ++i)
      if (mesh.faceMaterial[i] != mesh.faceMaterial[i - 1]) listed = i + 1;
  }
  out.Line("  " + std::to_string(listed) + ";");
  for (size_t i = 0; i < listed; ++i)
    out.Line("  " + std::to_string(mesh.faceMaterial[i]) + (i + 1 < listed ? "," : ";"));
  for (const Material& m : mesh.materials) {
    out.Line("");
    out.Line("  Material {");
    out.Line("   " + F(m.r) + ";" + F(m.g) + ";" + F(m.b) + ";" + F(m.a) + ";;");
    out.Line("   " + F(m.power) + ";");
    out.Line("   " + F(m.sr) + ";" + F(m.sg) + ";" + F(m.sb) + ";;");
    out.Line("   " + F(m.er) + ";" + F(m.eg) + ";" + F(m.eb) + ";;");
    if (!m.texture.empty()) {
      out.Line("");
      out.Line("   TextureFilename {");
      out.Line("    \"" + m.texture + "\";");
      out.Line("   }");
    }
    out.Line("  }");
  }
  out.Line(" }");
  out.Line("}");
  return std::move(out.Text());
}

}  // namespace artgen
