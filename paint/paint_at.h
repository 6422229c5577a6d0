// Painting a surface: the flood fill at the click, the swatch colours, undo.
#pragma once

#include <cstdint>

#include "aircraft/plane_resources.h"
#include "common/modes.h"
#include "paint/paint_state.h"
#include "shell/app_shell.h"

namespace paint {

// A pixel of the locked fill target.
uint32_t ReadFillPixel(const PaintState& paint, int x, int y);
void WriteFillPixel(PaintState& paint, int x, int y, uint32_t value);
platform::ColorRef ReadSwatchColor(const PaintState& paint, int x, int y);
// Fills the surface of `plane` at the mouse with the paint colour (with `paintFlag` false, only
// the swatch colours of the fuselage surface are read back), after taking its undo copy.
Status PaintAt(PaintState& paint, aircraft::PlaneResources& planes, const common::Mouse& mouse,
               CAppShell& shell, int plane, int surface, bool paintFlag);
// A fill on the fuselage surface: the swatch under the mouse colours its parts.
void PaintSwatches(PaintState& paint, aircraft::PlaneResources& planes, const common::Mouse& mouse,
                   const CAppShell& shell, int plane);
// Every swatch's parts take the colour the surface shows.
void SyncSwatchColors(PaintState& paint, aircraft::PlaneResources& planes, int plane);
void UndoSwatchColors(PaintState& paint, aircraft::PlaneResources& planes, int plane);
// The current surface back from its undo copy.
Status UndoPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane);

}  // namespace paint
