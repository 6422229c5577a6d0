// SPDX-License-Identifier: GPL-3.0-or-later
// The paint bucket: an open 256 x 256 fill, a fill of a real fuselage panel, and the heap
// allocations a fill makes (reported as a counter; the target is none).
#include <benchmark/benchmark.h>

#include <vector>

#include "aircraft/catalogue.h"
#include "assets/resources.h"
#include "paint/flood_fill.h"
#include "paint/paint_history.h"
#include "tests/support/counting_new.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

using counting_new::allocations;

paint::FillStack stack;

// Fills the same area over and over, with two colours in turn so every fill repaints it all.
void FillRepeatedly(benchmark::State& state, std::vector<uint32_t>& pixels, int size, int x,
                    int y) {
  const paint::FillTarget target{reinterpret_cast<uint8_t*>(pixels.data()), size, size, size * 4};
  const uint32_t colours[2] = {0xFF102030, 0xFF405060};
  int filled = 0;
  const long before = allocations.load();
  long fills = 0;
  for (auto _ : state) {
    paint::FloodFill(target, x, y, colours[fills & 1], {0, 0, size - 1, size - 1}, stack);
    benchmark::ClobberMemory();
    ++fills;
  }
  state.counters["allocations_per_fill"] =
      fills ? double(allocations.load() - before) / double(fills) : 0.0;
  for (uint32_t p : pixels) filled += p == colours[(fills - 1) & 1];
  state.counters["pixels"] = filled;
}

// Model 1's fuselage image as 0xAARRGGBB, 256 x 256; false (the benchmark skipped) without it.
bool FuselageImage(benchmark::State& state, std::vector<uint32_t>* pixels) {
  const auto bytes = assets::FindBitmap(DefaultBitmapId(1, FSE).value);
  int w = 0, h = 0, n = 0;
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  if (!rgba || w != 256 || h != 256) {
    state.SkipWithError("no fuselage image");
    stbi_image_free(rgba);
    return false;
  }
  pixels->resize(256 * 256);
  for (int i = 0; i < 256 * 256; ++i)
    (*pixels)[i] = 0xFF000000u | uint32_t(rgba[4 * i]) << 16 | uint32_t(rgba[4 * i + 1]) << 8 |
                   rgba[4 * i + 2];
  stbi_image_free(rgba);
  return true;
}

void BM_FillOpen256(benchmark::State& state) {
  std::vector<uint32_t> pixels(256 * 256, 0xFFFFFFFF);
  FillRepeatedly(state, pixels, 256, 128, 128);
}
BENCHMARK(BM_FillOpen256)->Unit(benchmark::kMicrosecond);

// Panels of model 1's fuselage image: the white body (arguments 100, 133) and the background
// around the side view, the largest panel (5, 5).
void BM_FillFuselagePanel(benchmark::State& state) {
  std::vector<uint32_t> pixels;
  if (!FuselageImage(state, &pixels)) return;
  FillRepeatedly(state, pixels, 256, int(state.range(0)), int(state.range(1)));
}
BENCHMARK(BM_FillFuselagePanel)->Args({100, 133})->Args({5, 5})->Unit(benchmark::kMicrosecond);

// A fill as the booth makes it, with its undo step: the image copied, the fill, the changed
// rows recorded. On model 1's fuselage image, the white body and the background; the bytes a
// step keeps are a counter.
void BM_FillWithUndoStep(benchmark::State& state) {
  std::vector<uint32_t> pixels, before;
  if (!FuselageImage(state, &pixels)) return;
  const paint::FillTarget target{reinterpret_cast<uint8_t*>(pixels.data()), 256, 256, 256 * 4};
  const uint32_t colours[2] = {0xFF102030, 0xFF405060};
  paint::SurfaceHistory history;
  long fills = 0;
  for (auto _ : state) {
    before = pixels;
    paint::FloodFill(target, int(state.range(0)), int(state.range(1)), colours[fills & 1],
                     {0, 0, 255, 255}, stack);
    history.Record(before, target);
    ++fills;
  }
  state.counters["bytes_per_step"] =
      history.undoCount() ? double(history.bytes()) / history.undoCount() : 0.0;
  state.counters["steps_kept"] = history.undoCount();
}
BENCHMARK(BM_FillWithUndoStep)->Args({100, 133})->Args({5, 5})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
