// SPDX-License-Identifier: GPL-3.0-or-later
// CPartMesh: one part of one plane, loaded from an embedded X text. It keeps a master copy of
// its geometry in system memory (survives a device reset) and a device copy that is drawn.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "aircraft/x_reader.h"
#include "shell/graphics/graphics.h"
#include "shell/platform/resource_types.h"
#include "shell/status.h"

// The program's module has no resource of that type and name.
constexpr Status kResourceNotFound = MakeStatus(0x80070716);

// Finds a media file by name: fills *dest with a path that opens (or the name unchanged) and
// fails when there is none. CAppShell::FindMediaFile has this shape.
using MediaLookup = std::function<Status(std::string* dest, const char* name)>;

// The mesh texts read are kept, up to this many bytes of what was read from them, so that a
// part read again (every part of both planes at a model change) is not parsed again.
constexpr size_t kMaxParsedMeshBytes = size_t(3) << 20;
size_t ParsedMeshBytes();
void ForgetParsedMeshes();

class CPartMesh {
 public:
  CPartMesh() = default;

  // Reads the "XOF" resource `resourceName` of `module` into the master copy and creates the
  // textures its materials name (looked up with findMedia; none when that fails). A texture
  // that cannot be made leaves its entry none and the load goes on. When error is given and
  // the text is refused, it says where and why.
  Status LoadFromResource(gfx::Device* device, const platform::ResourceModule* module,
                          const char* resourceName, const MediaLookup& findMedia,
                          XReadError* error = nullptr);
  // Converts both copies to the format and recomputes their normals from the faces.
  Status SetVertexFormat(gfx::Device* device, uint32_t formatCode);
  Status CreateDeviceCopy(gfx::Device* device);
  Status ReleaseDeviceCopy();
  Status Destroy();
  // Opaque subsets (diffuse alpha 1 or more) in the first pass, the others in the second.
  Status Render(gfx::Device* device, bool drawOpaque, bool drawTranslucent);

  gfx::MeshPtr masterMesh;
  gfx::MeshPtr deviceMesh;
  uint32_t materialCount = 0;
  std::vector<gfx::Material> materials;
  std::vector<gfx::TexturePtr> textures;
};
