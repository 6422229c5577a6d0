// Menu 141, accelerator table 113 and dialogs 145, 147 and 148 as data.
#pragma once

#include <array>
#include <span>

#include "shell/platform/resource_types.h"

// One command of the menu or the accelerator table: its identifier, its menu text (nullptr
// when it has no menu item) and the plain keys that send it (0 = none).
// A key of a command with SHIFT or CTRL held: the modifier bits above the virtual key.
constexpr int kWithShift = 1 << 16;
constexpr int kWithControl = 2 << 16;

struct CommandEntry {
  int id;
  const char* menuText;
  std::array<int, 2> keys;
};

// Every command that has a menu item with a fixed text or a key; the base-model items come
// from the catalogue.
std::span<const CommandEntry> CommandTable();

const platform::MenuTemplate& MainMenuTemplate();
const platform::AcceleratorTable& MainAccelerators();
// nullptr for an id that is not one of the three dialogs.
const platform::DialogTemplate* FindDialogTemplate(int id);
