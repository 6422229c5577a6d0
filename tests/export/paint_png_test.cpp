// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/paint_png.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <string>
#include <vector>

namespace {

// An image of `colours` colours in vertical bands, odd sizes so that packed rows end part-way
// through a byte; the first colour `alpha` opaque.
platform::ArgbImage Bands(int width, int height, int colours, uint32_t alpha) {
  platform::ArgbImage img;
  img.width = width;
  img.height = height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The index runs on across rows: with width 37 and 5 colours, row 1 starts at colour 2. An
      // image needs at least `colours` pixels to show them all.
      const uint32_t k = uint32_t((x + y * width) % colours);
      const uint32_t a = k == 0 ? alpha : 0xFFu;
      // Red alone tells 256 indices apart, since 37 is odd; beyond that blue does, as index 256
      // gives blue 5 where index 0 gives 0.
      img.pixels.push_back(a << 24 | (k * 37 % 256) << 16 | (k * 11 % 256) << 8 | (k % 251));
    }
  return img;
}

TEST(PaintPng, EachImageDecodesToItsOwnPixelsInTheSmallestFormThatHoldsThem) {
  // The counts sit on both sides of each palette limit: 2 colours fit 1 bit, 4 fit 2, 16 fit 4 and
  // 256 fit 8, while 257 need RGBA. RGBA carries alpha in its pixels, so the 300-colour case has
  // no tRNS.
  struct Case {
    int colours;
    uint32_t alpha;
    int bitDepth, colourType;  // of the PNG header: 3 indexed, 6 RGBA
    bool transparency;         // a tRNS chunk
  } const cases[] = {
      {1, 0xFF, 1, 3, false},   {2, 0xFF, 1, 3, false},   {3, 0xFF, 2, 3, false},
      {4, 0xFF, 2, 3, false},   {5, 0xFF, 4, 3, false},   {16, 0xFF, 4, 3, false},
      {17, 0xFF, 8, 3, false},  {256, 0xFF, 8, 3, false}, {7, 0x40, 4, 3, true},
      {257, 0xFF, 8, 6, false}, {300, 0x80, 8, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("colours " + std::to_string(c.colours) + " alpha " + std::to_string(c.alpha));
    const platform::ArgbImage img = Bands(37, 29, c.colours, c.alpha);
    const std::vector<uint8_t> png = exporter::EncodePaintPng(img);
    // Signature and IHDR take 33 bytes, so the header reads below stay in range.
    ASSERT_GT(png.size(), 33u);
    // Bit depth follows 8 bytes of signature, 8 of length and type, and 8 of width and height;
    // colour type is the next byte.
    EXPECT_EQ(png[24], c.bitDepth);
    EXPECT_EQ(png[25], c.colourType);
    const std::string bytes(png.begin(), png.end());
    EXPECT_EQ(bytes.find("tRNS") != std::string::npos, c.transparency);

    int w = 0, h = 0, n = 0;
    // Asking for 4 channels expands palette images to RGBA too, so one comparison serves every
    // case.
    uint8_t* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
    ASSERT_NE(rgba, nullptr);
    ASSERT_EQ(w, img.width);
    ASSERT_EQ(h, img.height);
    for (size_t p = 0; p < img.pixels.size(); ++p) {
      const uint32_t got = uint32_t(rgba[p * 4 + 3]) << 24 | uint32_t(rgba[p * 4]) << 16 |
                           uint32_t(rgba[p * 4 + 1]) << 8 | rgba[p * 4 + 2];
      ASSERT_EQ(got, img.pixels[p]) << "pixel " << p;
    }
    stbi_image_free(rgba);
  }
}

TEST(PaintPng, AnImageWithoutPixelsOrOfTheWrongSizeGivesNothing) {
  platform::ArgbImage img = Bands(4, 4, 2, 0xFF);
  // Leaves 15 pixels for a 4 by 4 image, which the encoder must refuse instead of reading past the
  // end.
  img.pixels.pop_back();
  EXPECT_TRUE(exporter::EncodePaintPng(img).empty());
  EXPECT_TRUE(exporter::EncodePaintPng(platform::ArgbImage{}).empty());
}

}  // namespace
