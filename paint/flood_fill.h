// SPDX-License-Identifier: GPL-3.0-or-later
// The paint bucket: a scan-line seed fill over a locked 32-bit image. Pure: no device, no app.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <span>

namespace paint {

// A locked image: rows of `pitch` bytes, 4 bytes per pixel from the left.
struct FillTarget {
  uint8_t* bits = nullptr;  // first byte of the top row
  int width = 0;
  int height = 0;
  int pitch = 0;
};

// Inclusive bounds of the area a fill may touch.
struct FillWindow {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Line y was filled from xl to xr; line y + dy is still to be explored.
struct FillSegment {
  int16_t y, xl, xr, dy;
};

// A segment holds coordinates up to this; a fill whose window (cut to the image) reaches past
// it is refused, since its segments would wrap.
constexpr int kMaxFillCoordinate = INT16_MAX - 1;

// The largest surface a fill runs on.
constexpr int kMaxFillSize = 256;
// Every segment is pushed by a filled run (at most three per run: onward, and a leak past
// either end of its parent) or is one of the two seeds. Runs on one line are separated by at
// least one pixel that is not filled, so a line holds at most size/2 of them. Hence at most
// 3 * 128 * 256 + 2 segments are ever pushed in one fill, and a stack of that many cannot
// overflow, whatever the image.
constexpr int kFillStackCapacity = 3 * (kMaxFillSize / 2) * kMaxFillSize + 2;
using FillStack = std::array<FillSegment, kFillStackCapacity>;

// 0 outside the image.
inline uint32_t ReadPixel(const FillTarget& t, int x, int y) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return 0;
  return *reinterpret_cast<const uint32_t*>(t.bits + static_cast<intptr_t>(y) * t.pitch + 4 * x);
}

// Does nothing outside the image.
inline void WritePixel(const FillTarget& t, int x, int y, uint32_t value) {
  if (x < 0 || y < 0 || x >= t.width || y >= t.height) return;
  *reinterpret_cast<uint32_t*>(t.bits + static_cast<intptr_t>(y) * t.pitch + 4 * x) = value;
}

// Fills the 4-connected area of pixels equal (all 32 bits) to the one at (x, y) with `value`,
// inside `window` (cut to the image). Nothing happens when the seed lies outside the window or
// already holds the value. Segments that find `stack` full are dropped, so a
// stack smaller than kFillStackCapacity may leave part of the area unfilled. Returns the
// greatest number of segments the stack held, or -1 (nothing touched) for a window beyond
// kMaxFillCoordinate.
int FloodFill(const FillTarget& target, int x, int y, uint32_t value, const FillWindow& window,
              std::span<FillSegment> stack);

inline int FloodFill(const FillTarget& target, int x, int y, uint32_t value,
                     const FillWindow& window, FillStack& stack) {
  return FloodFill(target, x, y, value, window, std::span<FillSegment>(stack));
}

}  // namespace paint
