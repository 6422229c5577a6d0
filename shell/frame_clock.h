// The frame clock: running time that excludes stopped time, counted on the high-resolution
// counter (or the millisecond clock where there is none).
#pragma once

#include <cstdint>

#include "shell/platform/window_system.h"

enum class ClockQuery { Start, Stop, Absolute, Running, Elapsed };

class FrameClock {
 public:
  explicit FrameClock(const platform::WindowSystem* source = nullptr) : source_(source) {}
  void SetSource(const platform::WindowSystem* source) { source_ = source; }

  double Query(ClockQuery query);
  bool stopped() const { return stopTime_ != 0; }

 private:
  int64_t ReadCounter();

  const platform::WindowSystem* source_;
  bool initialised_ = false;
  bool useCounter_ = false;
  bool started_ = false;
  int64_t frequency_ = 1000;
  int64_t baseTime_ = 0;
  int64_t stopTime_ = 0;
  int64_t lastElapsed_ = 0;
};
