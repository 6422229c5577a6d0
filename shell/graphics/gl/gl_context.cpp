// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/graphics/gl/gl_context.h"

#include <epoxy/egl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace gfx::gl {

class EglDisplay {
 public:
  explicit EglDisplay(EGLDisplay d) : display(d) {}
  ~EglDisplay() { eglTerminate(display); }
  EGLDisplay display;
};

namespace {

class SurfacelessContext final : public Context {
 public:
  SurfacelessContext(std::shared_ptr<EglDisplay> display, EGLContext context)
      : display_(std::move(display)), context_(context) {}
  ~SurfacelessContext() override {
    if (eglGetCurrentContext() == context_)
      eglMakeCurrent(display_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_->display, context_);
  }
  bool MakeCurrent() override {
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }

 private:
  std::shared_ptr<EglDisplay> display_;
  EGLContext context_;
};

class SurfaceContext final : public Context {
 public:
  explicit SurfaceContext(platform::NativeSurface* surface) : surface_(surface) {}
  bool MakeCurrent() override { return surface_->MakeCurrent(); }
  platform::NativeSurface* surface() const override { return surface_; }

 private:
  platform::NativeSurface* surface_;
};

}  // namespace

// EGL hands out one display per platform and terminating it ends every context on it, so
// each display has one owner object, shared by everything that uses it.
std::shared_ptr<EglDisplay> OpenSurfacelessDisplay() {
  static std::weak_ptr<EglDisplay> shared;
  if (auto open = shared.lock()) return open;
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) return nullptr;
  EGLDisplay d =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY) return nullptr;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(d, &major, &minor)) return nullptr;
  auto display = std::make_shared<EglDisplay>(d);
  shared = display;
  return display;
}

namespace {

// The process's thread count: the environment may change only while it is one.
int ThreadCount() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;  // unknown: count it as many
  char text[4096];
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  text[n] = '\0';
  const char* line = std::strstr(text, "\nThreads:");
  return line ? std::atoi(line + 9) : 0;
}

// Mesa's software device takes its rasterizer from GALLIUM_DRIVER when its display is
// initialised, and nothing else selects it. The environment may change only while the
// process has one thread (other threads read it: Qt's, the drivers'), so softpipe is asked
// for only then; opened later (a window's threads running), the device keeps Mesa's default
// software rasterizer. Opened on first use: a program that never draws with it (an export's
// --help, the program on its hardware device) never pays its start-up (about 12 ms, 50 MiB).
std::shared_ptr<EglDisplay> OpenSoftwareDevice() {
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_device_enumeration") ||
      !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_device"))
    return nullptr;
  EGLDeviceEXT devices[16];
  EGLint count = 0;
  if (!eglQueryDevicesEXT(16, devices, &count)) return nullptr;
  for (EGLint i = 0; i < count; ++i) {
    const char* extensions = eglQueryDeviceStringEXT(devices[i], EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_device_software")) continue;
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
    if (d == EGL_NO_DISPLAY) return nullptr;
    if (ThreadCount() != 1)
      return eglInitialize(d, nullptr, nullptr) ? std::make_shared<EglDisplay>(d) : nullptr;
    const char* previous = std::getenv("GALLIUM_DRIVER");
    const std::string saved = previous ? previous : "";
    setenv("GALLIUM_DRIVER", "softpipe", 1);
    const bool ok = eglInitialize(d, nullptr, nullptr);
    if (previous)
      setenv("GALLIUM_DRIVER", saved.c_str(), 1);
    else
      unsetenv("GALLIUM_DRIVER");
    return ok ? std::make_shared<EglDisplay>(d) : nullptr;
  }
  return nullptr;
}

}  // namespace

// Kept for the whole run once opened: terminating it would end the contexts on it.
std::shared_ptr<EglDisplay> OpenSoftwareRasterizerDisplay() {
  static const std::shared_ptr<EglDisplay> display = OpenSoftwareDevice();
  return display;
}

std::shared_ptr<Context> CreateSurfacelessContext(const std::shared_ptr<EglDisplay>& display) {
  if (!display) return nullptr;
  EGLDisplay d = display->display;
  if (!epoxy_has_egl_extension(d, "EGL_KHR_surfaceless_context")) return nullptr;
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
  EGLConfig config = EGL_NO_CONFIG_KHR;
  if (!epoxy_has_egl_extension(d, "EGL_KHR_no_config_context")) {
    const EGLint want[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(d, want, &config, 1, &count) || count == 0) return nullptr;
  }
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  EGLContext context = eglCreateContext(d, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return nullptr;
  auto wrapped = std::make_shared<SurfacelessContext>(display, context);
  if (!wrapped->MakeCurrent()) return nullptr;
  return wrapped;
}

void ReleaseCurrentContext() {
  if (EGLDisplay d = eglGetCurrentDisplay(); d != EGL_NO_DISPLAY)
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::shared_ptr<Context> WrapSurface(platform::NativeSurface* surface) {
  if (!surface) return nullptr;
  auto wrapped = std::make_shared<SurfaceContext>(surface);
  if (!wrapped->MakeCurrent()) return nullptr;
  return wrapped;
}

}  // namespace gfx::gl
