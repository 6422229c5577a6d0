// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/resources.h"

#include "assets/art_file.h"

namespace assets {

std::span<const uint8_t> FindBitmap(int id) {
  for (const ArtEntry& e : LoadedArt().entries)
    if (e.id == id && e.type == "BITMAP") return TextBytes(e);
  return {};
}

std::span<const uint8_t> FindData(std::string_view type, std::string_view name) {
  for (const ArtEntry& e : LoadedArt().entries)
    if (name == e.name && type == e.type) return TextBytes(e);
  return {};
}

std::string ArtProblem() {
  return LoadedArt().error;
}

// FindCursor and FindIcon are generated with the interface art (cursor_icon.cpp).

}  // namespace assets
