// SPDX-License-Identifier: GPL-3.0-or-later
// Meshes: one vertex buffer, one 16-bit index buffer, faces grouped by attribute.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "shell/graphics/graphics.h"
#include "shell/graphics/matrix.h"

namespace gfx {

namespace {

// Builds triangle meshes from plain arrays, converts them between vertex formats, recomputes their
// normals and draws them one attribute at a time. LayoutOf turns a format into byte offsets, and
// the code that writes or converts vertices goes through it, so the offsets must match what the
// device expects for that format. Create sorts faces by attribute and records one range per
// attribute; CloneToFormat copies that order and those ranges unchanged, and DrawSubset relies on
// them to draw a subset with a single call.
struct Layout {
  uint32_t size = 0;
  int normal = -1, diffuse = -1, uv = -1;  // byte offsets, -1 when absent
};

// The order of the tests is the order of the components in memory: position, normal, diffuse, uv.
// A format with normal and uv gives normal 12, uv 24, size 32; adding diffuse moves uv to 28 and
// the size to 36.
Layout LayoutOf(uint32_t format) {
  Layout l;
  l.size = 12;
  if (format & fvf::kNormal) l.normal = int(l.size), l.size += 12;
  if (format & fvf::kDiffuse) l.diffuse = int(l.size), l.size += 4;
  if (format & fvf::kTex1) l.uv = int(l.size), l.size += 8;
  return l;
}

bool IsMeshFormat(uint32_t format) {
  // The bits under 0x00E must equal kXyz exactly, because LayoutOf gives the first 12 bytes to a
  // plain three-float position.
  return (format & 0x00E) == fvf::kXyz && VertexSize(format) != 0;
}

}  // namespace

// Normals, uvs and attributes may each be empty, but otherwise need one entry per vertex, or per
// face for attributes. *out is set only at the end, so a failure leaves the caller's pointer as it
// was.
Status Mesh::Create(Device* device, const MeshData& data, uint32_t options, MeshPtr* out) {
  if (!device || !out) return status::kInvalidCall;
  const size_t n = data.positions.size();
  const size_t faces = data.indices.size() / 3;
  // The index buffer's length is 32-bit: more faces would wrap it and overrun it.
  if (n == 0 || n > 65536 || faces == 0 || faces > UINT32_MAX / 6 || data.indices.size() % 3 != 0 ||
      (!data.normals.empty() && data.normals.size() != n) ||
      (!data.uvs.empty() && data.uvs.size() != n) ||
      (!data.attributes.empty() && data.attributes.size() != faces))
    return status::kInvalidCall;
  // Checked before anything is allocated; the vertex range computed for each subset below then
  // stays inside the vertex buffer.
  for (uint16_t i : data.indices)
    if (i >= n) return status::kInvalidCall;

  MeshPtr mesh = std::make_shared<Mesh>(Key{});
  mesh->device_ = device;
  mesh->options_ = options;
  mesh->format_ =
      fvf::kXyz | (data.normals.empty() ? 0 : fvf::kNormal) | (data.uvs.empty() ? 0 : fvf::kTex1);
  mesh->vertexCount_ = uint32_t(n);
  mesh->faceCount_ = uint32_t(faces);
  const Layout layout = LayoutOf(mesh->format_);
  const Pool pool = (options & mesh_options::kSystemMem) == mesh_options::kSystemMem
                        ? kPoolSystemMem
                        : kPoolManaged;
  if (Status s = device->CreateVertexBuffer(uint32_t(n * layout.size), 0, mesh->format_, pool,
                                            &mesh->vertices_);
      Failed(s))
    return s;
  if (Status s =
          device->CreateIndexBuffer(uint32_t(faces * 6), 0, kFormatIndex16, pool, &mesh->indices_);
      Failed(s))
    return s;
  uint8_t* v = nullptr;
  mesh->vertices_->Lock(0, 0, &v, 0);
  for (size_t i = 0; i < n; ++i) {
    uint8_t* p = v + i * layout.size;
    std::memcpy(p, &data.positions[i], 12);
    if (layout.normal >= 0) std::memcpy(p + layout.normal, &data.normals[i], 12);
    if (layout.uv >= 0) std::memcpy(p + layout.uv, &data.uvs[i], 8);
  }
  mesh->vertices_->Unlock();

  // Stable order by attribute so that each subset is one contiguous range.
  std::vector<uint32_t> order(faces);
  // Sorts face numbers rather than faces, so the index triples and the attributes can both be read
  // through the same order. Attributes {1, 0, 1} give the order {1, 0, 2}: faces with equal
  // attributes keep their given sequence.
  std::iota(order.begin(), order.end(), 0u);
  const auto attr = [&](uint32_t f) { return data.attributes.empty() ? 0u : data.attributes[f]; };
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return attr(a) < attr(b); });
  uint8_t* ib = nullptr;
  mesh->indices_->Lock(0, 0, &ib, 0);
  auto* idx = reinterpret_cast<uint16_t*>(ib);
  for (size_t k = 0; k < faces; ++k) {
    const uint32_t f = order[k];
    for (int c = 0; c < 3; ++c) idx[k * 3 + c] = data.indices[f * 3 + c];
    mesh->attributes_.push_back(attr(f));
  }
  mesh->indices_->Unlock();

  // Starts a new range whenever the attribute changes. Sorted attributes {0, 1, 1} give attribute
  // 0 with faceStart 0 and faceCount 1, then attribute 1 with faceStart 1 and faceCount 2.
  for (uint32_t k = 0; k < faces; ++k) {
    if (mesh->ranges_.empty() || mesh->ranges_.back().attributeId != mesh->attributes_[k])
      mesh->ranges_.push_back({mesh->attributes_[k], k, 0, 0, 0});
    ++mesh->ranges_.back().faceCount;
  }
  // Finds the span of vertices each subset touches, which DrawSubset hands to the device. Indices
  // 4, 7, 5 give vertexStart 4 and vertexCount 4, counting vertex 6 although no face uses it.
  // Reading idx after Unlock works because the pointer leads into the buffer's own bytes, which
  // Unlock leaves in place.
  for (AttributeRange& r : mesh->ranges_) {
    uint32_t lo = UINT32_MAX, hi = 0;
    for (uint32_t i = r.faceStart * 3; i < (r.faceStart + r.faceCount) * 3; ++i)
      lo = std::min<uint32_t>(lo, idx[i]), hi = std::max<uint32_t>(hi, idx[i]);
    r.vertexStart = lo;
    r.vertexCount = hi - lo + 1;
  }
  *out = std::move(mesh);
  return status::kOk;
}

// Makes an independent copy with its own buffers, possibly on another device. Components that the
// new format lacks are dropped.
Status Mesh::CloneToFormat(uint32_t options, uint32_t format, Device* device, MeshPtr* out) const {
  if (!device || !out || !IsMeshFormat(format)) return status::kInvalidCall;
  MeshPtr mesh = std::make_shared<Mesh>(Key{});
  mesh->device_ = device;
  mesh->options_ = options;
  mesh->format_ = format;
  mesh->vertexCount_ = vertexCount_;
  mesh->faceCount_ = faceCount_;
  // The index buffer is copied byte for byte below, so face order and vertex numbers stay the same
  // and these tables remain valid for the copy.
  mesh->attributes_ = attributes_;
  mesh->ranges_ = ranges_;
  const Layout from = LayoutOf(format_), to = LayoutOf(format);
  const Pool pool = (options & mesh_options::kSystemMem) == mesh_options::kSystemMem
                        ? kPoolSystemMem
                        : kPoolManaged;
  if (Status s =
          device->CreateVertexBuffer(vertexCount_ * to.size, 0, format, pool, &mesh->vertices_);
      Failed(s))
    return s;
  if (Status s =
          device->CreateIndexBuffer(indices_->length(), 0, kFormatIndex16, pool, &mesh->indices_);
      Failed(s))
    return s;
  uint8_t* dst = nullptr;
  mesh->vertices_->Lock(0, 0, &dst, 0);
  const uint8_t* src = vertices_->data();
  for (uint32_t i = 0; i < vertexCount_; ++i) {
    const uint8_t* s = src + size_t(i) * from.size;
    uint8_t* d = dst + size_t(i) * to.size;
    std::memcpy(d, s, 12);
    // Components the source lacks start as zero (a white colour for diffuse).
    if (to.normal >= 0 && from.normal >= 0) std::memcpy(d + to.normal, s + from.normal, 12);
    if (to.diffuse >= 0) {
      const uint32_t white = 0xFFFFFFFF;
      std::memcpy(d + to.diffuse,
                  from.diffuse >= 0 ? s + from.diffuse : reinterpret_cast<const uint8_t*>(&white),
                  4);
    }
    if (to.uv >= 0 && from.uv >= 0) std::memcpy(d + to.uv, s + from.uv, 8);
  }
  mesh->vertices_->Unlock();
  uint8_t* ib = nullptr;
  mesh->indices_->Lock(0, 0, &ib, 0);
  std::memcpy(ib, indices_->data(), indices_->length());
  mesh->indices_->Unlock();
  *out = std::move(mesh);
  return status::kOk;
}

// Replaces the stored normals with smooth ones, averaged over the faces that share a vertex index.
// Vertices at the same position but with different indices are not merged, so an edge between them
// stays hard.
Status Mesh::ComputeNormals() {
  if (!(format_ & fvf::kNormal)) return status::kInvalidCall;
  const Layout layout = LayoutOf(format_);
  uint8_t* v = nullptr;
  if (Status s = vertices_->Lock(0, 0, &v, 0); Failed(s)) return s;
  std::vector<Vec3> sums(vertexCount_);
  const uint16_t* idx = indices_->data();
  const auto position = [&](uint16_t i) {
    Vec3 p;
    std::memcpy(&p, v + size_t(i) * layout.size, 12);
    return p;
  };
  for (uint32_t f = 0; f < faceCount_; ++f) {
    const uint16_t a = idx[f * 3], b = idx[f * 3 + 1], c = idx[f * 3 + 2];
    const Vec3 pa = position(a);
    // Clockwise front faces in left-handed space: (b - a) x (c - a) points to the viewer.
    const Vec3 n = D3DXVec3Normalize(D3DXVec3Cross(position(b) - pa, position(c) - pa));
    // Each face adds a unit vector, so large and small triangles weigh the same. A triangle
    // without area adds zero.
    for (uint16_t i : {a, b, c}) sums[i] = sums[i] + n;
  }
  for (uint32_t i = 0; i < vertexCount_; ++i) {
    // Faces pointing to (0, 0, -1) and (1, 0, 0) sum to (1, 0, -1), which becomes about (0.71, 0,
    // -0.71). A vertex that no face uses gets a zero normal.
    const Vec3 n = D3DXVec3Normalize(sums[i]);
    std::memcpy(v + size_t(i) * layout.size + layout.normal, &n, 12);
  }
  return vertices_->Unlock();
}

// The first match is the whole subset, since the sort in Create leaves one range per attribute.
// The format, stream and indices set here stay on the device afterwards.
Status Mesh::DrawSubset(uint32_t attributeId) {
  const auto it = std::find_if(ranges_.begin(), ranges_.end(), [&](const AttributeRange& r) {
    return r.attributeId == attributeId;
  });
  if (it == ranges_.end()) return status::kOk;  // an empty subset draws nothing
  device_->SetVertexShader(format_);
  device_->SetStreamSource(0, vertices_.get(), VertexSize(format_));
  device_->SetIndices(indices_.get(), 0);
  // Ranges count faces while the device wants a first index, hence the factor 3: faceStart 2
  // begins at index 6.
  return device_->DrawIndexedPrimitive(kPtTriangleList, it->vertexStart, it->vertexCount,
                                       it->faceStart * 3, it->faceCount);
}

// The second argument is ignored.
Status D3DXComputeNormals(Mesh* mesh, const uint32_t*) {
  if (!mesh) return status::kInvalidCall;
  return mesh->ComputeNormals();
}

}  // namespace gfx
