// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/part_mesh.h"

#include <algorithm>
#include <string_view>

namespace {

// One test for both passes, so every subset lands in exactly one of them.
bool IsOpaque(const gfx::Material& m) {
  return !(m.diffuse.a < 1.0f);
}

}  // namespace

Status CPartMesh::LoadFromResource(gfx::Device* device, const platform::ResourceModule* module,
                                   const char* resourceName, const MediaLookup& findMedia,
                                   XReadError* error) {
  Destroy();
  if (!device || !module || !resourceName) return status::kInvalidArgument;
  const std::span<const uint8_t> bytes = module->FindData("XOF", resourceName);
  if (bytes.empty()) return kResourceNotFound;

  XMesh x;
  if (Status s = ReadXText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &x, error);
      Failed(s))
    return s;
  if (Status s = gfx::Mesh::Create(device, x.geometry, gfx::mesh_options::kSystemMem, &masterMesh);
      Failed(s))
    return s;

  materialCount = uint32_t(x.materials.size());
  materials.resize(materialCount);
  textures.assign(materialCount, nullptr);
  for (uint32_t i = 0; i < materialCount; ++i) {
    materials[i] = x.materials[i].material;
    materials[i].ambient = materials[i].diffuse;
    const std::string& file = x.materials[i].textureFile;
    if (file.empty()) continue;
    // A failed lookup leaves the bare name, which the loader then tries as it is.
    std::string path = file;
    if (findMedia) findMedia(&path, file.c_str());
    gfx::TexturePtr texture;
    if (Succeeded(gfx::D3DXCreateTextureFromFileA(device, path.c_str(), &texture)))
      textures[i] = std::move(texture);
  }
  return status::kOk;
}

Status CPartMesh::SetVertexFormat(gfx::Device* device, uint32_t formatCode) {
  gfx::MeshPtr master, copy;
  if (masterMesh &&
      Failed(masterMesh->CloneToFormat(gfx::mesh_options::kSystemMem, formatCode, device, &master)))
    return status::kFail;
  if (deviceMesh &&
      Failed(deviceMesh->CloneToFormat(gfx::mesh_options::kManaged, formatCode, device, &copy)))
    return status::kFail;
  if (masterMesh) masterMesh = std::move(master);
  if (deviceMesh) deviceMesh = std::move(copy);
  // The text's normals never reach the screen. A format without normals has none to compute.
  if (formatCode & gfx::fvf::kNormal) {
    if (masterMesh) gfx::D3DXComputeNormals(masterMesh.get(), nullptr);
    if (deviceMesh) gfx::D3DXComputeNormals(deviceMesh.get(), nullptr);
  }
  return status::kOk;
}

Status CPartMesh::CreateDeviceCopy(gfx::Device* device) {
  if (!masterMesh) return status::kFail;
  gfx::MeshPtr copy;
  if (Failed(masterMesh->CloneToFormat(gfx::mesh_options::kManaged, masterMesh->GetFVF(), device,
                                       &copy)))
    return status::kFail;
  deviceMesh = std::move(copy);
  return status::kOk;
}

Status CPartMesh::ReleaseDeviceCopy() {
  deviceMesh.reset();
  return status::kOk;
}

Status CPartMesh::Destroy() {
  ReleaseDeviceCopy();
  textures.clear();
  materials.clear();
  masterMesh.reset();
  materialCount = 0;
  return status::kOk;
}

Status CPartMesh::Render(gfx::Device* device, bool drawOpaque, bool drawTranslucent) {
  if (!deviceMesh || !device) return status::kFail;
  // The fields are public; never read past what is there.
  const uint32_t count =
      std::min<uint32_t>(materialCount, uint32_t(std::min(materials.size(), textures.size())));
  for (const bool opaquePass : {true, false}) {
    if (!(opaquePass ? drawOpaque : drawTranslucent)) continue;
    for (uint32_t i = 0; i < count; ++i) {
      if (IsOpaque(materials[i]) != opaquePass) continue;
      device->SetMaterial(materials[i]);
      device->SetTexture(0, textures[i].get());
      deviceMesh->DrawSubset(i);
    }
  }
  return status::kOk;
}
