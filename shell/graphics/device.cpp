// SPDX-License-Identifier: GPL-3.0-or-later
// The shared device: state, state blocks, validation. Backends only clear, draw and present.
#include <algorithm>
#include <bitset>

#include "shell/graphics/backend.h"
#include "shell/graphics/graphics.h"

namespace gfx {

// Adds up the bytes of one vertex from the bits of its format, and returns 0 for a layout the
// device does not handle. SetVertexShader and Draw both treat that 0 as a refusal. A kXyz position
// with normal, diffuse colour and one texture coordinate set gives 12 + 12 + 4 + 8 = 36.
uint32_t VertexSize(uint32_t format) {
  uint32_t size = 0;
  const uint32_t position = format & 0x00E;
  if (position == fvf::kXyz)
    size += 12;
  else if (position == fvf::kXyzRhw)
    size += 16;
  else
    return 0;
  if (format & fvf::kNormal) size += 12;
  if (format & fvf::kDiffuse) size += 4;
  // The number of texture coordinate sets sits in bits 8 to 11: 0x100 means one set and adds 8
  // bytes, while 0x200 means two and is refused.
  const uint32_t texCount = (format >> 8) & 0xF;
  if (texCount > 1) return 0;
  size += 8 * texCount;
  // Any bit not accounted for above makes the whole format invalid. Otherwise the size would come
  // out too small and the stride check in Draw would let a wrong layout through.
  if (format & ~(0x00Eu | fvf::kNormal | fvf::kDiffuse | 0xF00u)) return 0;
  return size;
}

// The state a device has when it is created and again after each successful Reset. Entries not
// named here keep what DeviceState itself gives them.
DeviceState DeviceState::Defaults(bool depthBuffer) {
  DeviceState s;
  auto& rs = s.renderStates;
  // Depth testing starts on only when the device has a depth buffer to test against.
  rs[kRsZEnable] = depthBuffer ? 1 : 0;
  rs[kRsFillMode] = kFillSolid;
  rs[kRsShadeMode] = 2;  // Gouraud
  rs[kRsZWriteEnable] = 1;
  rs[kRsLastPixel] = 1;
  rs[kRsSrcBlend] = kBlendOne;
  rs[kRsDestBlend] = kBlendZero;
  rs[kRsCullMode] = kCullCcw;
  rs[kRsZFunc] = kCmpLessEqual;
  rs[kRsAlphaFunc] = kCmpAlways;
  rs[kRsTextureFactor] = 0xFFFFFFFF;
  rs[kRsClipping] = 1;
  rs[kRsLighting] = 1;
  rs[kRsColorVertex] = 1;
  rs[kRsLocalViewer] = 1;
  rs[kRsDiffuseMaterialSource] = 1;   // vertex colour 1
  rs[kRsSpecularMaterialSource] = 2;  // vertex colour 2
  rs[kRsColorWriteEnable] = 0xF;
  for (uint32_t stage = 0; stage < kStageCount; ++stage) {
    auto& ts = s.stageStates[stage];
    // Only stage 0 starts active: it multiplies the texture with the incoming colour and takes
    // alpha from the texture alone. The other stages stay off until the program sets their
    // operations.
    ts[kTssColorOp] = stage == 0 ? kTopModulate : kTopDisable;
    ts[kTssColorArg1] = kTaTexture;
    ts[kTssColorArg2] = kTaCurrent;
    ts[kTssAlphaOp] = stage == 0 ? kTopSelectArg1 : kTopDisable;
    ts[kTssAlphaArg1] = kTaTexture;
    ts[kTssAlphaArg2] = kTaCurrent;
    // Each stage reads the coordinate set of its own number until told otherwise.
    ts[kTssTexCoordIndex] = stage;
    ts[kTssAddressU] = kTaddressWrap;
    ts[kTssAddressV] = kTaddressWrap;
    ts[kTssMagFilter] = kTexfPoint;
    ts[kTssMinFilter] = kTexfPoint;
    ts[kTssMipFilter] = kTexfNone;
  }
  return s;
}

// --- GraphicsSystem ----------------------------------------------------------------------

GraphicsSystem::GraphicsSystem(std::unique_ptr<SystemBackend> backend)
    : backend_(std::move(backend)), report_(backend_->Report()) {}
// Defined here, where backend.h has made SystemBackend a complete type; the owning pointer needs
// that to delete it.
GraphicsSystem::~GraphicsSystem() = default;

// The constructor asks the backend for its report, and the queries below answer from report_
// without asking again.
uint32_t GraphicsSystem::GetAdapterCount() const {
  return static_cast<uint32_t>(report_.adapters.size());
}

// The unnamed argument is accepted but has no effect on the answer.
Status GraphicsSystem::GetAdapterIdentifier(uint32_t adapter, uint32_t,
                                            AdapterIdentifier* out) const {
  if (adapter >= GetAdapterCount() || !out) return status::kInvalidCall;
  *out = report_.adapters[adapter].identifier;
  return status::kOk;
}

Status GraphicsSystem::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) const {
  if (adapter >= GetAdapterCount() || !out) return status::kInvalidCall;
  *out = report_.adapters[adapter].desktopMode;
  return status::kOk;
}

uint32_t GraphicsSystem::GetAdapterModeCount(uint32_t adapter) const {
  if (adapter >= GetAdapterCount()) return 0;
  return static_cast<uint32_t>(report_.adapters[adapter].modes.size());
}

Status GraphicsSystem::EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) const {
  // An unknown adapter has a mode count of 0, so this one comparison refuses a bad adapter as well
  // as a bad mode, before either is used as an index.
  if (mode >= GetAdapterModeCount(adapter) || !out) return status::kInvalidCall;
  *out = report_.adapters[adapter].modes[mode];
  return status::kOk;
}

// Gives null both for an unknown adapter and for a type the adapter does not report. The result
// points into report_, so callers must not keep it beyond the life of this object.
const DeviceTypeReport* GraphicsSystem::FindType(uint32_t adapter, DeviceType type) const {
  if (adapter >= GetAdapterCount()) return nullptr;
  for (const DeviceTypeReport& t : report_.adapters[adapter].deviceTypes)
    if (t.type == type) return &t;
  return nullptr;
}

Status GraphicsSystem::GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* out) const {
  const DeviceTypeReport* t = FindType(adapter, type);
  // An unknown adapter or type is reported ahead of a null `out`, so the status differs when both
  // are wrong.
  if (!t) return status::kNotAvailable;
  if (!out) return status::kInvalidCall;
  *out = t->caps;
  // The type and adapter are filled in from the request, whatever the report holds in those two
  // fields.
  out->deviceType = type;
  out->adapterOrdinal = adapter;
  return status::kOk;
}

// Both formats must be among the type's display formats. Full screen also needs the two to be
// equal; in a window they may differ.
Status GraphicsSystem::CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat,
                                       Format backBufferFormat, int32_t windowed) const {
  const DeviceTypeReport* t = FindType(adapter, type);
  if (!t) return status::kNotAvailable;
  const auto usable = [&](Format f) {
    return std::find(t->displayFormats.begin(), t->displayFormats.end(), f) !=
           t->displayFormats.end();
  };
  if (!usable(displayFormat)) return status::kNotAvailable;
  if (!windowed && backBufferFormat != displayFormat) return status::kNotAvailable;
  if (!usable(backBufferFormat)) return status::kNotAvailable;
  return status::kOk;
}

// Answers one question only: can this format serve as a depth-stencil surface? Any other usage or
// resource type is an invalid call, and the unnamed adapter format plays no part.
Status GraphicsSystem::CheckDeviceFormat(uint32_t adapter, DeviceType type, Format,
                                         uint32_t usageBits, uint32_t resourceType,
                                         Format checkFormat) const {
  const DeviceTypeReport* t = FindType(adapter, type);
  if (!t) return status::kNotAvailable;
  if (usageBits != kUsageDepthStencil || resourceType != kResourceSurface)
    return status::kInvalidCall;
  const auto& f = t->depthStencilFormats;
  return std::find(f.begin(), f.end(), checkFormat) != f.end() ? status::kOk
                                                               : status::kNotAvailable;
}

// The report lists the pairs that do not work, so a pair it does not mention counts as a match.
// This says nothing about whether the depth format exists; CheckDeviceFormat answers that.
Status GraphicsSystem::CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format,
                                              Format renderTargetFormat,
                                              Format depthStencilFormat) const {
  const DeviceTypeReport* t = FindType(adapter, type);
  if (!t) return status::kNotAvailable;
  for (const auto& [rt, ds] : t->depthMismatches)
    if (rt == renderTargetFormat && ds == depthStencilFormat) return status::kNotAvailable;
  return status::kOk;
}

// Completes the caller's params in place before the backend sees them, so the caller can read back
// the size, format and buffer count chosen. If the backend then fails, `out` is untouched but
// params stay filled in.
Status GraphicsSystem::CreateDevice(uint32_t adapter, DeviceType type,
                                    platform::WindowHandle focusWindow, uint32_t behaviourFlags,
                                    PresentParameters* params, DevicePtr* out) {
  if (!params || !out) return status::kInvalidCall;
  Caps caps;
  // Besides fetching the caps, this refuses an unknown adapter, which is what allows
  // report_.adapters[adapter] to be indexed further down.
  if (Status s = GetDeviceCaps(adapter, type, &caps); Failed(s)) return s;
  if (params->windowed && (params->backBufferWidth == 0 || params->backBufferHeight == 0)) {
    // The device window decides the size when one is given; the focus window is the fallback.
    const platform::WindowHandle w =
        params->deviceWindow != platform::WindowHandle::None ? params->deviceWindow : focusWindow;
    uint32_t width = 0, height = 0;
    if (!backend_->WindowSize(w, &width, &height)) return status::kInvalidCall;
    // Each side is filled in on its own: a request of 0 x 600 for a window of 800 x 500 becomes
    // 800 x 600.
    if (params->backBufferWidth == 0) params->backBufferWidth = width;
    if (params->backBufferHeight == 0) params->backBufferHeight = height;
  }
  if (params->backBufferFormat == kFormatUnknown)
    params->backBufferFormat = report_.adapters[adapter].desktopMode.format;
  if (params->backBufferCount == 0) params->backBufferCount = 1;
  std::unique_ptr<DeviceBackend> deviceBackend;
  if (Status s = backend_->CreateDevice(adapter, type, focusWindow, behaviourFlags, *params,
                                        &deviceBackend);
      Failed(s))
    return s;
  *out = std::make_unique<Device>(std::move(deviceBackend), *params, caps);
  return status::kOk;
}

// --- State blocks --------------------------------------------------------------------------

struct Device::StateBlock {
  // Stays 0 while the block is being recorded; EndStateBlock or CreateStateBlock gives it its
  // number.
  uint32_t token = 0;
  // A full set of states, of which only those marked in the fields below mean anything.
  // CopyBlockStates must test the marks, or an apply would overwrite states the block never
  // covered.
  DeviceState values;
  std::bitset<kRenderStateCount> renderStates;
  std::array<std::bitset<kStageStateCount>, kStageCount> stageStates;
  std::bitset<kStageCount> textures;
  bool world = false, view = false, projection = false, material = false;
  // A light's description and its on/off switch are marked separately, so a block can carry one
  // without the other.
  std::bitset<DeviceState::kLightCount> lights, lightEnabled;
  // `stream` covers the buffer together with its stride, and `indices` the buffer together with
  // its base vertex, because each pair is set by a single call.
  bool vertexFormat = false, stream = false, indices = false, viewport = false;

  void SelectAll() {
    renderStates.set();
    for (auto& s : stageStates) s.set();
    textures.set();
    world = view = projection = material = true;
    lights.set();
    lightEnabled.set();
    vertexFormat = stream = indices = viewport = true;
  }
};

// Searches finished blocks only. The one being recorded is not in blocks_ yet, so no token can
// reach it.
Device::StateBlock* Device::FindBlock(uint32_t token) {
  for (auto& b : blocks_)
    if (b->token == token) return b.get();
  return nullptr;
}

Status Device::BeginStateBlock() {
  if (recording_) return status::kInvalidCall;
  // The new block starts with nothing marked. While recording_ is set, each setter stores its
  // value there and marks it, and the device's own state stays as it was.
  recording_ = std::make_unique<StateBlock>();
  backend_->OnCall("BeginStateBlock", 0, 0);
  return status::kOk;
}

Status Device::EndStateBlock(uint32_t* token) {
  if (!recording_ || !token) return status::kInvalidCall;
  recording_->token = nextToken_++;
  *token = recording_->token;
  // Moving the block out leaves recording_ null, which is what sends the setters back to the
  // device's state. The token has to be read before this line.
  blocks_.push_back(std::move(recording_));
  backend_->OnCall("EndStateBlock", *token, 0);
  return status::kOk;
}

// The requested block type is ignored: every block made here covers all states and starts with a
// copy of the current ones. It is refused during recording.
Status Device::CreateStateBlock(StateBlockType, uint32_t* token) {
  if (recording_ || !token) return status::kInvalidCall;
  auto block = std::make_unique<StateBlock>();
  block->SelectAll();
  block->values = state_;
  block->token = nextToken_++;
  *token = block->token;
  blocks_.push_back(std::move(block));
  return status::kOk;
}

// Copies the states a block covers from one state value to the other: capture and apply are
// the same copy in opposite directions.
void Device::CopyBlockStates(const StateBlock& b, const DeviceState& from, DeviceState& to) {
  // States the block does not cover keep their value in `to`. Textures and buffers are copied as
  // shared pointers, so a block keeps the resources it names alive until it is deleted, recaptured
  // or dropped by Reset.
  for (uint32_t i = 0; i < kRenderStateCount; ++i)
    if (b.renderStates[i]) to.renderStates[i] = from.renderStates[i];
  for (uint32_t s = 0; s < kStageCount; ++s) {
    for (uint32_t i = 0; i < kStageStateCount; ++i)
      if (b.stageStates[s][i]) to.stageStates[s][i] = from.stageStates[s][i];
    if (b.textures[s]) to.textures[s] = from.textures[s];
  }
  if (b.world) to.world = from.world;
  if (b.view) to.view = from.view;
  if (b.projection) to.projection = from.projection;
  if (b.material) to.material = from.material;
  for (int i = 0; i < DeviceState::kLightCount; ++i) {
    if (b.lights[i]) to.lights[i] = from.lights[i];
    if (b.lightEnabled[i]) to.lightEnabled[i] = from.lightEnabled[i];
  }
  if (b.vertexFormat) to.vertexFormat = from.vertexFormat;
  // The comma joins both assignments under the one condition; splitting them into two statements
  // without braces would copy the stride unconditionally.
  if (b.stream) to.streamSource = from.streamSource, to.streamStride = from.streamStride;
  if (b.indices) to.indices = from.indices, to.baseVertexIndex = from.baseVertexIndex;
  if (b.viewport) to.viewport = from.viewport;
}

// Refreshes the block's values from the device. Which states it covers was settled when it was
// made and does not change here.
Status Device::CaptureStateBlock(uint32_t token) {
  StateBlock* b = FindBlock(token);
  if (!b || recording_) return status::kInvalidCall;
  CopyBlockStates(*b, state_, b->values);
  backend_->OnCall("CaptureStateBlock", token, 0);
  return status::kOk;
}

Status Device::ApplyStateBlock(uint32_t token) {
  StateBlock* b = FindBlock(token);
  if (!b || recording_) return status::kInvalidCall;
  // Writes straight into state_ without going through the setters, so the backend hears of one
  // call rather than one per state. It misses nothing by that, since Clear and Draw are handed the
  // whole state.
  CopyBlockStates(*b, b->values, state_);
  backend_->OnCall("ApplyStateBlock", token, 0);
  return status::kOk;
}

// Unlike capture and apply, this is allowed during a recording, as it touches neither the device's
// state nor the block being recorded.
Status Device::DeleteStateBlock(uint32_t token) {
  auto it = std::find_if(blocks_.begin(), blocks_.end(),
                         [&](const auto& b) { return b->token == token; });
  if (it == blocks_.end()) return status::kInvalidCall;
  blocks_.erase(it);
  backend_->OnCall("DeleteStateBlock", token, 0);
  return status::kOk;
}

// --- Device --------------------------------------------------------------------------------

Device::Device(std::unique_ptr<DeviceBackend> backend, const PresentParameters& params,
               const Caps& caps)
    : backend_(std::move(backend)), params_(params), caps_(caps) {
  // Reset repeats these two steps, so a change to the initial state belongs in both places.
  state_ = DeviceState::Defaults(params.enableAutoDepthStencil != 0);
  state_.viewport = {0, 0, params.backBufferWidth, params.backBufferHeight, 0, 1};
}

// StateBlock is defined only in this source file, so the destructor that frees the blocks has to
// be here too.
Device::~Device() = default;

Status Device::Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil) {
  // Asking for depth or stencil without a depth buffer refuses the whole call, so a colour clear
  // requested along with it is not done either.
  if ((flags & (clear::kZBuffer | clear::kStencil)) && !params_.enableAutoDepthStencil)
    return status::kInvalidCall;
  backend_->OnCall("Clear", flags, color);
  return backend_->Clear(state_, flags, color, z, stencil);
}

// Scenes do not nest, and Draw refuses to work outside one. Clear and Present do not look at
// inScene_.
Status Device::BeginScene() {
  if (inScene_) return status::kInvalidCall;
  inScene_ = true;
  backend_->OnCall("BeginScene", 0, 0);
  return status::kOk;
}

Status Device::EndScene() {
  if (!inScene_) return status::kInvalidCall;
  inScene_ = false;
  backend_->OnCall("EndScene", 0, 0);
  return status::kOk;
}

Status Device::Present() {
  backend_->OnCall("Present", 0, 0);
  return backend_->Present();
}

// Setters write into the block being recorded, if any, else into the device's state.
DeviceState& Device::Writable() {
  // Getters and draws read state_ directly, so a value set during a recording shows up in neither
  // until the finished block is applied.
  return recording_ ? recording_->values : state_;
}

Status Device::SetTransform(TransformState which, const Matrix& m) {
  DeviceState& target = Writable();
  switch (which) {
    case kTsWorld:
      target.world = m;
      if (recording_) recording_->world = true;
      break;
    case kTsView:
      target.view = m;
      if (recording_) recording_->view = true;
      break;
    case kTsProjection:
      target.projection = m;
      if (recording_) recording_->projection = true;
      break;
    default:
      // Leaves before the backend is told, so a refused call is never reported as made.
      return status::kInvalidCall;
  }
  backend_->OnCall("SetTransform", which, 0);
  return status::kOk;
}

Status Device::GetTransform(TransformState which, Matrix* out) const {
  if (!out) return status::kInvalidCall;
  switch (which) {
    case kTsWorld:
      *out = state_.world;
      return status::kOk;
    case kTsView:
      *out = state_.view;
      return status::kOk;
    case kTsProjection:
      *out = state_.projection;
      return status::kOk;
  }
  return status::kInvalidCall;
}

Status Device::SetRenderState(RenderState rs, uint32_t value) {
  // Checked first because the value indexes both the state array and the block's marks.
  if (rs >= kRenderStateCount) return status::kInvalidCall;
  Writable().renderStates[rs] = value;
  if (recording_) recording_->renderStates.set(rs);
  backend_->OnCall("SetRenderState", rs, value);
  return status::kOk;
}

Status Device::GetRenderState(RenderState rs, uint32_t* out) const {
  if (rs >= kRenderStateCount || !out) return status::kInvalidCall;
  *out = state_.renderStates[rs];
  return status::kOk;
}

Status Device::SetTextureStageState(uint32_t stage, TextureStageState tss, uint32_t value) {
  if (stage >= kStageCount || tss >= kStageStateCount) return status::kInvalidCall;
  Writable().stageStates[stage][tss] = value;
  if (recording_) recording_->stageStates[stage].set(tss);
  // OnCall carries two numbers, so stage and state are packed into the first: stage 1 with state 5
  // arrives as 261.
  backend_->OnCall("SetTextureStageState", stage * 256 + tss, value);
  return status::kOk;
}

Status Device::GetTextureStageState(uint32_t stage, TextureStageState tss, uint32_t* out) const {
  if (stage >= kStageCount || tss >= kStageStateCount || !out) return status::kInvalidCall;
  *out = state_.stageStates[stage][tss];
  return status::kOk;
}

Status Device::SetMaterial(const Material& material) {
  Writable().material = material;
  if (recording_) recording_->material = true;
  backend_->OnCall("SetMaterial", 0, 0);
  return status::kOk;
}

Status Device::GetMaterial(Material* out) const {
  if (!out) return status::kInvalidCall;
  *out = state_.material;
  return status::kOk;
}

Status Device::SetLight(uint32_t index, const Light& light) {
  if (index >= DeviceState::kLightCount) return status::kInvalidCall;
  Writable().lights[index] = light;
  if (recording_) recording_->lights.set(index);
  backend_->OnCall("SetLight", index, light.type);
  return status::kOk;
}

Status Device::GetLight(uint32_t index, Light* out) const {
  if (index >= DeviceState::kLightCount || !out) return status::kInvalidCall;
  *out = state_.lights[index];
  return status::kOk;
}

// The switch is independent of SetLight: a light can be enabled before it is described, and
// describing it again does not turn it on or off.
Status Device::LightEnable(uint32_t index, bool enable) {
  if (index >= DeviceState::kLightCount) return status::kInvalidCall;
  Writable().lightEnabled[index] = enable;
  if (recording_) recording_->lightEnabled.set(index);
  backend_->OnCall("LightEnable", index, enable);
  return status::kOk;
}

Status Device::SetViewport(const Viewport& viewport) {
  if (viewport.width == 0 || viewport.height == 0 ||
      viewport.x + viewport.width > params_.backBufferWidth ||
      viewport.y + viewport.height > params_.backBufferHeight)
    return status::kInvalidCall;
  // The limits tested above come from params_, so after a Reset a viewport is measured against the
  // new back buffer.
  Writable().viewport = viewport;
  if (recording_) recording_->viewport = true;
  backend_->OnCall("SetViewport", viewport.width, viewport.height);
  return status::kOk;
}

Status Device::GetViewport(Viewport* out) const {
  if (!out) return status::kInvalidCall;
  *out = state_.viewport;
  return status::kOk;
}

Status Device::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                             Format format, Pool pool, TexturePtr* out) {
  if (!out || width == 0 || height == 0) return status::kInvalidCall;
  // The largest size comes from the caps the device was created with.
  if (width > caps_.maxTextureWidth || height > caps_.maxTextureHeight) return status::kInvalidCall;
  // Only these six colour formats can be textures. Levels, usage and pool are passed on to the
  // texture unchecked.
  switch (format) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8:
    case kFormatA4R4G4B4:
    case kFormatR5G6B5:
    case kFormatA1R5G5B5:
    case kFormatX1R5G5B5:
      break;
    default:
      return status::kInvalidCall;
  }
  *out = std::make_shared<Texture>(width, height, levels, usage, format, pool);
  return status::kOk;
}

Status Device::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool,
                                  VertexBufferPtr* out) {
  if (!out || length == 0) return status::kInvalidCall;
  *out = std::make_shared<VertexBuffer>(length, usage, format, pool);
  return status::kOk;
}

Status Device::CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                                 IndexBufferPtr* out) {
  // Indices are 16-bit only. DrawIndexedPrimitive depends on this when it counts two bytes per
  // index and reads them as uint16_t.
  if (!out || length == 0 || format != kFormatIndex16) return status::kInvalidCall;
  *out = std::make_shared<IndexBuffer>(length, usage, format, pool);
  return status::kOk;
}

Status Device::SetTexture(uint32_t stage, Texture* texture) {
  if (stage >= kStageCount) return status::kInvalidCall;
  // Resources are always owned by a shared pointer; the device holds one while bound.
  TexturePtr held = texture ? texture->weak_from_this().lock() : nullptr;
  // A texture no shared pointer owns cannot be held and is refused. A null texture is fine and
  // unbinds the stage.
  if (texture && !held) return status::kInvalidCall;
  Writable().textures[stage] = std::move(held);
  if (recording_) recording_->textures.set(stage);
  backend_->OnCall("SetTexture", stage, texture ? 1 : 0);
  return status::kOk;
}

// The pointer is borrowed: the device's hold on the texture ends when something else is bound to
// the stage. An unknown stage gives null, the same as an empty one.
Texture* Device::GetTexture(uint32_t stage) const {
  return stage < kStageCount ? state_.textures[stage].get() : nullptr;
}

Status Device::SetVertexShader(uint32_t format) {
  if (VertexSize(format) == 0) return status::kInvalidCall;
  Writable().vertexFormat = format;
  if (recording_) recording_->vertexFormat = true;
  backend_->OnCall("SetVertexShader", format, 0);
  return status::kOk;
}

// There is a single stream, number 0. The stride is not compared with the vertex format here,
// because the format may be set afterwards; Draw compares them.
Status Device::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
  if (stream != 0) return status::kInvalidCall;
  VertexBufferPtr held = buffer ? buffer->weak_from_this().lock() : nullptr;
  if (buffer && !held) return status::kInvalidCall;
  DeviceState& target = Writable();
  target.streamSource = std::move(held);
  target.streamStride = stride;
  if (recording_) recording_->stream = true;
  backend_->OnCall("SetStreamSource", stream, stride);
  return status::kOk;
}

Status Device::SetIndices(IndexBuffer* buffer, uint32_t baseVertexIndex) {
  IndexBufferPtr held = buffer ? buffer->weak_from_this().lock() : nullptr;
  if (buffer && !held) return status::kInvalidCall;
  DeviceState& target = Writable();
  target.indices = std::move(held);
  target.baseVertexIndex = baseVertexIndex;
  if (recording_) recording_->indices = true;
  backend_->OnCall("SetIndices", baseVertexIndex, 0);
  return status::kOk;
}

namespace {
// How many vertices or indices a number of primitives uses. Four triangles need 12 as a list but 6
// as a strip or fan, where each one after the first adds a single vertex. An unknown type gives 0.
uint32_t ElementCount(PrimitiveType type, uint32_t primitives) {
  switch (type) {
    case kPtPointList:
      return primitives;
    case kPtLineList:
      return primitives * 2;
    case kPtLineStrip:
      return primitives + 1;
    case kPtTriangleList:
      return primitives * 3;
    case kPtTriangleStrip:
    case kPtTriangleFan:
      return primitives + 2;
  }
  return 0;
}
}  // namespace

// The common end of the three draw calls. It works on its own copy of the call, adds the element
// count and vertex format, and makes the checks they share.
Status Device::Draw(DrawCall call) {
  if (!inScene_) return status::kInvalidCall;
  call.elementCount = ElementCount(call.type, call.primitiveCount);
  // The primitive count needs its own test: a strip of no triangles still has an element count of
  // 0 + 2 = 2.
  if (call.elementCount == 0 || call.primitiveCount == 0) return status::kInvalidCall;
  call.format = state_.vertexFormat;
  const uint32_t size = VertexSize(call.format);
  // A stride larger than the vertex is allowed and skips the extra bytes. With a 16-byte format, a
  // stride of 20 passes and one of 12 is refused.
  if (size == 0 || call.stride < size) return status::kInvalidCall;
  return backend_->Draw(state_, call);
}

Status Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
  const VertexBuffer* vb = state_.streamSource.get();
  if (!vb) return status::kInvalidCall;
  DrawCall call;
  call.type = type;
  call.primitiveCount = primitiveCount;
  call.stride = state_.streamStride;
  call.vertexBuffer = vb;
  call.vertices = vb->data();
  call.vertexBytes = vb->length();
  call.firstVertex = startVertex;
  const uint64_t end =
      (uint64_t(startVertex) + ElementCount(type, primitiveCount)) * state_.streamStride;
  // The end is one past the last byte used. Two listed triangles from vertex 10 at stride 24 end
  // at (10 + 6) * 24 = 384, which a buffer of exactly 384 bytes satisfies. A stride of 0 gets past
  // this test and is refused in Draw.
  if (end > vb->length()) return status::kInvalidCall;
  backend_->OnCall("DrawPrimitive", type, primitiveCount);
  return Draw(call);
}

Status Device::DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                    uint32_t startIndex, uint32_t primitiveCount) {
  const VertexBuffer* vb = state_.streamSource.get();
  const IndexBuffer* ib = state_.indices.get();
  if (!vb || !ib) return status::kInvalidCall;
  // No primitives (or an unknown type) name no index: nothing below may read one.
  if (ElementCount(type, primitiveCount) == 0) return status::kInvalidCall;
  DrawCall call;
  call.type = type;
  call.primitiveCount = primitiveCount;
  call.stride = state_.streamStride;
  call.vertexBuffer = vb;
  call.vertices = vb->data();
  call.vertexBytes = vb->length();
  call.indexBuffer = ib;
  call.firstIndex = startIndex;
  call.baseVertex = static_cast<int32_t>(state_.baseVertexIndex);
  call.minIndex = minIndex;
  call.numVertices = numVertices;
  // Two bytes per index: starting at index 6, two listed triangles need (6 + 6) * 2 = 24 bytes.
  if ((uint64_t(startIndex) + ElementCount(type, primitiveCount)) * 2 > ib->length())
    return status::kInvalidCall;
  // Refusing a zero stride here also protects the division below. The vertex range the caller
  // states must fit in the buffer, but it is not compared with the indices themselves, which is
  // why they are scanned next.
  if (state_.streamStride == 0 ||
      (uint64_t(state_.baseVertexIndex) + minIndex + numVertices) * state_.streamStride >
          vb->length())
    return status::kInvalidCall;
  // Every index must name a vertex of the buffer: GL would read past its end.
  const uint64_t vertexCount = vb->length() / state_.streamStride;
  const uint16_t* index = ib->data() + startIndex;
  // Reads every index of the draw, so the cost grows with the element count. The length check on
  // the index buffer has to come before it.
  const uint16_t highest = *std::max_element(index, index + ElementCount(type, primitiveCount));
  // The base vertex is added to each index: with base 10 and highest index 5, vertex 15 is read
  // and the buffer must hold at least 16.
  if (state_.baseVertexIndex + uint64_t(highest) >= vertexCount) return status::kInvalidCall;
  backend_->OnCall("DrawIndexedPrimitive", type, primitiveCount);
  return Draw(call);
}

Status Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride) {
  if (!vertices) return status::kInvalidCall;
  DrawCall call;
  call.type = type;
  call.primitiveCount = primitiveCount;
  call.stride = stride;
  call.vertices = static_cast<const uint8_t*>(vertices);
  // The size follows from the counts alone. The caller must provide that much memory, as nothing
  // here can measure it.
  call.vertexBytes = ElementCount(type, primitiveCount) * stride;
  backend_->OnCall("DrawPrimitiveUP", type, primitiveCount);
  // Drawing from memory forgets the stream source, as the platform does.
  state_.streamSource = nullptr;
  // The binding is gone even if Draw then refuses the call, so SetStreamSource is needed again
  // before the next draw from a buffer. It is cleared in the device's state itself, not in a block
  // being recorded.
  state_.streamStride = 0;
  return Draw(call);
}

Status Device::GetDeviceCaps(Caps* out) const {
  if (!out) return status::kInvalidCall;
  *out = caps_;
  return status::kOk;
}

Status Device::TestCooperativeLevel() {
  return backend_->TestCooperativeLevel();
}

Status Device::Reset(PresentParameters* params) {
  if (!params) return status::kInvalidCall;
  // The backend goes first: if it fails, the device keeps its parameters, state and blocks.
  if (Status s = backend_->Reset(*params); Failed(s)) return s;
  params_ = *params;
  // All blocks are dropped, and nextToken_ is not wound back, so a token from before the Reset is
  // not handed to a new block straight away.
  blocks_.clear();
  recording_.reset();
  // Replacing the state also releases the textures and buffers that were bound, so the program has
  // to set up everything again, and to call BeginScene before drawing.
  state_ = DeviceState::Defaults(params_.enableAutoDepthStencil != 0);
  state_.viewport = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0, 1};
  inScene_ = false;
  backend_->OnCall("Reset", params_.backBufferWidth, params_.backBufferHeight);
  return status::kOk;
}

Status Device::GetBackBufferDesc(uint32_t index, SurfaceDesc* out) const {
  // Only back buffer 0 can be described, whatever backBufferCount says.
  if (index != 0 || !out) return status::kInvalidCall;
  *out = {};
  out->format = params_.backBufferFormat;
  out->type = 1;   // surface
  out->usage = 1;  // render target
  out->pool = kPoolDefault;
  out->width = params_.backBufferWidth;
  out->height = params_.backBufferHeight;
  out->size = out->width * out->height * 4;
  return status::kOk;
}

Status Device::ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) {
  if (!pixels || !width || !height) return status::kInvalidCall;
  return backend_->ReadBackBuffer(pixels, width, height);
}

bool Device::KeepsFrame() const {
  return backend_->KeepsFrame();
}

}  // namespace gfx
