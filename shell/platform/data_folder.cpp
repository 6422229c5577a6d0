#include "shell/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string DataFolder() {
  if (const char* env = std::getenv("WINGLOFT_DATA_DIR"); env && *env) {
    std::string folder = env;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // Installed: <prefix>/bin/wingloft with data in <prefix>/share/wingloft.
  const fs::path installed = exe.parent_path().parent_path() / "share" / "wingloft";
  if (fs::is_directory(installed, ec)) return installed.string() + "/";
  // In a build tree (build/app/wingloft, build/tests/app/...): the data folder sits beside the
  // CMake cache at the tree's top, a few folders up.
  fs::path dir = exe.parent_path();
  for (int up = 0; up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt", ec))
      return fs::is_directory(dir / "data", ec) ? (dir / "data").string() + "/" : std::string();
  }
  return {};
}

}  // namespace platform
