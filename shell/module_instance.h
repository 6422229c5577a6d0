// SPDX-License-Identifier: GPL-3.0-or-later
// What the entry routine hands to Create: the platform the program runs on and its resources.
#pragma once

#include <functional>

#include "shell/graphics/graphics.h"
#include "shell/input/joystick.h"
#include "shell/platform/resource_types.h"
#include "shell/platform/window_system.h"

struct ModuleInstance {
  platform::WindowSystem* windowSystem = nullptr;
  const platform::ResourceModule* resources = nullptr;
  // Creates the graphics system object; returns null when none can be created.
  std::function<gfx::GraphicsSystemPtr()> createGraphics;
  // The joystick layer; null on a machine without one (the program then runs without it).
  input::JoystickSystem* joystick = nullptr;
  // When set (and `joystick` is not), the joystick layer is made by this once the first frame
  // is on screen: starting it takes milliseconds the window need not wait for.
  std::function<input::JoystickSystem*()> startJoystick;
};
