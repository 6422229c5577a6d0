// SPDX-License-Identifier: GPL-3.0-or-later
// The Paint Booth panel: drawing, clicks, the colour dialog.
#pragma once

#include <cstdint>

#include "aircraft/plane_resources.h"
#include "common/interface_art.h"
#include "common/modes.h"
#include "paint/paint_state.h"
#include "shell/app_shell.h"
#include "shell/text_font.h"

namespace paint {

// The title bar, the current surface of `plane` texel for pixel, and the buttons; then, with a
// font, the surface's name above the image.
Status DrawPaintBooth(const PaintState& paint, const aircraft::PlaneResources& planes,
                      const common::InterfaceArt& art, CAppShell& shell, int plane,
                      CTextFont* font = nullptr);
// A pre-transformed textured quad; false when any step fails.
bool DrawScreenQuad(gfx::Device* device, gfx::Texture* texture, float left, float top, float right,
                    float bottom, uint32_t colour, float depth);
// A press on the booth's image or buttons; false when it hit none of them.
bool HandlePaintBoothClick(PaintState& paint, aircraft::PlaneResources& planes,
                           const common::Modes& modes, const common::Mouse& mouse,
                           CAppShell& shell);
// The colour dialog; the chosen colour becomes the paint colour.
bool ChoosePaintColor(PaintState& paint, CAppShell& shell);

}  // namespace paint
