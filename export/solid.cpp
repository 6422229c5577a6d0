// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/solid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <unordered_set>

namespace exporter {
namespace {

using Tri = std::array<uint32_t, 3>;

uint64_t EdgeKey(uint32_t a, uint32_t b) {
  return (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
}

gfx::Vec3 Sub(gfx::Vec3 a, gfx::Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
gfx::Vec3 Cross(gfx::Vec3 a, gfx::Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(gfx::Vec3 a, gfx::Vec3 b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

// The faces at each undirected edge.
std::unordered_map<uint64_t, std::vector<uint32_t>> EdgeFaces(const std::vector<Tri>& tris) {
  std::unordered_map<uint64_t, std::vector<uint32_t>> edges;
  edges.reserve(tris.size() * 2);
  for (uint32_t f = 0; f < tris.size(); ++f)
    for (int k = 0; k < 3; ++k) edges[EdgeKey(tris[f][k], tris[f][(k + 1) % 3])].push_back(f);
  return edges;
}

// Whether face f runs a -> b.
bool Runs(const Tri& t, uint32_t a, uint32_t b) {
  for (int k = 0; k < 3; ++k)
    if (t[k] == a && t[(k + 1) % 3] == b) return true;
  return false;
}

// Flips faces so that each edge-connected component runs its shared edges opposite ways and
// encloses positive volume. Only edges with exactly two faces connect.
// Returns each face's component.
std::vector<int> Orient(const std::vector<gfx::Vec3>& p, std::vector<Tri>& tris) {
  const auto edges = EdgeFaces(tris);
  std::vector<int> component(tris.size(), -1);
  std::vector<std::vector<uint32_t>> members;
  for (uint32_t seed = 0; seed < tris.size(); ++seed) {
    if (component[seed] >= 0) continue;
    const int c = int(members.size());
    members.emplace_back();
    std::vector<uint32_t> stack{seed};
    component[seed] = c;
    while (!stack.empty()) {
      const uint32_t f = stack.back();
      stack.pop_back();
      members[c].push_back(f);
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = tris[f][k], b = tris[f][(k + 1) % 3];
        const auto& shared = edges.at(EdgeKey(a, b));
        if (shared.size() != 2) continue;
        const uint32_t g = shared[0] == f ? shared[1] : shared[0];
        if (component[g] >= 0) continue;
        if (Runs(tris[g], a, b)) std::swap(tris[g][1], tris[g][2]);
        component[g] = c;
        stack.push_back(g);
      }
    }
  }
  for (const auto& faces : members) {
    double volume = 0;
    for (uint32_t f : faces) volume += Dot(p[tris[f][0]], Cross(p[tris[f][1]], p[tris[f][2]]));
    if (volume < 0)
      for (uint32_t f : faces) std::swap(tris[f][1], tris[f][2]);
  }
  return component;
}

// Components that meet only at an edge with more than two faces (boxes touching along an
// edge, a fin on a sheet) each get their own copies of that edge's corners.
void SetApart(std::vector<gfx::Vec3>& p, std::vector<Tri>& tris,
              const std::vector<int>& component) {
  std::unordered_set<uint32_t> shared;
  for (const auto& [key, faces] : EdgeFaces(tris))
    if (faces.size() > 2) shared.insert({uint32_t(key >> 32), uint32_t(key)});
  if (shared.empty()) return;
  std::map<std::pair<uint32_t, int>, uint32_t> copy;  // (vertex, component) -> vertex
  std::unordered_map<uint32_t, int> owner;            // the component that keeps the vertex
  for (uint32_t f = 0; f < tris.size(); ++f)
    for (uint32_t& v : tris[f]) {
      if (!shared.count(v)) continue;
      const int c = component[f];
      const auto [it, first] = owner.emplace(v, c);
      if (first || it->second == c) continue;
      auto [at, made] = copy.emplace(std::pair{v, c}, uint32_t(p.size()));
      if (made) p.push_back(p[v]);
      v = at->second;
    }
}

// Loops of the edges that have one face, each in the order that caps it: a cap face must run
// every open edge the other way from the face it has.
std::vector<std::vector<uint32_t>> OpenLoops(const std::vector<Tri>& tris) {
  const auto edges = EdgeFaces(tris);
  std::multimap<uint32_t, uint32_t> next;  // b -> a for each open a -> b
  for (const auto& [key, faces] : edges) {
    if (faces.size() != 1) continue;
    const Tri& t = tris[faces[0]];
    for (int k = 0; k < 3; ++k) {
      const uint32_t a = t[k], b = t[(k + 1) % 3];
      if (EdgeKey(a, b) == key) next.emplace(b, a);
    }
  }
  std::vector<std::vector<uint32_t>> loops;
  while (!next.empty()) {
    std::vector<uint32_t> path{next.begin()->first};
    std::unordered_map<uint32_t, size_t> at{{path[0], 0}};
    for (;;) {
      const auto it = next.find(path.back());
      if (it == next.end()) break;  // open edges that make no loop (a non-manifold edge)
      const uint32_t v = it->second;
      next.erase(it);
      const auto seen = at.find(v);
      if (seen == at.end()) {
        at[v] = path.size();
        path.push_back(v);
        continue;
      }
      // A vertex met again closes a simple loop; the path before it goes on.
      const size_t start = seen->second;
      loops.emplace_back(path.begin() + long(start), path.end());
      for (size_t i = start + 1; i < path.size(); ++i) at.erase(path[i]);
      path.resize(start + 1);
      if (start == 0) break;
    }
  }
  return loops;
}

// Triangles that close `loop`, running it in its order. New vertices (a fan's centre) are
// appended to p.
// `edges` holds every edge of the mesh so far: a diagonal along one of them would give that
// edge a third face.
void Cap(std::vector<gfx::Vec3>& p, const std::vector<uint32_t>& loop,
         std::unordered_set<uint64_t>& edges, std::vector<Tri>& out) {
  const size_t n = loop.size();
  if (n < 3) return;
  if (n == 3) {
    out.push_back({loop[0], loop[1], loop[2]});
    return;
  }
  // Newell's normal: the loop runs counter-clockwise about it.
  gfx::Vec3 normal{0, 0, 0}, centre{0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    const gfx::Vec3 a = p[loop[i]], b = p[loop[(i + 1) % n]];
    normal.x += (a.y - b.y) * (a.z + b.z);
    normal.y += (a.z - b.z) * (a.x + b.x);
    normal.z += (a.x - b.x) * (a.y + b.y);
    centre.x += a.x / float(n), centre.y += a.y / float(n), centre.z += a.z / float(n);
  }
  const double len = std::sqrt(Dot(normal, normal));
  std::vector<Tri> ears;
  if (len > 0) {
    const gfx::Vec3 nz{float(normal.x / len), float(normal.y / len), float(normal.z / len)};
    const gfx::Vec3 seed = std::fabs(nz.x) < 0.9f ? gfx::Vec3{1, 0, 0} : gfx::Vec3{0, 1, 0};
    const gfx::Vec3 u = Cross(seed, nz);
    const gfx::Vec3 v = Cross(nz, u);
    struct P2 {
      double x, y;
    };
    std::vector<P2> q(n);
    for (size_t i = 0; i < n; ++i) {
      const gfx::Vec3 d = Sub(p[loop[i]], centre);
      q[i] = {Dot(d, u), Dot(d, v)};
    }
    const auto cross = [&](size_t a, size_t b, size_t c) {
      return (q[b].x - q[a].x) * (q[c].y - q[a].y) - (q[b].y - q[a].y) * (q[c].x - q[a].x);
    };
    std::vector<size_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = i;
    const auto len2 = [&](size_t a, size_t b) {
      return (q[b].x - q[a].x) * (q[b].x - q[a].x) + (q[b].y - q[a].y) * (q[b].y - q[a].y);
    };
    // Each step cuts the best-shaped ear (the most area for its edges), so that a straight
    // run of corners (a flat wing bottom) is not cut into slivers.
    while (ring.size() > 3) {
      const size_t m = ring.size();
      size_t best = m;
      double bestShape = 0;
      for (size_t k = 0; k < m; ++k) {
        const size_t a = ring[(k + m - 1) % m], b = ring[k], c = ring[(k + 1) % m];
        const double twice = cross(a, b, c);
        if (twice <= 0 || edges.count(EdgeKey(loop[a], loop[c]))) continue;
        bool ear = true;
        for (size_t j = 0; ear && j < m; ++j) {
          const size_t x = ring[j];
          if (x == a || x == b || x == c) continue;
          ear = !(cross(a, b, x) >= 0 && cross(b, c, x) >= 0 && cross(c, a, x) >= 0);
        }
        const double shape = twice / (len2(a, b) + len2(b, c) + len2(c, a));
        if (ear && shape > bestShape) bestShape = shape, best = k;
      }
      if (best == m) break;
      const size_t a = ring[(best + m - 1) % m], b = ring[best], c = ring[(best + 1) % m];
      ears.push_back({loop[a], loop[b], loop[c]});
      edges.insert(EdgeKey(loop[a], loop[c]));
      ring.erase(ring.begin() + long(best));
    }
    if (ring.size() == 3) {
      ears.push_back({loop[ring[0]], loop[ring[1]], loop[ring[2]]});
      out.insert(out.end(), ears.begin(), ears.end());
      return;
    }
  }
  // Not a simple polygon in any plane: a fan from a new centre vertex closes it all the same.
  const uint32_t c = uint32_t(p.size());
  p.push_back(centre);
  for (size_t i = 0; i < n; ++i) out.push_back({loop[i], loop[(i + 1) % n], c});
}

}  // namespace

EdgeCounts CountEdges(const Solid& solid) {
  EdgeCounts counts;
  for (const auto& [key, faces] : EdgeFaces(solid.triangles)) {
    if (faces.size() == 1) ++counts.open;
    if (faces.size() > 2) ++counts.nonManifold;
    if (faces.size() == 2) {
      const uint32_t a = uint32_t(key >> 32), b = uint32_t(key);
      if (Runs(solid.triangles[faces[0]], a, b) == Runs(solid.triangles[faces[1]], a, b))
        ++counts.misoriented;
    }
  }
  return counts;
}

Solid Weld(const Solid& soup, float tolerance) {
  Solid out;
  const double cell = std::max(double(tolerance), 1e-12);
  struct Key {
    int64_t x, y, z;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& k) const {
      return size_t(k.x * 73856093) ^ size_t(k.y * 19349663) ^ size_t(k.z * 83492791);
    }
  };
  std::unordered_map<Key, std::vector<uint32_t>, Hash> grid;
  std::vector<uint32_t> remap(soup.positions.size());
  const double t2 = double(tolerance) * tolerance;
  for (size_t i = 0; i < soup.positions.size(); ++i) {
    const gfx::Vec3 v = soup.positions[i];
    const Key k{int64_t(std::floor(v.x / cell)), int64_t(std::floor(v.y / cell)),
                int64_t(std::floor(v.z / cell))};
    int64_t found = -1;
    for (int dx = -1; dx <= 1 && found < 0; ++dx)
      for (int dy = -1; dy <= 1 && found < 0; ++dy)
        for (int dz = -1; dz <= 1 && found < 0; ++dz) {
          const auto it = grid.find({k.x + dx, k.y + dy, k.z + dz});
          if (it == grid.end()) continue;
          for (uint32_t j : it->second) {
            const gfx::Vec3 d = Sub(out.positions[j], v);
            if (Dot(d, d) <= t2) {
              found = j;
              break;
            }
          }
        }
    if (found < 0) {
      found = int64_t(out.positions.size());
      out.positions.push_back(v);
      grid[k].push_back(uint32_t(found));
    }
    remap[i] = uint32_t(found);
  }
  // A face and its repeats count once; a face and its reverse cancel.
  std::map<Tri, std::vector<Tri>> bySet;
  std::vector<Tri> order;
  for (const Tri& t : soup.triangles) {
    const Tri r{remap[t[0]], remap[t[1]], remap[t[2]]};
    if (r[0] == r[1] || r[1] == r[2] || r[2] == r[0]) continue;
    Tri key = r;
    std::sort(key.begin(), key.end());
    auto& same = bySet[key];
    if (same.empty()) order.push_back(key);
    same.push_back(r);
  }
  for (const Tri& key : order) {
    const auto& faces = bySet[key];
    const Tri& first = faces[0];
    size_t along = 0;
    for (const Tri& f : faces) along += Runs(f, first[0], first[1]) ? 1 : 0;
    const size_t against = faces.size() - along;
    if (along == against) continue;
    Tri kept = first;
    if (against > along) std::swap(kept[1], kept[2]);
    out.triangles.push_back(kept);
  }
  return out;
}

Solid CloseSolid(const Solid& soup, float tolerance) {
  Solid s = Weld(soup, tolerance);
  SetApart(s.positions, s.triangles, Orient(s.positions, s.triangles));
  std::unordered_set<uint64_t> edges;
  for (const Tri& t : s.triangles)
    for (int k = 0; k < 3; ++k) edges.insert(EdgeKey(t[k], t[(k + 1) % 3]));
  std::vector<Tri> caps;
  for (const auto& loop : OpenLoops(s.triangles)) Cap(s.positions, loop, edges, caps);
  s.triangles.insert(s.triangles.end(), caps.begin(), caps.end());
  // A cap can join components that were closed apart; wind the whole once more.
  Orient(s.positions, s.triangles);
  return s;
}

double Volume(const Solid& solid) {
  double v = 0;
  for (const Tri& t : solid.triangles)
    v += Dot(solid.positions[t[0]], Cross(solid.positions[t[1]], solid.positions[t[2]]));
  return v / 6;
}

}  // namespace exporter
