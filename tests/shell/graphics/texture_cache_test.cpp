// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded textures kept and shared: every level the loader makes, first time or from what it
// kept, is the one a plain decode, scale, halving and packing gives; textures that share bytes
// keep their own pixels when one of them is written; a rewritten file is read again; what
// the loader keeps for textures gone stays within its bound; and pictures only drawn are made
// when read, let go and made again alike, until written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "shell/graphics/graphics.h"
#include "tests/shell/graphics/bmp_fixture.h"
#include "tests/shell/graphics/mapped_module.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

constexpr uint32_t kMagenta = 0xFFFF00FF;

// 0x00RRGGBB pixels from a seed, with magenta here and there.
std::vector<uint32_t> Pixels(int w, int h, uint32_t seed) {
  std::vector<uint32_t> p(size_t(w) * h);
  for (uint32_t& v : p) {
    seed = seed * 1664525u + 1013904223u;
    v = (seed >> 8) % 5 == 0 ? 0xFF00FF : (seed >> 8) & 0xFFFFFF;
  }
  return p;
}

// Every level as the loader is meant to make it, computed the plain way.
std::vector<std::vector<uint8_t>> ReferenceLevels(const std::vector<uint32_t>& image, uint32_t w,
                                                  uint32_t h, uint32_t tw, uint32_t th,
                                                  uint32_t levels, Format format, uint32_t key) {
  std::vector<uint32_t> level(size_t(tw) * th);
  for (uint32_t y = 0; y < th; ++y)
    for (uint32_t x = 0; x < tw; ++x) {
      const uint32_t p = image[(y * h / th) * w + x * w / tw] | 0xFF000000u;
      level[y * tw + x] = key != 0 && p == key ? 0 : p;
    }
  const uint32_t bpp = format == kFormatA8R8G8B8 || format == kFormatX8R8G8B8 ? 4 : 2;
  std::vector<std::vector<uint8_t>> out;
  uint32_t lw = tw, lh = th;
  while (true) {
    std::vector<uint8_t>& bytes = out.emplace_back(size_t(lw) * lh * bpp);
    for (size_t i = 0; i < level.size(); ++i) PackTexel(format, level[i], &bytes[i * bpp]);
    if ((levels != 0 && out.size() == levels) || (lw == 1 && lh == 1)) break;
    const uint32_t nw = std::max(1u, lw / 2), nh = std::max(1u, lh / 2);
    std::vector<uint32_t> half(size_t(nw) * nh);
    for (uint32_t y = 0; y < nh; ++y)
      for (uint32_t x = 0; x < nw; ++x) {
        uint32_t v = 0;
        for (int c = 0; c < 32; c += 8) {
          uint32_t sum = 0;
          for (uint32_t dy = 0; dy < 2; ++dy)
            for (uint32_t dx = 0; dx < 2; ++dx)
              sum += level[std::min(lh - 1, y * 2 + dy) * lw + std::min(lw - 1, x * 2 + dx)] >> c &
                     255;
          v |= (sum + 2) / 4 << c;
        }
        half[y * nw + x] = v;
      }
    level = std::move(half);
    lw = nw, lh = nh;
  }
  return out;
}

class TextureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    texture_cache::Clear();
    ASSERT_EQ(test_devices::MakeRecordingDevice(&system_, &device_), status::kOk);
  }
  void TearDown() override { texture_cache::Clear(); }

  TexturePtr Load(std::span<const uint8_t> bmp, uint32_t w = kDefault, uint32_t h = kDefault,
                  uint32_t levels = 1, Format format = kFormatA8R8G8B8, uint32_t key = 0) {
    TexturePtr t;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_.get(), bmp, w, h, levels, 0, format,
                                                  kPoolManaged, filter::kNone, filter::kNone, key,
                                                  &t),
              status::kOk);
    return t;
  }

  GraphicsSystemPtr system_;
  DevicePtr device_;
};

TEST_F(TextureCacheTest, EveryLevelIsThePlainResultFirstTimeAndWhenKept) {
  const std::vector<uint32_t> image = Pixels(7, 5, 11);
  const std::vector<uint8_t> bmp = test_bmp::Make(7, 5, image, 24);
  struct Case {
    uint32_t width, height, levels;
    Format format;
    uint32_t key;
  } cases[] = {
      {kDefault, kDefault, 0, kFormatA8R8G8B8, 0},       {kDefault, kDefault, 0, kFormatR5G6B5, 0},
      {kDefault, kDefault, 0, kFormatA4R4G4B4, kMagenta}, {4, 9, 0, kFormatA1R5G5B5, kMagenta},
      {kDefault, kDefault, 1, kFormatX8R8G8B8, kMagenta}, {16, 3, 3, kFormatA8R8G8B8, kMagenta},
      {kDefault, kDefault, 0, kFormatA8R8G8B8, kMagenta},
  };
  // The second round gets every texture from what the first kept: arguments that differ must
  // never get another's levels.
  std::vector<TexturePtr> first;
  for (int round = 0; round < 2; ++round)
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(testing::Message() << "round " << round << " case " << i);
      const TexturePtr t = Load(bmp, c.width, c.height, c.levels, c.format, c.key);
      ASSERT_TRUE(t);
      const uint32_t tw = c.width == kDefault ? 7 : c.width, th = c.height == kDefault ? 5 : c.height;
      const auto want = ReferenceLevels(image, 7, 5, tw, th, c.levels, c.format, c.key);
      ASSERT_EQ(t->GetLevelCount(), want.size());
      EXPECT_EQ(t->format(), c.format);
      for (uint32_t l = 0; l < want.size(); ++l) {
        EXPECT_EQ(std::vector<uint8_t>(t->level(l).bytes), want[l]) << "level " << l;
        if (round == 1) {
          EXPECT_TRUE(t->level(l).bytes.SharesWith(first[i]->level(l).bytes));
        }
      }
      if (round == 0) first.push_back(t);
    }
  EXPECT_EQ(texture_cache::Stats().entries, std::size(cases));
}

TEST_F(TextureCacheTest, AWriteChangesOnlyTheTextureWritten) {
  const std::vector<uint8_t> bmp = test_bmp::Make(4, 4, Pixels(4, 4, 3), 24);
  const TexturePtr a = Load(bmp), b = Load(bmp);
  ASSERT_TRUE(a && b);
  const std::vector<uint8_t> loaded = a->level(0).bytes;
  const auto texel = [](const TexturePtr& t) { return t->PixelArgb(1, 1); };
  const auto write = [](const TexturePtr& t, uint32_t argb) {
    LockedRect r;
    ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), status::kOk);
    std::memcpy(static_cast<uint8_t*>(r.bits) + r.pitch + 4, &argb, 4);
    ASSERT_EQ(t->UnlockRect(0), status::kOk);
  };

  // Reading looks at the shared bytes; writing takes a copy of its own.
  LockedRect r;
  ASSERT_EQ(a->LockRect(0, &r, nullptr, lock::kReadOnly), status::kOk);
  EXPECT_EQ(r.bits, b->level(0).bytes.data());
  a->UnlockRect(0);
  write(a, 0xFF010203);
  EXPECT_EQ(texel(a), 0xFF010203u);
  EXPECT_EQ(std::vector<uint8_t>(b->level(0).bytes), loaded);
  EXPECT_EQ(std::vector<uint8_t>(Load(bmp)->level(0).bytes), loaded);

  // Surface copies share, and stay apart once either is written.
  SurfacePtr sa, sb;
  a->GetSurfaceLevel(0, &sa);
  b->GetSurfaceLevel(0, &sb);
  const auto copy = [](Surface* to, Surface* from) {
    return D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr,
                                      filter::kNone, 0);
  };
  ASSERT_EQ(copy(sb.get(), sa.get()), status::kOk);
  EXPECT_TRUE(b->level(0).bytes.SharesWith(a->level(0).bytes));
  write(a, 0xFF040506);
  EXPECT_EQ(texel(b), 0xFF010203u);

  // A copy into a locked level lands under the lock's pointer; a copy from a locked level is
  // not changed by what is written through that lock afterwards.
  ASSERT_EQ(b->LockRect(0, &r, nullptr, 0), status::kOk);
  ASSERT_EQ(copy(sb.get(), sa.get()), status::kOk);
  uint32_t seen;
  std::memcpy(&seen, static_cast<uint8_t*>(r.bits) + r.pitch + 4, 4);
  EXPECT_EQ(seen, 0xFF040506u);
  const TexturePtr c = Load(bmp);
  SurfacePtr sc;
  c->GetSurfaceLevel(0, &sc);
  ASSERT_EQ(copy(sc.get(), sb.get()), status::kOk);
  const uint32_t later = 0xFF070809;
  std::memcpy(static_cast<uint8_t*>(r.bits) + r.pitch + 4, &later, 4);
  ASSERT_EQ(b->UnlockRect(0), status::kOk);
  EXPECT_EQ(texel(b), later);
  EXPECT_EQ(texel(c), 0xFF040506u);
  EXPECT_EQ(texel(a), 0xFF040506u);
}

TEST_F(TextureCacheTest, AFileRewrittenAtOnceIsReadAgain) {
  const test_support::ScratchFolder scratch("wingloft-cache");
  ASSERT_FALSE(scratch.path().empty());
  const std::string path = (scratch.path() / "part.bmp").string();
  for (uint32_t colour : {0x102030u, 0x405060u, 0x102030u}) {
    const auto bmp = test_bmp::Make(4, 4, std::vector<uint32_t>(16, colour), 24);
    FILE* f = std::fopen(path.c_str(), "wb");  // the same file, size and (coarse) times
    ASSERT_TRUE(f);
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
    TexturePtr t;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device_.get(), path.c_str(), &t), status::kOk);
    EXPECT_EQ(t->PixelArgb(2, 2), colour | 0xFF000000u);
  }
}

TEST_F(TextureCacheTest, WhatNoTextureHoldsStaysWithinTheBound) {
  // 256 x 256 images of 256 KiB each, more of them than the bound holds.
  const size_t count = texture_cache::kMaxIdleBytes / (256 * 1024) + 4;
  std::vector<std::vector<uint8_t>> files;
  for (size_t i = 0; i < count; ++i)
    files.push_back(test_bmp::Make(256, 256, std::vector<uint32_t>(256 * 256, uint32_t(i)), 24));
  std::vector<TexturePtr> held;
  for (const auto& f : files) held.push_back(Load(f));
  // While the textures live, keeping their levels costs nothing: all are kept.
  EXPECT_EQ(texture_cache::Stats().entries, count);
  EXPECT_EQ(texture_cache::Stats().idleBytes, 0u);
  held.clear();
  for (const auto& f : files) Load(f);  // each gone again at once
  // The bound holds whenever a load is done.
  const TexturePtr last = Load(test_bmp::Make(2, 2, Pixels(2, 2, 5), 24));
  const texture_cache::Statistics s = texture_cache::Stats();
  EXPECT_LE(s.idleBytes, texture_cache::kMaxIdleBytes);
  EXPECT_LT(s.entries, count);
  EXPECT_GT(s.entries, 0u);
}

// A picture from bitmaps that stay mapped holds no pixels until read, and after letting them
// go makes the same ones again; written, it keeps what was written. From bitmaps that do not
// stay, it is made at once like any texture.
TEST_F(TextureCacheTest, DrawnPicturesAreMadeWhenReadAndAgainAfterRelease) {
  const std::vector<uint32_t> image = Pixels(9, 6, 21);
  const auto want = ReferenceLevels(image, 9, 6, 9, 6, 1, kFormatA8R8G8B8, kMagenta);
  for (const bool mapped : {true, false}) {
    SCOPED_TRACE(mapped ? "mapped" : "not mapped");
    texture_cache::Clear();
    test_support::MappedModule module({{7, test_bmp::Make(9, 6, image, 24)},
                                       {8, {'B', 'M', 1, 2, 3}}},
                                      mapped);
    TexturePtr t;
    ASSERT_EQ(CreateDrawnTextureFromResource(device_.get(), &module, 7, kFormatUnknown,
                                             kPoolManaged, kMagenta, &t),
              status::kOk);
    ASSERT_EQ(t->GetLevelCount(), 1u);
    EXPECT_EQ(t->format(), kFormatA8R8G8B8);
    LevelBytes& bytes = t->mutableLevel(0).bytes;
    EXPECT_EQ(bytes.Resident(), !mapped);
    EXPECT_EQ(std::vector<uint8_t>(std::as_const(bytes)), want[0]);
    bytes.Release();
    EXPECT_EQ(bytes.Resident(), !mapped);
    EXPECT_EQ(std::vector<uint8_t>(std::as_const(bytes)), want[0]);
    EXPECT_EQ(bytes.Regenerable(), mapped);

    LockedRect r;
    ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), status::kOk);
    static_cast<uint32_t*>(r.bits)[0] = 0x12345678;
    ASSERT_EQ(t->UnlockRect(0), status::kOk);
    bytes.Release();
    EXPECT_TRUE(bytes.Resident());
    EXPECT_FALSE(bytes.Regenerable());
    EXPECT_EQ(t->PixelArgb(0, 0), 0x12345678u);
    EXPECT_EQ(t->PixelArgb(1, 0), want[0][7] << 24 | want[0][6] << 16 | want[0][5] << 8 | want[0][4]);

    TexturePtr bad;
    EXPECT_TRUE(Failed(CreateDrawnTextureFromResource(device_.get(), &module, 8, kFormatUnknown,
                                                      kPoolManaged, 0, &bad)));
    EXPECT_TRUE(Failed(CreateDrawnTextureFromResource(device_.get(), &module, 9, kFormatUnknown,
                                                      kPoolManaged, 0, &bad)));
  }
}

// A picture file's levels, the whole chain, are the plain result whenever made; a file that
// does not decode is refused at once, though its header reads.
TEST_F(TextureCacheTest, DrawnPictureFilesMakeEveryLevelWhenReadAndRefuseWhatDoesNotDecode) {
  const std::vector<uint32_t> image = Pixels(12, 5, 4);
  test_support::ScratchFolder folder;
  const std::string good = (folder.path() / "good.bmp").string();
  const std::string broken = (folder.path() / "broken.png").string();
  const auto write = [](const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write(good, test_bmp::Make(12, 5, image, 24));
  // A PNG header for 4 x 4 pixels whose image data is no deflate stream.
  write(broken, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                 0, 0, 0, 4, 0, 0, 0, 4, 8, 2, 0, 0, 0, 0, 0, 0, 0,
                 0, 0, 0, 4, 'I', 'D', 'A', 'T', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0,
                 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0, 0, 0, 0});
  TexturePtr t;
  ASSERT_EQ(CreateDrawnTextureFromFile(device_.get(), good.c_str(), kDefault, kFormatUnknown,
                                       kPoolManaged, &t),
            status::kOk);
  std::remove(good.c_str());  // the bytes were kept: the file is not read again
  const auto want = ReferenceLevels(image, 12, 5, 12, 5, 0, kFormatA8R8G8B8, 0);
  ASSERT_EQ(t->GetLevelCount(), want.size());
  for (int round = 0; round < 2; ++round)
    for (uint32_t l = 0; l < want.size(); ++l) {
      SCOPED_TRACE(testing::Message() << "round " << round << " level " << l);
      EXPECT_FALSE(t->level(l).bytes.Resident());
      EXPECT_EQ(std::vector<uint8_t>(t->level(l).bytes), want[l]);
      t->mutableLevel(l).bytes.Release();
    }
  TexturePtr refused;
  EXPECT_TRUE(Failed(CreateDrawnTextureFromFile(device_.get(), broken.c_str(), kDefault,
                                                kFormatUnknown, kPoolManaged, &refused)));
  EXPECT_TRUE(Failed(CreateDrawnTextureFromFile(device_.get(), good.c_str(), kDefault,
                                                kFormatUnknown, kPoolManaged, &refused)));
}

}  // namespace
