// SPDX-License-Identifier: GPL-3.0-or-later
// The Control Panel overlay: its drawing and its clicks.
#pragma once

#include "aircraft/design_state.h"
#include "common/interface_art.h"
#include "common/modes.h"
#include "shell/app_shell.h"
#include "shell/text_font.h"
#include "view/view_state.h"

namespace view {

// Draws the panel with its marks and lit buttons, then ends the scene.
Status RenderControlPanel(const ViewState& view, const common::Modes& modes,
                          const common::Mouse& mouse, const common::InterfaceArt& art,
                          CTextFont* textFont, CAppShell& shell);
// A press on the panel; false when it hit none of its items.
bool HandleControlPanelClick(ViewState& view, common::Modes& modes, const common::Mouse& mouse,
                             const aircraft::DesignState& design, CAppShell& shell);

}  // namespace view
