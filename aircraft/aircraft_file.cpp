// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/aircraft_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace akf {
namespace {

// Turns a Shape into the 90 bytes of the aircraft file and back. The field table gives the meaning
// of each record, and both directions walk it: BuildFile encodes a value into three digits, and
// ParseFile sends the digits through DecodeRecord into the same Shape entry, so a change to the
// table moves reader and writer together. NormalisedRecords runs the two in sequence, parse then
// build, and compares the numbers. No state is kept between calls.
enum class Kind { Model, Size, Height, Length };

// Height uses the odd entries of the position changes (y) and Length the even ones (z), so each
// entry has exactly one record.
struct Field {
  Kind kind;
  int index;  // model 0..2, or the entry of the size or position changes
};

// Within each group the sizes come as x, z, y, then the vertical position; the fore/aft
// positions of all three groups close the file.
constexpr Field kFields[kRecordCount] = {
    {Kind::Model, 0},  {Kind::Model, 1},  {Kind::Model, 2},  {Kind::Size, 0}, {Kind::Size, 2},
    {Kind::Size, 1},   {Kind::Height, 1}, {Kind::Size, 3},   {Kind::Size, 5}, {Kind::Size, 4},
    {Kind::Height, 3}, {Kind::Size, 6},   {Kind::Size, 8},   {Kind::Size, 7}, {Kind::Height, 5},
    {Kind::Length, 0}, {Kind::Length, 2}, {Kind::Length, 4},
};

// One step is 0.05, so these limits are 2.45 and 2.5. The second keeps the encoder within 250, the
// last number Steps accepts.
constexpr int kMaxSteps = 49;
constexpr int kMaxTailSteps = 50;

// The number the characters start with, read the way atoi reads it.
int LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Both callers pass at most three characters, so the sum cannot overflow.
  int n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    n = n * 10 + (text[i] - '0');
  return negative ? -n : n;
}

// Record numbers back to signed step counts (B keeps its 201..250 as they are).
int Steps(int e) {
  // For example 103 gives -3, 75 gives 0, and 203 stays 203 for DecodeRecord to split.
  if (e <= 49) return e;
  if (e <= 100) return 0;
  if (e <= 149) return 100 - e;
  if (e <= 200) return 0;
  if (e <= 250) return e;
  return 0;
}

}  // namespace

int EncodeChange(float value, Encoding encoding) {
  if (!std::isfinite(value)) return 0;
  // The nearest whole step: a value accumulated in single precision lies a hair off it.
  const double steps = std::nearbyint(20.0 * double(value));
  // 0.15 becomes 3 in A and 203 in B; -0.15 becomes 103 in A and 3 in B. The limit is applied
  // while the value is still a double, because converting a huge one to int would be undefined.
  if (encoding == Encoding::A) {
    if (steps >= 0) return int(std::min(steps, double(kMaxSteps)));
    return 100 + int(std::min(-steps, double(kMaxSteps)));
  }
  if (steps <= 0) return int(std::min(-steps, double(kMaxSteps)));
  return 200 + int(std::min(steps, double(kMaxTailSteps)));
}

float DecodeRecord(std::string_view text, int record) {
  if (record < 1 || record > kRecordCount) return 0.0f;
  int d = Steps(LeadingNumber(text.substr(0, 3)));
  switch (kFields[record - 1].kind) {
    case Kind::Model:
      return float(std::clamp(d, 1, 8));
    case Kind::Size:
      // -20 steps would make the group's scale 1 + size zero, so -19 (a scale of 0.05) is the
      // lowest size taken. The upper test also drops the 201..250 that Steps lets through.
      if (d < -19 || d > 50) d = 0;
      return float(0.05 * d);
    case Kind::Height:
      if (d > 49) d = 0;
      return float(0.05 * d);
    case Kind::Length:
      return float(d > 200 ? 0.05 * (d - 200) : -0.05 * d);
  }
  return 0.0f;
}

std::array<char, kFileSize> BuildFile(const Shape& shape) {
  const int models[3] = {shape.fuselageModel, shape.wingModel, shape.stabModel};
  std::array<char, kFileSize> bytes{};
  for (int r = 0; r < kRecordCount; ++r) {
    const Field f = kFields[r];
    int n = 0;
    switch (f.kind) {
      case Kind::Model:
        n = std::clamp(models[f.index], 1, 8);
        break;
      case Kind::Size:
        n = EncodeChange(shape.sizeChange[f.index], Encoding::A);
        break;
      case Kind::Height:
        n = EncodeChange(shape.positionChange[f.index], Encoding::A);
        break;
      case Kind::Length:
        n = EncodeChange(shape.positionChange[f.index], Encoding::B);
        break;
    }
    // Every n lies in 0..250, so three digits are enough; 7 is written as "007".
    char* p = bytes.data() + r * kRecordSize;
    p[0] = char('0' + n / 100);
    p[1] = char('0' + n / 10 % 10);
    p[2] = char('0' + n % 10);
    p[3] = '\r';
    p[4] = '\n';
  }
  return bytes;
}

// Success only means that the size was right: a record that makes no sense reads as its default
// and does not fail the file.
bool ParseFile(std::span<const char> bytes, Shape* out) {
  if (bytes.size() != size_t(kFileSize) || !out) return false;
  Shape shape;
  int* models[3] = {&shape.fuselageModel, &shape.wingModel, &shape.stabModel};
  for (int r = 0; r < kRecordCount; ++r) {
    const float value = DecodeRecord({bytes.data() + r * kRecordSize, 3}, r + 1);
    const Field f = kFields[r];
    switch (f.kind) {
      case Kind::Model:
        *models[f.index] = int(value);
        break;
      case Kind::Size:
        shape.sizeChange[f.index] = value;
        break;
      case Kind::Height:
      case Kind::Length:
        shape.positionChange[f.index] = value;
        break;
    }
  }
  *out = shape;
  return true;
}

// The views in the result point into `bytes`, which must outlive it. A model written "009" is
// reported with read = 8.
std::vector<NormalisedRecord> NormalisedRecords(std::span<const char> bytes) {
  std::vector<NormalisedRecord> changed;
  Shape shape;
  if (!ParseFile(bytes, &shape)) return changed;
  const std::array<char, kFileSize> saved = BuildFile(shape);
  for (int r = 0; r < kRecordCount; ++r) {
    const std::string_view written(bytes.data() + r * kRecordSize, 3);
    const std::string_view back(saved.data() + r * kRecordSize, 3);
    // "5" and "005" are one number; only a different number is a change.
    const bool digits = std::all_of(written.begin(), written.end(), [](char c) {
      // A sign counts as a change even where the number itself survives, since BuildFile writes
      // digits only.
      return std::isdigit(static_cast<unsigned char>(c)) || c == ' ';
    });
    if (!digits || LeadingNumber(written) != LeadingNumber(back))
      changed.push_back({r + 1, written, LeadingNumber(back)});
  }
  return changed;
}

}  // namespace akf
