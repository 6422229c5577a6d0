// SPDX-License-Identifier: GPL-3.0-or-later
// The view button strip: its drawing and its clicks (with the Paint Booth's Help and Next Step).
#pragma once

#include "aircraft/design_state.h"
#include "common/interface_art.h"
#include "common/modes.h"
#include "shell/app_shell.h"
#include "view/view_state.h"

namespace view {

Status DrawViewButtons(const common::Modes& modes, const common::InterfaceArt& art,
                       CAppShell& shell);
// A press on the strip; false when it hit none of its buttons.
bool HandleViewButtonClick(ViewState& view, const common::Modes& modes, const common::Mouse& mouse,
                           const aircraft::DesignState& design, CAppShell& shell);

}  // namespace view
