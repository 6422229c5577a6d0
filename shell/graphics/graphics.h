// The device and D3DX-shaped API that everything draws with.
#pragma once

#include <memory>

#include "shell/graphics/graphics_types.h"
#include "shell/graphics/math_types.h"
#include "shell/status.h"

namespace gfx {

class Texture;
class VertexBuffer;
class IndexBuffer;
class Sprite;

class GraphicsSystem {
 public:
  virtual ~GraphicsSystem() = default;
  virtual Status GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) = 0;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual Status TestCooperativeLevel() = 0;
  virtual Status Reset(PresentParameters* params) = 0;
  virtual Status GetBackBufferDesc(SurfaceDesc* desc) = 0;
  virtual Status Present() = 0;
};

using GraphicsSystemPtr = std::unique_ptr<GraphicsSystem>;
using DevicePtr = std::unique_ptr<Device>;
using TexturePtr = std::shared_ptr<Texture>;
using VertexBufferPtr = std::shared_ptr<VertexBuffer>;
using IndexBufferPtr = std::shared_ptr<IndexBuffer>;
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace gfx
