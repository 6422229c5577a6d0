// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint/paint_history.h"

#include <algorithm>
#include <utility>

namespace paint {
namespace {

// Keeps every recorded change as the old pixels of the rows it altered and moves through the
// changes by exchanging those pixels with the image. Record compares a copy of the old pixels with
// the image and appends a step at the cursor; Undo and Redo pass the step beside the cursor to
// Move, which runs Swap and corrects the byte total. bytes_ is the sum of Bytes() over steps_, so
// code that adds, drops or alters a step must adjust it too.
const uint32_t* RowOf(const FillTarget& image, int y) {
  return reinterpret_cast<const uint32_t*>(image.bits + static_cast<intptr_t>(y) * image.pitch);
}
uint32_t* MutableRowOf(const FillTarget& image, int y) {
  return reinterpret_cast<uint32_t*>(image.bits + static_cast<intptr_t>(y) * image.pitch);
}

// Both ends are inclusive. A run stops at 0xFFFF pixels because its length has 16 bits; the pixels
// A A B B B become {2, A} and {3, B}.
template <class Run>
void AppendRuns(const uint32_t* pixels, int x0, int x1, std::vector<Run>* runs) {
  for (int x = x0; x <= x1;) {
    int end = x + 1;
    while (end <= x1 && pixels[end] == pixels[x] && end - x < 0xFFFF) ++end;
    runs->push_back({uint16_t(end - x), pixels[x]});
    x = end;
  }
}

}  // namespace

bool SurfaceHistory::Record(std::span<const uint32_t> before, const FillTarget& image,
                            std::span<const uint8_t> sideBefore, std::span<const uint8_t> sideNow) {
  if (!image.bits || image.width <= 0 || image.height <= 0 || image.width > 0xFFFF ||
      image.height > 0xFFFF || before.size() != size_t(image.width) * image.height)
    return false;
  Step step;
  step.width = image.width;
  step.height = image.height;
  for (int y = 0; y < image.height; ++y) {
    const uint32_t* now = RowOf(image, y);
    const uint32_t* old = before.data() + size_t(y) * image.width;
    int x0 = 0, x1 = image.width - 1;
    while (x0 < image.width && now[x0] == old[x0]) ++x0;
    // Past this line the row holds a differing pixel, so the scan from the right needs no bounds
    // check: it stops at x0 at the latest.
    if (x0 == image.width) continue;
    while (now[x1] == old[x1]) --x1;
    Row row{uint16_t(y), uint16_t(x0), uint16_t(x1), uint32_t(step.runs.size()), 0};
    AppendRuns(old, x0, x1, &step.runs);
    row.runCount = uint32_t(step.runs.size()) - row.firstRun;
    step.rows.push_back(row);
  }
  const bool sideChanged = sideBefore.size() != sideNow.size() ||
                           !std::equal(sideBefore.begin(), sideBefore.end(), sideNow.begin());
  if (step.rows.empty() && !sideChanged) return false;
  step.side.assign(sideBefore.begin(), sideBefore.end());
  step.rows.shrink_to_fit();
  step.runs.shrink_to_fit();
  // Redoable steps go only now that a change is certain. With 5 steps and the cursor at 3, the
  // last two are dropped.
  while (int(steps_.size()) > cursor_) {
    bytes_ -= steps_.back().Bytes();
    steps_.pop_back();
  }
  // Counted before the move below, which empties the step's vectors.
  bytes_ += step.Bytes();
  steps_.push_back(std::move(step));
  cursor_ = int(steps_.size());
  Trim();
  return true;
}

bool SurfaceHistory::Swap(Step* step, const FillTarget& image, std::span<uint8_t> side) {
  if (!image.bits || image.width != step->width || image.height != step->height) return false;
  if (side.size() == step->side.size())
    std::swap_ranges(side.begin(), side.end(), step->side.begin());
  std::vector<Run> swapped;
  swapped.reserve(step->runs.size());
  std::vector<uint32_t> line(size_t(image.width));
  for (Row& row : step->rows) {
    uint32_t* pixels = MutableRowOf(image, row.y);
    // The image's span may code into more or fewer runs than the step held, so the new runs gather
    // in their own vector and the row is pointed at them only after its old runs are written out.
    const uint32_t first = uint32_t(swapped.size());
    AppendRuns(pixels, row.x0, row.x1, &swapped);
    int x = row.x0;
    for (uint32_t r = row.firstRun; r < row.firstRun + row.runCount; ++r)
      for (int i = 0; i < step->runs[r].length; ++i) pixels[x++] = step->runs[r].pixel;
    row.firstRun = first;
    row.runCount = uint32_t(swapped.size()) - first;
  }
  swapped.shrink_to_fit();
  step->runs = std::move(swapped);
  return true;
}

bool SurfaceHistory::Move(Step& step, const FillTarget& image, std::span<uint8_t> side) {
  const size_t was = step.Bytes();
  if (!Swap(&step, image, side)) return false;
  bytes_ = bytes_ - was + step.Bytes();
  return true;
}

bool SurfaceHistory::Undo(const FillTarget& image, std::span<uint8_t> side) {
  if (cursor_ == 0 || !Move(steps_[cursor_ - 1], image, side)) return false;
  --cursor_;
  return true;
}

bool SurfaceHistory::Redo(const FillTarget& image, std::span<uint8_t> side) {
  if (cursor_ == int(steps_.size()) || !Move(steps_[cursor_], image, side)) return false;
  ++cursor_;
  return true;
}

void SurfaceHistory::Clear() {
  steps_.clear();
  cursor_ = 0;
  bytes_ = 0;
}

// Called with the cursor at the end, so what goes from the front is undoable and the cursor shifts
// with it: 65 steps become 64 and cursor_ falls from 65 to 64.
void SurfaceHistory::Trim() {
  while (steps_.size() > 1 && (int(steps_.size()) > kMaxSteps || bytes_ > kMaxBytes)) {
    bytes_ -= steps_.front().Bytes();
    steps_.pop_front();
    --cursor_;
  }
}

}  // namespace paint
