// SPDX-License-Identifier: GPL-3.0-or-later
// The art file: what the generator packs the programs read back, a damaged file is refused
// whole, a resource without its NUL when taken, and the build's own file is found from the
// test's location.
#include "assets/art_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "assets/generator/art_file_writer.h"

namespace {

std::vector<artgen::ArtResource> Sample() {
  return {{"XOF", "MODEL1_WING01", 0, {'x', 'o', 'f'}},
          {"BITMAP", "Buttons.bmp", 164, std::vector<uint8_t>(37, 0xAB)},
          {"BITMAP", "", 299, {}}};
}

TEST(ArtFile, ReadsBackWhatWasPackedWithEachResourceAlignedAndNulEnded) {
  const std::vector<uint8_t> file = artgen::PackArt(Sample());
  std::vector<assets::ArtEntry> entries;
  std::string error;
  ASSERT_TRUE(assets::ParseArt(file, &entries, &error)) << error;
  const auto sample = Sample();
  ASSERT_EQ(entries.size(), sample.size());
  for (size_t i = 0; i < sample.size(); ++i) {
    EXPECT_EQ(entries[i].type, sample[i].type);
    EXPECT_EQ(entries[i].name, sample[i].name);
    EXPECT_EQ(entries[i].id, sample[i].id);
    EXPECT_EQ(std::vector<uint8_t>(entries[i].bytes.begin(), entries[i].bytes.end()),
              sample[i].bytes);
    EXPECT_EQ((entries[i].bytes.data() - file.data()) % 16, 0);
    EXPECT_EQ(assets::TextBytes(entries[i]).size(), sample[i].bytes.size());
  }
}

TEST(ArtFile, RefusesADamagedFileWhole) {
  const std::vector<uint8_t> good = artgen::PackArt(Sample());
  const auto put = [](std::vector<uint8_t> f, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return f;
  };
  const size_t lastEntry = 16 + 2 * 20;
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"empty", {}},
      {"other magic", put(good, 0, 0x12345678)},
      {"other version", put(good, 8, 2)},
      {"more entries than the file holds", put(good, 12, 1000000)},
      {"cut inside the last resource", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"size past the end", put(good, lastEntry + 16, 0xFFFFFFF0u)},
      {"offset past the end", put(good, lastEntry + 12, 0xFFFFFFF0u)},
      {"name past the end", put(good, lastEntry + 4, static_cast<uint32_t>(good.size()))},
  };
  for (const auto& c : cases) {
    std::vector<assets::ArtEntry> entries(1);
    std::string error;
    EXPECT_FALSE(assets::ParseArt(c.file, &entries, &error)) << c.what;
    EXPECT_TRUE(entries.empty()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// The NUL after each resource is checked when the resource is taken, not when the file is
// opened, so opening reads no resource's pages.
TEST(ArtFile, AResourceWithoutItsNulIsRefusedWhenTaken) {
  std::vector<uint8_t> file = artgen::PackArt(Sample());
  file[16 + 16] = 2;  // the first resource, "xof", now ends before its 'f'
  std::vector<assets::ArtEntry> entries;
  std::string error;
  ASSERT_TRUE(assets::ParseArt(file, &entries, &error)) << error;
  EXPECT_TRUE(assets::TextBytes(entries[0]).empty());
  EXPECT_EQ(assets::TextBytes(entries[1]).size(), 37u);
}

TEST(ArtFile, TheBuildsArtFileIsFoundFromTheTestsLocation) {
  const assets::Art& art = assets::LoadedArt();
  EXPECT_EQ(art.error, "");
  EXPECT_EQ(art.path, std::string(WINGLOFT_DATA_DIR) + "/art.bin");
  EXPECT_GT(art.entries.size(), 136u);
}

// Resident kilobytes of this process's mapping of `path` (0 when it is not mapped).
long ResidentKiB(const std::string& path) {
  std::ifstream smaps("/proc/self/smaps");
  long total = 0;
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    long kib = 0;
    // Every mapping's first line starts with its address range; one without a file (an
    // anonymous mapping after the art's) ends the art's lines too.
    if (line.find('-') < line.find(' '))
      inside = line.size() >= path.size() &&
               line.compare(line.size() - path.size(), path.npos, path) == 0;
    else if (inside && std::sscanf(line.c_str(), "Rss: %ld kB", &kib) == 1)
      total += kib;
  }
  return total;
}

// Releasing the pages read so far leaves every resource readable, byte for byte, and takes
// them out of the process until they are read again.
TEST(ArtFile, ReleasedPagesLeaveTheProcessAndReadBackTheSame) {
  const assets::Art& art = assets::LoadedArt();
  ASSERT_EQ(art.error, "");
  std::vector<std::vector<uint8_t>> before;
  for (const assets::ArtEntry& e : art.entries) before.emplace_back(e.bytes.begin(), e.bytes.end());
  const long read = ResidentKiB(art.path);
  ASSERT_GT(read, long(art.mapped.size() / 1024 / 2));

  assets::ReleaseArtPages();
  EXPECT_LT(ResidentKiB(art.path), read / 10);
  for (size_t i = 0; i < art.entries.size(); ++i) {
    const auto& e = art.entries[i];
    ASSERT_EQ(e.bytes.size(), before[i].size());
    EXPECT_EQ(std::memcmp(e.bytes.data(), before[i].data(), e.bytes.size()), 0) << e.name;
  }
  EXPECT_GT(ResidentKiB(art.path), read / 2);
}

}  // namespace
