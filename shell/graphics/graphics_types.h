// SPDX-License-Identifier: GPL-3.0-or-later
// Plain records of the graphics layer: formats, display modes, capabilities, presentation
// parameters and surface descriptions. Direct3D-8-shaped; values are our own constants.
#pragma once

#include <cstdint>
#include <string>

#include "shell/platform/window_system.h"

namespace gfx {

class GraphicsSystem;  // the "Direct3D object": adapters, modes, device creation
class Device;          // one rendering device

enum Format : uint32_t {
  kFormatUnknown = 0,
  kFormatR8G8B8 = 20,
  kFormatA8R8G8B8 = 21,
  kFormatX8R8G8B8 = 22,
  kFormatR5G6B5 = 23,
  kFormatX1R5G5B5 = 24,
  kFormatA1R5G5B5 = 25,
  kFormatA4R4G4B4 = 26,
  kFormatP8 = 41,
  kFormatD32 = 71,
  kFormatD15S1 = 73,
  kFormatD24S8 = 75,
  kFormatD24X8 = 77,
  kFormatD24X4S4 = 79,
  kFormatD16 = 80,
};

enum DeviceType : uint32_t {
  kDeviceHardware = 1,   // "HAL"
  kDeviceReference = 2,  // "REF"
  kDeviceSoftware = 3,   // "SW"
};

// Behaviour flags (vertex processing) of device creation.
namespace behaviour {
constexpr uint32_t kPureDevice = 0x10;
constexpr uint32_t kSoftwareVertexProcessing = 0x20;
constexpr uint32_t kHardwareVertexProcessing = 0x40;
constexpr uint32_t kMixedVertexProcessing = 0x80;
}  // namespace behaviour

// Capability bits.
namespace caps {
constexpr uint32_t kCaps2CanRenderWindowed = 0x00080000;  // Caps2
constexpr uint32_t kDevHwTransformAndLight = 0x00010000;  // DevCaps
constexpr uint32_t kDevPureDevice = 0x00100000;           // DevCaps
constexpr uint32_t kVtxDirectionalLights = 0x00000008;    // VertexProcessingCaps
}  // namespace caps

struct Caps {
  DeviceType deviceType = kDeviceHardware;
  uint32_t adapterOrdinal = 0;
  uint32_t caps2 = 0;
  uint32_t devCaps = 0;
  uint32_t vertexProcessingCaps = 0;
  uint32_t maxTextureWidth = 0;
  uint32_t maxTextureHeight = 0;
  uint32_t maxActiveLights = 0;
};

struct DisplayMode {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t refreshRate = 0;
  Format format = kFormatUnknown;
};

struct AdapterIdentifier {
  std::string driver;
  std::string description;
  uint64_t driverVersion = 0;
  uint32_t vendorId = 0;
  uint32_t deviceId = 0;
};

enum SwapEffect : uint32_t { kSwapDiscard = 1, kSwapFlip = 2, kSwapCopy = 3 };

struct PresentParameters {
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  Format backBufferFormat = kFormatUnknown;
  uint32_t backBufferCount = 0;
  uint32_t multiSampleType = 0;
  uint32_t swapEffect = 0;
  platform::WindowHandle deviceWindow = platform::WindowHandle::None;
  int32_t windowed = 0;
  int32_t enableAutoDepthStencil = 0;
  Format autoDepthStencilFormat = kFormatUnknown;
  uint32_t flags = 0;
  uint32_t fullScreenRefreshRate = 0;
  uint32_t fullScreenPresentationInterval = 0;
};

struct SurfaceDesc {
  Format format = kFormatUnknown;
  uint32_t type = 0;
  uint32_t usage = 0;
  uint32_t pool = 0;
  uint32_t size = 0;
  uint32_t multiSampleType = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

}  // namespace gfx
