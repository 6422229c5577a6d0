// SPDX-License-Identifier: GPL-3.0-or-later
// Devices for tests and benchmarks: the EGL surfaceless GL device and the recording one, made
// as the program makes its own but with no window, and what a test does with their frames.
// Free of gtest, so benchmarks can use it too.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "shell/graphics/gl/gl_backend.h"
#include "shell/graphics/graphics.h"
#include "shell/graphics/recording/recording_backend.h"

namespace test_devices {

// What a test asks of the back buffer.
struct BackBuffer {
  uint32_t width = 0, height = 0;  // 0 x 0: the device's own choice
  gfx::Format format = gfx::kFormatUnknown;
  bool depth = true;  // a D16 depth buffer
};

// Windowed present parameters for `b`.
inline gfx::PresentParameters Windowed(const BackBuffer& b = {}) {
  gfx::PresentParameters pp;
  pp.backBufferWidth = b.width;
  pp.backBufferHeight = b.height;
  pp.backBufferFormat = b.format;
  pp.windowed = 1;
  if (b.depth) {
    pp.enableAutoDepthStencil = 1;
    pp.autoDepthStencilFormat = gfx::kFormatD16;
  }
  return pp;
}

// A device of `type` with no window, software vertex processing.
inline Status CreateDevice(gfx::GraphicsSystem& system, gfx::DeviceType type,
                           gfx::PresentParameters pp, gfx::DevicePtr* device) {
  return system.CreateDevice(0, type, platform::WindowHandle::None,
                             gfx::behaviour::kSoftwareVertexProcessing, &pp, device);
}

// The EGL surfaceless GL system and a width x height X8R8G8B8 device on it with a D16 depth
// buffer. kNotAvailable, with *system null, where there is no OpenGL 3.3 context.
inline Status MakeEglDevice(uint32_t width, uint32_t height, gfx::DeviceType type,
                            gfx::GraphicsSystemPtr* system, gfx::DevicePtr* device) {
  *system = gfx::gl::CreateGraphicsSystem();
  if (!*system) return status::kNotAvailable;
  gfx::PresentParameters pp = Windowed({width, height, gfx::kFormatX8R8G8B8});
  pp.swapEffect = gfx::kSwapDiscard;
  return CreateDevice(**system, type, pp, device);
}

// The recording system, its log in *log where asked, and a hardware device on it with `pp`.
inline Status MakeRecordingDevice(gfx::GraphicsSystemPtr* system, gfx::DevicePtr* device,
                                  std::shared_ptr<gfx::recording::Log>* log = nullptr,
                                  const gfx::PresentParameters& pp = Windowed(),
                                  const gfx::recording::Options& options = {}) {
  *system = gfx::recording::CreateGraphicsSystem(options, log);
  return CreateDevice(**system, gfx::kDeviceHardware, pp, device);
}

// The back buffer as read back: 0xAARRGGBB row by row.
struct Frame {
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

inline Status ReadFrame(gfx::Device& device, Frame* frame) {
  return device.ReadBackBuffer(&frame->pixels, &frame->width, &frame->height);
}

// Saves the back buffer as $WINGLOFT_TEST_PNG_DIR/<name>, to look at by eye; nothing when the
// variable is not set.
inline void DumpPng(gfx::Device* device, const std::string& name) {
  if (const char* dir = std::getenv("WINGLOFT_TEST_PNG_DIR"))
    gfx::WriteBackBufferPng(device, (std::string(dir) + "/" + name).c_str());
}

}  // namespace test_devices
