// Plane 1 of a design, assembled for export: every drawn part with its geometry, materials and
// world matrix in the program's own convention (left-handed, row vectors, model units), and
// the nine default paint images the painted parts wear.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"
#include "shell/graphics/graphics.h"
#include "shell/platform/resource_types.h"

namespace exporter {

struct ExportPart {
  std::string name;  // the mesh resource name, e.g. "IDX_5WING01TMESH"
  PartKind kind = PartKind::FUSE;
  std::vector<gfx::Vec3> positions;
  std::vector<gfx::Vec3> normals;  // recomputed, smooth, one per position
  std::vector<gfx::Vec2> uvs;      // one per position
  std::vector<uint16_t> indices;   // three per face, clockwise front faces
  std::vector<uint32_t> faceMaterials;
  std::vector<gfx::Material> materials;
  int surface = -1;  // the paint image material 0 wears, or -1
  gfx::Matrix world;
};

struct ExportPlane {
  std::vector<ExportPart> parts;  // in drawing order
  std::array<platform::ArgbImage, kSurfaceCount> paint;
  std::array<int, 3> models{1, 1, 1};  // of the fuselage, wing and stab groups
};

}  // namespace exporter
