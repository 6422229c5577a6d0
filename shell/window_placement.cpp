// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_placement.h"

// Hands grow a 1150 x 738 client rectangle when the desktop is wider than 1150 and at least 768
// high, otherwise takes the desktop's size; either height then loses 26.
WindowPlacement PlaceMainWindow(const platform::Rect& desktop,
                                const std::function<platform::Rect(platform::Rect)>& grow) {
  const int dw = desktop.Width();
  const int dh = desktop.Height();
  int x = 0, y = 0;
  platform::Rect r = desktop;
  if (dw > kClientWidth && dh >= 768) {
    x = dw / 2 - 585;
    y = dh > 788 ? dh / 2 - 404 : dh / 2 - 384;
    r = grow(platform::Rect{x, y, x + kClientWidth, y + kClientHeight});
  }
  return WindowPlacement{x, y, r.Width(), r.Height() - kWindowHeightTrim};
}
