// SPDX-License-Identifier: GPL-3.0-or-later
// The four swatches of the fuselage image: painting inside one also colours the plane's parts
// that wear no texture (canopy, wheel pants, struts, spinner). Pure table.
#pragma once

#include <array>
#include <cstdint>

#include "aircraft/catalogue.h"
#include "common/screen_rect.h"

namespace paint {

struct Swatch {
  common::ScreenRect area;  // in image pixels
  int sampleX, sampleY;     // the pixel whose colour the parts wear
  std::array<PartKind, 2> parts;
  int partCount;
};

// In the order every swatch operation visits them.
constexpr std::array<Swatch, 4> kSwatches = {{
    {{150, 106, 175, 117}, 160, 114, {PartKind::CANOPY, PartKind::CANOPY}, 1},
    {{46, 218, 71, 227}, 58, 224, {PartKind::PANT01, PartKind::PANT02}, 2},
    {{115, 218, 140, 227}, 128, 224, {PartKind::LEG01, PartKind::LEG02}, 2},
    {{184, 218, 209, 227}, 196, 224, {PartKind::SPINNER, PartKind::SPINNER}, 1},
}};

// A colour reference 0x00BBGGRR as an opaque pixel 0xAARRGGBB, and a pixel back (alpha dropped).
constexpr uint32_t PixelFromColorRef(uint32_t c) {
  return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}
constexpr uint32_t ColorRefFromPixel(uint32_t p) {
  return (p >> 16 & 0xFFu) | (p & 0xFF00u) | (p & 0xFFu) << 16;
}

}  // namespace paint
