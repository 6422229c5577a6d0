// SPDX-License-Identifier: GPL-3.0-or-later
// The shapes of the embedded art: every skin closes against its partner, every face is wound
// to the normal written for it, each text agrees with itself, the general 3D-asset importer
// reads every mesh, and every paint panel takes one click of the bucket.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "paint/flood_fill.h"
#include "tests/assets/art_fixture.h"

namespace {

using namespace art_fixture;
using P3 = std::array<double, 3>;

P3 Sub(const P3& a, const P3& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
P3 Cross(const P3& a, const P3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const P3& a, const P3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The meshes of one closed surface: a solid part alone, a top skin with its bottom skin.
std::vector<PartKind> ClosedGroup(PartKind kind) {
  switch (kind) {
    case PartKind::WING01T:
    case PartKind::WING01B:
      return {PartKind::WING01T, PartKind::WING01B};
    case PartKind::WING02T:
    case PartKind::WING02B:
      return {PartKind::WING02T, PartKind::WING02B};
    case PartKind::STAB01T:
    case PartKind::STAB01B:
      return {PartKind::STAB01T, PartKind::STAB01B};
    case PartKind::STAB02T:
    case PartKind::STAB02B:
      return {PartKind::STAB02T, PartKind::STAB02B};
    default:
      return {kind};
  }
}

struct Topology {
  size_t faces = 0;
  size_t openEdges = 0;              // used by one face only
  size_t sameWayEdges = 0;           // two faces run along it the same way: their windings disagree
  size_t crowdedEdges = 0;           // more than two faces
  std::vector<double> shellVolumes;  // signed, per connected shell
};

// Corners welded by their written position, so that separate vertices in one place (a seam,
// the edge a top skin shares with its bottom skin) count as one.
Topology Measure(const std::vector<const XMesh*>& meshes) {
  std::map<P3, int> ids;
  std::vector<P3> at;
  std::vector<std::array<int, 3>> faces;
  for (const XMesh* m : meshes)
    for (const auto& f : m->faces) {
      std::array<int, 3> w{};
      for (int k = 0; k < 3; ++k) {
        const P3& p = m->positions[f[k]];
        const auto [it, added] = ids.emplace(p, static_cast<int>(at.size()));
        if (added) at.push_back(p);
        w[k] = it->second;
      }
      faces.push_back(w);
    }
  Topology t;
  t.faces = faces.size();
  std::map<std::pair<int, int>, std::array<int, 2>> edges;  // low-high: count each way
  std::vector<int> parent(at.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&parent](int v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) {
      const int a = f[k], b = f[(k + 1) % 3];
      edges[{std::min(a, b), std::max(a, b)}][a < b ? 0 : 1]++;
      parent[root(a)] = root(b);
    }
  for (const auto& [key, n] : edges) {
    const int total = n[0] + n[1];
    if (total == 1) ++t.openEdges;
    if (total > 2) ++t.crowdedEdges;
    if (n[0] > 1 || n[1] > 1) ++t.sameWayEdges;
  }
  std::map<int, double> volume;
  for (const auto& f : faces) volume[root(f[0])] += Dot(at[f[0]], Cross(at[f[1]], at[f[2]])) / 6.0;
  for (const auto& [shell, v] : volume) t.shellVolumes.push_back(v);
  return t;
}

TEST(ArtShapes, EverySkinIsClosedAndWoundOutwards) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      std::vector<const XMesh*> group;
      for (PartKind part : ClosedGroup(Kind(k))) group.push_back(&Mesh(model, part));
      const Topology t = Measure(group);
      const std::string name = MeshName(model, Kind(k));
      EXPECT_EQ(t.openEdges, 0u) << name;
      EXPECT_EQ(t.sameWayEdges, 0u) << name;
      EXPECT_EQ(t.crowdedEdges, 0u) << name;
      // Clockwise seen from outside: (b - a) x (c - a) points out, so every shell encloses a
      // positive volume.
      for (double v : t.shellVolumes) EXPECT_GT(v, 0.0) << name;
    }
}

TEST(ArtShapes, EveryTextAgreesWithItselfAndItsNormals) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      const XMesh& m = Mesh(model, Kind(k));
      const std::string name = MeshName(model, Kind(k));
      std::vector<uint8_t> used(m.positions.size(), 0);
      size_t slivers = 0, againstNormal = 0, badNormals = 0;
      for (size_t f = 0; f < m.faces.size(); ++f) {
        const auto& v = m.faces[f];
        for (int i : v) used[i] = 1;
        const P3 n = Cross(Sub(m.positions[v[1]], m.positions[v[0]]),
                           Sub(m.positions[v[2]], m.positions[v[0]]));
        if (std::sqrt(Dot(n, n)) < 1e-9) ++slivers;
        if (!m.hasNormals) continue;
        for (int c = 0; c < 3; ++c) {
          const P3& vn = m.normals[m.normalFaces[f][c]];
          if (Dot(n, vn) <= 0) ++againstNormal;
        }
      }
      for (const P3& vn : m.normals)
        if (std::fabs(std::sqrt(Dot(vn, vn)) - 1.0) > 1e-4) ++badNormals;
      EXPECT_EQ(slivers, 0u) << name << ": faces without area";
      EXPECT_EQ(againstNormal, 0u) << name << ": corners whose normal faces the other way";
      EXPECT_EQ(badNormals, 0u) << name << ": normals not of unit length";
      EXPECT_EQ(std::count(used.begin(), used.end(), 0), 0) << name << ": unused vertices";
      EXPECT_EQ(m.normalFaces.size(), m.hasNormals ? m.faces.size() : 0u) << name;
    }
}

// Parts of one model go on another: every wing's root lies on y = 0, and every fuselage (with
// its canopy) holds y = 0 along the middle half of every wing's root chord, so any wing sits in
// any fuselage's wing seat instead of floating above or below it.
TEST(ArtShapes, EveryWingRootSitsInEveryFuselagesWingSeat) {
  std::vector<std::pair<double, double>> roots;  // front and back of each root chord
  for (int model = 1; model <= kModelCount; ++model) {
    double front = 1e30, back = -1e30;
    for (PartKind part : {PartKind::WING01T, PartKind::WING01B})
      for (const auto& p : Mesh(model, part).positions)
        if (std::fabs(p[0]) < 0.25 && std::fabs(p[1]) < 0.01) {
          front = std::min(front, p[2]);
          back = std::max(back, p[2]);
        }
    ASSERT_LT(front, back) << MeshName(model, PartKind::WING01T) << " has no root on y = 0";
    roots.push_back({front, back});
  }
  for (int model = 1; model <= kModelCount; ++model)
    for (const auto& [front, back] : roots) {
      const double quarter = 0.25 * (back - front);
      for (double z = front + quarter; z <= back - quarter; z += 0.05) {
        double lo = 1e30, hi = -1e30;
        for (PartKind part : {PartKind::FUSE, PartKind::CANOPY})
          for (const auto& p : Mesh(model, part).positions)
            if (std::fabs(p[2] - z) < 0.08) lo = std::min(lo, p[1]), hi = std::max(hi, p[1]);
        EXPECT_LT(lo, 0.0) << MeshName(model, PartKind::FUSE) << " at z " << z;
        EXPECT_GT(hi, 0.0) << MeshName(model, PartKind::FUSE) << " at z " << z;
      }
    }
}

TEST(ArtMeshes, EveryTextLoadsInTheGeneralImporter) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int k = 0; k < kPartKindCount; ++k) {
      const std::string name = MeshName(model, Kind(k));
      const std::string_view text = MeshText(model, Kind(k));
      Assimp::Importer importer;
      const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(),
                                                         aiProcess_ValidateDataStructure, "x");
      ASSERT_NE(scene, nullptr) << name << ": " << importer.GetErrorString();
      const XMesh& ours = Mesh(model, Kind(k));
      size_t faces = 0;
      for (unsigned i = 0; i < scene->mNumMeshes; ++i) faces += scene->mMeshes[i]->mNumFaces;
      EXPECT_EQ(faces, ours.faces.size()) << name;
      EXPECT_EQ(scene->mNumMaterials, ours.materials.size()) << name;
    }
}

// A panel is a region of one colour inside the outlines. The bucket fills from the pixel
// clicked to the whole 4-connected area of its colour, so a panel takes one click when it is
// one region, the program's fill covers exactly it, and it is wide enough to be hit: it holds
// a 3 x 3 block.
TEST(ArtPaint, EveryPanelOfEveryDefaultImageFillsWithOneClick) {
  constexpr uint32_t kOutline = 0x1C1C22;
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s) {
      const Bitmap img = DefaultImage(model, s);
      const auto background = Region(img, 0, 0);
      const uint32_t backgroundColour = img.At(0, 0);
      std::vector<uint8_t> seen(img.pixels.size(), 0);
      int panels = 0;
      for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
          const size_t i = static_cast<size_t>(y) * img.width + x;
          // The counters of the swatch labels' letters are background, not panels.
          if (seen[i] || img.pixels[i] == backgroundColour || img.pixels[i] == kOutline) continue;
          const auto region = Region(img, x, y);
          size_t area = 0;
          for (size_t j = 0; j < region.size(); ++j) {
            seen[j] |= region[j];
            area += region[j];
          }
          ++panels;
          bool block = false;
          for (size_t j = 0; j < region.size() && !block; ++j) {
            const int bx = static_cast<int>(j % img.width), by = static_cast<int>(j / img.width);
            if (!region[j] || bx + 2 >= img.width || by + 2 >= img.height) continue;
            bool all = true;
            for (int d = 0; d < 9 && all; ++d)
              all = region[static_cast<size_t>(by + d / 3) * img.width + bx + d % 3] != 0;
            block = all;
          }
          EXPECT_TRUE(block) << model << " " << SurfaceCode(s).value << ": a sliver of " << area
                             << " pixels at " << x << "," << y;
          // One click of the program's bucket, on a 32-bit copy.
          std::vector<uint32_t> bits(img.pixels.size());
          for (size_t j = 0; j < bits.size(); ++j) bits[j] = 0xFF000000u | img.pixels[j];
          const paint::FillTarget target{reinterpret_cast<uint8_t*>(bits.data()), img.width,
                                         img.height, img.width * 4};
          static paint::FillStack stack;
          paint::FloodFill(target, x, y, 0x00ABCDEFu, {0, 0, img.width - 1, img.height - 1}, stack);
          size_t filled = 0, outside = 0;
          for (size_t j = 0; j < bits.size(); ++j)
            if (bits[j] == 0x00ABCDEFu) {
              ++filled;
              outside += region[j] == 0;
            }
          EXPECT_EQ(filled, area) << model << " " << SurfaceCode(s).value << " at " << x << ","
                                  << y;
          EXPECT_EQ(outside, 0u);
        }
      EXPECT_GE(panels, 2) << model << " " << s;
    }
}

}  // namespace
