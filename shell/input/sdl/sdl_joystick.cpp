// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/input/sdl/sdl_joystick.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace input {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;

// SDL is opened when the joystick starts, not linked: its audio and video libraries would
// otherwise load (and bind) with the program before anything is shown. Every function used,
// named once: the table's field is the name without its SDL_ prefix.
#define WINGLOFT_SDL_FUNCTIONS(X)                                                           \
  X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(JoystickEventState)                        \
  X(GameControllerEventState) X(JoystickUpdate) X(NumJoysticks) X(JoystickOpen)            \
  X(JoystickClose) X(JoystickGetAttached) X(JoystickNumAxes) X(JoystickGetAxis)            \
  X(JoystickGetType)

struct SdlFunctions {
#define WINGLOFT_SDL_FIELD(name) decltype(&SDL_##name) name = nullptr;
  WINGLOFT_SDL_FUNCTIONS(WINGLOFT_SDL_FIELD)
#undef WINGLOFT_SDL_FIELD
};

template <class F>
bool Find(void* library, const char* name, F* out) {
  *out = reinterpret_cast<F>(::dlsym(library, name));
  return *out != nullptr;
}

// Null when the library or one of its functions is missing. Kept for the whole run.
const SdlFunctions* Sdl() {
  static const SdlFunctions* const loaded = []() -> const SdlFunctions* {
    void* library = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static SdlFunctions f;
    bool all = true;
#define WINGLOFT_SDL_FIND(name) all = Find(library, "SDL_" #name, &f.name) && all;
    WINGLOFT_SDL_FUNCTIONS(WINGLOFT_SDL_FIND)
#undef WINGLOFT_SDL_FIND
    return all ? &f : nullptr;
  }();
  return loaded;
}
#undef WINGLOFT_SDL_FUNCTIONS

}  // namespace

std::unique_ptr<SdlJoystick> SdlJoystick::Create() {
  const SdlFunctions* sdl = Sdl();
  if (!sdl) return nullptr;
  // SDL must not take over SIGINT and SIGTERM: nothing here reads its quit event.
  sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl->InitSubSystem(kSubsystems) != 0) return nullptr;
  // The state is read by polling; queued events would only pile up.
  sdl->JoystickEventState(SDL_IGNORE);
  sdl->GameControllerEventState(SDL_IGNORE);
  return std::unique_ptr<SdlJoystick>(new SdlJoystick());
}

SdlJoystick::~SdlJoystick() {
  CloseDevice();
  Sdl()->QuitSubSystem(kSubsystems);
}

bool SdlJoystick::OpenFirstAttached() {
  // Updating first lets SDL notice devices plugged in since the last look.
  Sdl()->JoystickUpdate();
  const int count = Sdl()->NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (SDL_Joystick* j = Sdl()->JoystickOpen(i)) {
      device_ = j;
      return true;
    }
  }
  return false;
}

void SdlJoystick::CloseDevice() {
  if (device_) Sdl()->JoystickClose(device_);
  device_ = nullptr;
}

bool SdlJoystick::Attached() const {
  return device_ && Sdl()->JoystickGetAttached(device_) == SDL_TRUE;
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
  Sdl()->JoystickUpdate();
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
  if (Sdl()->JoystickNumAxes(device_) < 2) return kReadFailed;
  // SDL's -32768..32767 becomes 0..65535.
  state->x = static_cast<int32_t>(Sdl()->JoystickGetAxis(device_, 0)) + 32768;
  state->y = static_cast<int32_t>(Sdl()->JoystickGetAxis(device_, 1)) + 32768;
  // Flight sticks and throttle quadrants carry the lever as their third axis; on a gamepad
  // that axis is a second stick, so it is read only from those.
  const SDL_JoystickType type = Sdl()->JoystickGetType(device_);
  state->hasThrottle =
      (type == SDL_JOYSTICK_TYPE_FLIGHT_STICK || type == SDL_JOYSTICK_TYPE_THROTTLE) &&
      Sdl()->JoystickNumAxes(device_) >= 3;
  if (state->hasThrottle)
    state->throttle = static_cast<int32_t>(Sdl()->JoystickGetAxis(device_, 2)) + 32768;
  return status::kOk;
}

}  // namespace input
