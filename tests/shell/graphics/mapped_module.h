// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmaps in a read-only mapping of a scratch file, as the program's art file is mapped: the
// module says its bitmaps stay mapped (or, with `mapped` false, says nothing of them).
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "tests/support/empty_module.h"
#include "tests/support/scratch_folder.h"

namespace test_support {

class MappedModule final : public EmptyModule {
 public:
  MappedModule(const std::map<int, std::vector<uint8_t>>& bitmaps, bool mapped)
      : mapped_(mapped) {
    const std::string path = (folder_.path() / "bitmaps").string();
    std::vector<uint8_t> file;
    for (const auto& [id, bytes] : bitmaps) {
      places_[id] = {file.size(), bytes.size()};
      file.insert(file.end(), bytes.begin(), bytes.end());
    }
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(file.data(), 1, file.size(), f);
      std::fclose(f);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    void* map = ::mmap(nullptr, file.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (map != MAP_FAILED) map_ = {static_cast<const uint8_t*>(map), file.size()};
  }
  ~MappedModule() override {
    if (!map_.empty()) ::munmap(const_cast<uint8_t*>(map_.data()), map_.size());
  }
  MappedModule(const MappedModule&) = delete;
  MappedModule& operator=(const MappedModule&) = delete;

  std::span<const uint8_t> FindBitmap(int id) const override {
    const auto it = places_.find(id);
    if (it == places_.end() || map_.empty()) return {};
    return map_.subspan(it->second.first, it->second.second);
  }
  bool BitmapsMappedForTheProcess() const override { return mapped_; }

 private:
  ScratchFolder folder_;
  bool mapped_;
  std::map<int, std::pair<size_t, size_t>> places_;
  std::span<const uint8_t> map_;
};

}  // namespace test_support
