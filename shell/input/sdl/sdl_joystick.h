// SPDX-License-Identifier: GPL-3.0-or-later
// The joystick on SDL2: only SDL's joystick and game-controller subsystems are started (no
// SDL window, no video). No SDL type appears here, so the entry routine can create it.
#pragma once

#include <memory>

#include "shell/input/joystick.h"

struct _SDL_Joystick;

namespace input {

class SdlJoystick final : public JoystickSystem {
 public:
  // Null when SDL's joystick subsystem cannot start; the program then runs without one.
  static std::unique_ptr<SdlJoystick> Create();
  ~SdlJoystick() override;
  SdlJoystick(const SdlJoystick&) = delete;
  SdlJoystick& operator=(const SdlJoystick&) = delete;

  Status Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  Status Poll() override;
  Status Acquire() override;
  Status GetState(JoystickState* state) override;

 private:
  SdlJoystick() = default;
  // Opens the first attached device that opens; false when none does.
  bool OpenFirstAttached();
  void CloseDevice();
  bool Attached() const;

  _SDL_Joystick* device_ = nullptr;
  // The shell holds a device (it may be unplugged for now and come back on acquiring).
  bool open_ = false;
};

}  // namespace input
