// The program's module resources: the app's menu, accelerator and dialog tables plus the art.
#pragma once

#include "shell/platform/resource_types.h"

class ProgramResources : public platform::ResourceModule {
 public:
  const platform::MenuTemplate* FindMenu(int id) const override;
  const platform::AcceleratorTable* FindAccelerators(int id) const override;
  const platform::DialogTemplate* FindDialog(int id) const override;
  const platform::CursorImage* FindCursor(int id) const override;
  const platform::IconImage* FindIcon(int id) const override;
  std::span<const uint8_t> FindBitmap(int id) const override;
  std::span<const uint8_t> FindData(std::string_view type, std::string_view name) const override;
};
