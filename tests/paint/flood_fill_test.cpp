// SPDX-License-Identifier: GPL-3.0-or-later
// The scan-line fill against a plain breadth-first 4-connected fill, pixel for pixel.
#include "paint/flood_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <random>
#include <vector>

#include "aircraft/catalogue.h"
#include "assets/resources.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using paint::FillStack;
using paint::FillWindow;

struct Image {
  int width = 0, height = 0, pitch = 0;  // pitch in pixels
  std::vector<uint32_t> pixels;

  Image(int w, int h, uint32_t fill = 0xFF000000, int padding = 0)
      : width(w), height(h), pitch(w + padding), pixels(size_t(pitch) * h, fill) {}
  uint32_t& at(int x, int y) { return pixels[size_t(y) * pitch + x]; }
  uint32_t at(int x, int y) const { return pixels[size_t(y) * pitch + x]; }
  paint::FillTarget Target() {
    return {reinterpret_cast<uint8_t*>(pixels.data()), width, height, pitch * 4};
  }
  FillWindow Whole() const { return {0, 0, width - 1, height - 1}; }
};

// What the fill must do: every pixel 4-connected to the seed through pixels of the seed's
// colour, inside the window, takes the new value.
void ReferenceFill(Image& img, int x, int y, uint32_t value, const FillWindow& w) {
  if (x < w.x0 || x > w.x1 || y < w.y0 || y > w.y1) return;
  const uint32_t old = img.at(x, y);
  if (old == value) return;
  std::deque<std::pair<int, int>> queue{{x, y}};
  img.at(x, y) = value;
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
      const int nx = px + dx[i], ny = py + dy[i];
      if (nx < w.x0 || nx > w.x1 || ny < w.y0 || ny > w.y1 || img.at(nx, ny) != old) continue;
      img.at(nx, ny) = value;
      queue.push_back({nx, ny});
    }
  }
}

FillStack stack;

// Fills a copy both ways and compares every pixel, padding included.
void ExpectSameAsReference(const Image& source, int x, int y, uint32_t value,
                           const FillWindow& window) {
  Image expected = source, actual = source;
  ReferenceFill(expected, x, y, value, window);
  paint::FloodFill(actual.Target(), x, y, value, window, stack);
  ASSERT_EQ(actual.pixels, expected.pixels) << "seed " << x << "," << y;
}

// One seed per 4-connected region of equal colour.
std::vector<std::pair<int, int>> RegionSeeds(const Image& img) {
  Image labelled = img;
  std::vector<std::pair<int, int>> seeds;
  constexpr uint32_t kVisited = 0x00ABCDEF;  // no opaque image holds a transparent pixel
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (labelled.at(x, y) != kVisited) {
        seeds.push_back({x, y});
        ReferenceFill(labelled, x, y, kVisited, img.Whole());
      }
  return seeds;
}

Image DecodeDefaultBitmap(int model, int surface) {
  const std::span<const uint8_t> bytes = assets::FindBitmap(DefaultBitmapId(model, surface).value);
  int w = 0, h = 0, n = 0;
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  Image img(w, h);
  for (int i = 0; rgba && i < w * h; ++i) {
    const stbi_uc* p = rgba + 4 * i;
    img.pixels[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return img;
}

TEST(FloodFill, AgreesWithTheReferenceOnEveryPanelOfEveryDefaultImage) {
  int images = 0, regions = 0;
  for (int model = 1; model <= kModelCount; ++model)
    for (int surface = 0; surface < kSurfaceCount; ++surface) {
      const Image img = DecodeDefaultBitmap(model, surface);
      ASSERT_EQ(img.width, SurfaceSize(surface).value) << model << " " << surface;
      // Fill in place and put the region back: a copy per panel would dominate the run time.
      Image work = img;
      for (const auto& [x, y] : RegionSeeds(img)) {
        Image expected = img;
        ReferenceFill(expected, x, y, 0xFF123456, img.Whole());
        paint::FloodFill(work.Target(), x, y, 0xFF123456, img.Whole(), stack);
        ASSERT_EQ(work.pixels, expected.pixels) << model << " " << surface << " " << x << "," << y;
        work = img;
        ++regions;
      }
      ++images;
    }
  EXPECT_EQ(images, 72);
  EXPECT_GT(regions, 72 * 3);  // the images are painted in panels, not one colour each
}

TEST(FloodFill, AgreesWithTheReferenceOnRandomImages) {
  std::mt19937 rng(20261218);
  struct Case {
    int width, height, padding, colours;
    double density;  // chance of the second colour
  };
  const Case cases[] = {{256, 256, 0, 2, 0.40}, {256, 256, 0, 2, 0.55}, {128, 128, 8, 3, 0.30},
                        {37, 53, 3, 2, 0.45},   {1, 64, 0, 2, 0.30},    {64, 1, 0, 2, 0.30}};
  for (const Case& c : cases) {
    Image img(c.width, c.height, 0xFF000000, c.padding);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> colour(1, c.colours - 1);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        img.at(x, y) = unit(rng) < c.density ? 0xFF000000u + uint32_t(colour(rng)) : 0xFF000000u;
    std::uniform_int_distribution<int> px(0, c.width - 1), py(0, c.height - 1);
    for (int i = 0; i < 40; ++i) {
      const int x = px(rng), y = py(rng);
      ExpectSameAsReference(img, x, y, 0xFFFFFFFF, img.Whole());
      // A window inside the image confines the fill.
      const FillWindow inner{c.width / 4, c.height / 4, c.width - 1 - c.width / 5,
                             c.height - 1 - c.height / 5};
      ExpectSameAsReference(img, x, y, 0xFFFFFFFF, inner);
    }
  }
}

TEST(FloodFill, StopsAtPixelsThatTouchOnlyByACorner) {
  // A diagonal line of walls splits the image into two triangles that meet only at corners.
  Image img(32, 32);
  for (int i = 0; i < 32; ++i) img.at(i, i) = 0xFFFFFFFF;
  paint::FloodFill(img.Target(), 31, 0, 0xFFFF0000, img.Whole(), stack);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t want = x == y ? 0xFFFFFFFF : x > y ? 0xFFFF0000 : 0xFF000000;
      ASSERT_EQ(img.at(x, y), want) << x << "," << y;
    }
  // A checkerboard: every pixel is its own region.
  Image board(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) board.at(x, y) = (x + y) % 2 ? 0xFFFFFFFF : 0xFF000000;
  Image once = board;
  paint::FloodFill(once.Target(), 5, 7, 0xFF00FF00, once.Whole(), stack);
  int changed = 0;
  for (size_t i = 0; i < once.pixels.size(); ++i) changed += once.pixels[i] != board.pixels[i];
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(once.at(5, 7), 0xFF00FF00u);
}

TEST(FloodFill, ChangesNothingForASeedOutsideTheWindowOrThePaintColourUnderIt) {
  Image img(128, 128, 0xFFFF0000);
  const Image before = img;
  const std::pair<int, int> outside[] = {{128, 0}, {0, 128}, {200, 200}, {-1, 5}, {5, -1}};
  for (const auto& [x, y] : outside) {
    paint::FloodFill(img.Target(), x, y, 0xFF00FF00, img.Whole(), stack);
    EXPECT_EQ(img.pixels, before.pixels) << x << "," << y;
  }
  // Inside the image but outside the window.
  paint::FloodFill(img.Target(), 100, 100, 0xFF00FF00, {0, 0, 63, 63}, stack);
  EXPECT_EQ(img.pixels, before.pixels);
  // Equal in all 32 bits: nothing to do. Equal in colour but not in alpha: filled.
  EXPECT_EQ(paint::FloodFill(img.Target(), 10, 10, 0xFFFF0000, img.Whole(), stack), 0);
  EXPECT_EQ(img.pixels, before.pixels);
  paint::FloodFill(img.Target(), 10, 10, 0x00FF0000, img.Whole(), stack);
  for (uint32_t p : img.pixels) ASSERT_EQ(p, 0x00FF0000u);
}

// Open pixels everywhere except (odd, odd): each odd line splits into 128 one-pixel runs,
// and every one of them stays on the stack while the fill works its way down.
Image PinGrid() {
  Image img(256, 256);
  for (int y = 1; y < 256; y += 2)
    for (int x = 1; x < 256; x += 2) img.at(x, y) = 0xFFFFFFFF;
  return img;
}

TEST(FloodFill, FillsTheWholeAreaWhereTenThousandSegmentsWouldNotDo) {
  const Image grid = PinGrid();
  Image expected = grid;
  ReferenceFill(expected, 0, 0, 0xFF00FF00, grid.Whole());

  // A stack of 10,000 overflows on this image and leaves pixels unpainted...
  Image small = grid;
  std::vector<paint::FillSegment> tenThousand(10000);
  EXPECT_EQ(paint::FloodFill(small.Target(), 0, 0, 0xFF00FF00, grid.Whole(), tenThousand), 10000);
  EXPECT_NE(small.pixels, expected.pixels);

  // ...the fill's own stack does not, from any corner.
  const std::pair<int, int> seeds[] = {{0, 0}, {255, 0}, {0, 255}, {254, 254}};
  for (const auto& [x, y] : seeds) {
    Image img = grid;
    const int peak = paint::FloodFill(img.Target(), x, y, 0xFF00FF00, grid.Whole(), stack);
    EXPECT_GT(peak, 10000) << x << "," << y;
    EXPECT_LT(peak, paint::kFillStackCapacity);
    EXPECT_EQ(img.pixels, expected.pixels) << x << "," << y;
  }
}

// Segments hold 16-bit coordinates: a window past them is refused whole rather than filled in
// wrapped pieces (a 40,000-wide image was once left untouched without a word).
TEST(FloodFill, RefusesWindowsBeyondWhatASegmentHolds) {
  const int last = paint::kMaxFillCoordinate;
  Image wide(40000, 2, 0xFF000000);
  EXPECT_EQ(paint::FloodFill(wide.Target(), 10, 0, 0xFF00FF00, wide.Whole(), stack), -1);
  for (uint32_t p : wide.pixels) ASSERT_EQ(p, 0xFF000000u);
  // Cut to the last coordinate a segment holds, the same image fills up to it.
  EXPECT_GE(paint::FloodFill(wide.Target(), 10, 0, 0xFF00FF00, {0, 0, last, 1}, stack), 0);
  EXPECT_EQ(wide.at(last, 1), 0xFF00FF00u);
  EXPECT_EQ(wide.at(last + 1, 1), 0xFF000000u);
  EXPECT_EQ(paint::FloodFill(wide.Target(), 10, 0, 0xFF0000FF, {0, 0, last + 1, 1}, stack), -1);
  // Tall: the line below the window's last must fit too.
  Image tall(1, last + 2, 0xFF000000);
  EXPECT_EQ(paint::FloodFill(tall.Target(), 0, 0, 0xFF00FF00, tall.Whole(), stack), -1);
  EXPECT_GE(paint::FloodFill(tall.Target(), 0, 0, 0xFF00FF00, {0, 0, 0, last - 1}, stack), 0);
  EXPECT_EQ(tall.at(0, last - 1), 0xFF00FF00u);
}

}  // namespace
