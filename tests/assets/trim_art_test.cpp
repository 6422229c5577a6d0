// SPDX-License-Identifier: GPL-3.0-or-later
// The trims of every base model's paint images: trim 0 is the default image itself, the
// others are there for every surface, flat and closed, each panel filled by one click of the
// program's own fill, the swatches where the default image has them.
#include <gtest/gtest.h>

#include <set>

#include "aircraft/catalogue.h"
#include "assets/resources.h"
#include "paint/flood_fill.h"
#include "paint/swatches.h"
#include "tests/assets/art_fixture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using namespace art_fixture;

// Any embedded image (BMP or PNG) as 0xRRGGBB pixels.
Bitmap Decode(int id) {
  Bitmap b;
  const std::span<const uint8_t> bytes = assets::FindBitmap(id);
  int n = 0;
  uint8_t* rgb = bytes.empty() ? nullptr
                               : stbi_load_from_memory(bytes.data(), int(bytes.size()), &b.width,
                                                       &b.height, &n, 3);
  if (!rgb) return {};
  b.pixels.resize(size_t(b.width) * b.height);
  for (size_t i = 0; i < b.pixels.size(); ++i)
    b.pixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  stbi_image_free(rgb);
  return b;
}

TEST(TrimArt, TrimZeroIsTheDefaultImageAndEveryOtherTrimIsThere) {
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s) {
      EXPECT_EQ(TrimBitmapId(model, s, 0).value, DefaultBitmapId(model, s).value);
      const Bitmap own = Decode(DefaultBitmapId(model, s).value);
      std::set<std::vector<uint32_t>> looks = {own.pixels};
      for (int trim = 1; trim < kTrimCount; ++trim) {
        const StatusOr<int> id = TrimBitmapId(model, s, trim);
        ASSERT_TRUE(id.ok());
        const Bitmap img = Decode(id.value);
        ASSERT_EQ(img.width, SurfaceSize(s).value) << model << " " << s << " " << trim;
        ASSERT_EQ(img.height, img.width);
        looks.insert(img.pixels);
      }
      // Plain and the three patterns look different from each other and from the own trim.
      EXPECT_EQ(looks.size(), size_t(kTrimCount)) << model << " " << s;
    }
  EXPECT_FALSE(TrimBitmapId(1, 0, kTrimCount).ok());
  EXPECT_FALSE(TrimBitmapId(0, 0, 1).ok());
}

TEST(TrimArt, EveryPanelOfEveryTrimFillsWithOneClickAndTheSwatchesStay) {
  static paint::FillStack stack;
  for (int model = 1; model <= kModelCount; ++model)
    for (int s = 0; s < kSurfaceCount; ++s)
      for (int trim = 1; trim < kTrimCount; ++trim) {
        SCOPED_TRACE(std::to_string(model) + " " + std::to_string(s) + " trim " +
                     std::to_string(trim));
        const Bitmap img = Decode(TrimBitmapId(model, s, trim).value);
        ASSERT_FALSE(img.pixels.empty());
        const auto background = Region(img, 0, 0);
        EXPECT_TRUE(TouchesBorder(img, background));
        std::set<uint32_t> colours(img.pixels.begin(), img.pixels.end());
        EXPECT_LE(colours.size(), 24u) << "no anti-aliased edges";
        // Each panel: closed, and the program's fill from any one of its pixels paints all of
        // it and nothing else.
        std::vector<uint8_t> seen(img.pixels.size(), 0);
        std::vector<uint32_t> argb(img.pixels.size());
        for (size_t i = 0; i < argb.size(); ++i) argb[i] = 0xFF000000u | img.pixels[i];
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x) {
            const size_t at = size_t(y) * img.width + x;
            if (seen[at]) continue;
            const auto panel = Region(img, x, y);
            size_t pixels = 0;
            for (size_t i = 0; i < panel.size(); ++i) {
              seen[i] |= panel[i];
              pixels += panel[i];
            }
            if (background[at]) continue;
            EXPECT_FALSE(TouchesBorder(img, panel)) << "at " << x << "," << y;
            std::vector<uint32_t> filled = argb;
            paint::FloodFill(
                {reinterpret_cast<uint8_t*>(filled.data()), img.width, img.height, img.width * 4},
                x, y, 0x00ABCDEFu, {0, 0, img.width - 1, img.height - 1}, stack);
            size_t painted = 0;
            for (size_t i = 0; i < filled.size(); ++i)
              if (filled[i] == 0x00ABCDEFu) {
                ++painted;
                ASSERT_TRUE(panel[i]) << "the fill from " << x << "," << y << " left its panel";
              }
            EXPECT_EQ(painted, pixels) << "at " << x << "," << y;
          }
        if (s != FSE) continue;
        const Bitmap own = Decode(DefaultBitmapId(model, FSE).value);
        for (const paint::Swatch& w : paint::kSwatches) {
          EXPECT_EQ(img.At(w.sampleX, w.sampleY), own.At(w.sampleX, w.sampleY));
          const auto panel = Region(img, w.sampleX, w.sampleY);
          for (int y = w.area.top; y < w.area.bottom; ++y)
            for (int x = w.area.left; x < w.area.right; ++x)
              EXPECT_TRUE(panel[size_t(y) * img.width + x]) << "swatch at " << x << "," << y;
        }
      }
}

}  // namespace
