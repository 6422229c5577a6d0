// SPDX-License-Identifier: GPL-3.0-or-later
// The undo and redo history of one paint surface. A step keeps only the rows a change touched,
// each as the span between its first and last changed pixel, run-length coded (paint is flat
// colour, so a panel's row is a run or a few). Undoing a step swaps its pixels with the image's,
// so the same step then redoes it. Pure: works on a locked image, no device, no app.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "paint/flood_fill.h"

namespace paint {

class SurfaceHistory {
 public:
  // Up to kMaxSteps steps in at most kMaxBytes (the oldest go first; the newest always stays).
  // A flat-colour change costs a few bytes a row, so even 64 changes of the whole 256 x 256
  // image fit; only changes of noise-like pixels (up to 512 KiB each) make fewer.
  static constexpr int kMaxSteps = 64;
  static constexpr size_t kMaxBytes = 3u << 20;

  // Records the change from `before` (the image's pixels before, rows packed, width * height)
  // to the image now. `sideBefore` are bytes that go with the image (the colours of the parts
  // its swatches colour) as they were before. A change that altered no pixel and no side byte
  // records nothing and keeps the redo steps; any other change drops them. Returns whether a
  // step was recorded.
  bool Record(std::span<const uint32_t> before, const FillTarget& image,
              std::span<const uint8_t> sideBefore = {}, std::span<const uint8_t> sideNow = {});

  // Step back or forward one change; false (image untouched) when there is none. `side` holds
  // the side bytes now and gets those of the step (when both have the same size).
  bool Undo(const FillTarget& image, std::span<uint8_t> side = {});
  bool Redo(const FillTarget& image, std::span<uint8_t> side = {});

  void Clear();
  int undoCount() const { return cursor_; }
  int redoCount() const { return int(steps_.size()) - cursor_; }
  size_t bytes() const { return bytes_; }

 private:
  struct Run {
    uint16_t length;
    uint32_t pixel;
  };
  struct Row {
    uint16_t y, x0, x1;  // the changed span, inclusive
    uint32_t firstRun;   // index into the step's runs
    uint32_t runCount;
  };
  struct Step {
    std::vector<Row> rows;
    std::vector<Run> runs;
    std::vector<uint8_t> side;
    int width = 0, height = 0;
    size_t Bytes() const {
      return rows.capacity() * sizeof(Row) + runs.capacity() * sizeof(Run) + side.capacity();
    }
  };

  // Swaps the step's pixels with the image's; the step then holds what the image held.
  static bool Swap(Step* step, const FillTarget& image, std::span<uint8_t> side);
  bool Move(Step& step, const FillTarget& image, std::span<uint8_t> side);
  void Trim();

  std::deque<Step> steps_;
  int cursor_ = 0;  // steps before it are undoable, from it on redoable
  size_t bytes_ = 0;
};

}  // namespace paint
