// SPDX-License-Identifier: GPL-3.0-or-later
// What enumeration learns about the adapters: their devices and the modes each can use.
#pragma once

#include <array>
#include <cstdint>

#include "shell/graphics/graphics_types.h"

// Fixed-size records nested as adapter, device and mode, with counts telling how many entries are
// filled. The current indexes lead from an adapter through its device to the mode in use.
constexpr int kMaxAdapters = 10;
constexpr int kMaxDevicesPerAdapter = 5;
constexpr int kMaxModesPerDevice = 150;

struct ModeRecord {
  uint32_t width = 0;
  uint32_t height = 0;
  gfx::Format format = gfx::kFormatUnknown;
  uint32_t behaviour = 0;
  // Stays unknown when enumeration was not asked for a depth buffer; otherwise the format found to
  // match this mode's.
  gfx::Format depthStencilFormat = gfx::kFormatUnknown;
};

struct DeviceRecord {
  gfx::DeviceType deviceType = gfx::kDeviceHardware;
  gfx::Caps caps;
  const char* description = nullptr;  // "HAL" or "REF"
  int32_t canRenderWindowed = 0;
  uint32_t modeCount = 0;
  std::array<ModeRecord, kMaxModesPerDevice> modes{};
  uint32_t currentMode = 0;
  int32_t windowed = 0;
  uint32_t multiSampleType = 0;
};

struct AdapterRecord {
  uint32_t adapterOrdinal = 0;
  gfx::AdapterIdentifier identifier;
  gfx::DisplayMode desktopMode;
  uint32_t deviceCount = 0;
  std::array<DeviceRecord, kMaxDevicesPerAdapter> devices{};
  uint32_t currentDevice = 0;
};
