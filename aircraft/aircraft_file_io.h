// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving the aircraft file through the file dialogs.
#pragma once

#include <optional>
#include <string>

#include "aircraft/design_state.h"
#include "aircraft/plane_resources.h"
#include "common/modes.h"
#include "shell/app_shell.h"

namespace aircraft {

// The Open dialog: nullopt with the chosen file's path and name (without folder), or the
// result Open Aircraft File returns when no file was chosen (1 cancelled, 0 failed).
std::optional<int> AskFileToOpen(CAppShell& shell, std::string* path, std::string* fileTitle);
// Reads the design at `path` and rebuilds plane 1 with its models, then takes its size and
// position changes. False, with a message, when the file cannot be read or its models cannot
// be built (the previous models are then built again).
bool ReadDesign(PlaneResources& planes, DesignState& design, CAppShell& shell,
                const std::string& path);
// Plane 1 takes the file's name, and the title shows it.
void ShowDesignFile(DesignState& design, CAppShell& shell, const std::string& fileTitle);
// The Save dialog, then the file written whole; 1 when saved or cancelled, 0 on a failure.
int SaveDesign(DesignState& design, common::Modes& modes, CAppShell& shell);

}  // namespace aircraft
