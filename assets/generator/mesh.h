// SPDX-License-Identifier: GPL-3.0-or-later
// Part meshes for the generated art: vertex and face lists built from simple shapes, and the
// X text writer. Faces follow the Direct3D convention: seen from the front (outside) the
// vertex order is clockwise, which for our left-handed coordinates means the cross product
// (b - a) x (c - a) points outwards.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(Vec3 a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline double Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec3 a);
Vec3 Normalised(Vec3 a);
Vec3 Lerp(Vec3 a, Vec3 b, double t);

struct Vec2 {
  double u = 0, v = 0;
};

struct Material {
  float r = 1, g = 1, b = 1, a = 1;  // face colour
  float power = 20;
  float sr = 0.3f, sg = 0.3f, sb = 0.3f;  // specular
  float er = 0, eg = 0, eb = 0;           // emissive
  std::string texture;                    // file name, empty for none
};
Material ColourMaterial(uint32_t rgb, float alpha = 1.0f, std::string texture = {});

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::vector<std::array<int, 3>> faces;
  std::vector<int> faceMaterial;
  std::vector<Material> materials;

  int AddVertex(Vec3 p, Vec2 uv = {});
  // Adds the triangle as given (caller guarantees the winding).
  void AddFace(int a, int b, int c, int material);
  // Adds the triangle, swapping b and c when needed so that it faces away from `inside`.
  // Degenerate triangles are dropped.
  void AddFaceAway(int a, int b, int c, int material, Vec3 inside);
  void Append(const Mesh& other);
  // Stable sort of faces by material so each subset is one run.
  void SortFacesByMaterial();
  void Translate(Vec3 d);
};

// Smooth vertex normals: area-weighted sums of the face normals.
std::vector<Vec3> VertexNormals(const Mesh& mesh);
Vec3 FaceNormal(const Mesh& mesh, int face);

// A rectangular grid of points rows x cols; quads between neighbours. `inside` gives a point
// inside the solid near a position, used to orient each triangle outwards. wrapCols closes
// the grid around (tubes).
struct Grid {
  int rows = 0, cols = 0;
  std::vector<Vec3> points;  // row-major
  std::vector<Vec2> uvs;
  Vec3& P(int r, int c) { return points[static_cast<size_t>(r) * cols + c]; }
  Vec2& UV(int r, int c) { return uvs[static_cast<size_t>(r) * cols + c]; }
};
using InsideFn = std::function<Vec3(Vec3)>;
void AddGrid(Mesh& mesh, const Grid& grid, int material, const InsideFn& inside,
             bool wrapCols = false);
// Closes a ring of existing vertices with a fan around a new centre vertex.
void AddFan(Mesh& mesh, const std::vector<int>& ring, Vec3 centre, Vec2 centreUv, int material,
            const InsideFn& inside);

// Surface of revolution about an axis: profile points (distance along axis, radius).
// Frame: origin, axis direction, and a reference direction perpendicular to it.
Mesh Lathe(const std::vector<std::array<double, 2>>& profile, int segments, Vec3 origin, Vec3 axis,
           Vec3 reference, int material, double rotationOffset = 0.0);
// Ellipsoid (or a part of it) centred at c with radii r.
Mesh Ellipsoid(Vec3 c, Vec3 r, int rings, int segments, int material);
// Round tube between two points, capped.
Mesh Tube(Vec3 a, Vec3 b, double radius, int segments, int material);
// Rectangular bar between two points; `up` fixes the orientation of the cross-section.
Mesh Bar(Vec3 a, Vec3 b, double width, double thickness, Vec3 up, int material);
// Axis-aligned box.
Mesh Box(Vec3 lo, Vec3 hi, int material);

// Gives the faces on either side of a sharp edge vertices of their own, so that the smooth
// normals of a vertex never turn more than a right angle from a face using it. Faces that
// turn less than acos(cosLimit) from each other keep sharing.
void SplitCreases(Mesh& mesh, double cosLimit);

// Unit-cube-ish UVs for untextured parts: projection of x and z into 0..1 over the bounds.
void PlanarUvs(Mesh& mesh);

struct XWriteOptions {
  bool crlf = false;
  bool normals = true;             // write MeshNormals
  bool faceNormals = false;        // one normal per face (flat parts) instead of one per vertex
  bool shortMaterialList = false;  // stop the face list after the last change of material
};
std::string WriteXText(const Mesh& mesh, const XWriteOptions& options);

}  // namespace artgen
