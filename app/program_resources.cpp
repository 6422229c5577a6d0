#include "app/program_resources.h"

#include "app/resource_ids.h"
#include "app/resource_tables.h"
#include "assets/resources.h"

const platform::MenuTemplate* ProgramResources::FindMenu(int id) const {
  return id == resource_id::kMainMenu ? &MainMenuTemplate() : nullptr;
}
const platform::AcceleratorTable* ProgramResources::FindAccelerators(int id) const {
  return id == resource_id::kAccelerators ? &MainAccelerators() : nullptr;
}
const platform::DialogTemplate* ProgramResources::FindDialog(int id) const {
  return FindDialogTemplate(id);
}
const platform::CursorImage* ProgramResources::FindCursor(int id) const {
  return assets::FindCursor(id);
}
const platform::IconImage* ProgramResources::FindIcon(int id) const {
  return assets::FindIcon(id);
}
std::span<const uint8_t> ProgramResources::FindBitmap(int id) const {
  return assets::FindBitmap(id);
}
std::span<const uint8_t> ProgramResources::FindData(std::string_view type,
                                                    std::string_view name) const {
  return assets::FindData(type, name);
}
