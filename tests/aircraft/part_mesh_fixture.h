// SPDX-License-Identifier: GPL-3.0-or-later
// A resource module for part mesh tests: texts the test adds, then the program's embedded art;
// and a media lookup over one folder, shaped like the shell's.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "aircraft/part_mesh.h"
#include "assets/resources.h"
#include "tests/support/empty_module.h"

namespace test_mesh {

class Module : public test_support::EmptyModule {
 public:
  void Add(const std::string& name, std::string text) { texts_[name] = std::move(text); }

  std::span<const uint8_t> FindData(std::string_view type, std::string_view name) const override {
    const auto it = texts_.find(std::string(name));
    if (type == "XOF" && it != texts_.end())
      return {reinterpret_cast<const uint8_t*>(it->second.data()), it->second.size()};
    return assets::FindData(type, name);
  }

 private:
  std::map<std::string, std::string> texts_;
};

// Finds names in `folder`; fails with the name unchanged otherwise.
inline MediaLookup LookupIn(std::filesystem::path folder) {
  return [folder](std::string* dest, const char* name) -> Status {
    *dest = name;
    const std::filesystem::path p = folder / name;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(p, ec)) return status::kFail;
    *dest = p.string();
    return status::kOk;
  };
}

}  // namespace test_mesh
