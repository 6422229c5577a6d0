// SPDX-License-Identifier: GPL-3.0-or-later
// Menu 141, accelerator table 113 (both from the command table) and dialogs 145, 147 and
// 148 as data.
#pragma once

#include <array>
#include <span>

#include "app/commands.h"
#include "shell/platform/resource_types.h"

const platform::MenuTemplate& MainMenuTemplate();
const platform::AcceleratorTable& MainAccelerators();
// nullptr for an id that is not one of the three dialogs.
const platform::DialogTemplate* FindDialogTemplate(int id);
