// SPDX-License-Identifier: GPL-3.0-or-later
// Where the Paint Booth panel lies on screen: the hit areas its click handler tests and the
// positions its images are drawn at. Pure; the panel code and the art generator both read
// these tables, so the drawn buttons and the areas that take their clicks have one source.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/screen_rect.h"

namespace paint {

// Hit areas in the order the click handler tests them.
enum class BoothArea { Image, Color, Next, Prev, Undo, Save, Trim };
constexpr int kBoothAreaCount = 7;

// Left and right are measured from the back-buffer width W, top and bottom from h, the integer
// half of the back-buffer height. Left and top are inside, right and bottom outside.
struct BoothHitArea {
  BoothArea area;
  int left, top, right, bottom;
};

constexpr std::array<BoothHitArea, kBoothAreaCount> kBoothHitAreas = {{
    {BoothArea::Image, -300, -160, -44, 96},  // 256 x 256 for every surface
    {BoothArea::Color, -295, 108, -255, 133},
    {BoothArea::Next, -243, 108, -204, 133},
    {BoothArea::Prev, -192, 108, -150, 133},
    {BoothArea::Undo, -90, 108, -51, 133},
    {BoothArea::Save, -141, 108, -100, 133},  // where the row bitmap draws it
    {BoothArea::Trim, -295, 136, -254, 161},  // below Color, a bitmap of its own
}};

constexpr common::ScreenRect BoothHitRect(BoothArea area, int width, int height) {
  const BoothHitArea& a = kBoothHitAreas[static_cast<int>(area)];
  const int h = height / 2;
  return {width + a.left, h + a.top, width + a.right, h + a.bottom};
}

// The first area that holds (x, y), if any.
constexpr std::optional<BoothArea> BoothAreaAt(int x, int y, int width, int height) {
  for (const BoothHitArea& a : kBoothHitAreas)
    if (BoothHitRect(a.area, width, height).Contains(x, y)) return a.area;
  return std::nullopt;
}

// Drawing positions. The image's corner is (W - 300, H/2 - 160) with the exact half of H; the
// rest are offsets from that corner's x.
constexpr int kBoothImageLeft = -300;  // from W
constexpr int kBoothImageTop = -160;   // from H/2
constexpr int kBoothRowTop = 108;      // the button row, from H/2
constexpr int kBoothRowLeft = 5;       // from the image's left
// Pressed looks of Color, Next, Prev, Undo and Save, from the image's left.
constexpr std::array<int, 5> kBoothPressedLeft = {5, 57, 108, 210, 159};
// Help and Next Step, from the image's left, on the line h + ⌊h/2⌋ + kBoothLowerButtonsDy;
// only in windows taller than kBoothLowerButtonsMinHeight.
constexpr int kBoothHelpLeft = 46;
constexpr int kBoothNextStepLeft = 140;
constexpr int kBoothLowerButtonsDy = 20;
// The Trim button's bitmap and where it is drawn: from the image's left, and from H/2.
constexpr int kBoothTrimBitmap = 189;
constexpr int kBoothTrimLeft = 5;
constexpr int kBoothTrimTop = 135;
constexpr int kBoothLowerButtonsMinHeight = 600;
// The caption naming the surface shown: at the image's left, this far above its top, in the
// program's text font; left out where it would reach into the title bar.
constexpr int kBoothCaptionDy = -20;
constexpr uint32_t kBoothCaptionColour = 0xFFFFFFFF;
constexpr int kTitleBarRows = 32;  // the rows of its tile the title bar fills
constexpr int BoothLowerButtonsTop(int height) {
  const int h = height / 2;
  return h + h / 2 + kBoothLowerButtonsDy;
}

}  // namespace paint
