// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle on the back buffer, in pixels: left and top edges inside, right and bottom
// outside. Every hit area and drawing box above the shell is one of these; the window
// system's own rectangles (platform::Rect) stay a separate type.
#pragma once

namespace common {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;

  constexpr bool Contains(int x, int y) const {
    return x >= left && y >= top && x < right && y < bottom;
  }
  constexpr ScreenRect Moved(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  constexpr bool operator==(const ScreenRect&) const = default;
};

}  // namespace common
