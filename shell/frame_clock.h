// SPDX-License-Identifier: GPL-3.0-or-later
// The frame clock: running time that excludes stopped time, counted on the high-resolution
// counter (or the millisecond clock where there is none).
#pragma once

#include <cstdint>

#include "shell/platform/window_system.h"

enum class ClockQuery { Start, Stop, Absolute, Running, Elapsed };

// Motion (turning, zooming, flying) advances in fixed steps of running time, however fast
// frames are drawn, so it covers the same ground in the same time on any machine.
constexpr int kMotionStepsPerSecond = 60;
// Frames are never drawn faster than this (the display's refresh where the swap waits for it).
constexpr double kFramePeriodSeconds = 1.0 / 60;

class FrameClock {
 public:
  explicit FrameClock(const platform::WindowSystem* source = nullptr) : source_(source) {}
  void SetSource(const platform::WindowSystem* source) { source_ = source; }

  double Query(ClockQuery query);
  bool stopped() const { return stopTime_ != 0; }

  // The whole motion steps of running time since the last call, at most maxSteps (a frame
  // that took longer drops the rest rather than catching up in a burst).
  int TakeMotionSteps(int maxSteps);
  // Forgets the running time since the last steps: nothing was moving meanwhile.
  void SkipMotionSteps();

 private:
  int64_t ReadCounter();
  int64_t MotionStepsDue();

  const platform::WindowSystem* source_;
  bool initialised_ = false;
  bool useCounter_ = false;
  bool started_ = false;
  int64_t frequency_ = 1000;
  int64_t baseTime_ = 0;
  int64_t stopTime_ = 0;
  int64_t lastElapsed_ = 0;
  int64_t motionStepsTaken_ = 0;
};
