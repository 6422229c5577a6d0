// SPDX-License-Identifier: GPL-3.0-or-later
// 3MF packages for printing, written and read with the 3MF consortium's library: one mesh
// object per part, named after it, in millimetres, each in its part's colour, all of them the
// parts of one object named after the plane.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/print_parts.h"

namespace exporter {

// The package's bytes, or an empty vector with `error` set.
std::vector<uint8_t> Write3mf(const std::vector<PrintPart>& parts, const std::string& name,
                              std::string* error);

// A package read back: its mesh objects' names and counts.
struct ThreeMfObject {
  std::string name;
  uint32_t vertices = 0, triangles = 0;
};
bool Read3mf(const std::string& path, std::vector<ThreeMfObject>* objects, std::string* error);

}  // namespace exporter
