// SPDX-License-Identifier: GPL-3.0-or-later
// The Design Workshop screen.
#pragma once

#include <array>
#include <functional>

#include "aircraft/assembly.h"
#include "aircraft/design_state.h"
#include "common/interface_art.h"
#include "common/modes.h"
#include "shell/app_shell.h"
#include "shell/text_font.h"
#include "workshop/workshop_state.h"

namespace workshop {

// The whole screen in one scene; `drawPreview` draws the plane where a panel shows it.
Status RenderDesignShop(WorkshopState& workshop, const aircraft::DesignState& design,
                        const common::Mouse& mouse, const common::InterfaceArt& art,
                        CTextFont* textFont, CAppShell& shell,
                        const std::function<void()>& drawPreview);
// The groups' matrices moved to where the preview stands.
void PlacePreview(const std::array<gfx::Matrix*, kGroupCount>& groups,
                  const assembly::PositionChanges& positions);

}  // namespace workshop
