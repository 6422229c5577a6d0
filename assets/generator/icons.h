// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop icons: the program's icon and the design file type's, drawn once as shapes on a
// 64-unit square and written from those shapes both as anti-aliased pixels at any size and as
// SVG, so every size and the scalable icon show the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/generator/image.h"

namespace artgen {

struct IconShape {
  enum class Kind { Polygon, Ellipse, RoundedRect } kind = Kind::Polygon;
  std::vector<PointF> points;  // polygon corners; for the others the box's two corners
  double radius = 0;           // corner radius of a rounded rectangle
  uint32_t colour = 0;         // 0xAARRGGBB; the top colour of a gradient
  uint32_t bottomColour = 0;   // a vertical gradient to this colour when not 0
};

using IconDrawing = std::vector<IconShape>;

// The program's icon: a model plane seen from above on a blue tile.
IconDrawing ProgramIcon();
// The design file's icon: the same plane on a page with a folded corner.
IconDrawing DesignFileIcon();

// The drawing at size x size pixels, each pixel covered by 4x4 samples.
Image RenderIcon(const IconDrawing& drawing, int size);
// The drawing as a standalone SVG document of the same 64-unit square.
std::string IconSvg(const IconDrawing& drawing, const std::string& title);

// The pixel sizes of the desktop's icon theme (the build installs the same list).
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Writes program-N.png, design-N.png for each size and program.svg, design.svg into the
// folder; false when a file cannot be written.
bool WriteDesktopIcons(const std::string& folder);

}  // namespace artgen
