// SPDX-License-Identifier: GPL-3.0-or-later
// Device choice: which adapter, device type, mode, vertex processing and depth format the
// program starts with. The rules are free functions over the graphics system's queries, so
// tests run them over made-up machines on the recording backend.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "shell/device_records.h"
#include "shell/graphics/graphics.h"
#include "shell/status.h"

struct DepthWish {
  bool depthBufferWanted = true;
  int minDepthBits = 16;
  int minStencilBits = 0;
};

using AcceptDeviceFn = std::function<Status(const gfx::Caps&, uint32_t behaviour, gfx::Format)>;

struct DeviceTable {
  std::array<AdapterRecord, kMaxAdapters>& adapters;
  int32_t& adapterCount;
  int32_t& currentAdapter;
  int32_t& windowed;
};

// Fills the table and picks the start device. kNoCompatibleDevices, kNoWindowableDevices or
// kNoHardwareDevice when the machine does not suit.
Status EnumerateDeviceTable(const gfx::GraphicsSystem& system, const DepthWish& wish,
                            const AcceptDeviceFn& accept, DeviceTable table);

// The first depth-stencil format, in the order D16, D15S1, D24X8, D24S8, D24X4S4, D32, that
// has the bits asked for and that the adapter takes with `format`.
bool FindDepthFormat(const gfx::GraphicsSystem& system, uint32_t adapterOrdinal,
                     gfx::DeviceType type, gfx::Format format, int minDepthBits, int minStencilBits,
                     gfx::Format* depthStencilFormat);

// "HAL (sw vp): <adapter description>" and the like.
std::string DeviceLabel(gfx::DeviceType type, uint32_t behaviour, const std::string& description);
