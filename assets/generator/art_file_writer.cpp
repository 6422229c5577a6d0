// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/art_file_writer.h"

#include <cstring>

#include "assets/art_format.h"

namespace artgen {

namespace {

// Writes v least significant byte first whatever the host's byte order. It overwrites in place and
// never grows out, so the four bytes from at must already exist.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t AppendString(std::vector<uint8_t>& out, const std::string& s) {
  const auto at = static_cast<uint32_t>(out.size());
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
  return at;
}

}  // namespace

// The header and the zeroed entry table are sized up front, so later appends never move an entry
// and each field can be patched once its offset is known.
std::vector<uint8_t> PackArt(const std::vector<ArtResource>& resources) {
  namespace f = assets::art_format;
  std::vector<uint8_t> out(f::kHeaderSize + resources.size() * f::kEntrySize, 0);
  std::memcpy(out.data(), f::kMagic, sizeof f::kMagic);
  PutU32(out, 8, f::kVersion);
  PutU32(out, 12, static_cast<uint32_t>(resources.size()));
  for (size_t i = 0; i < resources.size(); ++i) {
    const size_t at = f::kHeaderSize + i * f::kEntrySize;
    // Type and name are stored as offsets from the start of the file, each pointing at a
    // zero-terminated string.
    PutU32(out, at, AppendString(out, resources[i].type));
    PutU32(out, at + 4, AppendString(out, resources[i].name));
    PutU32(out, at + 8, static_cast<uint32_t>(resources[i].id));
  }
  // Data goes in a second pass, after all the strings, each block starting on a 16-byte boundary
  // of the file.
  for (size_t i = 0; i < resources.size(); ++i) {
    while (out.size() % 16) out.push_back(0);
    const size_t at = f::kHeaderSize + i * f::kEntrySize;
    PutU32(out, at + 12, static_cast<uint32_t>(out.size()));
    PutU32(out, at + 16, static_cast<uint32_t>(resources[i].bytes.size()));
    out.insert(out.end(), resources[i].bytes.begin(), resources[i].bytes.end());
    // This extra zero follows the data but is not counted in the size stored above.
    out.push_back(0);
  }
  return out;
}

}  // namespace artgen
