// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/qt/dialog_units.h"

#include <cctype>
#include <cstdint>

namespace platform::qt {

DialogBaseUnits BaseUnitsFromFont(int alphabetWidth, int lineHeight) {
  // The average over 26 letters, then halved with rounding: the mean of both cases.
  return DialogBaseUnits{(alphabetWidth / 26 + 1) / 2, lineHeight};
}

int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  const int64_t product = static_cast<int64_t>(a) * b;
  // Rounding is done on magnitudes and the sign put back after: for -7 * 1 / 2, (7 + 1) / 2 = 4
  // gives -4.
  const int64_t half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const int64_t magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

Rect DialogUnitsToPixels(const DialogBaseUnits& base, int x, int y, int width, int height) {
  const int left = MulDivRound(x, base.x, 4);
  const int top = MulDivRound(y, base.y, 8);
  // The width is scaled by itself, so equal widths stay equal at any x. With base.x 6, x 1 and
  // width 1 give 2 to 4, though scaling the right edge directly would give 3.
  return Rect{left, top, left + MulDivRound(width, base.x, 4),
              top + MulDivRound(height, base.y, 8)};
}

std::string FallbackFontFamily(const std::string& face) {
  std::string lower;
  for (char c : face) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Verdana's wide, tall-x-height design lives on in DejaVu Sans.
  if (lower == "verdana" || lower == "tahoma") return "DejaVu Sans";
  if (lower == "ms sans serif" || lower == "ms shell dlg" || lower == "ms shell dlg 2" ||
      lower == "microsoft sans serif" || lower == "arial" || lower == "helvetica")
    return "Liberation Sans";
  if (lower == "times new roman" || lower == "ms serif") return "Liberation Serif";
  if (lower == "courier new" || lower == "courier") return "Liberation Mono";
  return "Sans Serif";
}

}  // namespace platform::qt
