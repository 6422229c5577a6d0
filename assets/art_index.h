// The index of the generated art blob (written by assets/generator at build time).
#pragma once

#include <cstdint>
#include <span>

namespace assets {

struct ArtEntry {
  const char* type;  // "XOF" for meshes, "BITMAP" for images
  const char* name;  // resource name, or the asset name of a bitmap
  int id;            // bitmap id; 0 for named resources
  uint32_t offset;   // into ArtBlob(); the bytes are followed by a NUL
  uint32_t size;
};

const uint8_t* ArtBlob();
std::span<const ArtEntry> ArtEntries();

}  // namespace assets
