// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/device_choice.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "shell/app_shell.h"
#include "shell/error_report.h"

namespace {

// Lists what the adapters can do, chooses the device to start with and creates it.
// EnumerateDeviceTable queries the graphics system and fills the adapter, device and mode records,
// asking the caller's callback about vertex processing and FindDepthFormat about depth. The shell
// lends its own members as that table, so OpenDevice finds the choice in the current adapter,
// device and mode indexes; enumeration has to come first. When a hardware device fails for any
// reason but missing media, OpenDevice looks for a reference device on the first adapter and calls
// itself again.
constexpr uint32_t kMinModeWidth = 640, kMinModeHeight = 400;
// The format limit counts the desktop's own, which goes in first, so at most 19 others join it.
constexpr size_t kMaxModes = 100, kMaxFormats = 20;

struct ModeKey {
  uint32_t width, height;
  gfx::Format format;
};

bool IsSixteenBit(gfx::Format f) {
  return f == gfx::kFormatR5G6B5 || f == gfx::kFormatX1R5G5B5 || f == gfx::kFormatA1R5G5B5;
}

}  // namespace

bool FindDepthFormat(const gfx::GraphicsSystem& system, uint32_t adapterOrdinal,
                     gfx::DeviceType type, gfx::Format format, int d, int s, gfx::Format* out) {
  struct Candidate {
    gfx::Format format;
    bool wanted;
  };
  // Formats without stencil bits count only when no stencil is asked for. With d = 16 and s = 8
  // just D24S8 is left; with d = 32 and s = 1 nothing is, and the result is false without a single
  // query. *out is written only on success.
  const Candidate order[] = {
      {gfx::kFormatD16, d <= 16 && s == 0},     {gfx::kFormatD15S1, d <= 15 && s <= 1},
      {gfx::kFormatD24X8, d <= 24 && s == 0},   {gfx::kFormatD24S8, d <= 24 && s <= 8},
      {gfx::kFormatD24X4S4, d <= 24 && s <= 4}, {gfx::kFormatD32, d <= 32 && s == 0},
  };
  for (const Candidate& c : order) {
    if (!c.wanted) continue;
    // Two separate questions: whether the format works as a depth surface under this display
    // format, then whether it pairs with a render target of that format.
    if (Failed(system.CheckDeviceFormat(adapterOrdinal, type, format, gfx::kUsageDepthStencil,
                                        gfx::kResourceSurface, c.format)))
      continue;
    if (Failed(system.CheckDepthStencilMatch(adapterOrdinal, type, format, format, c.format)))
      continue;
    *out = c.format;
    return true;
  }
  return false;
}

Status EnumerateDeviceTable(const gfx::GraphicsSystem& system, const DepthWish& wish,
                            const AcceptDeviceFn& accept, DeviceTable table) {
  // The table is passed by value but holds references, so this and the later writes land in the
  // caller's variables.
  table.adapterCount = 0;
  const uint32_t count = system.GetAdapterCount();
  for (uint32_t a = 0; a < count && table.adapterCount < kMaxAdapters; ++a) {
    // The slot is kept only if the count moves on at the end of the loop. If adapter 0 has no
    // usable device, adapter 1 overwrites slot 0 and keeps ordinal 1, so a table index is not an
    // ordinal.
    AdapterRecord& adapter = table.adapters[table.adapterCount];
    adapter = AdapterRecord{};
    adapter.adapterOrdinal = a;
    system.GetAdapterIdentifier(a, 0, &adapter.identifier);
    system.GetAdapterDisplayMode(a, &adapter.desktopMode);

    // Modes of at least 640 x 400, one per size and format; formats the desktop's first.
    std::vector<ModeKey> modes;
    // The desktop's format must stay at index 0: the windowed test below reads confirmed[0].
    std::vector<gfx::Format> formats{adapter.desktopMode.format};
    const uint32_t modeCount = system.GetAdapterModeCount(a);
    for (uint32_t m = 0; m < modeCount; ++m) {
      gfx::DisplayMode mode;
      if (Failed(system.EnumAdapterModes(a, m, &mode))) continue;
      if (mode.width < kMinModeWidth || mode.height < kMinModeHeight) continue;
      const bool known = std::any_of(modes.begin(), modes.end(), [&](const ModeKey& k) {
        return k.width == mode.width && k.height == mode.height && k.format == mode.format;
      });
      if (known || modes.size() >= kMaxModes) continue;
      modes.push_back({mode.width, mode.height, mode.format});
      if (std::find(formats.begin(), formats.end(), mode.format) == formats.end() &&
          formats.size() < kMaxFormats)
        formats.push_back(mode.format);
    }
    // Formats by descending value, sizes ascending within each. The device's mode list inherits
    // this order, and the search for the start mode depends on it.
    std::stable_sort(modes.begin(), modes.end(), [](const ModeKey& x, const ModeKey& y) {
      if (x.format != y.format) return x.format > y.format;
      if (x.width != y.width) return x.width < y.width;
      return x.height < y.height;
    });

    for (gfx::DeviceType type : {gfx::kDeviceHardware, gfx::kDeviceReference}) {
      DeviceRecord& device = adapter.devices[adapter.deviceCount];
      device = DeviceRecord{};
      device.deviceType = type;
      // The device count has not moved, so the next type reuses this slot.
      if (Failed(system.GetDeviceCaps(a, type, &device.caps))) continue;
      device.description = type == gfx::kDeviceHardware ? "HAL" : "REF";

      std::vector<bool> confirmed(formats.size(), false);
      std::vector<uint32_t> behaviours(formats.size(), 0);
      std::vector<gfx::Format> depths(formats.size(), gfx::kFormatUnknown);
      for (size_t f = 0; f < formats.size(); ++f) {
        if (Failed(system.CheckDeviceType(a, type, formats[f], formats[f], 0))) continue;
        // Candidates run from the most hardware work to the least and the first one accepted wins.
        // Without hardware transform and lighting, software processing is the sole candidate.
        std::vector<uint32_t> tries;
        if (device.caps.devCaps & gfx::caps::kDevHwTransformAndLight) {
          if (device.caps.devCaps & gfx::caps::kDevPureDevice)
            tries.push_back(gfx::behaviour::kHardwareVertexProcessing |
                            gfx::behaviour::kPureDevice);
          tries.push_back(gfx::behaviour::kHardwareVertexProcessing);
          tries.push_back(gfx::behaviour::kMixedVertexProcessing);
        }
        tries.push_back(gfx::behaviour::kSoftwareVertexProcessing);
        for (uint32_t b : tries)
          if (Succeeded(accept(device.caps, b, formats[f]))) {
            confirmed[f] = true;
            behaviours[f] = b;
            break;
          }
        // A format the callback accepted is still dropped when no depth format suits it. If no
        // depth buffer is wanted, its depth format stays unknown.
        if (confirmed[f] && wish.depthBufferWanted &&
            !FindDepthFormat(system, a, type, formats[f], wish.minDepthBits, wish.minStencilBits,
                             &depths[f]))
          confirmed[f] = false;
      }

      // Formats are unique, so a mode matches at most one of them. With at most 100 modes
      // collected, the 150 places of a device are enough.
      for (const ModeKey& mode : modes)
        for (size_t f = 0; f < formats.size(); ++f)
          if (confirmed[f] && formats[f] == mode.format && device.modeCount < kMaxModesPerDevice)
            device.modes[device.modeCount++] = {mode.width, mode.height, mode.format, behaviours[f],
                                                depths[f]};

      // The first sixteen-bit 640 x 480 mode ends the search. Failing that, the last 640 x 480
      // mode found stays chosen, and with none at all the index remains 0.
      for (uint32_t m = 0; m < device.modeCount; ++m) {
        const ModeRecord& mode = device.modes[m];
        if (mode.width != 640 || mode.height != 480) continue;
        device.currentMode = m;
        if (IsSixteenBit(mode.format)) break;
      }

      // A window shares the desktop's display format, so that format must have been confirmed
      // along with the capability bit.
      if (confirmed[0] && (device.caps.caps2 & gfx::caps::kCaps2CanRenderWindowed)) {
        device.canRenderWindowed = 1;
        device.windowed = 1;
      }
      // A device without a single full-screen mode is not kept, even if it could run in a window.
      if (device.modeCount > 0) ++adapter.deviceCount;
    }
    if (adapter.deviceCount > 0) ++table.adapterCount;
  }
  if (table.adapterCount == 0) return status::kNoCompatibleDevices;

  // Adapter order counts before device type; within an adapter, hardware was stored ahead of
  // reference. The choice is already recorded when kNoHardwareDevice is returned, whereas
  // kNoWindowableDevices leaves the current adapter and the windowed flag as they were.
  for (int32_t a = 0; a < table.adapterCount; ++a) {
    AdapterRecord& adapter = table.adapters[a];
    for (uint32_t d = 0; d < adapter.deviceCount; ++d) {
      if (!adapter.devices[d].windowed) continue;
      adapter.currentDevice = d;
      table.currentAdapter = a;
      table.windowed = 1;
      return adapter.devices[d].deviceType == gfx::kDeviceReference ? status::kNoHardwareDevice
                                                                    : status::kOk;
    }
  }
  return status::kNoWindowableDevices;
}

std::string DeviceLabel(gfx::DeviceType type, uint32_t behaviour, const std::string& description) {
  const bool hardware = type == gfx::kDeviceHardware;
  std::string label = hardware ? "HAL" : type == gfx::kDeviceReference ? "REF" : "SW";
  const uint32_t pureHardware =
      gfx::behaviour::kHardwareVertexProcessing | gfx::behaviour::kPureDevice;
  // Both bits are needed here, and this test must precede the plain hardware one, which a pure
  // device would also pass. A reference device with the hardware bit alone gives "REF (simulated
  // hw vp)".
  if ((behaviour & pureHardware) == pureHardware)
    label += hardware ? " (pure hw vp)" : " (simulated pure hw vp)";
  else if (behaviour & gfx::behaviour::kHardwareVertexProcessing)
    label += hardware ? " (hw vp)" : " (simulated hw vp)";
  else if (behaviour & gfx::behaviour::kMixedVertexProcessing)
    label += hardware ? " (mixed vp)" : " (simulated mixed vp)";
  else if (behaviour & gfx::behaviour::kSoftwareVertexProcessing)
    label += " (sw vp)";
  if (hardware) label += ": " + description;
  return label;
}

// --- CAppShell ------------------------------------------------------------------------------

Status CAppShell::EnumerateDevices() {
  if (!graphics) return status::kNoDirect3D;
  const DepthWish wish{depthBufferWanted != 0, minDepthBits, minStencilBits};
  return EnumerateDeviceTable(
      *graphics, wish,
      [this](const gfx::Caps& caps, uint32_t b, gfx::Format f) { return AcceptDevice(caps, b, f); },
      DeviceTable{adapters, adapterCount, currentAdapter, windowed});
}

bool CAppShell::FindDepthFormat(uint32_t adapter, gfx::DeviceType type, gfx::Format format,
                                gfx::Format* depthStencilFormat) {
  // The leading :: is needed because the bare name would find this member instead of the free
  // function.
  return graphics && ::FindDepthFormat(*graphics, adapter, type, format, minDepthBits,
                                       minStencilBits, depthStencilFormat);
}

Status CAppShell::OpenDevice() {
  if (!graphics) return status::kNoDirect3D;
  AdapterRecord& adapter = adapters[currentAdapter];
  DeviceRecord& record = adapter.devices[adapter.currentDevice];
  const ModeRecord& mode = record.modes[record.currentMode];

  FitWindowStyle();

  presentParams = gfx::PresentParameters{};
  presentParams.windowed = record.windowed;
  presentParams.backBufferCount = 1;
  presentParams.multiSampleType = record.multiSampleType;
  presentParams.swapEffect = gfx::kSwapDiscard;
  presentParams.enableAutoDepthStencil = depthBufferWanted;
  presentParams.deviceWindow = window;
  presentParams.autoDepthStencilFormat = mode.depthStencilFormat;
  // In a window the back buffer takes the client area's size and the desktop's format; the chosen
  // mode's size and format apply to full screen.
  if (record.windowed) {
    presentParams.backBufferWidth = uint32_t(clientRect.Width());
    presentParams.backBufferHeight = uint32_t(clientRect.Height());
    presentParams.backBufferFormat = adapter.desktopMode.format;
  } else {
    presentParams.backBufferWidth = mode.width;
    presentParams.backBufferHeight = mode.height;
    presentParams.backBufferFormat = mode.format;
  }

  // Software vertex processing whatever the mode says: the label still names the mode's.
  Status result =
      graphics->CreateDevice(adapter.adapterOrdinal, record.deviceType, focusWindow,
                             gfx::behaviour::kSoftwareVertexProcessing, &presentParams, &device);
  if (Succeeded(result)) {
    platform::WindowSystem* ws = windowSystem();
    if (record.windowed && ws && window != platform::WindowHandle::None) {
      ws->SetWindowPos(window, windowRect);
      ws->ShowWindow(window, true);
    }
    const std::string label =
        DeviceLabel(record.deviceType, mode.behaviour, adapter.identifier.description);
    // strncpy adds no terminator when it cuts a long label, so the zero fill and the spared last
    // byte provide it.
    deviceLabel.fill(0);
    std::strncpy(deviceLabel.data(), label.c_str(), deviceLabel.size() - 1);
    device->GetBackBufferDesc(0, &backBufferDesc);

    result = LoadDeviceResources();
    if (Succeeded(result)) result = RestoreViewObjects();
    if (Succeeded(result)) {
      appActive = 1;
      return status::kOk;
    }
    // Resources go before the device they were made on, and all of it before another attempt
    // creates a new one.
    ReleaseVolatileResources();
    ReleaseDeviceResources();
    device.reset();
    // Another device would not make missing files appear, so there is no fallback.
    if (result == status::kMediaNotFound) return result;
  }

  // The retry runs with a reference record and cannot enter this branch again, so the recursion is
  // one level deep. If the first adapter has no reference device, the original failure is
  // returned.
  if (record.deviceType == gfx::kDeviceHardware) {
    ReportError(result, report_kind::kReferenceWarning);
    currentAdapter = 0;
    AdapterRecord& first = adapters[0];
    for (uint32_t d = 0; d < first.deviceCount; ++d) {
      if (first.devices[d].deviceType != gfx::kDeviceReference) continue;
      first.currentDevice = d;
      windowed = first.devices[d].windowed;
      return OpenDevice();
    }
  }
  return result;
}
