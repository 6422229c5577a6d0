// SPDX-License-Identifier: GPL-3.0-or-later
// What a backend implements under the shared device: the machine report, device creation,
// and the few operations that need a GPU (or a recorder).
#pragma once

#include <memory>
#include <vector>

#include "shell/graphics/graphics.h"

namespace gfx {

class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual Status Clear(const DeviceState& state, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) = 0;
  virtual Status Draw(const DeviceState& state, const DrawCall& call) = 0;
  virtual Status Present() = 0;
  virtual Status Reset(const PresentParameters& params) = 0;
  virtual Status TestCooperativeLevel() { return status::kOk; }
  // Rows top to bottom, 0xAARRGGBB.
  virtual Status ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width,
                                uint32_t* height) = 0;
  // Whether the back buffer still holds the frame after Present (an off-screen one does; a
  // window's own back buffer is undefined after the swap).
  virtual bool KeepsFrame() const { return true; }
  // Every state-changing call of the device, by name, with its first two arguments.
  virtual void OnCall(const char* /*name*/, uint32_t /*a*/, uint32_t /*b*/) {}
};

class SystemBackend {
 public:
  virtual ~SystemBackend() = default;
  virtual SystemReport Report() = 0;
  // params arrive complete (back-buffer sizes filled in by the caller or by WindowSize).
  virtual Status CreateDevice(uint32_t adapter, DeviceType type, platform::WindowHandle focusWindow,
                              uint32_t behaviourFlags, const PresentParameters& params,
                              std::unique_ptr<DeviceBackend>* out) = 0;
  // The drawable size of a window, for windowed back buffers given as 0 x 0.
  virtual bool WindowSize(platform::WindowHandle /*window*/, uint32_t* /*width*/,
                          uint32_t* /*height*/) {
    return false;
  }
};

}  // namespace gfx
