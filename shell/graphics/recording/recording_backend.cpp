// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/graphics/recording/recording_backend.h"

#include <algorithm>
#include <cstring>

#include "shell/graphics/backend.h"

namespace gfx::recording {

// Answers the graphics layer's backend calls by writing them to a log instead of drawing.
// CreateGraphicsSystem makes one Log and gives it to RecordingSystem, which passes the same
// pointer to its devices, so entries from several devices mix in call order. Draw copies the
// vertices it resolves, so a record can still be read after the buffers change. Options decides
// which device types fail and what sizes are reported, while Log::resetResult decides how Reset
// answers.
Vec3 DrawRecord::Position(uint32_t i) const {
  Vec3 p;
  std::memcpy(&p, vertices.data() + size_t(i) * stride, 12);
  return p;
}

// Matches the whole name, case included.
int Log::Count(const std::string& name) const {
  return int(std::count_if(calls.begin(), calls.end(),
                           [&](const CallRecord& c) { return c.name == name; }));
}

SystemReport Options::DefaultReport() {
  AdapterReport a;
  a.identifier.driver = "recording";
  a.identifier.description = "Recording device";
  a.desktopMode = {1024, 768, 60, kFormatX8R8G8B8};
  // Gives six modes: the three sizes in X8R8G8B8, then the same three in R5G6B5.
  for (Format f : {kFormatX8R8G8B8, kFormatR5G6B5})
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}})
      a.modes.push_back({w, h, 60, f});
  // Both types report the same capabilities, so code choosing between them sees only the type
  // differ.
  for (DeviceType t : {kDeviceHardware, kDeviceReference}) {
    DeviceTypeReport d;
    d.type = t;
    d.caps.caps2 = caps::kCaps2CanRenderWindowed;
    d.caps.devCaps = caps::kDevHwTransformAndLight;
    d.caps.vertexProcessingCaps = caps::kVtxDirectionalLights;
    d.caps.maxTextureWidth = d.caps.maxTextureHeight = 4096;
    d.caps.maxActiveLights = 8;
    d.displayFormats = {kFormatX8R8G8B8, kFormatR5G6B5};
    d.depthStencilFormats = {kFormatD16, kFormatD24X8, kFormatD24S8, kFormatD32};
    a.deviceTypes.push_back(d);
  }
  SystemReport r;
  r.adapters.push_back(a);
  return r;
}

namespace {

class RecordingDevice final : public DeviceBackend {
 public:
  RecordingDevice(std::shared_ptr<Log> log, const PresentParameters& params, bool keepsFrame)
      : log_(std::move(log)), params_(params), keepsFrame_(keepsFrame) {}

  Status Clear(const DeviceState& state, uint32_t flags, uint32_t color, float z,
               uint32_t) override {
    log_->clears.push_back({flags, color, z, state.viewport});
    // A clear of depth or stencil alone is logged but leaves the colour that ReadBackBuffer
    // returns.
    if (flags & clear::kTarget) lastClear_ = color;
    return status::kOk;
  }

  // Flattens the call into one vertex per element, repeating shared vertices: a quad drawn with
  // six indices is stored as six vertices.
  Status Draw(const DeviceState& state, const DrawCall& call) override {
    DrawRecord r;
    r.state = state;
    r.type = call.type;
    r.primitiveCount = call.primitiveCount;
    r.format = call.format;
    r.stride = call.stride;
    r.vertices.resize(size_t(call.elementCount) * call.stride);
    for (uint32_t e = 0; e < call.elementCount; ++e) {
      int64_t v;
      if (call.indexBuffer) {
        const uint16_t index = call.indexBuffer->data()[call.firstIndex + e];
        r.indices.push_back(index);
        // Signed 64-bit arithmetic lets a negative base vertex show up as a negative number
        // instead of wrapping: index 2 with baseVertex -3 gives -1, which the check below refuses.
        v = int64_t(index) + call.baseVertex;
      } else {
        v = int64_t(call.firstVertex) + e;
      }
      // Tests the end of the vertex, not its start. With a stride of 20 and 80 bytes, vertex 3
      // ends at 80 and passes; vertex 4 would end at 100 and fails.
      if (v < 0 || (v + 1) * call.stride > call.vertexBytes) {
        ++log_->outOfRangeDraws;  // never read past the buffer, even then
        return status::kInvalidCall;
      }
      std::memcpy(&r.vertices[size_t(e) * call.stride], call.vertices + v * call.stride,
                  call.stride);
    }
    // Reached only when every vertex was in range, so a refused draw leaves no partial record.
    log_->draws.push_back(std::move(r));
    return status::kOk;
  }

  Status Present() override {
    ++log_->presents;
    return status::kOk;
  }

  // The attempt is counted even when it fails. A failure keeps the old parameters, so
  // ReadBackBuffer goes on reporting the previous size.
  Status Reset(const PresentParameters& params) override {
    ++log_->resets;
    if (Failed(log_->resetResult)) return log_->resetResult;
    params_ = params;
    return status::kOk;
  }

  // Only clears are "rendered": the buffer holds the last clear colour.
  Status ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) override {
    *width = params_.backBufferWidth;
    *height = params_.backBufferHeight;
    pixels->assign(size_t(*width) * *height, lastClear_);
    return status::kOk;
  }

  bool KeepsFrame() const override { return keepsFrame_; }

  void OnCall(const char* name, uint32_t a, uint32_t b) override {
    log_->calls.push_back({name, a, b});
  }

 private:
  std::shared_ptr<Log> log_;
  PresentParameters params_;
  // Until the first target clear the back buffer reads as 0; Reset does not change this value.
  uint32_t lastClear_ = 0;
  bool keepsFrame_;
};

class RecordingSystem final : public SystemBackend {
 public:
  RecordingSystem(Options options, std::shared_ptr<Log> log)
      : options_(std::move(options)), log_(std::move(log)) {}

  SystemReport Report() override { return options_.report; }

  Status CreateDevice(uint32_t, DeviceType type, platform::WindowHandle, uint32_t behaviour,
                      const PresentParameters& params,
                      std::unique_ptr<DeviceBackend>* out) override {
    // Logged before the failure test, so Count("CreateDevice") includes refused attempts.
    log_->calls.push_back({"CreateDevice", uint32_t(type), behaviour});
    const auto& failing = options_.failingTypes;
    if (std::find(failing.begin(), failing.end(), type) != failing.end())
      return status::kNotAvailable;
    *out = std::make_unique<RecordingDevice>(log_, params, options_.keepsFrame);
    return status::kOk;
  }

  bool WindowSize(platform::WindowHandle, uint32_t* width, uint32_t* height) override {
    *width = options_.windowWidth;
    *height = options_.windowHeight;
    return true;
  }

 private:
  Options options_;
  std::shared_ptr<Log> log_;
};

}  // namespace

GraphicsSystemPtr CreateGraphicsSystem(Options options, std::shared_ptr<Log>* log) {
  auto shared = std::make_shared<Log>();
  // The caller shares ownership and may read the log after the system is gone. Log::Clear empties
  // it in place, so the devices keep writing to the same object.
  if (log) *log = shared;
  return std::make_unique<GraphicsSystem>(
      std::make_unique<RecordingSystem>(std::move(options), shared));
}

}  // namespace gfx::recording
