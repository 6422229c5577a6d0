// The OpenGL 3.3 core backend. Include this from the program's set-up code only; it pulls in
// no GL headers itself.
//
// Contexts: a device created for a window whose NativeSurface the provider returns renders
// with that surface's context and presents into it (swap buffers). Any other device (no
// provider, no window, or a window without a surface) gets its own EGL surfaceless context
// and renders off screen; its Present only finishes the frame. Either way the device draws
// into its own framebuffer object, which is the back buffer that ReadBackBuffer returns.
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

// Null when no OpenGL 3.3 core context can be made (no EGL, no Mesa).
GraphicsSystemPtr CreateGraphicsSystem(Options options = {});

// The GL_RENDERER string of the probe context, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)";
// empty when the system is not a GL one.
std::string RendererName(const GraphicsSystem& system);

}  // namespace gfx::gl
