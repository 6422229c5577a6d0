// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window goes on a desktop: a 1150 x 738 client area centred on large
// desktops, the whole desktop otherwise.
#pragma once

#include <functional>

#include "shell/platform/window_system.h"

constexpr int kClientWidth = 1150;
constexpr int kClientHeight = 738;
constexpr int kWindowHeightTrim = 26;

struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
};

// grow: the window rectangle around a client rectangle (frame, caption and a menu row).
WindowPlacement PlaceMainWindow(const platform::Rect& desktop,
                                const std::function<platform::Rect(platform::Rect)>& grow);
