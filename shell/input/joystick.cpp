// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/input/joystick.h"

#include <algorithm>

namespace input {

double JoystickAxisValue(int32_t v) {
  int32_t n = kAxisCentre;
  // No jump at the dead zone's edges: 29490 gives 32766, 36045 gives 32768.
  if (v < 29491)
    n = v + 3276;
  else if (v > 36044)
    n = v - 3277;
  return static_cast<double>(n - kAxisCentre) / 65535.0;
}

double ThrottleValue(int32_t raw) {
  // Clamped first, so a raw -5 still gives 1.
  return double(kAxisMax - std::clamp(raw, 0, kAxisMax)) / kAxisMax;
}

}  // namespace input
