// Menu 141, accelerator table 113 and dialogs 145, 147 and 148 as data.
#pragma once

#include "shell/platform/resource_types.h"

const platform::MenuTemplate& MainMenuTemplate();
const platform::AcceleratorTable& MainAccelerators();
// nullptr for an id that is not one of the three dialogs.
const platform::DialogTemplate* FindDialogTemplate(int id);
