// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/assimp_writer.h"

#include <assimp/material.h>
#include <assimp/scene.h>

#include <algorithm>
#include <assimp/Exporter.hpp>
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "export/paint_png.h"
#include "shell/graphics/graphics.h"

namespace exporter {
namespace {

// The exporters write through an IO system; this one keeps the files in memory, so that each
// reaches the disk whole (or not at all) through the program's own file writer.
class MemoryStream : public Assimp::IOStream {
 public:
  // The buffer is borrowed and must outlive the stream; MemoryFiles passes one that lives in the
  // caller's FileSet.
  explicit MemoryStream(std::vector<uint8_t>* bytes) : bytes_(bytes) {}
  size_t Read(void*, size_t, size_t) override { return 0; }
  // Writes at the current position and grows the buffer only when the data runs past its end: with
  // 10 bytes held and the position at 8, writing 4 gives 12 bytes, the last two of the old ones
  // overwritten. Returns the number of items, not bytes, as fwrite does.
  size_t Write(const void* data, size_t size, size_t count) override {
    const size_t n = size * count;
    if (at_ + n > bytes_->size()) bytes_->resize(at_ + n);
    std::memcpy(bytes_->data() + at_, data, n);
    at_ += n;
    return count;
  }
  // The end itself is a valid target, anything beyond it is not: in a 10 byte file, an offset of
  // 10 from the start succeeds and 11 fails without moving the position.
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    const size_t base = origin == aiOrigin_SET ? 0 : origin == aiOrigin_CUR ? at_ : bytes_->size();
    if (base + offset > bytes_->size()) return aiReturn_FAILURE;
    at_ = base + offset;
    return aiReturn_SUCCESS;
  }
  size_t Tell() const override { return at_; }
  size_t FileSize() const override { return bytes_->size(); }
  void Flush() override {}

 private:
  std::vector<uint8_t>* bytes_;
  size_t at_ = 0;
};

class MemoryFiles : public Assimp::IOSystem {
 public:
  explicit MemoryFiles(FileSet* files) : files_(files) {}
  bool Exists(const char* name) const override { return files_->count(name) > 0; }
  char getOsSeparator() const override { return '/'; }
  // Serves writing only; any mode not starting with 'w' gets null. The entry appears in the
  // FileSet as soon as the file is opened, so an export that fails later can leave a partial one
  // behind. Opening the same name again starts it from empty.
  Assimp::IOStream* Open(const char* name, const char* mode) override {
    if (!mode || mode[0] != 'w') return nullptr;
    auto& bytes = (*files_)[name];
    bytes.clear();
    return new MemoryStream(&bytes);  // the library hands it back to Close
  }
  void Close(Assimp::IOStream* stream) override { delete stream; }

 private:
  FileSet* files_;
};

// Runs one of the library's exporters on `scene`, the files landing in `files`.
bool Export(const aiScene& scene, const char* format, const std::string& name, FileSet* files,
            std::string* error) {
  Assimp::Exporter exporter;
  exporter.SetIOHandler(new MemoryFiles(files));  // the exporter owns and deletes it
  if (exporter.Export(&scene, format, name) != aiReturn_SUCCESS) {
    *error = std::string("the ") + format + " exporter failed: " + exporter.GetErrorString();
    return false;
  }
  return true;
}

// An aiScene owns what its arrays point to; these fill them from vectors.
template <typename T>
T** Array(std::vector<T*>& items, unsigned* count) {
  *count = unsigned(items.size());
  if (items.empty()) return nullptr;
  T** array = new T*[items.size()];
  std::copy(items.begin(), items.end(), array);
  // The pointers now belong to the new array; emptying the vector leaves a single holder.
  items.clear();
  return array;
}

double Unit(float c) {
  return std::clamp(double(c), 0.0, 1.0);
}

}  // namespace

// Builds a scene with one node per part, gathered under group nodes, and one mesh for each
// material that a part's faces use. Paint images are encoded into `files` along the way, and the
// exporter then adds its own output. On failure the result is false and `error` says why; `files`
// may already hold images by then.
bool WriteObj(const ExportPlane& plane, const std::string& name, double metresPerUnit,
              FileSet* files, std::string* error) {
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode("Plane");
  std::vector<aiMesh*> meshes;
  std::vector<aiMaterial*> materials;
  std::vector<std::pair<std::string, std::vector<aiNode*>>> groups;
  std::vector<std::string> materialKeys;
  // Cuts at the last dot, so "a.b.obj" gives "a.b"; a name without a dot is kept whole. The model
  // and its images share this stem.
  const std::string stem = name.substr(0, name.rfind('.'));

  for (const ExportPart& part : plane.parts) {
    const size_t n = part.positions.size();
    // The vertex loop reads all three arrays with one index, so their lengths must agree.
    if (n == 0 || part.normals.size() != n || part.uvs.size() != n) {
      *error = part.name + ": incomplete geometry";
      return false;
    }
    auto* node = new aiNode(PartLabel(part.kind));
    std::vector<unsigned> nodeMeshes;
    for (uint32_t mat = 0; mat < part.materials.size(); ++mat) {
      std::vector<size_t> faces;
      for (size_t f = 0; f < part.faceMaterials.size(); ++f)
        if (part.faceMaterials[f] == mat) faces.push_back(f);
      // A material no face uses would give a mesh without faces.
      if (faces.empty()) continue;
      // Only a part's first material can carry paint, and only when the part has a surface; the
      // others are exported as plain colours.
      const bool painted = mat == 0 && part.surface >= 0;
      const gfx::Material& m = part.materials[mat];
      // The canopy is blended by its colour: its opacity is the mean of its colour.
      const float opacity =
          part.kind == PartKind::CANOPY ? (m.diffuse.r + m.diffuse.g + m.diffuse.b) / 3 : 1.0f;

      char key[160];
      std::snprintf(key, sizeof key, "%s_%02X%02X%02X%s", painted ? "Paint" : "Colour",
                    unsigned(std::lround(Unit(m.diffuse.r) * 255)),
                    unsigned(std::lround(Unit(m.diffuse.g) * 255)),
                    unsigned(std::lround(Unit(m.diffuse.b) * 255)),
                    painted ? ("_" + SurfaceCode(part.surface).value).c_str() : "");
      std::string materialName = key;
      // Replaces the six letters of "Colour": a canopy material "Colour_8080FF" becomes
      // "Glass_8080FF".
      if (opacity < 1) materialName = "Glass" + materialName.substr(6);
      // Materials are shared across the whole plane by this key, which adds shininess and the
      // summed specular and emissive colours to the name. Meshes whose keys agree use one
      // material.
      const std::string full = materialName + "/" + std::to_string(m.power) + "/" +
                               std::to_string(m.specular.r + m.specular.g + m.specular.b) + "/" +
                               std::to_string(m.emissive.r + m.emissive.g + m.emissive.b);
      auto found = std::find(materialKeys.begin(), materialKeys.end(), full);
      // materialKeys and materials grow together, so a position in one is valid in the other. For
      // a new key the search ends at the end: with three materials known the index is 3, which is
      // where the push below puts the new one.
      unsigned materialIndex = unsigned(found - materialKeys.begin());
      if (found == materialKeys.end()) {
        materialKeys.push_back(full);
        auto* am = new aiMaterial;
        const aiString aname(materialName);
        am->AddProperty(&aname, AI_MATKEY_NAME);
        const aiColor3D kd(m.diffuse.r, m.diffuse.g, m.diffuse.b);
        const aiColor3D ks(m.specular.r, m.specular.g, m.specular.b);
        const aiColor3D ke(m.emissive.r, m.emissive.g, m.emissive.b);
        const aiColor3D ka(m.diffuse.r, m.diffuse.g, m.diffuse.b);
        am->AddProperty(&kd, 1, AI_MATKEY_COLOR_DIFFUSE);
        am->AddProperty(&ka, 1, AI_MATKEY_COLOR_AMBIENT);
        am->AddProperty(&ks, 1, AI_MATKEY_COLOR_SPECULAR);
        am->AddProperty(&ke, 1, AI_MATKEY_COLOR_EMISSIVE);
        am->AddProperty(&m.power, 1, AI_MATKEY_SHININESS);
        am->AddProperty(&opacity, 1, AI_MATKEY_OPACITY);
        if (painted) {
          const std::string png = stem + "_" + SurfaceCode(part.surface).value + ".png";
          const aiString file(png);
          am->AddProperty(&file, AI_MATKEY_TEXTURE_DIFFUSE(0));
          // Several materials may show the same surface; its image is encoded once and found by
          // name afterwards.
          if (!files->count(png)) {
            const platform::ArgbImage& img = plane.paint[part.surface];
            (*files)[png] = EncodePaintPng(img);
            if ((*files)[png].empty()) {
              *error = "cannot encode paint image " + png;
              return false;
            }
          }
        }
        materials.push_back(am);
      }

      // Every corner of the part, baked into the world and mirrored in z; faces reversed to
      // stay counter-clockwise from the front. Normals follow the inverse scale.
      auto* mesh = new aiMesh;
      mesh->mName = PartLabel(part.kind);
      mesh->mMaterialIndex = materialIndex;
      mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
      // Each mesh carries all the part's corners, even those its faces don't use, so that the
      // part's indices can be copied without renumbering.
      mesh->mNumVertices = unsigned(n);
      mesh->mVertices = new aiVector3D[n];
      mesh->mNormals = new aiVector3D[n];
      if (painted) {
        mesh->mTextureCoords[0] = new aiVector3D[n];
        mesh->mNumUVComponents[0] = 2;
      }
      // The scale is read from the matrix diagonal, which assumes a world matrix without rotation
      // and with no zero on the diagonal. Dividing by it keeps normals perpendicular to stretched
      // faces: with a scale of 2 in x, (0.6, 0.8, 0) becomes (0.3, 0.8, 0) before it is
      // normalised.
      const float sx = part.world.m[0][0], sy = part.world.m[1][1], sz = part.world.m[2][2];
      for (size_t i = 0; i < n; ++i) {
        const gfx::Vec3 w = WorldPosition(part, i);
        mesh->mVertices[i] = aiVector3D(float(w.x * metresPerUnit), float(w.y * metresPerUnit),
                                        float(-w.z * metresPerUnit));
        aiVector3D nn(part.normals[i].x / sx, part.normals[i].y / sy, -part.normals[i].z / sz);
        // A zero normal has no direction to scale to length 1 and stays zero.
        if (nn.Length() > 0) nn.Normalize();
        mesh->mNormals[i] = nn;
        // OBJ's texture rows run upwards.
        if (painted) mesh->mTextureCoords[0][i] = aiVector3D(part.uvs[i].x, 1 - part.uvs[i].y, 0);
      }
      mesh->mNumFaces = unsigned(faces.size());
      mesh->mFaces = new aiFace[faces.size()];
      for (size_t k = 0; k < faces.size(); ++k) {
        const size_t f = faces[k];
        aiFace& face = mesh->mFaces[k];
        face.mNumIndices = 3;
        // Swapping the last two corners turns 0, 1, 2 into 0, 2, 1, which undoes the reversal that
        // negating z causes. The two must be changed together.
        face.mIndices =
            new unsigned[3]{part.indices[f * 3], part.indices[f * 3 + 2], part.indices[f * 3 + 1]};
      }
      // Taken before the push, the size is the index the mesh is about to get.
      nodeMeshes.push_back(unsigned(meshes.size()));
      meshes.push_back(mesh);
    }
    node->mNumMeshes = unsigned(nodeMeshes.size());
    node->mMeshes = new unsigned[nodeMeshes.size()];
    std::copy(nodeMeshes.begin(), nodeMeshes.end(), node->mMeshes);
    const std::string group = GroupLabel(part.kind);
    // A linear search keeps the groups in the order in which the parts first name them.
    auto g = std::find_if(groups.begin(), groups.end(), [&](auto& e) { return e.first == group; });
    if (g == groups.end()) g = groups.insert(groups.end(), {group, {}});
    g->second.push_back(node);
  }
  std::vector<aiNode*> groupNodes;
  for (auto& [label, children] : groups) {
    auto* group = new aiNode(label);
    group->addChildren(unsigned(children.size()), children.data());
    groupNodes.push_back(group);
  }
  scene->mRootNode->addChildren(unsigned(groupNodes.size()), groupNodes.data());
  // From here the scene owns the meshes, and after the next line the materials, and frees them
  // when it goes out of scope. Nothing else may delete them.
  scene->mMeshes = Array(meshes, &scene->mNumMeshes);
  scene->mMaterials = Array(materials, &scene->mNumMaterials);
  return Export(*scene, "obj", stem + ".obj", files, error);
}

// Puts every print part into one scene and returns the bytes of a binary STL, or an empty vector
// with `error` set when the export fails. Coordinates are written as given, with no scaling or
// mirroring, so the solids must already be in their final units and orientation.
std::vector<uint8_t> WriteStl(const std::vector<PrintPart>& parts, std::string* error) {
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode("Plane");
  std::vector<aiMesh*> meshes;
  for (const PrintPart& part : parts) {
    auto* mesh = new aiMesh;
    mesh->mName = part.name;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    // A corner per face with the face's normal: the exporter writes each facet's normal from
    // its corners', and a checker compares it with the facet's turn.
    const auto& p = part.solid.positions;
    const auto& t = part.solid.triangles;
    // Three vertices of its own for each triangle, none shared, since neighbouring facets need
    // different normals at the same point.
    mesh->mNumVertices = unsigned(t.size() * 3);
    mesh->mVertices = new aiVector3D[t.size() * 3];
    mesh->mNormals = new aiVector3D[t.size() * 3];
    mesh->mNumFaces = unsigned(t.size());
    mesh->mFaces = new aiFace[t.size()];
    for (size_t k = 0; k < t.size(); ++k) {
      aiVector3D c[3];
      for (int j = 0; j < 3; ++j) c[j] = aiVector3D(p[t[k][j]].x, p[t[k][j]].y, p[t[k][j]].z);
      // The direction follows from the corner order: (0,0,0), (1,0,0), (0,1,0) gives (0,0,1), and
      // swapping two corners turns it round.
      aiVector3D normal = (c[1] - c[0]) ^ (c[2] - c[0]);
      // A triangle without area has a zero cross product; the safe form leaves it at zero instead
      // of dividing by its length.
      normal.NormalizeSafe();
      const unsigned base = unsigned(k * 3);
      for (int j = 0; j < 3; ++j) {
        mesh->mVertices[base + j] = c[j];
        mesh->mNormals[base + j] = normal;
      }
      mesh->mFaces[k].mNumIndices = 3;
      // Corners were stored in threes, so triangle 2 uses vertices 6, 7 and 8.
      mesh->mFaces[k].mIndices = new unsigned[3]{base, base + 1, base + 2};
    }
    meshes.push_back(mesh);
  }
  // All the meshes hang directly on the root node; without these indices they would be in the
  // scene but under no node.
  std::vector<unsigned> all(meshes.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = unsigned(i);
  scene->mRootNode->mNumMeshes = unsigned(all.size());
  scene->mRootNode->mMeshes = new unsigned[all.size()];
  std::copy(all.begin(), all.end(), scene->mRootNode->mMeshes);
  scene->mMeshes = Array(meshes, &scene->mNumMeshes);
  // The meshes keep their default material index of 0, so the scene needs one material for it to
  // refer to, even though it is empty.
  std::vector<aiMaterial*> materials{new aiMaterial};
  scene->mMaterials = Array(materials, &scene->mNumMaterials);
  FileSet files;
  if (!Export(*scene, "stlb", "plane.stl", &files, error)) return {};
  return files["plane.stl"];
}

}  // namespace exporter
