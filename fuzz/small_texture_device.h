// SPDX-License-Identifier: GPL-3.0-or-later
// The recording device the image fuzzers load into (no GPU), with textures limited to 1024 x
// 1024 so that small inputs reach the size checks too. Made once per fuzzing run.
#pragma once

#include <cstdint>

#include "tests/support/test_devices.h"

constexpr uint32_t kFuzzTextureLimit = 1024;

inline gfx::Device* SmallTextureDevice() {
  static gfx::GraphicsSystemPtr system;
  static gfx::DevicePtr device = [] {
    gfx::recording::Options options;
    for (auto& adapter : options.report.adapters)
      for (auto& type : adapter.deviceTypes)
        type.caps.maxTextureWidth = type.caps.maxTextureHeight = kFuzzTextureLimit;
    gfx::DevicePtr d;
    if (Failed(test_devices::MakeRecordingDevice(
            &system, &d, nullptr, test_devices::Windowed({.depth = false}), options)))
      __builtin_trap();
    return d;
  }();
  return device.get();
}
