// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/input/sdl/sdl_joystick.h"

#include <SDL2/SDL.h>

namespace input {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
}  // namespace

std::unique_ptr<SdlJoystick> SdlJoystick::Create() {
  // SDL must not take over SIGINT and SIGTERM: nothing here reads its quit event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(kSubsystems) != 0) return nullptr;
  // The state is read by polling; queued events would only pile up.
  SDL_JoystickEventState(SDL_IGNORE);
  SDL_GameControllerEventState(SDL_IGNORE);
  return std::unique_ptr<SdlJoystick>(new SdlJoystick());
}

SdlJoystick::~SdlJoystick() {
  CloseDevice();
  SDL_QuitSubSystem(kSubsystems);
}

bool SdlJoystick::OpenFirstAttached() {
  // Updating first lets SDL notice devices plugged in since the last look.
  SDL_JoystickUpdate();
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_Joystick* j = SDL_JoystickOpen(i)) {
      device_ = j;
      return true;
    }
  }
  return false;
}

void SdlJoystick::CloseDevice() {
  if (device_) SDL_JoystickClose(device_);
  device_ = nullptr;
}

bool SdlJoystick::Attached() const {
  return device_ && SDL_JoystickGetAttached(device_) == SDL_TRUE;
}

Status SdlJoystick::Open() {
  Close();
  if (!OpenFirstAttached()) return status::kFail;
  open_ = true;
  return status::kOk;
}

void SdlJoystick::Close() {
  CloseDevice();
  open_ = false;
}

Status SdlJoystick::Poll() {
  if (!open_) return status::kFail;
  SDL_JoystickUpdate();
  return Attached() ? status::kOk : kInputLost;
}

Status SdlJoystick::Acquire() {
  if (!open_) return status::kFail;
  if (Attached()) return status::kOk;
  // Unplugged: a device plugged back in (or another one) is a new SDL device. One look, no
  // waiting, so the window's thread never blocks here.
  CloseDevice();
  return OpenFirstAttached() ? status::kOk : kInputLost;
}

Status SdlJoystick::GetState(JoystickState* state) {
  if (!open_ || !state) return status::kFail;
  if (!Attached()) return kInputLost;
  if (SDL_JoystickNumAxes(device_) < 2) return kReadFailed;
  // SDL's -32768..32767 becomes 0..65535.
  state->x = static_cast<int32_t>(SDL_JoystickGetAxis(device_, 0)) + 32768;
  state->y = static_cast<int32_t>(SDL_JoystickGetAxis(device_, 1)) + 32768;
  // Flight sticks and throttle quadrants carry the lever as their third axis; on a gamepad
  // that axis is a second stick, so it is read only from those.
  const SDL_JoystickType type = SDL_JoystickGetType(device_);
  state->hasThrottle =
      (type == SDL_JOYSTICK_TYPE_FLIGHT_STICK || type == SDL_JOYSTICK_TYPE_THROTTLE) &&
      SDL_JoystickNumAxes(device_) >= 3;
  if (state->hasThrottle)
    state->throttle = static_cast<int32_t>(SDL_JoystickGetAxis(device_, 2)) + 32768;
  return status::kOk;
}

}  // namespace input
