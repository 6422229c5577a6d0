// SPDX-License-Identifier: GPL-3.0-or-later
// Wavefront OBJ (with its MTL and the paint as PNG files) and binary STL, written by the
// general asset library's exporters from scenes built here.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "export/export_plane.h"
#include "export/print_parts.h"

namespace exporter {

// File name (no folder) -> bytes.
using FileSet = std::map<std::string, std::vector<uint8_t>>;

// NAME.obj, NAME.mtl and NAME_<surface>.png for each paint image a part wears; the same
// axes as the glTF file (metres at `metresPerUnit`, +Y up, right-handed, nose towards +Z).
// One group per part, named after it; identical materials are shared.
bool WriteObj(const ExportPlane& plane, const std::string& name, double metresPerUnit,
              FileSet* files, std::string* error);

// The print solids in one binary STL, millimetres, Z up.
std::vector<uint8_t> WriteStl(const std::vector<PrintPart>& parts, std::string* error);

}  // namespace exporter
