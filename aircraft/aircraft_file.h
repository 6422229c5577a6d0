// SPDX-License-Identifier: GPL-3.0-or-later
// The aircraft file: the shape of plane 1 as 18 records of three decimal digits and a line
// end, 90 bytes in all. Pure functions over plain data; the dialogs and file access live in
// aircraft_file_io.cpp.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace akf {

constexpr int kRecordCount = 18;
constexpr int kRecordSize = 5;  // three characters, then "\r\n"
constexpr int kFileSize = kRecordCount * kRecordSize;

// A: sizes and vertical positions, 0..49 up and 101..149 down.
// B: fore/aft positions, 1..49 towards the nose and 201..250 towards the tail.
enum class Encoding { A, B };

// The record number that holds a change, as written; the nearest whole number of 0.05 steps,
// limited to what the encoding holds (49 steps, or 50 towards the tail in B).
int EncodeChange(float value, Encoding encoding);

// The value of a record (1..18) from its three characters: model numbers 1..8 for records
// 1-3, a change for the others. Characters that make no number read as 0, and numbers the
// record cannot hold read as the default.
float DecodeRecord(std::string_view text, int record);

// What the file holds: the three group models and the fifteen changes, in the design's own
// order (size x, y, z per group; position z, y per group).
struct Shape {
  int fuselageModel = 1;
  int wingModel = 1;
  int stabModel = 1;
  std::array<float, 9> sizeChange{};
  std::array<float, 6> positionChange{};
  bool operator==(const Shape&) const = default;
};

std::array<char, kFileSize> BuildFile(const Shape& shape);
// False, leaving *out alone, unless the file is exactly kFileSize bytes.
bool ParseFile(std::span<const char> bytes, Shape* out);

// A record the reader did not take as written: a model outside 1..8, a change outside what its
// encoding holds, or characters that make no such number. `read` is what a save writes back.
struct NormalisedRecord {
  int record;  // 1..18
  std::string_view written;
  int read;
};
// The records of a kFileSize-byte file that reading changed; empty for any other size.
std::vector<NormalisedRecord> NormalisedRecords(std::span<const char> bytes);

}  // namespace akf
