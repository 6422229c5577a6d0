// SPDX-License-Identifier: GPL-3.0-or-later
// Plane 1 of a design, assembled for export: every drawn part with its geometry, materials and
// world matrix in the program's own convention (left-handed, row vectors, model units), and
// the nine paint images the painted parts wear. Every writer takes the paint from here, so a
// plane exported with its own paint wears it in every format.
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
  std::string title = "Untitled";  // the design's name, for the drawing's title block
};

// One model unit of the program is one foot.
constexpr double kMillimetresPerUnit = 304.8;

// A part's stable, readable name ("Wing.Right.Top") and the group it is shown under
// ("Fuselage", "Wing", "Stab" or "Accessories").
std::string PartLabel(PartKind kind);
std::string GroupLabel(PartKind kind);

// The plane's span across its wing parts (its whole width when it has none), in model units.
double WingSpanUnits(const ExportPlane& plane);

// The scale that gives the plane a span of `spanMm`; 0 or less keeps the design's own size.
double MillimetresPerUnit(const ExportPlane& plane, double spanMm);

// A part's corner in the world, model units.
gfx::Vec3 WorldPosition(const ExportPart& part, size_t vertex);

}  // namespace exporter
