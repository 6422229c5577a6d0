// SPDX-License-Identifier: GPL-3.0-or-later
// The smallest client area at which every control of every screen (the Design Workshop, the
// Paint Booth, the view button strip, the Control Panel) is whole and can be clicked, found
// from the screens' layout tables.
#pragma once

#include <string>
#include <vector>

#include "common/screen_rect.h"

struct ControlArea {
  std::string name;  // "screen: control"
  common::ScreenRect area;
};

// Every control's hit area on a client area of width x height.
std::vector<ControlArea> ControlAreas(int width, int height);

// True when all of them lie inside the client area.
bool AllControlsInside(int width, int height);

struct ClientSize {
  int width = 0, height = 0;
  bool operator==(const ClientSize&) const = default;
};

// The smallest width and height at which AllControlsInside holds, and holds for every larger
// size too.
ClientSize MinimumClientSize();
