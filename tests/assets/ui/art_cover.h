// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a screen rectangle the generated interface art paints, with the bitmap drawn
// where the program draws it: the program's layout tests check their hit areas against it.
#pragma once

#include <algorithm>
#include <string>

#include "assets/generator/ui/stand_in_renderer.h"
#include "assets/generator/ui/ui_art.h"
#include "assets/generator/ui/ui_layout.h"
#include "assets/generator/ui/ui_widgets.h"

namespace art_cover {

inline const artgen::UiArt& Art() {
  static const artgen::UiArt art = artgen::GenerateInterfaceArt(artgen::ui::RenderStandInPart);
  return art;
}

// A screen rectangle: left and top inside, right and bottom outside.
struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Coverage {
  double share = 0;     // of the box's pixels painted in the look
  bool centre = false;  // whether the box's centre pixel is one of them
};

// Bitmap `image` drawn with its top-left corner at (x, y): how it paints `box` in `look`.
inline Coverage Cover(int image, int x, int y, const Box& box, artgen::ui::Look look) {
  const artgen::UiBitmap* b = artgen::FindUiBitmap(Art(), image);
  if (!b || box.right <= box.left || box.bottom <= box.top) return {};
  auto painted = [&](int sx, int sy) {
    const int ix = sx - x, iy = sy - y;
    return b->image.Contains(ix, iy) && artgen::ui::IsLookColour(look, b->image.At(ix, iy));
  };
  int hits = 0;
  for (int sy = box.top; sy < box.bottom; ++sy)
    for (int sx = box.left; sx < box.right; ++sx) hits += painted(sx, sy);
  const int area = (box.right - box.left) * (box.bottom - box.top);
  return {static_cast<double>(hits) / area,
          painted(box.left + (box.right - box.left) / 2, box.top + (box.bottom - box.top) / 2)};
}

// The screen box the pixels of `image` painted in `look` span, drawn at (x, y); empty if none.
inline Box PaintedBounds(int image, int x, int y, artgen::ui::Look look) {
  const artgen::UiBitmap* b = artgen::FindUiBitmap(Art(), image);
  Box r{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
  if (!b) return {};
  for (int iy = 0; iy < b->image.height; ++iy)
    for (int ix = 0; ix < b->image.width; ++ix)
      if (artgen::ui::IsLookColour(look, b->image.At(ix, iy))) {
        r.left = std::min(r.left, x + ix);
        r.top = std::min(r.top, y + iy);
        r.right = std::max(r.right, x + ix + 1);
        r.bottom = std::max(r.bottom, y + iy + 1);
      }
  return r.right > r.left ? r : Box{};
}

// The art's control of that name; null when the art has none.
inline const artgen::ui::Control* ControlOf(const std::string& name) {
  return artgen::ui::FindControl(name);
}

}  // namespace art_cover
