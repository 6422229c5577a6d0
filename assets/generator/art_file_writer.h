// SPDX-License-Identifier: GPL-3.0-or-later
// Packs the generated resources into the art file the programs map at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct ArtResource {
  std::string type;
  std::string name;
  int id = 0;
  std::vector<uint8_t> bytes;
};

// The art file's bytes (layout in assets/art_format.h).
std::vector<uint8_t> PackArt(const std::vector<ArtResource>& resources);

}  // namespace artgen
