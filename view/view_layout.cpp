// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/view_layout.h"

#include <cstdio>

namespace view {

// Pads the level to two characters, so 7 gives " 7".
SpeedText FormatSpeedLevel(int level) {
  SpeedText t{};
  std::snprintf(t.text, sizeof t.text, "%2d", level);
  return t;
}

}  // namespace view
