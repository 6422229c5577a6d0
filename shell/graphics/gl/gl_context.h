// SPDX-License-Identifier: GPL-3.0-or-later
// GL contexts the backend renders with: EGL surfaceless (headless) or a window's surface.
#pragma once

#include <memory>
#include <string>

#include "shell/platform/window_system.h"

namespace gfx::gl {

class Context {
 public:
  virtual ~Context() = default;
  virtual bool MakeCurrent() = 0;
  // Window surfaces present by swapping; the surfaceless context has no window.
  virtual platform::NativeSurface* surface() const { return nullptr; }
};

class EglDisplay;

// Leaves this thread with no EGL context current, so another thread can take the one it had.
void ReleaseCurrentContext();

// Opens the EGL surfaceless display (the default GL implementation); null when there is none.
std::shared_ptr<EglDisplay> OpenSurfacelessDisplay();
// Mesa's software device, opened on first use: with its plain software rasterizer (softpipe)
// when that first use comes while the process has one thread; null when there is none.
std::shared_ptr<EglDisplay> OpenSoftwareRasterizerDisplay();
// A new OpenGL 3.3 core context on the display, made current; null on failure.
std::shared_ptr<Context> CreateSurfacelessContext(const std::shared_ptr<EglDisplay>& display);
// The window's own context; MakeCurrent goes through the surface.
std::shared_ptr<Context> WrapSurface(platform::NativeSurface* surface);

}  // namespace gfx::gl
