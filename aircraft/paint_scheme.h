// SPDX-License-Identifier: GPL-3.0-or-later
// Paint scheme files: a plane's nine paint surfaces on one PNG sheet that any image program
// opens, with a text chunk that says which base model and trim each surface was painted on.
// Pure codec over plain data, plus the file reading and the replacing write; shared by the
// program and the export command.
//
// Sheet layout, 768 x 512 pixels, surfaces in surface order, each at its own size:
//
//     x:  0        256       512  640  768
//   y 0   +---------+---------+---------+
//         |   FSE   |   RWT   |   RWB   |   fuselage, right wing top and bottom (256 x 256)
//   256   +---------+---------+----+----+
//         |   LWT   |   LWB   |RST |RSB |   left wing top and bottom (256 x 256),
//   384   |         |         +----+----+   right and left stab top and bottom (128 x 128)
//         |         |         |LST |LSB |
//   512   +---------+---------+----+----+
//
// The notes are one tEXt chunk with the keyword kSchemeKeyword, lines of ASCII:
//   format wingloft-paint-scheme
//   version 1
//   FSE model 3 trim 0        (one line per surface code; trim 0 is the model's own)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "aircraft/catalogue.h"

namespace scheme {

constexpr int kSheetWidth = 768;
constexpr int kSheetHeight = 512;
constexpr const char* kSchemeKeyword = "Wingloft paint scheme";
constexpr const char* kFormatName = "wingloft-paint-scheme";
constexpr int kFormatVersion = 1;
constexpr int kTrimCount = ::kTrimCount;
// A sheet is tiny when compressed (flat colours); anything far larger is not one.
constexpr size_t kMaxFileBytes = 16u << 20;

struct SheetRect {
  int x, y, size;
};
// Where surface s lies on the sheet.
SheetRect SurfaceRect(int surface);

// What a surface was painted on.
struct SurfaceOrigin {
  int model = 1;  // 1..8
  int trim = 0;   // 0..kTrimCount-1
  bool operator==(const SurfaceOrigin&) const = default;
};

struct PaintScheme {
  // 0xAARRGGBB, rows top to bottom, SurfaceSize(s) squared pixels each; always opaque.
  std::array<std::vector<uint32_t>, kSurfaceCount> surfaces;
  // False when the sheet carried no notes (an image program dropped them): the origins are
  // then unknown and left at their defaults.
  bool hasNotes = true;
  std::array<SurfaceOrigin, kSurfaceCount> origin{};
};

// The PNG bytes of a scheme (8-bit RGB; the surfaces must have their sizes). Empty on failure.
std::vector<uint8_t> EncodeScheme(const PaintScheme& scheme);

// Decodes a sheet. False with `reason` (a phrase: "it is not a PNG image") when the bytes are
// not a sheet this program can apply; *out is then left alone. Any PNG colour type and depth
// is read (image programs save what they like); alpha is dropped, as paint is opaque.
bool DecodeScheme(std::span<const uint8_t> bytes, PaintScheme* out, std::string* reason);

// Reads and decodes a file: a regular file no larger than kMaxFileBytes. False with `reason`.
bool ReadSchemeFile(const std::string& path, PaintScheme* out, std::string* reason);

// Encodes and writes the file atomically (a failure leaves an old file as it was).
bool WriteSchemeFile(const std::string& path, const PaintScheme& scheme, std::string* reason);

// The matching rule: a surface belongs on a part of the same base model. `models` are the
// plane's fuselage, wing and stab models. Surfaces of a scheme without notes always match.
bool SurfaceMatches(const PaintScheme& scheme, int surface, const std::array<int, 3>& models);
// The groups some of whose surfaces were painted on another model, as phrases for a message:
// "wing (painted on the Pattern's, this one is the Cap 232's)". Empty when all match.
std::vector<std::string> DifferingParts(const PaintScheme& scheme,
                                        const std::array<int, 3>& models);

// The notes text of a scheme, and its parser (false with `reason` when damaged).
std::string BuildNotes(const PaintScheme& scheme);
bool ParseNotes(const std::string& text, std::array<SurfaceOrigin, kSurfaceCount>* out,
                std::string* reason);

}  // namespace scheme
