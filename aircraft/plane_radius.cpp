// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstring>

#include "aircraft/plane_resources.h"
#include "shell/graphics/matrix.h"

namespace aircraft {

// Scans the vertices of each loaded part and keeps the largest distance from the origin. A plane
// number outside the valid range yields null parts and so 0.
float PlaneRadius(const PlaneResources& planes, int plane, const assembly::SizeChanges& sizes,
                  const assembly::PositionChanges& positions) {
  float radius = 0;
  for (int k = 0; k < kPartKindCount; ++k) {
    const PartKind kind = static_cast<PartKind>(k);
    const CPartMesh* part = planes.PartMesh(plane, kind);
    const StatusOr<PartGroup> group = GroupOf(kind);
    if (!part || !part->masterMesh || !group.ok()) continue;
    const gfx::Mesh& mesh = *part->masterMesh;
    const gfx::VertexBuffer* vb = mesh.vertexBuffer();
    const uint32_t stride = gfx::VertexSize(mesh.GetFVF());
    // The copy below takes the first three floats of each vertex as its position, so a smaller
    // stride cannot be read.
    if (!vb || stride < sizeof(gfx::Vec3)) continue;
    // Plane 1 wears its design's changes; plane 2 is drawn as loaded.
    const gfx::Matrix m =
        plane == 1 ? assembly::GroupMatrix(sizes, positions, group.value) : gfx::Matrix::Identity();
    // The smaller of the two counts keeps the copy inside the buffer: 100 vertices over a buffer
    // that holds 90 strides read 90.
    const uint32_t count = std::min(mesh.GetNumVertices(), vb->length() / stride);
    for (uint32_t i = 0; i < count; ++i) {
      gfx::Vec3 v;
      std::memcpy(&v, vb->data() + size_t(i) * stride, sizeof v);
      const gfx::Vec3 p = gfx::D3DXVec3TransformCoord(v, m);
      // Measured after the transform, so moves count as well as scaling: a vertex that lands on
      // (3, 4, 0) gives 5.
      radius = std::max(radius, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
    }
  }
  return radius;
}

}  // namespace aircraft
