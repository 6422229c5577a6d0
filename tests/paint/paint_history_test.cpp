// SPDX-License-Identifier: GPL-3.0-or-later
// The per-surface undo history: many fills undone and redone exactly, a new change ending the
// redo steps, and memory staying within its bound whatever the pixels.
#include "paint/paint_history.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using paint::SurfaceHistory;

// A paint image of closed panels: a grid of 16 x 16 cells in a few colours, 1-pixel black
// lines between them, like the generated art.
struct Image {
  int size;
  std::vector<uint32_t> pixels;
  explicit Image(int s) : size(s), pixels(size_t(s) * s) {
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x)
        pixels[size_t(y) * s + x] =
            (x % 16 == 0 || y % 16 == 0)
                ? 0xFF000000u
                : 0xFF000000u | uint32_t((x / 16 * 7 + y / 16 * 3) % 5) * 0x303030u;
  }
  paint::FillTarget target() {
    return {reinterpret_cast<uint8_t*>(pixels.data()), size, size, size * 4};
  }
};

// Fills at (x, y) with `colour`, recording the change as the program does.
bool Fill(SurfaceHistory& h, Image& image, int x, int y, uint32_t colour) {
  static paint::FillStack stack;
  const std::vector<uint32_t> before = image.pixels;
  paint::FloodFill(image.target(), x, y, colour, {0, 0, image.size - 1, image.size - 1}, stack);
  return h.Record(before, image.target());
}

TEST(SurfaceHistory, FiftyFillsUndoneRestoreTheImageAndRedoReturnsToTheLastFill) {
  for (int size : {256, 128}) {
    Image image(size);
    const std::vector<uint32_t> loaded = image.pixels;
    SurfaceHistory h;
    std::mt19937 random(size);
    std::vector<std::vector<uint32_t>> after;  // the image after each fill
    for (int i = 0; i < 50; ++i) {
      // Distinct colours: each fill changes its panel.
      const uint32_t colour = 0xFF000001u + uint32_t(i) * 0x010203u;
      const int cells = size / 16;
      ASSERT_TRUE(
          Fill(h, image, int(random() % cells) * 16 + 8, int(random() % cells) * 16 + 8, colour));
      after.push_back(image.pixels);
    }
    const int steps = h.undoCount();
    ASSERT_EQ(steps, 50);
    for (int i = 0; i < steps; ++i) {
      ASSERT_TRUE(h.Undo(image.target()));
      if (i < steps - 1) {
        ASSERT_EQ(image.pixels, after[size_t(steps - 2 - i)]) << i;
      }
    }
    EXPECT_FALSE(h.Undo(image.target()));
    EXPECT_EQ(image.pixels, loaded) << size;
    for (int i = 0; i < steps; ++i) ASSERT_TRUE(h.Redo(image.target()));
    EXPECT_FALSE(h.Redo(image.target()));
    EXPECT_EQ(image.pixels, after.back()) << size;
  }
}

TEST(SurfaceHistory, EachUndoStepsBackOneFillAndANewFillEndsRedo) {
  Image image(128);
  SurfaceHistory h;
  const std::vector<uint32_t> first = image.pixels;
  ASSERT_TRUE(Fill(h, image, 5, 5, 0xFFFF0000u));
  const std::vector<uint32_t> second = image.pixels;
  ASSERT_TRUE(Fill(h, image, 40, 40, 0xFF00FF00u));
  const std::vector<uint32_t> third = image.pixels;

  ASSERT_TRUE(h.Undo(image.target()));
  EXPECT_EQ(image.pixels, second);
  ASSERT_TRUE(h.Undo(image.target()));
  EXPECT_EQ(image.pixels, first);
  ASSERT_TRUE(h.Redo(image.target()));
  EXPECT_EQ(image.pixels, second);
  EXPECT_EQ(h.redoCount(), 1);

  // A fill that changes nothing (the panel already has the colour) keeps the redo step...
  EXPECT_FALSE(Fill(h, image, 5, 5, 0xFFFF0000u));
  EXPECT_EQ(h.redoCount(), 1);
  // ...a real one drops it.
  ASSERT_TRUE(Fill(h, image, 70, 70, 0xFF0000FFu));
  EXPECT_EQ(h.redoCount(), 0);
  EXPECT_FALSE(h.Redo(image.target()));
  ASSERT_TRUE(h.Undo(image.target()));
  EXPECT_EQ(image.pixels, second);
  EXPECT_NE(image.pixels, third);
}

TEST(SurfaceHistory, AWholeImageChangeIsOneStep) {
  Image image(256);
  const std::vector<uint32_t> loaded = image.pixels;
  SurfaceHistory h;
  const std::vector<uint32_t> before = image.pixels;
  for (uint32_t& p : image.pixels) p = 0xFF123456u;
  ASSERT_TRUE(h.Record(before, image.target()));
  // The step holds the panels it replaced, a few runs a row: far less than the image's 256 KiB.
  EXPECT_LT(h.bytes(), 64u * 1024);
  ASSERT_TRUE(h.Undo(image.target()));
  EXPECT_EQ(image.pixels, loaded);
}

TEST(SurfaceHistory, MemoryStaysBoundedAndTheNewestStepsSurvive) {
  Image image(256);
  SurfaceHistory h;
  std::mt19937 random(7);
  // Noise: every pixel its own run, the dearest change there is.
  for (int i = 0; i < 20; ++i) {
    const std::vector<uint32_t> before = image.pixels;
    for (uint32_t& p : image.pixels) p = 0xFF000000u | (random() & 0xFFFFFF);
    ASSERT_TRUE(h.Record(before, image.target()));
    EXPECT_LE(h.bytes(), SurfaceHistory::kMaxBytes);
  }
  EXPECT_GE(h.undoCount(), 1);
  EXPECT_LT(h.undoCount(), 20);

  // Flat changes: the step count is what bounds them.
  for (int i = 0; i < 100; ++i) {
    const std::vector<uint32_t> before = image.pixels;
    for (uint32_t& p : image.pixels) p = 0xFF000000u | uint32_t(i + 1);
    ASSERT_TRUE(h.Record(before, image.target()));
  }
  EXPECT_EQ(h.undoCount(), SurfaceHistory::kMaxSteps);
  EXPECT_LE(h.bytes(), SurfaceHistory::kMaxBytes);
  for (int i = 0; i < SurfaceHistory::kMaxSteps; ++i) ASSERT_TRUE(h.Undo(image.target()));
  for (uint32_t p : image.pixels) ASSERT_EQ(p, 0xFF000000u | uint32_t(100 - 64));
}

TEST(SurfaceHistory, AnImageOfAnotherSizeIsLeftAlone) {
  Image image(128);
  SurfaceHistory h;
  ASSERT_TRUE(Fill(h, image, 5, 5, 0xFFFF0000u));
  Image other(256);
  const std::vector<uint32_t> untouched = other.pixels;
  EXPECT_FALSE(h.Undo(other.target()));
  EXPECT_EQ(other.pixels, untouched);
  EXPECT_EQ(h.undoCount(), 1);
  // A `before` of the wrong length records nothing.
  EXPECT_FALSE(h.Record(std::vector<uint32_t>(10), image.target()));
  h.Clear();
  EXPECT_EQ(h.undoCount(), 0);
  EXPECT_EQ(h.bytes(), 0u);
}

}  // namespace
