// SPDX-License-Identifier: GPL-3.0-or-later
#include "aircraft/part_mesh.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// One test for both passes, so every subset lands in exactly one of them.
bool IsOpaque(const gfx::Material& m) {
  // The test is negated so that a NaN alpha counts as opaque; alpha 1.0 is opaque too, and 0.99 is
  // translucent.
  return !(m.diffuse.a < 1.0f);
}

// Texts read before, by the hash of their bytes: a model change reads every part of both
// planes again. What they hold is bounded; the least recently used go first.
struct ParsedTexts {
  struct Entry {
    // Shared and const: a load still copying from the mesh keeps it alive even if another thread
    // evicts the entry meanwhile.
    std::shared_ptr<const XMesh> mesh;
    size_t bytes = 0;
    uint64_t lastUse = 0;
  };
  // Guards every field below. ReadText drops it while parsing, so one slow text does not hold up
  // lookups of others.
  std::mutex mutex;
  std::unordered_map<uint64_t, Entry> entries;
  // Equals the sum of the entries' own byte counts; inserting, evicting and forgetting must each
  // keep the two in step.
  size_t bytes = 0;
  // A counter, not a time: each hit or insert takes the next value, so the smallest lastUse marks
  // the entry unused the longest.
  uint64_t clock = 0;
};
ParsedTexts& Parsed() {
  static ParsedTexts parsed;
  return parsed;
}

// An estimate by element counts, without spare vector capacity or the map's own overhead. It must
// be taken once per entry and stored, since eviction subtracts the stored figure.
size_t BytesOf(const XMesh& x) {
  const gfx::MeshData& g = x.geometry;
  size_t n = sizeof(XMesh) + g.positions.size() * sizeof(gfx::Vec3) +
             g.normals.size() * sizeof(gfx::Vec3) + g.uvs.size() * sizeof(gfx::Vec2) +
             g.indices.size() * sizeof(uint16_t) + g.attributes.size() * sizeof(uint32_t);
  for (const XMaterial& m : x.materials) n += sizeof(XMaterial) + m.textureFile.size();
  return n;
}

// The text read, from what was read before when the same bytes were.
Status ReadText(std::span<const uint8_t> bytes, std::shared_ptr<const XMesh>* out,
                XReadError* error) {
  const uint64_t key = gfx::HashBytes(bytes);
  ParsedTexts& parsed = Parsed();
  {
    // A hit is handed out under the lock, because the iterator is valid only while no other thread
    // can erase the entry.
    std::lock_guard lock(parsed.mutex);
    if (auto it = parsed.entries.find(key); it != parsed.entries.end()) {
      it->second.lastUse = ++parsed.clock;
      *out = it->second.mesh;
      return status::kOk;
    }
  }
  auto x = std::make_shared<XMesh>();
  if (Status s = ReadXText({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, x.get(),
                           error);
      Failed(s))
    return s;
  const size_t size = BytesOf(*x);
  *out = x;
  // A mesh larger than the whole budget is still returned, just not kept. This also guarantees
  // that the eviction loop ends: with size within the budget, the loop's condition is false by the
  // time the map is empty, so it never erases from an empty map.
  if (size > kMaxParsedMeshBytes) return status::kOk;
  std::lock_guard lock(parsed.mutex);
  // Another thread may have parsed and stored the same text while the lock was free. Storing it
  // again would add its size to the total twice.
  if (parsed.entries.count(key)) return status::kOk;
  while (parsed.bytes + size > kMaxParsedMeshBytes) {
    auto oldest = parsed.entries.begin();
    for (auto it = parsed.entries.begin(); it != parsed.entries.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    parsed.bytes -= oldest->second.bytes;
    parsed.entries.erase(oldest);
  }
  parsed.entries[key] = {std::move(x), size, ++parsed.clock};
  parsed.bytes += size;
  return status::kOk;
}

}  // namespace

size_t ParsedMeshBytes() {
  ParsedTexts& parsed = Parsed();
  std::lock_guard lock(parsed.mutex);
  return parsed.bytes;
}

// Meshes already handed out stay valid, as their holders share ownership.
void ForgetParsedMeshes() {
  ParsedTexts& parsed = Parsed();
  std::lock_guard lock(parsed.mutex);
  parsed.entries.clear();
  parsed.bytes = 0;
}

Status CPartMesh::LoadFromResource(gfx::Device* device, const platform::ResourceModule* module,
                                   const char* resourceName, const MediaLookup& findMedia,
                                   XReadError* error) {
  // Runs before the argument checks, so a failed call never leaves the previous part in place.
  Destroy();
  if (!device || !module || !resourceName) return status::kInvalidArgument;
  const std::span<const uint8_t> bytes = module->FindData("XOF", resourceName);
  if (bytes.empty()) return kResourceNotFound;

  std::shared_ptr<const XMesh> parsed;
  if (Status s = ReadText(bytes, &parsed, error); Failed(s)) return s;
  const XMesh& x = *parsed;
  if (Status s = gfx::Mesh::Create(device, x.geometry, gfx::mesh_options::kSystemMem, &masterMesh);
      Failed(s))
    return s;

  materialCount = uint32_t(x.materials.size());
  materials.resize(materialCount);
  // One entry per material, null until a texture loads, so that index i means the same material in
  // both arrays.
  textures.assign(materialCount, nullptr);
  for (uint32_t i = 0; i < materialCount; ++i) {
    materials[i] = x.materials[i].material;
    // The reader fills diffuse, specular, emissive and power from the text but no ambient, so
    // ambient takes the diffuse colour here.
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
  // Both clones are made before either member is replaced. If the second one fails, master and
  // device copy still share the old format.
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

// The new copy takes the master's current format and replaces any earlier device copy only once
// the clone has succeeded.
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
      // The material index is also the subset number, because the reader stores a material index
      // as each face's attribute.
      if (IsOpaque(materials[i]) != opaquePass) continue;
      device->SetMaterial(materials[i]);
      // A material without a texture passes null here; skipping the call would leave the previous
      // subset's texture set.
      device->SetTexture(0, textures[i].get());
      deviceMesh->DrawSubset(i);
    }
  }
  return status::kOk;
}
