// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/frame_clock.h"

int64_t FrameClock::ReadCounter() {
  if (!source_) return 0;
  if (!initialised_) {
    initialised_ = true;
    int64_t f = 0;
    useCounter_ = source_->QueryPerformanceFrequency(&f) && f > 0;
    frequency_ = useCounter_ ? f : 1000;
  }
  if (useCounter_) {
    int64_t ticks = 0;
    if (source_->QueryPerformanceCounter(&ticks)) return ticks;
  }
  return source_->TickCountMs();
}

double FrameClock::Query(ClockQuery query) {
  const int64_t counter = ReadCounter();
  // While stopped, time stands at the stop time, except for start and absolute time.
  const int64_t now =
      (stopTime_ != 0 && query != ClockQuery::Start && query != ClockQuery::Absolute) ? stopTime_
                                                                                      : counter;
  const double f = static_cast<double>(frequency_);
  switch (query) {
    case ClockQuery::Start:
      // A start while running must not move the base: that would make the running time jump.
      if (!started_ || stopTime_ != 0) baseTime_ += now - stopTime_;
      started_ = true;
      stopTime_ = 0;
      lastElapsed_ = now;
      return 0;
    case ClockQuery::Stop:
      if (stopTime_ == 0) {
        stopTime_ = now;
        lastElapsed_ = now;
      }
      return 0;
    case ClockQuery::Absolute:
      return now / f;
    case ClockQuery::Running:
      return (now - baseTime_) / f;
    case ClockQuery::Elapsed: {
      const double elapsed = (now - lastElapsed_) / f;
      lastElapsed_ = now;
      return elapsed;
    }
  }
  return 0;
}

// Counted in whole ticks, so no rounding adds up over a long flight.
int64_t FrameClock::MotionStepsDue() {
  const int64_t counter = ReadCounter();
  const int64_t now = stopTime_ != 0 ? stopTime_ : counter;
  if (!started_) return 0;
  return (now - baseTime_) * kMotionStepsPerSecond / frequency_;
}

int FrameClock::TakeMotionSteps(int maxSteps) {
  const int64_t due = MotionStepsDue();
  const int64_t steps = due - motionStepsTaken_;
  motionStepsTaken_ = due;
  if (steps <= 0) return 0;
  return steps > maxSteps ? maxSteps : static_cast<int>(steps);
}

void FrameClock::SkipMotionSteps() {
  motionStepsTaken_ = MotionStepsDue();
}
