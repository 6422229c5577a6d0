// SPDX-License-Identifier: GPL-3.0-or-later
// The interface art: the 15 interface bitmaps, the 46 sprite bitmaps, the paint cursor and the
// program icon. Every control is drawn where the layout table (ui_layout.h) puts it; the part
// pictures come from a renderer of the generated meshes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "assets/generator/image.h"

namespace artgen {

struct UiBitmap {
  int id = 0;
  std::string label;      // the interface bitmaps' names ("Buttons.bmp"); empty for sprites
  Image image;            // opaque; magenta 0xFFFF00FF where the program draws nothing
  int bitsPerPixel = 24;  // 8 where the picture has at most 256 colours
};

struct UiArt {
  std::vector<UiBitmap> bitmaps;  // interface bitmaps in table order, then sprites by id
  Image cursor;                   // 32x32, alpha 0 where transparent
  int cursorHotX = 7;
  int cursorHotY = 11;
  std::vector<Image> iconSizes;  // 16, 32, 48 and 64 pixels square
};

// Group values of the renderer: the three part groups, and the whole plane for the base-model
// pictures (all three groups of the model framed together).
constexpr int kFuselageGroup = 0;
constexpr int kWingGroup = 1;
constexpr int kStabGroup = 2;
constexpr int kWholePlane = 3;
constexpr int kSideView = 0;  // nose to the left
constexpr int kTopView = 1;   // seen from above, nose up

// Renders a generated part group of a base model (1..8) in its default paint, fitted into
// width x height, on a transparent (alpha 0) background. Edge pixels may be partly transparent.
using PartPictureRenderer =
    std::function<Image(int model, int group, int view, int width, int height)>;

// Deterministic: the same renderer output gives the same art.
UiArt GenerateInterfaceArt(const PartPictureRenderer& renderParts);

// Writes a C++ source defining assets::FindCursor (188: the paint cursor) and
// assets::FindIcon (101: the program icon) over the images of `art`; false on an I/O error.
bool WriteCursorAndIconSource(const UiArt& art, const std::string& cppPath);

// The art's bitmap of that id, or nullptr.
const UiBitmap* FindUiBitmap(const UiArt& art, int id);

}  // namespace artgen
