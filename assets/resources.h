// SPDX-License-Identifier: GPL-3.0-or-later
// The program's art: meshes by type and name and bitmaps by id from the art file, and the
// cursor and icon built in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/platform/resource_types.h"

namespace assets {

// Bytes of a bitmap file (BMP) by resource id; empty when the program has none.
std::span<const uint8_t> FindBitmap(int id);
// Bytes of a named resource of a type ("XOF" meshes); empty when there is none.
std::span<const uint8_t> FindData(std::string_view type, std::string_view name);
// The paint cursor and the program icon; nullptr when the art has none.
const platform::CursorImage* FindCursor(int id);
const platform::IconImage* FindIcon(int id);

// Why the art file could not be read (the path and the reason); empty when it was. Every
// lookup above finds nothing then.
std::string ArtProblem();

// The embedded art as a module: bitmaps, meshes, the cursor and the icon; no menus,
// accelerators or dialogs (the program's module adds those).
class ArtModule : public platform::ResourceModule {
 public:
  const platform::MenuTemplate* FindMenu(int) const override { return nullptr; }
  const platform::AcceleratorTable* FindAccelerators(int) const override { return nullptr; }
  const platform::DialogTemplate* FindDialog(int) const override { return nullptr; }
  const platform::CursorImage* FindCursor(int id) const override { return assets::FindCursor(id); }
  const platform::IconImage* FindIcon(int id) const override { return assets::FindIcon(id); }
  std::span<const uint8_t> FindBitmap(int id) const override { return assets::FindBitmap(id); }
  // The art file stays mapped while the process runs.
  bool BitmapsMappedForTheProcess() const override { return true; }
  std::span<const uint8_t> FindData(std::string_view type, std::string_view name) const override {
    return assets::FindData(type, name);
  }
};

}  // namespace assets
