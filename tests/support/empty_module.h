// SPDX-License-Identifier: GPL-3.0-or-later
// A resource module that holds nothing; tests override the lookups they fill.
#pragma once

#include "shell/platform/resource_types.h"

namespace test_support {

// Answers each resource lookup with a miss whatever is asked for, a null pointer for tables and
// images and an empty span for bitmaps and data, and keeps no state, so a derived test module
// inherits the miss for whatever it does not override.
class EmptyModule : public platform::ResourceModule {
 public:
  const platform::MenuTemplate* FindMenu(int) const override { return nullptr; }
  const platform::AcceleratorTable* FindAccelerators(int) const override { return nullptr; }
  const platform::DialogTemplate* FindDialog(int) const override { return nullptr; }
  const platform::CursorImage* FindCursor(int) const override { return nullptr; }
  const platform::IconImage* FindIcon(int) const override { return nullptr; }
  std::span<const uint8_t> FindBitmap(int) const override { return {}; }
  std::span<const uint8_t> FindData(std::string_view, std::string_view) const override {
    return {};
  }
};

}  // namespace test_support
