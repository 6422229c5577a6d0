// SPDX-License-Identifier: GPL-3.0-or-later
// The program's modes and the mouse: state that every subsystem reads and that the commands,
// the panels and the click handlers switch.
#pragma once

#include <cstdint>

namespace common {

struct Modes {
  int32_t backgroundAvailable = 1;
  int32_t backgroundOn = 0;
  int32_t controlPanelOn = 0;
  int32_t viewButtonsOn = 0;
  int32_t paintBoothOn = 0;
  int32_t positionInfoOn = 0;
  int32_t sideBySideOn = 0;
  int32_t autoRotateOn = 0;
  int32_t welcomeOn = 1;
  int32_t pressToStartOn = 0;
  int32_t designShopOn = 0;
  int32_t currentPlane = 0;  // 0 during the welcome screen, then 1 or 2
};

// The last mouse message: its button flags and where it was, in client pixels.
struct Mouse {
  uintptr_t mouseButtons = 0;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
};

}  // namespace common
