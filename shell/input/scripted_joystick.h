// SPDX-License-Identifier: GPL-3.0-or-later
// A joystick without a device, for tests: scripted attachment, axes and read failures, and
// a count of the calls the shell made.
#pragma once

#include "shell/input/joystick.h"

namespace input {

class ScriptedJoystick final : public JoystickSystem {
 public:
  Status Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  Status Poll() override;
  Status Acquire() override;
  Status GetState(JoystickState* state) override;

  // --- Script ------------------------------------------------------------------------------
  // Whether a device is plugged in; unplugging an open one makes polls report it lost.
  void SetAttached(bool attached) { attached_ = attached; }
  void SetAxes(int32_t x, int32_t y) {
    state_.x = x;
    state_.y = y;
  }
  void SetThrottle(int32_t raw) {
    state_.hasThrottle = true;
    state_.throttle = raw;
  }
  // The next reads of the state fail.
  void SetReadFailure(bool fail) { readFails_ = fail; }

  // --- Record ------------------------------------------------------------------------------
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  int polls() const { return polls_; }
  int acquires() const { return acquires_; }

 private:
  bool attached_ = true;
  bool open_ = false;
  bool lost_ = false;
  bool readFails_ = false;
  JoystickState state_;
  int opens_ = 0, closes_ = 0, polls_ = 0, acquires_ = 0;
};

}  // namespace input
