#include "assets/resources.h"

#include "assets/art_index.h"

namespace assets {

namespace {

std::span<const uint8_t> Bytes(const ArtEntry& e) {
  return {ArtBlob() + e.offset, e.size};
}

}  // namespace

std::span<const uint8_t> FindBitmap(int id) {
  for (const ArtEntry& e : ArtEntries())
    if (e.id == id && std::string_view(e.type) == "BITMAP") return Bytes(e);
  return {};
}

std::span<const uint8_t> FindData(std::string_view type, std::string_view name) {
  for (const ArtEntry& e : ArtEntries())
    if (name == e.name && type == e.type) return Bytes(e);
  return {};
}

// FindCursor and FindIcon are generated with the interface art (cursor_icon.cpp).

}  // namespace assets
