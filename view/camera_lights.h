// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a device reset loses, rebuilt: the text and mesh device objects, the background
// quad, the sprite, and the fixed camera, light, material and states.
#pragma once

#include "aircraft/plane_resources.h"
#include "common/interface_art.h"
#include "shell/app_shell.h"
#include "shell/text_font.h"
#include "view/view_state.h"

namespace view {

// The program's camera: fixed, the planes move in front of it.
void SetFixedCamera(gfx::Device* device, float aspect);

Status RestoreViewObjects(ViewState& view, aircraft::PlaneResources& planes,
                          common::InterfaceArt& art, CTextFont* textFont, CAppShell& shell);

}  // namespace view
