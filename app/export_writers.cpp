// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/export_writers.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace app_export {

namespace {

// Where the module may be: beside the program (the build tree's app folder), where an install
// puts it relative to the program (WINGLOFT_WRITERS_FROM_BIN), or in the app folder of the
// build tree a test runs in (found by its CMake cache, a few folders up).
std::vector<fs::path> Candidates() {
  std::vector<fs::path> out;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return out;
  const fs::path dir = exe.parent_path();
  out.push_back(dir / WINGLOFT_WRITERS_MODULE);
  out.push_back(dir / WINGLOFT_WRITERS_FROM_BIN / WINGLOFT_WRITERS_MODULE);
  fs::path up = dir;
  for (int i = 0; i < 4 && up.has_relative_path(); ++i, up = up.parent_path()) {
    if (fs::exists(up / "CMakeCache.txt", ec)) {
      out.push_back(up / "app" / WINGLOFT_WRITERS_MODULE);
      break;
    }
  }
  return out;
}

}  // namespace

const Writers* LoadWriters(std::string* error) {
  static const Writers* loaded = nullptr;
  if (loaded) return loaded;
  std::string tried;
  for (const fs::path& path : Candidates()) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      tried += "\n    " + path.string() + " (not there)";
      continue;
    }
    // Kept loaded for the rest of the run: the next export needs it again.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    const char* why = module ? nullptr : ::dlerror();
    if (module)
      if (const auto* writers = static_cast<const Writers*>(::dlsym(module, kWritersSymbol)))
        return loaded = writers;
    tried += "\n    " + path.string() + " (" + (why ? why : "not the writers module") + ")";
  }
  *error = std::string("the export writers could not be loaded from:") + tried;
  return nullptr;
}

}  // namespace app_export
