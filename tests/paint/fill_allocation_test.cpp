// A fill makes no heap allocation: this binary counts every call of the global operator new.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "paint/flood_fill.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// GCC cannot see that the counting pair matches once both are inlined into their callers.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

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
