// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/art_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "assets/art_format.h"
#include "shell/platform/data_folder.h"

namespace assets {

namespace {

uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

// The NUL-ended string at `at`; false when it runs past the end of the file.
bool StringAt(std::span<const uint8_t> b, uint32_t at, std::string_view* s) {
  if (at >= b.size()) return false;
  const void* end = std::memchr(b.data() + at, 0, b.size() - at);
  if (!end) return false;
  *s = std::string_view(reinterpret_cast<const char*>(b.data() + at),
                        static_cast<const uint8_t*>(end) - (b.data() + at));
  return true;
}

Art Load() {
  Art art;
  const std::string folder = platform::DataFolder();
  if (folder.empty()) {
    art.error = "no data folder (share/wingloft beside the program, or WINGLOFT_DATA_DIR)";
    return art;
  }
  art.path = folder + art_format::kFileName;
  const int fd = ::open(art.path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || st.st_size <= 0) {
    art.error = art.path + ": " + std::strerror(fd < 0 ? errno : EINVAL);
    if (fd >= 0) ::close(fd);
    return art;
  }
  void* map = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) {
    art.error = art.path + ": " + std::strerror(errno);
    return art;
  }
  // The mapping lives as long as the process: every span handed out points into it.
  const std::span<const uint8_t> file(static_cast<const uint8_t*>(map),
                                      static_cast<size_t>(st.st_size));
  std::string error;
  if (!ParseArt(file, &art.entries, &error)) {
    art.error = art.path + ": " + error;
    art.entries.clear();
    ::munmap(map, file.size());
    return art;
  }
  art.mapped = file;
  return art;
}

}  // namespace

bool ParseArt(std::span<const uint8_t> file, std::vector<ArtEntry>* entries, std::string* error) {
  entries->clear();
  if (file.size() < art_format::kHeaderSize ||
      std::memcmp(file.data(), art_format::kMagic, sizeof art_format::kMagic) != 0) {
    *error = "not an art file";
    return false;
  }
  if (U32(file, 8) != art_format::kVersion) {
    *error = "art file of another version";
    return false;
  }
  const uint64_t count = U32(file, 12);
  if (art_format::kHeaderSize + count * art_format::kEntrySize > file.size()) {
    *error = "art file cut short";
    return false;
  }
  entries->reserve(count);
  for (uint64_t i = 0; i < count; ++i) {
    const size_t at = art_format::kHeaderSize + i * art_format::kEntrySize;
    ArtEntry e;
    e.id = static_cast<int32_t>(U32(file, at + 8));
    const uint64_t offset = U32(file, at + 12), size = U32(file, at + 16);
    // The bytes and the byte after them lie inside the file. That byte is not read here:
    // reading it would page in every resource of a file that is mapped to be read in part.
    if (!StringAt(file, U32(file, at), &e.type) || !StringAt(file, U32(file, at + 4), &e.name) ||
        offset + size >= file.size()) {
      *error = "art file entry " + std::to_string(i) + " out of bounds";
      entries->clear();
      return false;
    }
    e.bytes = file.subspan(offset, size);
    entries->push_back(e);
  }
  return true;
}

std::span<const uint8_t> TextBytes(const ArtEntry& e) {
  return e.bytes.data()[e.bytes.size()] == 0 ? e.bytes : std::span<const uint8_t>();
}

const Art& LoadedArt() {
  static const Art art = Load();
  return art;
}

void ReleaseArtPages() {
  const std::span<const uint8_t> file = LoadedArt().mapped;
  // A private read-only file mapping holds no changes of its own: dropping its pages loses
  // nothing, and a later read faults them in from the file.
  if (!file.empty()) ::madvise(const_cast<uint8_t*>(file.data()), file.size(), MADV_DONTNEED);
}

}  // namespace assets
