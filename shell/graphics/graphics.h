// SPDX-License-Identifier: GPL-3.0-or-later
// The device and D3DX-shaped API that everything draws with.
//
// Conventions above the backends: colours 0xAARRGGBB, row-vector matrices, left-handed
// coordinates, depth 0..1, pixel (0,0) at the top left with pixel centres on integers, clockwise
// front faces. Textures and buffers are CPU objects (the managed pool); a backend mirrors them
// on the GPU and uploads only what changed.
//
// Backends: gl/ (OpenGL 3.3 core; gl/gl_backend.h) and recording/ (no GPU; recording_backend.h).
// Both hand out a GraphicsSystem; everything else here is shared.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shell/graphics/graphics_types.h"
#include "shell/graphics/math_types.h"
#include "shell/platform/resource_types.h"
#include "shell/platform/window_system.h"
#include "shell/status.h"

namespace gfx {

class Texture;
class Surface;
class VertexBuffer;
class IndexBuffer;
class Sprite;
class Mesh;
class DeviceBackend;
class SystemBackend;

using GraphicsSystemPtr = std::unique_ptr<GraphicsSystem>;
using DevicePtr = std::unique_ptr<Device>;
using TexturePtr = std::shared_ptr<Texture>;
using SurfacePtr = std::shared_ptr<Surface>;
using VertexBufferPtr = std::shared_ptr<VertexBuffer>;
using IndexBufferPtr = std::shared_ptr<IndexBuffer>;
using SpritePtr = std::shared_ptr<Sprite>;
using MeshPtr = std::shared_ptr<Mesh>;

// --- Codes -------------------------------------------------------------------------------

// Vertex format bits; a format is their sum.
namespace fvf {
constexpr uint32_t kXyz = 0x002;
constexpr uint32_t kXyzRhw = 0x004;
constexpr uint32_t kNormal = 0x010;
constexpr uint32_t kDiffuse = 0x040;
constexpr uint32_t kTex1 = 0x100;
constexpr uint32_t kMesh = kXyz | kNormal | kTex1;                     // 274
constexpr uint32_t kScreenTextured = kXyzRhw | kTex1;                  // 260
constexpr uint32_t kScreenColorTextured = kXyzRhw | kDiffuse | kTex1;  // 324
}  // namespace fvf
// Bytes per vertex, or 0 for a format this layer does not draw.
uint32_t VertexSize(uint32_t format);

enum RenderState : uint32_t {
  kRsZEnable = 7,
  kRsFillMode = 8,
  kRsShadeMode = 9,
  kRsZWriteEnable = 14,
  kRsAlphaTestEnable = 15,
  kRsLastPixel = 16,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsZFunc = 23,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsDitherEnable = 26,
  kRsAlphaBlendEnable = 27,
  kRsFogEnable = 28,
  kRsSpecularEnable = 29,
  kRsEdgeAntialias = 40,
  kRsStencilEnable = 52,
  kRsTextureFactor = 60,
  kRsClipping = 136,
  kRsLighting = 137,
  kRsAmbient = 139,
  kRsColorVertex = 141,
  kRsLocalViewer = 142,
  kRsNormalizeNormals = 143,
  kRsDiffuseMaterialSource = 145,
  kRsSpecularMaterialSource = 146,
  kRsAmbientMaterialSource = 147,
  kRsEmissiveMaterialSource = 148,
  kRsVertexBlend = 151,
  kRsClipPlaneEnable = 152,
  kRsIndexedVertexBlendEnable = 167,
  kRsColorWriteEnable = 168,
};
constexpr uint32_t kRenderStateCount = 256;

enum TextureStageState : uint32_t {
  kTssColorOp = 1,
  kTssColorArg1 = 2,
  kTssColorArg2 = 3,
  kTssAlphaOp = 4,
  kTssAlphaArg1 = 5,
  kTssAlphaArg2 = 6,
  kTssTexCoordIndex = 11,
  kTssAddressU = 13,
  kTssAddressV = 14,
  kTssMagFilter = 16,
  kTssMinFilter = 17,
  kTssMipFilter = 18,
  kTssTextureTransformFlags = 24,
};
constexpr uint32_t kStageStateCount = 32;
constexpr uint32_t kStageCount = 2;

enum TransformState : uint32_t { kTsView = 2, kTsProjection = 3, kTsWorld = 256 };

enum PrimitiveType : uint32_t {
  kPtPointList = 1,
  kPtLineList = 2,
  kPtLineStrip = 3,
  kPtTriangleList = 4,
  kPtTriangleStrip = 5,
  kPtTriangleFan = 6,
};

namespace clear {
constexpr uint32_t kTarget = 1;
constexpr uint32_t kZBuffer = 2;
constexpr uint32_t kStencil = 4;
}  // namespace clear

enum Blend : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
};
enum Cull : uint32_t { kCullNone = 1, kCullCw = 2, kCullCcw = 3 };
enum Fill : uint32_t { kFillPoint = 1, kFillWireframe = 2, kFillSolid = 3 };
enum Compare : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};
enum TextureOp : uint32_t {
  kTopDisable = 1,
  kTopSelectArg1 = 2,
  kTopSelectArg2 = 3,
  kTopModulate = 4,
  kTopModulate2x = 5,
  kTopModulate4x = 6,
  kTopAdd = 7,
};
enum TextureArg : uint32_t { kTaDiffuse = 0, kTaCurrent = 1, kTaTexture = 2, kTaTFactor = 3 };
enum TextureFilter : uint32_t { kTexfNone = 0, kTexfPoint = 1, kTexfLinear = 2 };
enum TextureAddress : uint32_t {
  kTaddressWrap = 1,
  kTaddressMirror = 2,
  kTaddressClamp = 3,
  kTaddressBorder = 4,
};

enum Pool : uint32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMem = 2 };
namespace usage {
constexpr uint32_t kWriteOnly = 0x0008;
constexpr uint32_t kDynamic = 0x0200;
}  // namespace usage
namespace lock {
constexpr uint32_t kReadOnly = 0x0010;
constexpr uint32_t kNoOverwrite = 0x1000;
constexpr uint32_t kDiscard = 0x2000;
}  // namespace lock
constexpr Format kFormatIndex16 = static_cast<Format>(101);

// Image filters of the texture loaders and surface copies.
namespace filter {
constexpr uint32_t kNone = 1;
constexpr uint32_t kPoint = 2;
constexpr uint32_t kLinear = 3;
constexpr uint32_t kTriangle = 4;
constexpr uint32_t kBox = 5;
constexpr uint32_t kMirror = 0x70000;
constexpr uint32_t kDefault = 0xFFFFFFFF;
}  // namespace filter
// "Take it from the image" for sizes and level counts of the texture loaders.
constexpr uint32_t kDefault = 0xFFFFFFFF;

enum StateBlockType : uint32_t { kSbtAll = 1, kSbtPixelState = 2, kSbtVertexState = 3 };

// Mesh creation options.
namespace mesh_options {
constexpr uint32_t kSystemMem = 0x110;
constexpr uint32_t kManaged = 0x220;
}  // namespace mesh_options

// --- Plain records -------------------------------------------------------------------------

struct Viewport {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0, maxZ = 1;
  bool operator==(const Viewport&) const = default;
};

struct LockedRect {
  int32_t pitch = 0;  // bytes per row
  void* bits = nullptr;
};

// Everything the device's Set calls change: a value, so state blocks and backends can copy
// and compare it.
struct DeviceState {
  std::array<uint32_t, kRenderStateCount> renderStates{};
  std::array<std::array<uint32_t, kStageStateCount>, kStageCount> stageStates{};
  std::array<TexturePtr, kStageCount> textures{};
  Matrix world, view, projection;
  Material material;
  static constexpr int kLightCount = 8;
  std::array<Light, kLightCount> lights{};
  std::array<bool, kLightCount> lightEnabled{};
  uint32_t vertexFormat = 0;
  VertexBufferPtr streamSource;
  uint32_t streamStride = 0;
  IndexBufferPtr indices;
  uint32_t baseVertexIndex = 0;
  Viewport viewport;

  // The device's states right after creation.
  static DeviceState Defaults(bool depthBuffer);
};

// --- What backends report about the machine --------------------------------------------

struct DeviceTypeReport {
  DeviceType type = kDeviceHardware;
  Caps caps;
  // Formats the type can use as display and back-buffer format in full-screen use.
  std::vector<Format> displayFormats;
  // Formats it accepts as depth-stencil surfaces.
  std::vector<Format> depthStencilFormats;
  // (render-target format, depth-stencil format) pairs that do not go together.
  std::vector<std::pair<Format, Format>> depthMismatches;
};

struct AdapterReport {
  AdapterIdentifier identifier;
  DisplayMode desktopMode;
  std::vector<DisplayMode> modes;
  std::vector<DeviceTypeReport> deviceTypes;
};

struct SystemReport {
  std::vector<AdapterReport> adapters;
};

// --- The graphics system ("Direct3D object") ---------------------------------------------

class GraphicsSystem {
 public:
  explicit GraphicsSystem(std::unique_ptr<SystemBackend> backend);
  ~GraphicsSystem();
  GraphicsSystem(const GraphicsSystem&) = delete;
  GraphicsSystem& operator=(const GraphicsSystem&) = delete;

  uint32_t GetAdapterCount() const;
  Status GetAdapterIdentifier(uint32_t adapter, uint32_t flags, AdapterIdentifier* out) const;
  Status GetAdapterDisplayMode(uint32_t adapter, DisplayMode* out) const;
  uint32_t GetAdapterModeCount(uint32_t adapter) const;
  Status EnumAdapterModes(uint32_t adapter, uint32_t mode, DisplayMode* out) const;
  Status GetDeviceCaps(uint32_t adapter, DeviceType type, Caps* out) const;
  // Full-screen check when windowed is 0: display and back-buffer format must both be usable.
  Status CheckDeviceType(uint32_t adapter, DeviceType type, Format displayFormat,
                         Format backBufferFormat, int32_t windowed) const;
  // Only the depth-stencil surface usage is answered.
  Status CheckDeviceFormat(uint32_t adapter, DeviceType type, Format adapterFormat, uint32_t usage,
                           uint32_t resourceType, Format checkFormat) const;
  Status CheckDepthStencilMatch(uint32_t adapter, DeviceType type, Format adapterFormat,
                                Format renderTargetFormat, Format depthStencilFormat) const;
  // Fills in zero back-buffer sizes from the window the backend renders into.
  Status CreateDevice(uint32_t adapter, DeviceType type, platform::WindowHandle focusWindow,
                      uint32_t behaviourFlags, PresentParameters* params, DevicePtr* out);

  SystemBackend* backend() const { return backend_.get(); }

 private:
  const DeviceTypeReport* FindType(uint32_t adapter, DeviceType type) const;
  std::unique_ptr<SystemBackend> backend_;
  SystemReport report_;
};

// CheckDeviceFormat arguments.
constexpr uint32_t kUsageDepthStencil = 0x0002;
constexpr uint32_t kResourceSurface = 1;

// --- Resources -----------------------------------------------------------------------------

// What a backend hangs on a resource (its GPU copy); dropped with the resource.
class BackendResource {
 public:
  virtual ~BackendResource() = default;
};

// Makes a level's bytes again from what they were made of (an image that lasts the process).
class LevelSource {
 public:
  virtual ~LevelSource() = default;
  virtual std::vector<uint8_t> Make() const = 0;
};

// A level's pixels. Copies share one buffer until one of them is written: an image loaded for
// several parts, or copied to a paint surface, its undo copy and the model texture, is held
// once. Reading through a const object never copies; the writing accessors (non-const data(),
// operator[], assign) first take a buffer of their own. A new level's zeros are allocated when
// first touched, so a level that is filled at once is never cleared first. A level with a
// source is made from it when first read, and may let its buffer go again (Release) until it
// is written: a picture only ever drawn need not stay in memory once the GPU has it.
class LevelBytes {
 public:
  LevelBytes() = default;
  explicit LevelBytes(size_t size) : size_(size) {}
  LevelBytes(size_t size, std::shared_ptr<const LevelSource> source)
      : source_(std::move(source)), size_(size) {}
  explicit LevelBytes(std::vector<uint8_t> bytes)
      : buffer_(std::make_shared<std::vector<uint8_t>>(std::move(bytes))),
        size_(buffer_->size()) {}
  LevelBytes(const LevelBytes&) = default;
  LevelBytes& operator=(const LevelBytes&) = default;
  LevelBytes(LevelBytes&& o) noexcept
      : buffer_(std::move(o.buffer_)), source_(std::move(o.source_)), size_(o.size_) {
    o.size_ = 0;
  }
  LevelBytes& operator=(LevelBytes&& o) noexcept {
    buffer_ = std::move(o.buffer_);
    source_ = std::move(o.source_);
    size_ = o.size_;
    o.size_ = 0;
    return *this;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const uint8_t* data() const { return Read().data(); }
  uint8_t* data() { return Own().data(); }
  const uint8_t& operator[](size_t i) const { return Read()[i]; }
  uint8_t& operator[](size_t i) { return Own()[i]; }
  const uint8_t* begin() const { return data(); }
  const uint8_t* end() const { return data() + size_; }
  operator const std::vector<uint8_t>&() const { return Read(); }
  void assign(size_t count, uint8_t value);
  void assign(const uint8_t* first, const uint8_t* last);
  // Whether both hold the very same buffer (not merely equal bytes).
  bool SharesWith(const LevelBytes& o) const { return buffer_ && buffer_ == o.buffer_; }
  // Whether nothing else holds this buffer.
  bool Unique() const { return !buffer_ || buffer_.use_count() == 1; }
  // Whether the bytes can be made again from their source (they were never written).
  bool Regenerable() const { return source_ != nullptr; }
  // Whether a buffer is held now.
  bool Resident() const { return buffer_ != nullptr; }
  // Lets the buffer go when the source can make it again; the next read makes it.
  void Release() {
    if (source_) buffer_.reset();
  }

  friend bool operator==(const LevelBytes& a, const LevelBytes& b) {
    return a.size_ == b.size_ && (a.SharesWith(b) || a.Read() == b.Read());
  }

 private:
  const std::vector<uint8_t>& Read() const;
  std::vector<uint8_t>& Own();

  mutable std::shared_ptr<std::vector<uint8_t>> buffer_;  // null: not yet made (zeros or source)
  std::shared_ptr<const LevelSource> source_;             // dropped when written
  size_t size_ = 0;
};

struct TextureLevel {
  uint32_t width = 0, height = 0;
  uint32_t pitch = 0;
  LevelBytes bytes;
  uint64_t version = 1;  // bumped by every change; backends upload when it moved
};

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
          Pool pool);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  uint32_t GetLevelCount() const { return static_cast<uint32_t>(levels_.size()); }
  Status GetLevelDesc(uint32_t level, SurfaceDesc* out) const;
  Status GetSurfaceLevel(uint32_t level, SurfacePtr* out);
  // The whole level only (rect must be null).
  Status LockRect(uint32_t level, LockedRect* out, const platform::Rect* rect, uint32_t flags);
  Status UnlockRect(uint32_t level);

  Format format() const { return format_; }
  bool IsLocked(uint32_t level) const { return level < locked_.size() && locked_[level]; }
  const TextureLevel& level(uint32_t i) const { return levels_[i]; }
  TextureLevel& mutableLevel(uint32_t i) { return levels_[i]; }
  // 0xAARRGGBB of a level-0 texel, whatever the format.
  uint32_t PixelArgb(uint32_t x, uint32_t y) const;

  std::unique_ptr<BackendResource> backendData;

 private:
  Format format_;
  uint32_t usage_;
  Pool pool_;
  std::vector<TextureLevel> levels_;
  std::vector<bool> locked_;
};

// One level of a texture.
class Surface {
 public:
  Surface(TexturePtr texture, uint32_t level) : texture_(std::move(texture)), level_(level) {}
  Status GetDesc(SurfaceDesc* out) const { return texture_->GetLevelDesc(level_, out); }
  Status LockRect(LockedRect* out, const platform::Rect* rect, uint32_t flags) {
    return texture_->LockRect(level_, out, rect, flags);
  }
  Status UnlockRect() { return texture_->UnlockRect(level_); }
  Texture* texture() const { return texture_.get(); }
  uint32_t levelIndex() const { return level_; }

 private:
  TexturePtr texture_;
  uint32_t level_;
};

// The CPU bytes both kinds of buffer keep; the backends upload them when the version moves.
class BufferBytes {
 public:
  Status Lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t flags);
  Status Unlock();
  uint32_t length() const { return static_cast<uint32_t>(bytes_.size()); }
  uint32_t usage() const { return usage_; }
  Pool pool() const { return pool_; }
  uint64_t version() const { return version_; }

  std::unique_ptr<BackendResource> backendData;

 protected:
  BufferBytes(uint32_t length, uint32_t usage, Pool pool)
      : bytes_(length, 0), usage_(usage), pool_(pool) {}
  std::vector<uint8_t> bytes_;

 private:
  uint32_t usage_;
  Pool pool_;
  bool locked_ = false;
  uint64_t version_ = 1;
};

class VertexBuffer : public BufferBytes, public std::enable_shared_from_this<VertexBuffer> {
 public:
  VertexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool);
  uint32_t format() const { return format_; }
  const uint8_t* data() const { return bytes_.data(); }

 private:
  uint32_t format_;
};

class IndexBuffer : public BufferBytes, public std::enable_shared_from_this<IndexBuffer> {
 public:
  IndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool);
  Format format() const { return format_; }
  const uint16_t* data() const { return reinterpret_cast<const uint16_t*>(bytes_.data()); }

 private:
  Format format_;
};

// --- The device ---------------------------------------------------------------------------

// One draw as the backend sees it; the vertex and index pointers cover the whole source.
struct DrawCall {
  PrimitiveType type = kPtTriangleList;
  uint32_t primitiveCount = 0;
  uint32_t elementCount = 0;  // vertices (or indices) the primitives use
  uint32_t format = 0;
  uint32_t stride = 0;
  const VertexBuffer* vertexBuffer = nullptr;  // null: user memory
  const uint8_t* vertices = nullptr;
  uint32_t vertexBytes = 0;
  uint32_t firstVertex = 0;                  // non-indexed draws
  const IndexBuffer* indexBuffer = nullptr;  // null: not indexed
  uint32_t firstIndex = 0;
  int32_t baseVertex = 0;
  uint32_t minIndex = 0, numVertices = 0;
};

class Device {
 public:
  Device(std::unique_ptr<DeviceBackend> backend, const PresentParameters& params, const Caps& caps);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // Frame.
  Status Clear(uint32_t flags, uint32_t color, float z, uint32_t stencil);
  Status BeginScene();
  Status EndScene();
  Status Present();

  // State.
  Status SetTransform(TransformState which, const Matrix& m);
  Status GetTransform(TransformState which, Matrix* out) const;
  Status SetRenderState(RenderState state, uint32_t value);
  Status GetRenderState(RenderState state, uint32_t* out) const;
  Status SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);
  Status GetTextureStageState(uint32_t stage, TextureStageState state, uint32_t* out) const;
  Status SetMaterial(const Material& material);
  Status GetMaterial(Material* out) const;
  Status SetLight(uint32_t index, const Light& light);
  Status GetLight(uint32_t index, Light* out) const;
  Status LightEnable(uint32_t index, bool enable);
  Status SetViewport(const Viewport& viewport);
  Status GetViewport(Viewport* out) const;

  // State blocks: tokens are never 0. Between Begin and End the Set calls are recorded into
  // the block and leave the device alone. CreateStateBlock captures every state, whatever the
  // type asked for.
  Status BeginStateBlock();
  Status EndStateBlock(uint32_t* token);
  Status CreateStateBlock(StateBlockType type, uint32_t* token);
  Status CaptureStateBlock(uint32_t token);
  Status ApplyStateBlock(uint32_t token);
  Status DeleteStateBlock(uint32_t token);

  // Resources.
  Status CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                       Format format, Pool pool, TexturePtr* out);
  Status CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool,
                            VertexBufferPtr* out);
  Status CreateIndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool,
                           IndexBufferPtr* out);

  // Drawing.
  Status SetTexture(uint32_t stage, Texture* texture);
  Texture* GetTexture(uint32_t stage) const;
  Status SetVertexShader(uint32_t format);
  Status SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride);
  Status SetIndices(IndexBuffer* buffer, uint32_t baseVertexIndex);
  Status DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
  Status DrawIndexedPrimitive(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                              uint32_t startIndex, uint32_t primitiveCount);
  Status DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                         uint32_t stride);

  // Capabilities and lifetime.
  Status GetDeviceCaps(Caps* out) const;
  Status TestCooperativeLevel();
  // Keeps every resource (all of them live in CPU memory); resets states to the defaults.
  Status Reset(PresentParameters* params);
  Status GetBackBufferDesc(uint32_t index, SurfaceDesc* out) const;

  // The back buffer as 0xAARRGGBB, rows top to bottom (tests, screenshots). Read it before
  // Present unless the device keeps its frame.
  Status ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height);
  // False when the frame is gone after Present (drawn straight into a window's back buffer):
  // showing it again means drawing it again.
  bool KeepsFrame() const;

  const DeviceState& state() const { return state_; }
  DeviceBackend* backend() const { return backend_.get(); }
  bool inScene() const { return inScene_; }

 private:
  struct StateBlock;
  static void CopyBlockStates(const StateBlock& block, const DeviceState& from, DeviceState& to);
  Status Draw(DrawCall call);
  StateBlock* FindBlock(uint32_t token);
  DeviceState& Writable();

  std::unique_ptr<DeviceBackend> backend_;
  PresentParameters params_;
  Caps caps_;
  DeviceState state_;
  bool inScene_ = false;
  std::vector<std::unique_ptr<StateBlock>> blocks_;
  std::unique_ptr<StateBlock> recording_;
  uint32_t nextToken_ = 1;
};

// --- D3DX-shaped helpers ------------------------------------------------------------------

// An image that cannot be read or decoded.
constexpr Status kInvalidData = MakeStatus(0x88760B59);

// 0xAARRGGBB packed into one texel of a texture format (2 or 4 bytes at p).
void PackTexel(Format format, uint32_t argb, uint8_t* p);

// The loaders keep the levels of each texture they made, keyed by the image (its bytes, or a
// file's place and times) and the arguments, and a later load of the same gets a texture that
// shares them. Entries that no texture holds any more are bounded by kMaxIdleBytes, the least
// recently used dropped first.
namespace texture_cache {
constexpr size_t kMaxIdleBytes = size_t(4) << 20;
struct Statistics {
  size_t entries = 0;
  size_t bytes = 0;      // all levels of all entries
  size_t idleBytes = 0;  // of entries no texture shares
};
Statistics Stats();
// Forgets every entry (textures keep their bytes).
void Clear();
}  // namespace texture_cache

// A 64-bit hash of the bytes, a few gigabytes a second: how loaders know bytes seen before.
uint64_t HashBytes(std::span<const uint8_t> bytes);

// Texture from an image file in memory (BMP, PNG, ...). Zero or kDefault sizes and levels come
// from the image (levels kDefault: the full chain); kFormatUnknown gives A8R8G8B8. With a
// non-zero colour key every pixel equal to it (as 0xAARRGGBB) becomes 0x00000000.
Status D3DXCreateTextureFromFileInMemoryEx(Device* device, std::span<const uint8_t> bytes,
                                           uint32_t width, uint32_t height, uint32_t levels,
                                           uint32_t usage, Format format, Pool pool,
                                           uint32_t imageFilter, uint32_t mipFilter,
                                           uint32_t colorKey, TexturePtr* out);
// The same from the program's embedded bitmap `id` (ResourceModule::FindBitmap).
Status D3DXCreateTextureFromResourceExA(Device* device, const platform::ResourceModule* module,
                                        int id, uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usage, Format format, Pool pool,
                                        uint32_t imageFilter, uint32_t mipFilter, uint32_t colorKey,
                                        TexturePtr* out);
// A picture only ever drawn, from bitmap `id`, at its own size with one level: where the
// module's bitmaps last the process it is decoded when first read (the header is checked
// now) and let go again once drawn (the backend has its copy); elsewhere it loads as above.
// Writing to it keeps what was written.
Status CreateDrawnTextureFromResource(Device* device, const platform::ResourceModule* module,
                                      int id, Format format, Pool pool, uint32_t colorKey,
                                      TexturePtr* out);
// The same for a picture file, at its own size, `levels` as above: the file's bytes are read
// and decoded now (a file that does not decode is refused), then kept, and every level is
// made from them when first read.
Status CreateDrawnTextureFromFile(Device* device, const char* path, uint32_t levels,
                                  Format format, Pool pool, TexturePtr* out);
Status D3DXCreateTextureFromFileExA(Device* device, const char* path, uint32_t width,
                                    uint32_t height, uint32_t levels, uint32_t usage, Format format,
                                    Pool pool, uint32_t imageFilter, uint32_t mipFilter,
                                    uint32_t colorKey, TexturePtr* out);
// Sizes and format from the image, full chain, managed pool, no colour key.
Status D3DXCreateTextureFromFileA(Device* device, const char* path, TexturePtr* out);

// D3DXLoadSurfaceFromSurface of level 0 of `source` onto level 0 of `destination`, unfiltered,
// without colour key: how paint surfaces, their undo copies and model textures are copied.
Status CopyLevel0(Texture* destination, Texture* source);

// A pixel copy between surfaces. Palettes must be null and rectangles null (whole surfaces);
// with filter::kNone and no colour key, same-size surfaces get an exact copy, and a smaller
// destination gets the top-left part of the source (a larger one is padded with 0).
Status D3DXLoadSurfaceFromSurface(Surface* destination, const void* destinationPalette,
                                  const platform::Rect* destinationRect, Surface* source,
                                  const void* sourcePalette, const platform::Rect* sourceRect,
                                  uint32_t filter, uint32_t colorKey);

// The back buffer as a PNG file.
Status WriteBackBufferPng(Device* device, const char* path);
// 0xAARRGGBB pixels, rows top to bottom, as the bytes of a PNG file; empty on failure.
std::vector<uint8_t> EncodePng(const uint32_t* argb, uint32_t width, uint32_t height);

// Draws textures unscaled at pixel positions. Draw saves the device's states, draws one
// alpha-blended quad whose texels land exactly on pixels, and restores the states.
class Sprite {
 public:
  explicit Sprite(Device* device) : device_(device) {}
  ~Sprite();
  // sourceRect null: the whole level 0. scaling null: 1:1. Rotation must be 0 (the program
  // never turns a sprite). translation: top-left corner in back-buffer pixels.
  Status Draw(Texture* texture, const platform::Rect* sourceRect, const Vec2* scaling,
              const Vec2* rotationCenter, float rotation, const Vec2* translation, uint32_t color);

 private:
  Device* device_;
};
Status D3DXCreateSprite(Device* device, SpritePtr* out);

// Source geometry of a mesh: one entry per vertex in positions (normals and uvs empty or the
// same length), three indices per face, one attribute (material id) per face.
struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint16_t> indices;
  std::vector<uint32_t> attributes;
};

struct AttributeRange {
  uint32_t attributeId = 0;
  uint32_t faceStart = 0, faceCount = 0;
  uint32_t vertexStart = 0, vertexCount = 0;
};

// Triangles in one vertex buffer and one 16-bit index buffer, faces grouped by attribute so a
// subset draws in one call.
class Mesh {
 public:
  // Vertex format: position, plus normal and uv when the data has them.
  static Status Create(Device* device, const MeshData& data, uint32_t options, MeshPtr* out);

  Status CloneToFormat(uint32_t options, uint32_t format, Device* device, MeshPtr* out) const;
  // Smooth per-vertex normals: each vertex gets the normalised sum of the unit normals of
  // the faces that use it. Needs a format with normals.
  Status ComputeNormals();
  Status DrawSubset(uint32_t attributeId);

  uint32_t GetFVF() const { return format_; }
  uint32_t GetNumVertices() const { return vertexCount_; }
  uint32_t GetNumFaces() const { return faceCount_; }
  const std::vector<AttributeRange>& GetAttributeTable() const { return ranges_; }
  VertexBuffer* vertexBuffer() const { return vertices_.get(); }
  IndexBuffer* indexBuffer() const { return indices_.get(); }
  Device* device() const { return device_; }

 private:
  struct Key {};

 public:
  explicit Mesh(Key) {}

 private:
  Device* device_ = nullptr;
  uint32_t format_ = 0;
  uint32_t options_ = 0;
  uint32_t vertexCount_ = 0, faceCount_ = 0;
  VertexBufferPtr vertices_;
  IndexBufferPtr indices_;
  std::vector<uint32_t> attributes_;  // per face, in buffer order
  std::vector<AttributeRange> ranges_;
};
Status D3DXComputeNormals(Mesh* mesh, const uint32_t* adjacency);

}  // namespace gfx
