// SPDX-License-Identifier: GPL-3.0-or-later
// Resources the window system builds its objects from: menus, accelerator tables, dialog
// templates, cursor and icon images. The program supplies them through a ResourceModule.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MenuItem {
  std::string text;             // with '&' mnemonic and "\t" key part, as displayed
  int command = 0;              // 0 for a popup
  std::vector<MenuItem> popup;  // non-empty for a popup or submenu
};

struct MenuTemplate {
  int id = 0;
  std::vector<MenuItem> popups;  // the menu bar
};

struct Accelerator {
  int virtualKey = 0;
  int command = 0;
  uint32_t modifiers = 0;  // modifier:: bits that must be held, exactly (SHIFT, CTRL, ALT)
};

struct AcceleratorTable {
  int id = 0;
  std::vector<Accelerator> entries;
};

enum class DialogItemKind { Icon, Static, DefaultButton, Button };

struct DialogItem {
  DialogItemKind kind = DialogItemKind::Static;
  int id = -1;                              // 1 = OK, 2 = cancel, -1 for statics
  std::string text;                         // line breaks as '\n'
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
};

struct DialogTemplate {
  int id = 0;
  std::string title;
  std::string fontFace;
  int fontPoints = 8;
  int width = 0, height = 0;      // dialog units
  std::vector<DialogItem> items;  // top to bottom
};

// A 32-bit 0xAARRGGBB image, rows top to bottom.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

struct CursorImage {
  ArgbImage image;
  int hotX = 0, hotY = 0;
};

struct IconImage {
  std::vector<ArgbImage> sizes;  // several sizes of the same picture
};

// The program's module: everything that would be linked into its resource section.
class ResourceModule {
 public:
  virtual ~ResourceModule() = default;
  virtual const MenuTemplate* FindMenu(int id) const = 0;
  virtual const AcceleratorTable* FindAccelerators(int id) const = 0;
  virtual const DialogTemplate* FindDialog(int id) const = 0;
  virtual const CursorImage* FindCursor(int id) const = 0;
  virtual const IconImage* FindIcon(int id) const = 0;
  // Raw bytes of an embedded bitmap file (BMP) by id; empty when there is none.
  virtual std::span<const uint8_t> FindBitmap(int id) const = 0;
  // Whether the bytes FindBitmap gives are a read-only mapping of a file that stays for the
  // rest of the process: a picture may be decoded from them again whenever it is wanted, and
  // their pages let go once read (a later read faults them in from the file again).
  virtual bool BitmapsMappedForTheProcess() const { return false; }
  // Raw bytes of a named resource of a type ("XOF"); empty when there is none.
  virtual std::span<const uint8_t> FindData(std::string_view type, std::string_view name) const = 0;
};

}  // namespace platform
