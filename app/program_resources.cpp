// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_resources.h"

#include "app/resource_tables.h"
#include "assets/resources.h"
#include "common/ids.h"

// Looks up the menu, accelerator table and dialogs by resource id; the results point to tables
// kept for the whole run, so callers must not free them, and an unknown id gives nullptr.
const platform::MenuTemplate* ProgramResources::FindMenu(int id) const {
  return id == resource_id::kMainMenu ? &MainMenuTemplate() : nullptr;
}
const platform::AcceleratorTable* ProgramResources::FindAccelerators(int id) const {
  return id == resource_id::kAccelerators ? &MainAccelerators() : nullptr;
}
const platform::DialogTemplate* ProgramResources::FindDialog(int id) const {
  return FindDialogTemplate(id);
}
