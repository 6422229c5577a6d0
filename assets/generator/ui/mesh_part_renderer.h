// SPDX-License-Identifier: GPL-3.0-or-later
// Part pictures for the interface art, rendered from the generated planes in their default
// paint: the renderer the art generator hands to GenerateInterfaceArt.
#pragma once

#include <span>

#include "assets/generator/aircraft.h"
#include "assets/generator/ui/ui_art.h"

namespace artgen::ui {

// `planes` holds the built planes of models 1..8 in order and must outlive the renderer.
PartPictureRenderer MakeMeshPartRenderer(std::span<const BuiltPlane> planes);

}  // namespace artgen::ui
