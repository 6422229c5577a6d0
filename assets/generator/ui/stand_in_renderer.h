// SPDX-License-Identifier: GPL-3.0-or-later
// A renderer of plain plane silhouettes, for looking at the interface art and testing it
// without the generated meshes.
#pragma once

#include "assets/generator/ui/ui_art.h"

namespace artgen::ui {

Image RenderStandInPart(int model, int group, int view, int width, int height);

}  // namespace artgen::ui
