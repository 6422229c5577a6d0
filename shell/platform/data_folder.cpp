// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

// Finds the folder with the program's data files and words the message shown when one is missing.
// DataFolder tries the environment variable, the installed place and the build tree in turn, and
// the first that applies decides the result. DataFolderCandidates walks the same places without
// checking that the data is there, so a change to one search must be made in the other.
// DataFileNote falls back on that list when it gets no data folder.
std::string DataFolder() {
  // An empty variable counts as unset; any other value is returned without checking that the
  // folder exists.
  if (const char* env = std::getenv("WINGLOFT_DATA_DIR"); env && *env) {
    std::string folder = env;
    if (folder.back() != '/') folder += '/';
    return folder;
  }
  std::error_code ec;
  // The link names the running binary, so the result does not depend on the working folder.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // Installed: <prefix>/bin/wingloft with data in <prefix>/share/wingloft.
  const fs::path installed = exe.parent_path().parent_path() / "share" / "wingloft";
  if (fs::is_directory(installed, ec)) return installed.string() + "/";
  // In a build tree (build/app/wingloft, build/tests/app/...): the data folder sits beside the
  // CMake cache at the tree's top, a few folders up.
  fs::path dir = exe.parent_path();
  // For /src/build/app/wingloft this tests /src/build/app, then /src/build. It gives up after four
  // folders or at the root.
  for (int up = 0; up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
    // The first cache found ends the search, even when no data folder lies beside it.
    if (fs::exists(dir / "CMakeCache.txt", ec))
      return fs::is_directory(dir / "data", ec) ? (dir / "data").string() + "/" : std::string();
  }
  return {};
}

std::vector<std::string> DataFolderCandidates() {
  std::vector<std::string> out;
  if (const char* env = std::getenv("WINGLOFT_DATA_DIR"); env && *env) {
    // The suffix makes this entry text for display, not a usable path.
    out.push_back(std::string(env) + " (WINGLOFT_DATA_DIR)");
    return out;
  }
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return out;
  out.push_back((exe.parent_path().parent_path() / "share" / "wingloft").string());
  fs::path dir = exe.parent_path();
  for (int up = 0; up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path()) {
    if (fs::exists(dir / "CMakeCache.txt", ec)) {
      out.push_back((dir / "data").string());
      break;
    }
  }
  return out;
}

std::string DataFileNote(const std::string& file, const std::string& foundAt,
                         const std::string& workingFolder, const std::string& dataFolder) {
  std::string note;
  if (!foundAt.empty()) {
    note = "'" + foundAt + "' is not a picture the program can read.\n";
  } else {
    note = "'" + file + "' was not found in:\n";
    note += "    " + workingFolder + " (the working folder)\n";
    if (!dataFolder.empty()) {
      note += "    " + dataFolder + "\n";
    } else {
      for (const std::string& folder : DataFolderCandidates())
        note += "    " + folder + " (not there)\n";
    }
  }
  note +=
      "Set WINGLOFT_DATA_DIR to the folder that holds the program's data files and start it "
      "again.";
  return note;
}

}  // namespace platform
