// CPartMesh: one part of one plane, loaded from an embedded X text.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/graphics/graphics.h"
#include "shell/status.h"

class CPartMesh {
 public:
  CPartMesh() = default;

  Status LoadFromResource(gfx::Device* device, const char* resourceName);
  Status SetVertexFormat(gfx::Device* device, uint32_t formatCode);
  Status CreateDeviceCopy(gfx::Device* device);
  Status ReleaseDeviceCopy();
  Status Destroy();
  Status Render(gfx::Device* device, bool drawOpaque, bool drawTranslucent);

  uint32_t materialCount = 0;
  std::vector<gfx::Material> materials;
  std::vector<gfx::TexturePtr> textures;
};
