// SPDX-License-Identifier: GPL-3.0-or-later
// The program's module resources: the app's menu, accelerator and dialog tables plus the art.
#pragma once

#include "assets/resources.h"

class ProgramResources : public assets::ArtModule {
 public:
  const platform::MenuTemplate* FindMenu(int id) const override;
  const platform::AcceleratorTable* FindAccelerators(int id) const override;
  const platform::DialogTemplate* FindDialog(int id) const override;
};
