// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog-unit geometry and dialog font choice, free of Qt so it can be tested alone.
#pragma once

#include <string>

#include "shell/platform/window_system.h"

namespace platform::qt {

// Horizontal base unit: the font's average character width; vertical: its line height.
// A dialog unit is a quarter of the first and an eighth of the second.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};

// alphabetWidth: the width of the 52 letters A-Z and a-z set in the dialog font.
DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int lineHeight);

// a * b / c rounded to the nearest integer (halves away from zero).
int MulDivRound(int a, int b, int c);

Rect DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int width, int height);

// A font family installed here that stands in for a dialog font named by the template.
std::string FallbackFontFamily(const std::string& face);

}  // namespace platform::qt
