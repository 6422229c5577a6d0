// SPDX-License-Identifier: GPL-3.0-or-later
// The OpenGL 3.3 core backend. Include this from the program's set-up code only; it pulls in
// no GL headers itself.
//
// Devices: "hardware" is the default GL implementation (on a machine without a GPU, Mesa's
// llvmpipe), "reference" is Mesa's plain software rasterizer (softpipe).
//
// Contexts: a hardware device created for a window whose NativeSurface the provider returns
// renders with that surface's context. Windowed, it draws straight into the window's back
// buffer with the window's depth buffer when the surface has the bits it asks for, and Present
// only swaps (the frame is gone after it: KeepsFrame is false); otherwise, and between a
// resize and the reset, it draws into a framebuffer object of its own that Present stretches
// into the window. A reference device renders with its own EGL context and copies each frame
// into the window's surface. A device without a window surface (no provider, no window, or
// none for that window) renders off screen on EGL surfaceless; its Present only finishes the
// frame. ReadBackBuffer returns the back buffer, whichever it is.
#pragma once

#include <functional>

#include "shell/graphics/graphics.h"
#include "shell/platform/window_system.h"

namespace gfx::gl {

using SurfaceProvider = std::function<platform::NativeSurface*(platform::WindowHandle)>;

struct Options {
  SurfaceProvider surfaceFor;
  // The desktop the adapter report describes (the window system knows it; EGL does not).
  uint32_t desktopWidth = 1920, desktopHeight = 1080;
};

// The GL implementation opened on a thread of its own (loading the driver and making the probe
// context take tens of milliseconds), so that it loads while the window system starts.
// CreateGraphicsSystem waits for it and takes it over.
class PreparedSystem;
std::shared_ptr<PreparedSystem> PrepareGraphicsSystem();

// Null when no OpenGL 3.3 core context can be made (no EGL, no Mesa).
GraphicsSystemPtr CreateGraphicsSystem(Options options = {},
                                       std::shared_ptr<PreparedSystem> prepared = nullptr);

// The GL_RENDERER string of the probe context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)";
// empty when the system is not a GL one.
std::string RendererName(const GraphicsSystem& system);
// The GL_RENDERER string of the context a device renders with; empty for other backends.
std::string RendererName(const Device& device);

}  // namespace gfx::gl
