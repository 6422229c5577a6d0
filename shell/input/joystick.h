// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick layer: the first attached game controller, read as X and Y axes in 0..65535
// (32767 at centre). Two backends: sdl/ (the real device) and the scripted one (tests).
// Shaped like the device calls the shell makes: open, poll, acquire, read state, close.
#pragma once

#include <cstdint>

#include "shell/status.h"

namespace input {

constexpr int32_t kAxisMax = 65535;
constexpr int32_t kAxisCentre = 32767;

// The device went away (unplugged, or input taken by someone else); acquiring may get it back.
constexpr Status kInputLost = MakeStatus(0x8007001E);
// The device is open but its state cannot be read.
constexpr Status kReadFailed = MakeStatus(0x80040154);

struct JoystickState {
  int32_t x = kAxisCentre;
  int32_t y = kAxisCentre;
  // A throttle lever, on a device that has one: 0 pushed fully forward .. kAxisMax back.
  bool hasThrottle = false;
  int32_t throttle = kAxisMax;
};

class JoystickSystem {
 public:
  virtual ~JoystickSystem() = default;
  // Opens the first attached game controller that opens; a failure when none does.
  virtual Status Open() = 0;
  // Closes the device; harmless when none is open.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Brings the device's state up to date; kInputLost when it is no longer attached.
  virtual Status Poll() = 0;
  // Gets a lost device back (or the first one attached now) without waiting;
  // kInputLost while none is there.
  virtual Status Acquire() = 0;
  // The axes as of the last poll.
  virtual Status GetState(JoystickState* state) = 0;
};

// The axis value after the dead zone: 0 for raw 29491..36044, else (n - 32767) / 65535 with
// n pulled 10 % towards the centre, so the ends give about +-0.45.
double JoystickAxisValue(int32_t raw);
// A throttle lever's setting, 0 (back) .. 1 (fully forward).
double ThrottleValue(int32_t raw);

}  // namespace input
