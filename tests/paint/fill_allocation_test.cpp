// SPDX-License-Identifier: GPL-3.0-or-later
// A fill makes no heap allocation: this binary counts every call of the global operator new.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "paint/flood_fill.h"
#include "tests/support/counting_new.h"

namespace {

using counting_new::allocations;

paint::FillStack stack;

TEST(FillAllocation, AFillAllocatesNothing) {
  // The worst case for the stack (pins on a grid) and an open area.
  std::vector<uint32_t> grid(256 * 256, 0xFF000000), open(256 * 256, 0xFF000000);
  for (int y = 1; y < 256; y += 2)
    for (int x = 1; x < 256; x += 2) grid[y * 256 + x] = 0xFFFFFFFF;
  const long before = allocations.load();
  for (std::vector<uint32_t>* image : {&grid, &open}) {
    const paint::FillTarget target{reinterpret_cast<uint8_t*>(image->data()), 256, 256, 1024};
    paint::FloodFill(target, 0, 0, 0xFFFF0000, {0, 0, 255, 255}, stack);
    paint::FloodFill(target, 0, 0, 0xFF00FF00, {0, 0, 127, 127}, stack);
  }
  const long during = allocations.load() - before;
  EXPECT_EQ(during, 0);
  EXPECT_EQ(grid[0], 0xFF00FF00u);  // the fills did run
  EXPECT_EQ(open[255 * 256 + 255], 0xFFFF0000u);
  // The counter itself works.
  auto probe = std::make_unique<int>(1);
  EXPECT_GT(allocations.load() - before, during);
}

}  // namespace
