// SPDX-License-Identifier: GPL-3.0-or-later
// The art file's layout, shared by the generator that writes it and the programs that map it.
//
//   header   "WLOFTART", u32 version, u32 entry count
//   entries  per resource: u32 type, u32 name (offsets of NUL-ended strings), i32 bitmap id,
//            u32 offset, u32 size of its bytes
//   strings, then the bytes of each resource, 16-byte aligned and followed by a NUL so texts
//   read as C strings
//
// All numbers little-endian. A reader checks every offset against the file's size.
#pragma once

#include <cstdint>

namespace assets::art_format {

constexpr char kMagic[8] = {'W', 'L', 'O', 'F', 'T', 'A', 'R', 'T'};
constexpr uint32_t kVersion = 1;
constexpr uint32_t kHeaderSize = 16;
constexpr uint32_t kEntrySize = 20;
// The art file's name in the data folder.
constexpr const char* kFileName = "art.bin";

}  // namespace assets::art_format
