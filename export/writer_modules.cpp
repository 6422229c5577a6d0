// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/writer_modules.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace exporter {
namespace {

// Opens a module once, on first use, and keeps it for the life of the process (its libraries
// have destructors of their own that must not run early).
template <typename Table>
const Table* Load(const char* file, const char* what, std::string* error) {
  // These statics exist once per Table type, so each kind of module has its own lock and its own
  // cached result. That holds together only while each Table is loaded from one file name. A
  // failure is cached as well: later calls return the same message without searching again.
  static std::mutex mutex;
  static const Table* table = nullptr;
  static std::string failure;
  const std::lock_guard<std::mutex> lock(mutex);
  if (!table && failure.empty()) {
    std::string reasons;
    for (const std::string& folder : ModuleFolders()) {
      const std::string path = folder + "/" + file;
      std::error_code ec;
      if (!fs::exists(path, ec)) continue;
      // RTLD_NOW resolves the functions a module needs here, so a missing one is reported as a
      // load failure and not met in the middle of an export.
      void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      // The text has to be taken straight away, as a later call to the loader can replace it.
      const char* why = handle ? nullptr : ::dlerror();
      const auto entry =
          handle ? reinterpret_cast<const void* (*)()>(::dlsym(handle, "wingloft_writers"))
                 : nullptr;
      const auto* found = entry ? static_cast<const Table*>(entry()) : nullptr;
      if (found && std::strcmp(found->build, WriterBuild()) == 0) {
        table = found;
        break;
      }
      // The reason is copied into a string before dlclose, since found->build points into the
      // module's own memory.
      reasons += "; " + path + ": " +
                 (why     ? why
                  : found ? "from another build (" + std::string(found->build) + ")"
                          : "not a writer module");
      if (handle) ::dlclose(handle);
    }
    if (!table)
      failure = std::string(what) + " cannot be loaded: " +
                (reasons.empty() ? std::string(file) + " is not installed" : reasons.substr(2));
  }
  if (!table) *error = failure;
  return table;
}

}  // namespace

const char* WriterBuild() {
  return WINGLOFT_VERSION;
}

std::vector<std::string> ModuleFolders() {
  std::vector<std::string> folders;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // With no folders to search, each load reports its module as not installed.
  if (ec) return folders;
  folders.push_back((exe.parent_path() / WINGLOFT_MODULE_DIR).lexically_normal().string());
  // In a build tree (build/export/wingloft-export, build/tests/export/...): the tree's top
  // holds the CMake cache, a few folders up.
  fs::path dir = exe.parent_path();
  // Looks in the program's own folder and up to three above it. For build/tests/export/x the third
  // look, in build, finds the cache. The loop also ends at the file system's root.
  for (int up = 0; up < 4 && dir.has_relative_path(); ++up, dir = dir.parent_path())
    if (fs::exists(dir / "CMakeCache.txt", ec)) {
      folders.push_back((dir / "export").string());
      break;
    }
  return folders;
}

const AssetWriters* LoadAssetWriters(std::string* error) {
  return Load<AssetWriters>("asset-writers.so", "the OBJ and STL writers", error);
}
const ThreeMfWriters* LoadThreeMfWriters(std::string* error) {
  return Load<ThreeMfWriters>("3mf-writer.so", "the 3MF writer", error);
}
const DrawingWriters* LoadDrawingWriters(std::string* error) {
  return Load<DrawingWriters>("drawing-writers.so", "the drawing writers", error);
}
const PictureWriters* LoadPictureWriters(std::string* error) {
  return Load<PictureWriters>("picture-writer.so", "the picture renderer", error);
}

}  // namespace exporter
