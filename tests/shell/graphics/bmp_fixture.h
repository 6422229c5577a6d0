// SPDX-License-Identifier: GPL-3.0-or-later
// Small BMP files built in memory for the texture loader tests.
#pragma once

#include <cstdint>
#include <vector>

namespace test_bmp {

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF), Put16(b, v >> 16);
}

// pixels: 0x00RRGGBB, rows top to bottom. paletteBits 8 stores indices into the distinct
// colours (at most 256); 24 stores BGR triples. Rows are written bottom-up as BMPs are.
inline std::vector<uint8_t> Make(int w, int h, const std::vector<uint32_t>& pixels, int bits) {
  std::vector<uint32_t> palette;
  if (bits == 8)
    for (uint32_t p : pixels) {
      bool found = false;
      for (uint32_t q : palette) found = found || q == p;
      if (!found) palette.push_back(p);
    }
  const int rowBytes = ((w * bits / 8) + 3) & ~3;
  const uint32_t paletteBytes = uint32_t(palette.size() * 4);
  const uint32_t offset = 14 + 40 + paletteBytes;
  std::vector<uint8_t> b;
  b.push_back('B'), b.push_back('M');
  Put32(b, offset + uint32_t(rowBytes * h));
  Put32(b, 0);
  Put32(b, offset);
  Put32(b, 40), Put32(b, uint32_t(w)), Put32(b, uint32_t(h));
  Put16(b, 1), Put16(b, uint32_t(bits));
  Put32(b, 0), Put32(b, uint32_t(rowBytes * h)), Put32(b, 2835), Put32(b, 2835);
  Put32(b, uint32_t(palette.size())), Put32(b, 0);
  for (uint32_t p : palette) Put32(b, p & 0xFFFFFF);
  for (int y = h - 1; y >= 0; --y) {
    const size_t start = b.size();
    for (int x = 0; x < w; ++x) {
      const uint32_t p = pixels[size_t(y) * w + x];
      if (bits == 8) {
        uint8_t index = 0;
        while (palette[index] != p) ++index;
        b.push_back(index);
      } else {
        b.push_back(uint8_t(p)), b.push_back(uint8_t(p >> 8)), b.push_back(uint8_t(p >> 16));
      }
    }
    while (b.size() - start < size_t(rowBytes)) b.push_back(0);
  }
  return b;
}

}  // namespace test_bmp
