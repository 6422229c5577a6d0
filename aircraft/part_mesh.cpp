#include "aircraft/part_mesh.h"

// FIXME: the X-text reader and the mesh geometry arrive with the part meshes; until then a
// mesh stays empty, so loading finds nothing and drawing fails as it does after Destroy.
Status CPartMesh::LoadFromResource(gfx::Device*, const char*) {
  return status::kFail;
}
Status CPartMesh::SetVertexFormat(gfx::Device*, uint32_t) {
  return status::kOk;
}
Status CPartMesh::CreateDeviceCopy(gfx::Device*) {
  return status::kFail;
}
Status CPartMesh::ReleaseDeviceCopy() {
  return status::kOk;
}
Status CPartMesh::Destroy() {
  materials.clear();
  textures.clear();
  materialCount = 0;
  return status::kOk;
}
Status CPartMesh::Render(gfx::Device*, bool, bool) {
  return status::kFail;
}
