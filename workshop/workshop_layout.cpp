// SPDX-License-Identifier: GPL-3.0-or-later
#include "workshop/workshop_layout.h"

#include <cmath>
#include <cstdio>

namespace workshop {

// The conversion to int drops fractions after the sum: at width 801 a left of 250 gives 650.5 and
// so 650. A shift of 2 raises the area 50 pixels in a window 600 high.
common::ScreenRect HoverArea::At(int width, int height) const {
  const float w = float(width) / 2.0f;
  const float o = float(shift * ShortOffset(height));
  return {int(w + left), int(top - o), int(w + right), int(bottom - o)};
}

Point At(Place place, int width, int height) {
  return {float(width) / 2.0f + place.dx, place.y - float(place.shift * ShortOffset(height))};
}

namespace {
// The whole number of steps nearest a value.
int Steps(float value) {
  // The factor 20 is the inverse of kStep, so both must change together. Rounding absorbs float
  // drift: 1.2000003 counts as 24 steps.
  return int(std::nearbyint(20.0 * double(value)));
}
}  // namespace

// Writes *value only on success, so a caller can skip its update when this returns false.
bool StepUp(float* value) {
  // The negated form also refuses a NaN.
  if (!(*value < kUpperLimit)) return false;
  const float next = *value + kStep;
  if (Steps(next) > kMaxSteps) return false;
  *value = next;
  return true;
}

bool StepDown(float* value, ChangeKind kind) {
  const bool size = kind == ChangeKind::Size;
  if (!(*value > (size ? kSizeLowerLimit : kPositionLowerLimit))) return false;
  const float next = *value - kStep;
  // A size of -0.9499 from a file passes the test above, but the step would reach -0.9999, which
  // rounds to -20 steps, and is refused here.
  if (Steps(next) < (size ? kMinSizeSteps : kMinPositionSteps)) return false;
  *value = next;
  return true;
}

std::string FormatSteps(float product) {
  // A value a hair below zero would read "-0"; it is zero steps like any other.
  double shown = std::nearbyint(double(product));
  // Not an idle assignment: -0.0 compares equal to 0.0, so this replaces it and drops the sign.
  if (shown == 0.0) shown = 0.0;
  char text[32];
  // Pads to two characters, so 5 gives " 5" and -19 gives "-19".
  std::snprintf(text, sizeof text, "%2.0f", shown);
  return text;
}

namespace {

constexpr const char* kGroupNames[kGroupCount] = {"Fuselage", "Wing", "Horizontal Stab"};

PanelText GroupName(Group group, float w, float o) {
  return {w + kGroupNameDx[group], kGroupNameY - o, kGroupNameColour, kGroupNames[group]};
}

}  // namespace

// The row order must match kSizeAxis in HandleWorkshopClick, or an arrow would change a different
// value from the one beside it. A size of {0.1, 0.2, 0.3} prints 2, 6, 4.
std::vector<PanelText> SizePanelTexts(Group group, const std::array<float, 3>& size, int width,
                                      int height) {
  const float w = float(width) / 2.0f, o = float(ShortOffset(height));
  // Rows: Width (x), Length (z), Height (y).
  const float rows[3] = {size[0], size[2], size[1]};
  std::vector<PanelText> texts{GroupName(group, w, o)};
  for (int r = 0; r < 3; ++r)
    texts.push_back({w + kValueDx, kValueRowY[r] - o, kValueColour, FormatSteps(20.0f * rows[r])});
  return texts;
}

std::vector<PanelText> PositionPanelTexts(Group group, float zChange, float yChange, int width,
                                          int height) {
  const float w = float(width) / 2.0f, o = float(ShortOffset(height));
  // Forward lowers z, so the Forward/Back box counts steps towards the nose.
  const float rows[2] = {-20.0f * zChange, 20.0f * yChange};
  std::vector<PanelText> texts{GroupName(group, w, o)};
  for (int r = 0; r < 2; ++r) {
    // The bound sits just above -10 because ten accumulated steps may fall a hair short of it and
    // still print as "-10".
    const float dx = rows[r] < -9.999f ? kWideValueDx : kValueDx;
    texts.push_back({w + dx, kValueRowY[r] - o, kValueColour, FormatSteps(rows[r])});
  }
  return texts;
}

}  // namespace workshop
