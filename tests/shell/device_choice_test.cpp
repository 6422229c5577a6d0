// SPDX-License-Identifier: GPL-3.0-or-later
// Device choice over made-up machines (recording backend): enumeration rules, depth formats,
// the start device and its failures, and opening the device with its fallback.
#include "shell/device_choice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "shell/app_shell.h"
#include "shell/error_report.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/headless/headless_window_system.h"

namespace {

using namespace gfx;

// Describes one device type of a made-up machine. The defaults give a type that transforms and
// lights in hardware, can draw into a window and accepts four depth formats. Tests overwrite
// fields of the returned report for what the parameters do not cover, such as an empty depth
// format list or format mismatches.
DeviceTypeReport Type(DeviceType type, std::vector<Format> displayFormats,
                      uint32_t devCaps = caps::kDevHwTransformAndLight, bool windowed = true) {
  DeviceTypeReport t;
  t.type = type;
  t.caps.devCaps = devCaps;
  t.caps.caps2 = windowed ? caps::kCaps2CanRenderWindowed : 0;
  t.caps.maxTextureWidth = t.caps.maxTextureHeight = 2048;
  t.displayFormats = std::move(displayFormats);
  t.depthStencilFormats = {kFormatD16, kFormatD24X8, kFormatD24S8, kFormatD32};
  return t;
}

// The desktop mode is fixed at 1024 x 768 and only its format varies, because the format decides
// whether a device type can draw into a window on this adapter.
AdapterReport Adapter(Format desktop, std::vector<DisplayMode> modes,
                      std::vector<DeviceTypeReport> types, const char* name = "Adapter") {
  AdapterReport a;
  a.identifier.description = name;
  a.desktopMode = {1024, 768, 60, desktop};
  a.modes = std::move(modes);
  a.deviceTypes = std::move(types);
  return a;
}

// Gives six modes, three sizes in each of two formats. The sizes stand out of order (1024, 640,
// 800), so an ascending list in a result comes from the enumeration and not from this input.
std::vector<DisplayMode> UsualModes() {
  std::vector<DisplayMode> m;
  for (Format f : {kFormatX8R8G8B8, kFormatR5G6B5})
    for (auto [w, h] : {std::pair{1024u, 768u}, {640u, 480u}, {800u, 600u}})
      m.push_back({w, h, 60, f});
  return m;
}

// The hardware type comes first, so in the resulting table device 0 is the hardware device and
// device 1 the reference device.
AdapterReport UsualAdapter(const char* name = "Adapter") {
  return Adapter(kFormatX8R8G8B8, UsualModes(),
                 {Type(kDeviceHardware, {kFormatX8R8G8B8, kFormatR5G6B5}),
                  Type(kDeviceReference, {kFormatX8R8G8B8, kFormatR5G6B5})},
                 name);
}

// The device table and what enumeration returned, for one machine.
struct Enumeration {
  std::array<AdapterRecord, kMaxAdapters> adapters{};
  // No test expects -1, so a count or current adapter that enumeration leaves unwritten fails its
  // check.
  int32_t count = -1, current = -1, windowed = 0;
  Status result = 0;
  std::vector<uint32_t> behavioursAsked;

  // Runs the whole enumeration. The graphics system lives only inside this constructor, so the
  // tests read what was written to the records, not the backend.
  explicit Enumeration(SystemReport report, DepthWish wish = {}, AcceptDeviceFn accept = nullptr) {
    recording::Options options;
    options.report = std::move(report);
    auto system = recording::CreateGraphicsSystem(options);
    // Notes each behaviour before the verdict is given, so refused offers are listed too. Without
    // an accept function every offer is taken, and the first one wins.
    const AcceptDeviceFn asked = [&](const Caps& c, uint32_t b, Format f) {
      behavioursAsked.push_back(b);
      return accept ? accept(c, b, f) : status::kOk;
    };
    result = EnumerateDeviceTable(*system, wish, asked, {adapters, count, current, windowed});
  }
  const DeviceRecord& Device(int a, int d) const { return adapters[a].devices[d]; }
};

SystemReport Machine(std::vector<AdapterReport> adapters) {
  return SystemReport{adapters};
}

TEST(EnumerateDevices, UsualMachineStartsOnTheHardwareDevice) {
  const Enumeration e(Machine({UsualAdapter()}));
  EXPECT_EQ(e.result, status::kOk);
  ASSERT_EQ(e.count, 1);
  EXPECT_EQ(e.current, 0);
  EXPECT_EQ(e.windowed, 1);
  ASSERT_EQ(e.adapters[0].deviceCount, 2u);
  EXPECT_EQ(e.adapters[0].currentDevice, 0u);
  const DeviceRecord& hal = e.Device(0, 0);
  EXPECT_EQ(hal.deviceType, kDeviceHardware);
  EXPECT_STREQ(hal.description, "HAL");
  EXPECT_STREQ(e.Device(0, 1).description, "REF");
  EXPECT_EQ(hal.canRenderWindowed, 1);
  // Highest format number first (R5G6B5 23 before X8R8G8B8 22), then width, then height.
  ASSERT_EQ(hal.modeCount, 6u);
  // Entries 0 to 2 are the R5G6B5 modes and 3 to 5 the X8R8G8B8 ones, each group running through
  // the same three widths.
  const uint32_t widths[] = {640, 800, 1024, 640, 800, 1024};
  for (uint32_t m = 0; m < 6; ++m) {
    EXPECT_EQ(hal.modes[m].width, widths[m]);
    EXPECT_EQ(hal.modes[m].format, m < 3 ? kFormatR5G6B5 : kFormatX8R8G8B8);
    // The usual device reports transform and lighting but no pure device, so hardware vertex
    // processing is the first offer, and it is accepted.
    EXPECT_EQ(hal.modes[m].behaviour, behaviour::kHardwareVertexProcessing);
    EXPECT_EQ(hal.modes[m].depthStencilFormat, kFormatD16);
  }
  // The first 640 x 480 mode of a 16-bit format.
  EXPECT_EQ(hal.currentMode, 0u);
}

TEST(EnumerateDevices, ModeListFiltersDuplicatesAndSmallModes) {
  // Eight modes go in and four come out. 640 x 350 is too low and 600 x 480 too narrow, while 800
  // x 600 at 75 Hz and 640 x 480 at 85 Hz repeat a size already listed at 60 Hz. 640 x 400 stays,
  // so the minimum itself is allowed.
  const std::vector<DisplayMode> modes = {
      {800, 600, 60, kFormatX8R8G8B8}, {640, 350, 60, kFormatX8R8G8B8},
      {600, 480, 60, kFormatX8R8G8B8}, {800, 600, 75, kFormatX8R8G8B8},
      {640, 400, 60, kFormatX8R8G8B8}, {800, 480, 60, kFormatX8R8G8B8},
      {640, 480, 60, kFormatX8R8G8B8}, {640, 480, 85, kFormatX8R8G8B8}};
  const Enumeration e(
      Machine({Adapter(kFormatX8R8G8B8, modes, {Type(kDeviceHardware, {kFormatX8R8G8B8})})}));
  ASSERT_EQ(e.result, status::kOk);
  const DeviceRecord& hal = e.Device(0, 0);
  const std::pair<uint32_t, uint32_t> want[] = {{640, 400}, {640, 480}, {800, 480}, {800, 600}};
  ASSERT_EQ(hal.modeCount, 4u);
  for (uint32_t m = 0; m < 4; ++m) {
    EXPECT_EQ(hal.modes[m].width, want[m].first);
    EXPECT_EQ(hal.modes[m].height, want[m].second);
  }
  // No 16-bit 640 x 480: the last 640 x 480 is current.
  EXPECT_EQ(hal.currentMode, 1u);
}

TEST(EnumerateDevices, ListLimits) {
  // 130 sizes in one format keep 100 modes; 25 formats keep 20 (the desktop's first).
  std::vector<DisplayMode> many;
  // Widths run from 640 to 769 at height 480, so none is dropped for its size and only the limit
  // shortens the list.
  for (uint32_t i = 0; i < 130; ++i) many.push_back({640 + i, 480, 60, kFormatX8R8G8B8});
  const Enumeration sizes(
      Machine({Adapter(kFormatX8R8G8B8, many, {Type(kDeviceHardware, {kFormatX8R8G8B8})})}));
  EXPECT_EQ(sizes.Device(0, 0).modeCount, 100u);

  std::vector<DisplayMode> formatsModes;
  std::vector<Format> usable;
  // The format numbers 100 to 124 serve only as 25 distinct values. Each has one mode, so the mode
  // count below equals the number of formats kept.
  for (uint32_t f = 100; f < 125; ++f) {
    formatsModes.push_back({640, 480, 60, Format(f)});
    usable.push_back(Format(f));
  }
  const Enumeration formats(
      Machine({Adapter(Format(100), formatsModes, {Type(kDeviceHardware, usable)})}));
  EXPECT_EQ(formats.Device(0, 0).modeCount, 20u);
  // Highest format first among the 20 kept (100..119).
  EXPECT_EQ(formats.Device(0, 0).modes[0].format, Format(119));

  // More than ten adapters: ten records.
  std::vector<AdapterReport> adapters(12, UsualAdapter());
  // The table has room for kMaxAdapters records, so enumeration has to stop there; a further
  // adapter would be written past the end of the array.
  const Enumeration twelve(Machine(adapters));
  EXPECT_EQ(twelve.count, kMaxAdapters);
}

TEST(EnumerateDevices, BehaviourOrderAndAcceptDevice) {
  const uint32_t pureHw = behaviour::kHardwareVertexProcessing | behaviour::kPureDevice;
  struct Case {
    const char* name;
    uint32_t devCaps;
    uint32_t firstAccepted;  // 0: nothing is accepted
    // The full list of offers up to and including the accepted one. Comparing all of it also shows
    // that nothing more is asked after an acceptance.
    std::vector<uint32_t> asked;
  };
  const Case cases[] = {
      {"pure device takes the first offer",
       caps::kDevHwTransformAndLight | caps::kDevPureDevice,
       pureHw,
       {pureHw}},
      {"refusals walk down to software",
       caps::kDevHwTransformAndLight | caps::kDevPureDevice,
       behaviour::kSoftwareVertexProcessing,
       {pureHw, behaviour::kHardwareVertexProcessing, behaviour::kMixedVertexProcessing,
        behaviour::kSoftwareVertexProcessing}},
      {"no transform and lighting: software only",
       0,
       behaviour::kSoftwareVertexProcessing,
       {behaviour::kSoftwareVertexProcessing}},
      {"nothing accepted",
       caps::kDevHwTransformAndLight,
       0,
       {behaviour::kHardwareVertexProcessing, behaviour::kMixedVertexProcessing,
        behaviour::kSoftwareVertexProcessing}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A single mode in a single format keeps the list of questions to one walk through the
    // behaviours.
    const std::vector<DisplayMode> modes = {{640, 480, 60, kFormatX8R8G8B8}};
    const uint32_t firstAccepted = c.firstAccepted;
    const Enumeration e(Machine({Adapter(kFormatX8R8G8B8, modes,
                                         {Type(kDeviceHardware, {kFormatX8R8G8B8}, c.devCaps)})}),
                        DepthWish{}, [firstAccepted](const Caps&, uint32_t b, Format) {
                          // With firstAccepted at 0 no offer matches, so each one is refused.
                          return b == firstAccepted ? status::kOk : status::kFail;
                        });
    EXPECT_EQ(e.behavioursAsked, c.asked);
    if (firstAccepted) {
      EXPECT_EQ(e.result, status::kOk);
      EXPECT_EQ(e.Device(0, 0).modes[0].behaviour, firstAccepted);
    } else {
      // An unconfirmed format leaves the device without modes: nothing usable at all.
      EXPECT_EQ(e.result, status::kNoCompatibleDevices);
      // An adapter whose devices have no usable mode is not counted, so the count is 0 although
      // the machine has one adapter.
      EXPECT_EQ(e.count, 0);
    }
  }
}

TEST(EnumerateDevices, FailureStatuses) {
  // 640 x 399 misses the minimum by a single row; the mode list test holds the other side of that
  // limit with 640 x 400.
  const std::vector<DisplayMode> small = {{320, 240, 60, kFormatX8R8G8B8},
                                          {640, 399, 60, kFormatX8R8G8B8}};
  // Only modes below 640 x 400: no device is counted.
  const Enumeration tiny(
      Machine({Adapter(kFormatX8R8G8B8, small, {Type(kDeviceHardware, {kFormatX8R8G8B8})})}));
  EXPECT_EQ(tiny.result, status::kNoCompatibleDevices);
  EXPECT_EQ(tiny.count, 0);

  // No adapter at all.
  EXPECT_EQ(Enumeration(Machine({})).result, status::kNoCompatibleDevices);

  // A desktop in a format the hardware device cannot use, the reference device can.
  const Enumeration refOnly(
      Machine({Adapter(kFormatR5G6B5, UsualModes(),
                       {Type(kDeviceHardware, {kFormatX8R8G8B8}),
                        Type(kDeviceReference, {kFormatX8R8G8B8, kFormatR5G6B5})})}));
  // This status does not mean an empty result: the table is filled and the reference device is
  // chosen, so a caller can still go on with it.
  EXPECT_EQ(refOnly.result, status::kNoHardwareDevice);
  // The hardware type does report that it can render windowed, but the desktop is R5G6B5 and it
  // only takes X8R8G8B8. A window needs both.
  EXPECT_EQ(refOnly.Device(0, 0).windowed, 0);
  EXPECT_EQ(refOnly.adapters[0].currentDevice, 1u);
  EXPECT_EQ(refOnly.windowed, 1);

  // Neither can use the desktop format, or no device can render into a window.
  const Enumeration none(Machine({Adapter(
      kFormatR5G6B5, UsualModes(),
      {Type(kDeviceHardware, {kFormatX8R8G8B8}), Type(kDeviceReference, {kFormatX8R8G8B8})})}));
  EXPECT_EQ(none.result, status::kNoWindowableDevices);
  // The adapter still counts, since its devices have modes for full screen. That separates this
  // status from kNoCompatibleDevices, where the count is 0.
  EXPECT_EQ(none.count, 1);
  const Enumeration fullScreenOnly(Machine(
      {Adapter(kFormatX8R8G8B8, UsualModes(),
               {Type(kDeviceHardware, {kFormatX8R8G8B8}, caps::kDevHwTransformAndLight, false)})}));
  EXPECT_EQ(fullScreenOnly.result, status::kNoWindowableDevices);
  EXPECT_EQ(fullScreenOnly.windowed, 0);
}

TEST(EnumerateDevices, FirstWindowableHardwareAdapterIsTaken) {
  AdapterReport fullScreenOnly = UsualAdapter("first");
  // Cleared for the reference type as well, so nothing on the first adapter can draw into a
  // window.
  for (auto& t : fullScreenOnly.deviceTypes) t.caps.caps2 = 0;
  const Enumeration e(Machine({fullScreenOnly, UsualAdapter("second"), UsualAdapter("third")}));
  EXPECT_EQ(e.result, status::kOk);
  EXPECT_EQ(e.count, 3);
  // The third adapter would do just as well; the first match wins. The first adapter is passed
  // over but keeps its record, so index and ordinal of the chosen one are both 1.
  EXPECT_EQ(e.current, 1);
  EXPECT_EQ(e.adapters[1].identifier.description, "second");
  EXPECT_EQ(e.adapters[1].adapterOrdinal, 1u);
}

TEST(FindDepthFormat, OrderAndConditions) {
  struct Case {
    int depth, stencil;
    std::vector<Format> accepted;
    // Pairs of display format and depth format that do not work together, even though the depth
    // format is accepted on its own.
    std::vector<std::pair<Format, Format>> mismatches;
    Format want;  // kFormatUnknown: none found
  };
  const std::vector<Format> all = {kFormatD16,   kFormatD15S1,   kFormatD24X8,
                                   kFormatD24S8, kFormatD24X4S4, kFormatD32};
  // Depth and stencil bits are minimums, and the search follows its own order, not that of the
  // accepted list: D32, D24S8, D24X8 for 16/0 gives D24X8. A mismatch moves on to the next
  // candidate, so without D16 and D24X8 the answer is D24S8. For 16/1, D15S1 is one depth bit
  // short and D24S8 is taken. For 32/1 nothing fits, because D32 has no stencil bits.
  const Case cases[] = {
      {16, 0, all, {}, kFormatD16},
      {16, 0, {kFormatD32, kFormatD24S8, kFormatD24X8}, {}, kFormatD24X8},
      {16, 0, all, {{kFormatX8R8G8B8, kFormatD16}, {kFormatX8R8G8B8, kFormatD24X8}}, kFormatD24S8},
      {15, 1, all, {}, kFormatD15S1},
      {16, 1, all, {}, kFormatD24S8},
      {24, 4, {kFormatD24X4S4, kFormatD24S8}, {}, kFormatD24S8},
      {24, 4, {kFormatD24X4S4}, {}, kFormatD24X4S4},
      {32, 0, all, {}, kFormatD32},
      {32, 1, all, {}, kFormatUnknown},
      {16, 0, {kFormatD15S1}, {}, kFormatUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << "/" << c.stencil << " -> " << c.want);
    auto type = Type(kDeviceHardware, {kFormatX8R8G8B8});
    type.depthStencilFormats = c.accepted;
    type.depthMismatches = c.mismatches;
    recording::Options options;
    options.report = Machine({Adapter(kFormatX8R8G8B8, UsualModes(), {type})});
    auto system = recording::CreateGraphicsSystem(options);
    // Starts as unknown and must still be unknown after a failed search, which the last check in
    // the loop relies on.
    Format got = kFormatUnknown;
    const bool found =
        FindDepthFormat(*system, 0, kDeviceHardware, kFormatX8R8G8B8, c.depth, c.stencil, &got);
    EXPECT_EQ(found, c.want != kFormatUnknown);
    EXPECT_EQ(got, c.want);
  }
}

TEST(EnumerateDevices, DepthBufferWish) {
  // The device accepts no depth format at all, so under the default wish no mode is usable and the
  // machine counts as having no compatible device.
  auto noDepth = Type(kDeviceHardware, {kFormatX8R8G8B8});
  noDepth.depthStencilFormats.clear();
  const SystemReport machine = Machine({Adapter(kFormatX8R8G8B8, UsualModes(), {noDepth})});
  EXPECT_EQ(Enumeration(machine).result, status::kNoCompatibleDevices);
  // With the first field false no depth buffer is wanted, the 16 bits no longer matter, and the
  // modes are kept with an unknown depth format.
  const Enumeration without(machine, DepthWish{false, 16, 0});
  EXPECT_EQ(without.result, status::kOk);
  EXPECT_EQ(without.Device(0, 0).modes[0].depthStencilFormat, kFormatUnknown);
}

TEST(DeviceLabel, TypesAndVertexProcessing) {
  struct Case {
    DeviceType type;
    uint32_t behaviour;
    const char* want;
  };
  // Only the hardware label carries the adapter's name. The reference device puts "simulated"
  // before each kind except software vertex processing, which it does not have to simulate. 0x50
  // is 0x40 with the pure bit 0x10 added.
  const Case cases[] = {
      {kDeviceHardware, 0x50, "HAL (pure hw vp): GPU"},
      {kDeviceHardware, 0x40, "HAL (hw vp): GPU"},
      {kDeviceHardware, 0x80, "HAL (mixed vp): GPU"},
      {kDeviceHardware, 0x20, "HAL (sw vp): GPU"},
      {kDeviceReference, 0x50, "REF (simulated pure hw vp)"},
      {kDeviceReference, 0x40, "REF (simulated hw vp)"},
      {kDeviceReference, 0x80, "REF (simulated mixed vp)"},
      {kDeviceReference, 0x20, "REF (sw vp)"},
      {kDeviceSoftware, 0x20, "SW (sw vp)"},
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceLabel(c.type, c.behaviour, "GPU"), c.want);
}

// --- OpenDevice ---------------------------------------------------------------------------

class ShellUnderTest : public CAppShell {
 public:
  Status loadResult = status::kOk, restoreResult = status::kOk;
  // Kept apart from restoreResult so that a test can let the hardware device fail and the fallback
  // still succeed.
  Status restoreResultOnReference = status::kOk;
  // The hooks in the order the shell called them, failed ones included.
  std::vector<std::string> hooks;

  Status FitWindowStyle() override { return Hook("fit"); }
  Status LoadDeviceResources() override {
    hooks.push_back("load");
    return loadResult;
  }
  Status RestoreViewObjects() override {
    hooks.push_back("restore");
    // The reference result applies only once a device exists and the table names the reference
    // device as current, so the shell must switch the current device before it restores on the
    // fallback.
    return device && OnReference() ? restoreResultOnReference : restoreResult;
  }
  Status ReleaseVolatileResources() override { return Hook("release volatile"); }
  Status ReleaseDeviceResources() override { return Hook("release device"); }

  bool OnReference() const {
    const AdapterRecord& a = adapters[currentAdapter];
    return a.devices[a.currentDevice].deviceType == kDeviceReference;
  }

 private:
  Status Hook(const char* name) {
    hooks.push_back(name);
    return status::kOk;
  }
};

class OpenDeviceTest : public ::testing::Test {
 protected:
  // Builds the machine and enumerates it, which must come before OpenDevice because that starts
  // from the current adapter and device. Types in failing are still enumerated but cannot be
  // created. A test may call this again for a fresh table and log.
  void Start(std::vector<DeviceType> failing = {}) {
    recording::Options options;
    options.report = Machine({UsualAdapter("Test GPU")});
    options.failingTypes = std::move(failing);
    shell.graphics = recording::CreateGraphicsSystem(options, &log);
    shell.instance.windowSystem = &ws;
    shell.clientRect = {0, 0, 1150, 738};
    ASSERT_EQ(shell.EnumerateDevices(), status::kOk);
  }
  // Lists the device type of each creation attempt in order, including attempts that failed.
  std::vector<uint32_t> CreatedTypes() const {
    std::vector<uint32_t> types;
    for (const auto& c : log->calls)
      if (c.name == "CreateDevice") types.push_back(c.a);
    return types;
  }

  // Declared before the shell, which holds a pointer to it, so the shell is destroyed first.
  platform::HeadlessWindowSystem ws;
  ShellUnderTest shell;
  std::shared_ptr<recording::Log> log;
};

TEST_F(OpenDeviceTest, OpensTheHardwareDeviceWindowed) {
  Start();
  ASSERT_EQ(shell.OpenDevice(), status::kOk);
  ASSERT_TRUE(shell.device);
  const PresentParameters& pp = shell.presentParams;
  EXPECT_EQ(pp.windowed, 1);
  // Windowed, the back buffer takes the size of the client rectangle set in Start, not that of the
  // enumerated mode.
  EXPECT_EQ(pp.backBufferWidth, 1150u);
  EXPECT_EQ(pp.backBufferHeight, 738u);
  EXPECT_EQ(pp.backBufferFormat, kFormatX8R8G8B8);
  EXPECT_EQ(pp.backBufferCount, 1u);
  EXPECT_EQ(pp.swapEffect, uint32_t(kSwapDiscard));
  EXPECT_EQ(pp.enableAutoDepthStencil, 1);
  EXPECT_EQ(pp.autoDepthStencilFormat, kFormatD16);
  // Software vertex processing although the label says hardware.
  ASSERT_EQ(log->Count("CreateDevice"), 1);
  EXPECT_EQ(log->calls[0].b, behaviour::kSoftwareVertexProcessing);
  EXPECT_STREQ(shell.deviceLabel.data(), "HAL (hw vp): Test GPU");
  EXPECT_EQ(shell.backBufferDesc.width, 1150u);
  EXPECT_EQ(shell.backBufferDesc.height, 738u);
  EXPECT_EQ(shell.appActive, 1);
  // The window style is fitted once for each attempt at a device, and resources are loaded before
  // view objects are restored.
  EXPECT_EQ(shell.hooks, (std::vector<std::string>{"fit", "load", "restore"}));
}

TEST_F(OpenDeviceTest, FallsBackToTheReferenceDevice) {
  struct Case {
    const char* name;
    std::vector<DeviceType> failing;
    Status restore;
    std::vector<std::string> hooks;
    Status reported;  // shown with the reference-rasterizer note before the fallback
  };
  // When creation fails there is nothing to release, so only a second "fit" shows the new attempt.
  // When restoring fails on a created device, volatile resources are released before device
  // resources, and then the whole sequence runs again on the reference device.
  const Case cases[] = {
      {"hardware cannot be created",
       {kDeviceHardware},
       status::kOk,
       {"fit", "fit", "load", "restore"},
       status::kNotAvailable},
      {"hardware resources fail",
       {},
       status::kOutOfVideoMemory,
       {"fit", "load", "restore", "release volatile", "release device", "fit", "load", "restore"},
       status::kOutOfVideoMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell.restoreResult = c.restore;
    // Enumerating again makes the hardware device current once more; the case before left the
    // reference device chosen.
    Start(c.failing);
    ASSERT_EQ(shell.OpenDevice(), status::kOk);
    EXPECT_EQ(CreatedTypes(), (std::vector<uint32_t>{kDeviceHardware, kDeviceReference}));
    EXPECT_EQ(shell.currentAdapter, 0);
    EXPECT_EQ(shell.adapters[0].currentDevice, 1u);
    EXPECT_STREQ(shell.deviceLabel.data(), "REF (simulated hw vp)");
    EXPECT_EQ(shell.hooks, c.hooks);
    EXPECT_EQ(shell.appActive, 1);
    ASSERT_EQ(ws.boxes().size(), 1u);
    EXPECT_EQ(ws.boxes()[0].text, ReportText(c.reported, report_kind::kReferenceWarning));
    EXPECT_EQ(ws.boxes()[0].caption, "Wingloft");
    EXPECT_NE(ws.boxes()[0].text.find("Switching to the reference rasterizer"), std::string::npos);
    // Empties the list of boxes for the next case. The object is assigned in place, so the shell's
    // pointer to it stays valid.
    ws = platform::HeadlessWindowSystem();
    shell.hooks.clear();
    // Dropped by hand so that the next case starts without a device, and before Start replaces the
    // graphics system it came from.
    shell.device.reset();
    shell.appActive = 0;
  }
}

TEST_F(OpenDeviceTest, MissingMediaEndsWithoutFallback) {
  shell.loadResult = status::kMediaNotFound;
  Start();
  EXPECT_EQ(shell.OpenDevice(), status::kMediaNotFound);
  // Missing files would be missing on the reference device too, so no second device is created.
  EXPECT_EQ(CreatedTypes(), (std::vector<uint32_t>{kDeviceHardware}));
  EXPECT_FALSE(shell.device);
  EXPECT_EQ(shell.appActive, 0);
  // There is no "restore", since loading failed first, yet both release hooks run to clear a
  // partly finished load.
  EXPECT_EQ(shell.hooks,
            (std::vector<std::string>{"fit", "load", "release volatile", "release device"}));
  // No message is shown here; the status goes back to the caller.
  EXPECT_TRUE(ws.boxes().empty());
}

TEST_F(OpenDeviceTest, BothDevicesFailing) {
  Start({kDeviceHardware, kDeviceReference});
  // The hardware failure leads to the fallback, and when the reference device cannot be created
  // either, the failure is returned and no device is left.
  EXPECT_EQ(shell.OpenDevice(), status::kNotAvailable);
  EXPECT_EQ(CreatedTypes(), (std::vector<uint32_t>{kDeviceHardware, kDeviceReference}));
  EXPECT_FALSE(shell.device);
}

}  // namespace
