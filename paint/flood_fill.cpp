// The scan-line seed fill (Heckbert, Graphics Gems, 1990): each popped segment names a filled
// run and the line next to it; the line is filled run by run, and the parts of a run that
// reach past its parent's ends are pushed back towards the line it came from.
#include "paint/flood_fill.h"

#include <algorithm>

namespace paint {

int FloodFill(const FillTarget& target, int x, int y, uint32_t value, const FillWindow& window,
              std::span<FillSegment> stack) {
  const uint32_t old = ReadPixel(target, x, y);
  if (old == value || x < window.x0 || x > window.x1 || y < window.y0 || y > window.y1) return 0;

  size_t depth = 0, peak = 0;
  auto push = [&](int sy, int xl, int xr, int dy) {
    if (depth < stack.size() && sy + dy >= window.y0 && sy + dy <= window.y1) {
      stack[depth++] = {static_cast<int16_t>(sy), static_cast<int16_t>(xl),
                        static_cast<int16_t>(xr), static_cast<int16_t>(dy)};
      peak = std::max(peak, depth);
    }
  };
  auto same = [&](int px, int py) { return ReadPixel(target, px, py) == old; };

  push(y, x, x, 1);
  push(y + 1, x, x, -1);  // popped first: the seed's own line
  while (depth > 0) {
    const FillSegment s = stack[--depth];
    const int x1 = s.xl, x2 = s.xr, dy = s.dy;
    const int line = s.y + dy;
    // The run through x1, going left from it.
    for (x = x1; x >= window.x0 && same(x, line); --x) WritePixel(target, x, line, value);
    int l;
    if (x >= x1) {
      // Nothing at x1: look for the next run inside the parent.
      for (++x; x <= x2 && !same(x, line); ++x) {
      }
      l = x;
      if (x > x2) continue;
    } else {
      l = x + 1;
      if (l < x1) push(line, l, x1 - 1, -dy);  // leaks past the parent's left end
      x = x1 + 1;
    }
    do {
      for (; x <= window.x1 && same(x, line); ++x) WritePixel(target, x, line, value);
      push(line, l, x - 1, dy);
      if (x > x2 + 1) push(line, x2 + 1, x - 1, -dy);  // leaks past the right end
      for (++x; x <= x2 && !same(x, line); ++x) {
      }
      l = x;
    } while (x <= x2);
  }
  return static_cast<int>(peak);
}

}  // namespace paint
