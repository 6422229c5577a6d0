// SPDX-License-Identifier: GPL-3.0-or-later
// The plane as closed solids for printing: one per part, named after it, with its size and
// position baked in, in millimetres, Z up, right-handed, counter-clockwise outer faces,
// standing on z = 0 and centred on the origin in x and y.
#pragma once

#include <string>
#include <vector>

#include "export/export_plane.h"
#include "export/solid.h"

namespace exporter {

struct PrintPart {
  std::string name;
  uint32_t colour = 0xFFFFFF;  // 0xRRGGBB: the part's paint, or its first material
  Solid solid;
};

std::vector<PrintPart> PrintParts(const ExportPlane& plane, double millimetresPerUnit);

}  // namespace exporter
