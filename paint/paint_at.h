// SPDX-License-Identifier: GPL-3.0-or-later
// Painting a surface: the flood fill at the click, the swatch colours, undo.
#pragma once

#include <cstdint>
#include <vector>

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
// The current surface one change back, or forward again; the parts its swatches colour
// follow it. Nothing to undo or redo is no failure.
Status UndoPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane);
Status RedoPaint(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                 int plane);

// The surface's pixels, rows packed; empty when it cannot be read.
std::vector<uint32_t> SurfacePixels(const aircraft::PlaneResources& planes, int plane, int surface);
// Puts `pixels` (of the surface's size, drawn in `trim`) on the surface as one undoable change;
// on the fuselage the swatches' parts take the image's colours. The model shows it at once.
Status ReplaceSurface(PaintState& paint, aircraft::PlaneResources& planes, gfx::Device* device,
                      int plane, int surface, const std::vector<uint32_t>& pixels, int trim);
// The current surface in the model's next trim, in its default colours (one undoable change).
// `model` is the base model of the surface's part.
Status NextTrim(PaintState& paint, aircraft::PlaneResources& planes, CAppShell& shell, int plane,
                int model);
// Once the plane's surfaces were loaded again (a reload, a rebuild, a device reset): no
// history, and the loaded paint is what is kept. Every paint operation calls it first.
void ForgetReloadedPaint(PaintState& paint, const aircraft::PlaneResources& planes, int plane);
// The paint of `plane` now is what is kept (it was saved or opened).
void KeepPaint(PaintState& paint, const aircraft::PlaneResources& planes, int plane);
// Whether the plane wears paint that was neither loaded, saved nor opened.
bool PaintDiffers(PaintState& paint, const aircraft::PlaneResources& planes, int plane);

}  // namespace paint
