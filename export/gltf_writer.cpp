// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/gltf_writer.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#include "export/paint_png.h"
#include "shell/graphics/matrix.h"

namespace exporter {
namespace {

// Appends raw bytes to buffer 0 on a 4-byte boundary and returns a view of them.
int AddView(tinygltf::Model& m, const void* data, size_t bytes, int target) {
  auto& buffer = m.buffers[0].data;
  while (buffer.size() % 4) buffer.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = buffer.size();
  view.byteLength = bytes;
  view.target = target;
  const auto* p = static_cast<const uint8_t*>(data);
  buffer.insert(buffer.end(), p, p + bytes);
  m.bufferViews.push_back(view);
  return int(m.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& m, int view, int componentType, int type, size_t count,
                std::vector<double> min = {}, std::vector<double> max = {}) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.type = type;
  a.count = count;
  a.minValues = std::move(min);
  a.maxValues = std::move(max);
  m.accessors.push_back(a);
  return int(m.accessors.size() - 1);
}

// Left-handed to right-handed: z changes sign.
gfx::Vec3 Mirror(gfx::Vec3 v) {
  return {v.x, v.y, -v.z};
}

// The roughness of a Blinn-Phong exponent (alpha = sqrt(2 / (n + 2))).
double RoughnessOf(const gfx::Material& mat) {
  const bool hasSpecular = mat.specular.r + mat.specular.g + mat.specular.b > 0;
  if (!hasSpecular || mat.power <= 0) return 1.0;
  return std::clamp(std::sqrt(2.0 / (mat.power + 2.0)), 0.0, 1.0);
}

// The program lights and shows its colours as they are, i.e. as sRGB values; glTF colour
// factors are linear (its textures are sRGB already).
double Linear(float srgb) {
  const double c = std::clamp(double(srgb), 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Identical materials are written once and shared; the name says what the material is.
int AddMaterial(tinygltf::Model& m, const gfx::Material& mat, int texture, bool transmits) {
  tinygltf::Material g;
  g.pbrMetallicRoughness.baseColorFactor = {Linear(mat.diffuse.r), Linear(mat.diffuse.g),
                                            Linear(mat.diffuse.b), mat.diffuse.a};
  g.pbrMetallicRoughness.metallicFactor = 0.0;
  g.pbrMetallicRoughness.roughnessFactor = RoughnessOf(mat);
  if (mat.emissive.r > 0 || mat.emissive.g > 0 || mat.emissive.b > 0)
    g.emissiveFactor = {Linear(mat.emissive.r), Linear(mat.emissive.g), Linear(mat.emissive.b)};
  if (texture >= 0) g.pbrMetallicRoughness.baseColorTexture.index = texture;
  if (mat.diffuse.a < 1.0f) g.alphaMode = "BLEND";
  // Glass: a viewer with transmission shows what is behind it through the surface; the blend
  // stays for the viewers without it.
  if (transmits && mat.diffuse.a < 1.0f) {
    tinygltf::Value::Object ext;
    ext["transmissionFactor"] = tinygltf::Value(1.0 - mat.diffuse.a);
    g.extensions["KHR_materials_transmission"] = tinygltf::Value(ext);
  }
  char name[64];
  std::snprintf(name, sizeof name, "%s #%02X%02X%02X%s",
                texture >= 0 ? "Paint" : (transmits ? "Glass" : "Colour"),
                unsigned(std::lround(std::clamp(mat.diffuse.r, 0.0f, 1.0f) * 255)),
                unsigned(std::lround(std::clamp(mat.diffuse.g, 0.0f, 1.0f) * 255)),
                unsigned(std::lround(std::clamp(mat.diffuse.b, 0.0f, 1.0f) * 255)),
                texture >= 0 ? (" " + m.images[m.textures[texture].source].name).c_str() : "");
  g.name = name;
  for (size_t i = 0; i < m.materials.size(); ++i)
    if (m.materials[i] == g) return int(i);
  m.materials.push_back(g);
  return int(m.materials.size() - 1);
}

// The canopy is blended by its colour (source colour, 1 - source colour), so its colour is
// its opacity: a dark canopy lets most of what is behind it through. glTF blends by alpha,
// which therefore becomes the mean of the colour.
gfx::Material SeenMaterial(PartKind kind, gfx::Material mat) {
  if (kind == PartKind::CANOPY) mat.diffuse.a = (mat.diffuse.r + mat.diffuse.g + mat.diffuse.b) / 3;
  return mat;
}

// The world matrix as translation and scale; the assembly never rotates a group.
bool Decompose(const gfx::Matrix& w, std::vector<double>* translation, std::vector<double>* scale) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      if (r != c && w.m[r][c] != 0.0f) return false;
  if (w.m[0][3] != 0 || w.m[1][3] != 0 || w.m[2][3] != 0 || w.m[3][3] != 1) return false;
  const gfx::Vec3 t = Mirror({w.m[3][0], w.m[3][1], w.m[3][2]});
  *translation = {t.x, t.y, t.z};
  *scale = {w.m[0][0], w.m[1][1], w.m[2][2]};
  return true;
}

}  // namespace

std::string GeneratorName() {
  return "Wingloft " WINGLOFT_VERSION;
}

std::vector<uint8_t> WriteGltf(const ExportPlane& plane, GltfContainer container,
                               std::string* error, double metresPerUnit) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = GeneratorName();
  m.buffers.resize(1);
  m.defaultScene = 0;
  m.scenes.resize(1);

  tinygltf::Node root;
  root.name = "Plane";
  root.scale = {metresPerUnit, metresPerUnit, metresPerUnit};
  // The group nodes, made when their first part comes.
  std::vector<std::pair<std::string, tinygltf::Node>> groups;
  const auto groupOf = [&](const std::string& name) -> tinygltf::Node& {
    for (auto& [n, node] : groups)
      if (n == name) return node;
    groups.emplace_back(name, tinygltf::Node{});
    groups.back().second.name = name;
    return groups.back().second;
  };
  bool transmission = false;

  // One texture per paint image that some part wears.
  std::array<int, kSurfaceCount> textureOfSurface;
  textureOfSurface.fill(-1);
  tinygltf::Sampler sampler;
  sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
  sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR_MIPMAP_LINEAR;
  sampler.wrapS = sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
  m.samplers.push_back(sampler);
  for (const ExportPart& part : plane.parts) {
    const int s = part.surface;
    if (s < 0 || textureOfSurface[s] >= 0) continue;
    const platform::ArgbImage& img = plane.paint[s];
    const std::vector<uint8_t> png = EncodePaintPng(img);
    if (png.empty()) {
      *error = "cannot encode paint image " + SurfaceCode(s).value;
      return {};
    }
    tinygltf::Image image;
    image.name = SurfaceCode(s).value;
    image.mimeType = "image/png";
    image.bufferView = AddView(m, png.data(), png.size(), 0);
    m.images.push_back(image);
    tinygltf::Texture texture;
    texture.sampler = 0;
    texture.source = int(m.images.size() - 1);
    m.textures.push_back(texture);
    textureOfSurface[s] = int(m.textures.size() - 1);
  }

  for (const ExportPart& part : plane.parts) {
    const size_t n = part.positions.size();
    if (n == 0 || part.normals.size() != n || part.uvs.size() != n) {
      *error = part.name + ": incomplete geometry";
      return {};
    }
    std::vector<gfx::Vec3> positions(n), normals(n);
    std::vector<double> lo(3, std::numeric_limits<double>::max()), hi(3, -lo[0]);
    for (size_t i = 0; i < n; ++i) {
      positions[i] = Mirror(part.positions[i]);
      // A vertex that no face with an area uses has no normal; glTF wants a unit one.
      normals[i] =
          gfx::D3DXVec3Length(part.normals[i]) > 0 ? Mirror(part.normals[i]) : gfx::Vec3{0, 1, 0};
      const float c[3] = {positions[i].x, positions[i].y, positions[i].z};
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], double(c[k]));
        hi[k] = std::max(hi[k], double(c[k]));
      }
    }
    const int position =
        AddAccessor(m, AddView(m, positions.data(), n * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n, lo, hi);
    const int normal =
        AddAccessor(m, AddView(m, normals.data(), n * 12, TINYGLTF_TARGET_ARRAY_BUFFER),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
    // Only a part that wears a paint image has texture coordinates that anything reads.
    const int uv =
        part.surface < 0
            ? -1
            : AddAccessor(m, AddView(m, part.uvs.data(), n * 8, TINYGLTF_TARGET_ARRAY_BUFFER),
                          TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);

    // One primitive per material. A mirror keeps a face's turn as seen from its front, so
    // the clockwise front faces are still clockwise: each triangle is written in reverse to
    // become the counter-clockwise front face glTF wants.
    const std::string label = PartLabel(part.kind);
    tinygltf::Mesh mesh;
    mesh.name = label;
    for (uint32_t mat = 0; mat < part.materials.size(); ++mat) {
      std::vector<uint16_t> indices;
      for (size_t f = 0; f < part.faceMaterials.size(); ++f)
        if (part.faceMaterials[f] == mat)
          indices.insert(indices.end(),
                         {part.indices[f * 3], part.indices[f * 3 + 2], part.indices[f * 3 + 1]});
      if (indices.empty()) continue;
      tinygltf::Primitive prim;
      prim.mode = TINYGLTF_MODE_TRIANGLES;
      prim.attributes["POSITION"] = position;
      prim.attributes["NORMAL"] = normal;
      const int texture = mat == 0 && part.surface >= 0 ? textureOfSurface[part.surface] : -1;
      if (texture >= 0) prim.attributes["TEXCOORD_0"] = uv;
      prim.indices = AddAccessor(
          m, AddView(m, indices.data(), indices.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
          TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, indices.size());
      const bool glass = part.kind == PartKind::CANOPY;
      prim.material = AddMaterial(m, SeenMaterial(part.kind, part.materials[mat]), texture, glass);
      transmission |= m.materials[prim.material].extensions.count("KHR_materials_transmission") > 0;
      mesh.primitives.push_back(prim);
    }
    if (mesh.primitives.empty()) continue;
    m.meshes.push_back(mesh);

    tinygltf::Node node;
    node.name = label;
    node.mesh = int(m.meshes.size() - 1);
    if (!Decompose(part.world, &node.translation, &node.scale)) {
      *error = part.name + ": the group matrix turns the part";
      return {};
    }
    m.nodes.push_back(node);
    groupOf(GroupLabel(part.kind)).children.push_back(int(m.nodes.size() - 1));
  }
  for (auto& [name, node] : groups) {
    m.nodes.push_back(node);
    root.children.push_back(int(m.nodes.size() - 1));
  }
  m.nodes.push_back(root);
  if (transmission) m.extensionsUsed.push_back("KHR_materials_transmission");
  m.scenes[0].nodes = {int(m.nodes.size() - 1)};

  tinygltf::TinyGLTF writer;
  std::ostringstream out;
  const bool binary = container == GltfContainer::Binary;
  if (!writer.WriteGltfSceneToStream(&m, out, /*prettyPrint=*/!binary, binary)) {
    *error = "the glTF writer failed";
    return {};
  }
  const std::string bytes = out.str();
  return {bytes.begin(), bytes.end()};
}

}  // namespace exporter
