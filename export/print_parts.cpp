// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/print_parts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace exporter {
namespace {

// Welds corners closer than this, in model units: far below any feature of a part, far above
// the rounding of the mesh text.
constexpr float kWeldUnits = 1e-4f;

uint8_t Byte(double v) {
  return uint8_t(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

// A painted part prints in the mean colour of its paint image.
uint32_t ColourOf(const ExportPlane& plane, const ExportPart& part) {
  if (part.surface >= 0 && !plane.paint[part.surface].pixels.empty()) {
    double r = 0, g = 0, b = 0;
    const auto& px = plane.paint[part.surface].pixels;
    for (uint32_t p : px) r += (p >> 16) & 0xFF, g += (p >> 8) & 0xFF, b += p & 0xFF;
    const double n = double(px.size()) * 255.0;
    return uint32_t(Byte(r / n)) << 16 | uint32_t(Byte(g / n)) << 8 | Byte(b / n);
  }
  if (part.materials.empty()) return 0xFFFFFF;
  const gfx::ColorValue c = part.materials[0].diffuse;
  return uint32_t(Byte(c.r)) << 16 | uint32_t(Byte(c.g)) << 8 | Byte(c.b);
}

}  // namespace

std::vector<PrintPart> PrintParts(const ExportPlane& plane, double mmPerUnit) {
  std::vector<PrintPart> out;
  for (const ExportPart& part : plane.parts) {
    Solid soup;
    // The program's left-handed (x, y, z) with y up is the right-handed (x, z, y) with z up;
    // the swap turns each face over, which the closing winds outwards again.
    for (size_t i = 0; i < part.positions.size(); ++i) {
      const gfx::Vec3 w = WorldPosition(part, i);
      soup.positions.push_back({w.x, w.z, w.y});
    }
    for (size_t f = 0; f + 2 < part.indices.size(); f += 3)
      soup.triangles.push_back({part.indices[f], part.indices[f + 2], part.indices[f + 1]});
    PrintPart p;
    p.name = PartLabel(part.kind);
    p.colour = ColourOf(plane, part);
    p.solid = CloseSolid(soup, kWeldUnits);
    if (p.solid.triangles.empty()) continue;
    out.push_back(std::move(p));
  }
  float lo[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                 std::numeric_limits<float>::max()};
  float hi[3] = {-lo[0], -lo[0], -lo[0]};
  for (const PrintPart& p : out)
    for (const gfx::Vec3& v : p.solid.positions) {
      const float c[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
    }
  const float cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2;
  for (PrintPart& p : out)
    for (gfx::Vec3& v : p.solid.positions)
      v = {float((v.x - cx) * mmPerUnit), float((v.y - cy) * mmPerUnit),
           float((v.z - lo[2]) * mmPerUnit)};
  return out;
}

}  // namespace exporter
