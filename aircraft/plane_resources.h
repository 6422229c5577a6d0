// SPDX-License-Identifier: GPL-3.0-or-later
// The device resources of the two planes: their part meshes and the paint surfaces each plane
// wears, with the undo copy of each surface and the mesh texture it is copied into.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "aircraft/assembly.h"
#include "aircraft/catalogue.h"
#include "aircraft/part_mesh.h"
#include "shell/graphics/graphics.h"

namespace aircraft {

template <class T>
using PerPlaneSurface = std::array<std::array<T, kSurfaceCount>, kPlaneCount>;

struct PlaneResources {
  std::array<std::array<std::unique_ptr<CPartMesh>, kPartKindCount>, kPlaneCount> partMeshes;
  PerPlaneSurface<gfx::TexturePtr> paintSurface{};
  PerPlaneSurface<gfx::TexturePtr> undoSurface{};
  PerPlaneSurface<gfx::Texture*> modelTexture{};  // aliases of the meshes' first textures
  // How often each plane's surfaces were loaded: paint history kept for older images is void.
  std::array<uint32_t, kPlaneCount> surfaceLoads{};

  // The mesh of a kind on plane 1 or 2; null for any other plane (plane 0 during the intro).
  CPartMesh* PartMesh(int plane, PartKind kind) const {
    if (plane < 1 || plane > kPlaneCount) return nullptr;
    return partMeshes[plane - 1][static_cast<int>(kind)].get();
  }
};

// The radius about the plane's origin of a sphere that holds every part as it is drawn: plane
// 1 with the design's size and position changes, plane 2 as loaded. 0 without meshes.
float PlaneRadius(const PlaneResources& planes, int plane, const assembly::SizeChanges& sizes,
                  const assembly::PositionChanges& positions);

}  // namespace aircraft
