// SPDX-License-Identifier: GPL-3.0-or-later
// The art the programs read at run time: every mesh and bitmap in one file in the data folder,
// mapped read-only on first use, so the program and the export command share one copy on disk
// and in memory and only the pages a run touches are read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace assets {

struct ArtEntry {
  std::string_view type;           // "XOF" for meshes, "BITMAP" for images
  std::string_view name;           // resource name, or the asset name of a bitmap
  int id = 0;                      // bitmap id; 0 for named resources
  std::span<const uint8_t> bytes;  // followed by a byte inside the file; see TextBytes
};

// The entries of an art file's image; false with a reason when it is not a whole art file.
// Each entry's bytes and the byte after them lie inside the file; only the header, the entry
// table and the names are read.
bool ParseArt(std::span<const uint8_t> file, std::vector<ArtEntry>* entries, std::string* error);

// The entry's bytes when the byte after them is the NUL the writer puts there (so a text reads
// as a C string); empty otherwise.
std::span<const uint8_t> TextBytes(const ArtEntry& e);

struct Art {
  std::string path;   // the file mapped, or looked for
  std::string error;  // why there are no entries; empty when the file was read
  std::vector<ArtEntry> entries;
  std::span<const uint8_t> mapped;  // the whole file; empty when it is not mapped
};

// The art file of the data folder, mapped on the first call and kept for the process.
const Art& LoadedArt();

// Drops the pages of the art file that this process has read so far. Resources are decoded
// into memory of their own when loaded, so the pages are only needed again by the next load.
// The file stays mapped: every span handed out stays valid and reads the same bytes, taken
// from the file again (or the system's file cache) when next touched.
void ReleaseArtPages();

}  // namespace assets
