// SPDX-License-Identifier: GPL-3.0-or-later
// Closed solids for printing: a part's triangles welded, every component wound one way and
// outwards, and every hole capped, so that each edge joins exactly two faces. Works on any
// triangle soup; nothing here knows the shapes of today's parts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/graphics/math_types.h"

namespace exporter {

// Counter-clockwise front faces in a right-handed space (the print formats' convention).
struct Solid {
  std::vector<gfx::Vec3> positions;
  std::vector<std::array<uint32_t, 3>> triangles;
};

struct EdgeCounts {
  size_t open = 0;         // an edge with one face
  size_t nonManifold = 0;  // an edge with three faces or more
  size_t misoriented = 0;  // two faces that run an edge the same way
  bool operator==(const EdgeCounts&) const = default;
};

// Edges are matched by vertex index; weld first to match them by position.
EdgeCounts CountEdges(const Solid& solid);

// Positions closer than `tolerance` become one vertex; faces that lose a corner go, and so
// do repeated faces (a face and its reverse cancel).
Solid Weld(const Solid& soup, float tolerance);

// Weld, then make every edge join two faces: components are wound consistently with
// positive volume, and each hole is capped (ear clipping in its best plane, a fan from its
// centre where that fails). Components that meet at an edge with three faces or more get
// their own copies of its corners first, so every edge of the result is matched by index;
// in space they still touch there.
Solid CloseSolid(const Solid& soup, float tolerance);

// Signed volume (positive for outward counter-clockwise faces).
double Volume(const Solid& solid);

}  // namespace exporter
