// SPDX-License-Identifier: GPL-3.0-or-later
// The scan-line seed fill (Heckbert, Graphics Gems, 1990): each popped segment names a filled
// run and the line next to it; the line is filled run by run, and the parts of a run that
// reach past its parent's ends are pushed back towards the line it came from.
#include "paint/flood_fill.h"

#include <algorithm>

namespace paint {

namespace {

// Fills row[x], row[x + 1], ... up to `last` while they hold `old`; returns the first x not
// filled. Long runs go eight pixels at a time, which the compiler turns into vector code.
inline int FillRight(uint32_t* row, int x, int last, uint32_t old, uint32_t value) {
  constexpr int kBlock = 8;
  while (x + kBlock - 1 <= last) {
    bool all = true;
    for (int k = 0; k < kBlock; ++k) all &= row[x + k] == old;
    if (!all) break;
    for (int k = 0; k < kBlock; ++k) row[x + k] = value;
    x += kBlock;
  }
  for (; x <= last && row[x] == old; ++x) row[x] = value;
  return x;
}

}  // namespace

int FloodFill(const FillTarget& target, int x, int y, uint32_t value, const FillWindow& window,
              std::span<FillSegment> stack) {
  // The window is kept inside the image, so the loops below may address pixels directly.
  const FillWindow w{std::max(window.x0, 0), std::max(window.y0, 0),
                     std::min(window.x1, target.width - 1), std::min(window.y1, target.height - 1)};
  // The seed's second segment names the line below the window's last.
  if (w.x1 > kMaxFillCoordinate || w.y1 + 1 > kMaxFillCoordinate) return -1;
  if (x < w.x0 || x > w.x1 || y < w.y0 || y > w.y1) return 0;
  const uint32_t old = ReadPixel(target, x, y);
  if (old == value) return 0;

  size_t depth = 0, peak = 0;
  auto push = [&](int sy, int xl, int xr, int dy) {
    if (depth < stack.size() && sy + dy >= w.y0 && sy + dy <= w.y1) {
      stack[depth++] = {static_cast<int16_t>(sy), static_cast<int16_t>(xl),
                        static_cast<int16_t>(xr), static_cast<int16_t>(dy)};
      peak = std::max(peak, depth);
    }
  };

  push(y, x, x, 1);
  push(y + 1, x, x, -1);  // popped first: the seed's own line
  while (depth > 0) {
    const FillSegment s = stack[--depth];
    const int x1 = s.xl, x2 = s.xr, dy = s.dy;
    const int line = s.y + dy;
    uint32_t* row =
        reinterpret_cast<uint32_t*>(target.bits + static_cast<intptr_t>(line) * target.pitch);
    // The run through x1, going left from it.
    for (x = x1; x >= w.x0 && row[x] == old; --x) row[x] = value;
    int l;
    if (x >= x1) {
      // Nothing at x1: look for the next run inside the parent.
      for (++x; x <= x2 && row[x] != old; ++x) {
      }
      l = x;
      if (x > x2) continue;
    } else {
      l = x + 1;
      if (l < x1) push(line, l, x1 - 1, -dy);  // leaks past the parent's left end
      x = x1 + 1;
    }
    do {
      x = FillRight(row, x, w.x1, old, value);
      push(line, l, x - 1, dy);
      if (x > x2 + 1) push(line, x2 + 1, x - 1, -dy);  // leaks past the right end
      for (++x; x <= x2 && row[x] != old; ++x) {
      }
      l = x;
    } while (x <= x2);
  }
  return static_cast<int>(peak);
}

}  // namespace paint
