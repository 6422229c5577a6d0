// SPDX-License-Identifier: GPL-3.0-or-later
// The export command's pieces: the design assembled as the program draws it, the glTF file
// read back, the picture, and output files that are written whole or not at all.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <tiny_gltf.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "aircraft/aircraft_file.h"
#include "aircraft/assembly.h"
#include "assets/resources.h"
#include "export/export_design.h"
#include "export/gltf_writer.h"
#include "export/output_file.h"
#include "export/picture.h"
#include "shell/graphics/matrix.h"
#include "shell/graphics/recording/recording_backend.h"
#include "tests/support/test_devices.h"

namespace {

namespace fs = std::filesystem;
using exporter::ExportPart;
using exporter::ExportPlane;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("wingloft-export-test-" + std::to_string(getpid()));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
};

std::string WriteDesign(const TempDir& dir, const akf::Shape& shape, const char* name) {
  const auto bytes = akf::BuildFile(shape);
  const std::string path = (dir.path / name).string();
  std::ofstream(path, std::ios::binary).write(bytes.data(), bytes.size());
  return path;
}

// A design that changes everything the file holds.
akf::Shape ChangedShape() {
  akf::Shape s;
  s.fuselageModel = 3;
  s.wingModel = 5;
  s.stabModel = 8;
  s.sizeChange = {0.25f, -0.1f, 0.5f, 0.4f, 0, -0.2f, 0.1f, 0.05f, 0};
  s.positionChange = {-0.3f, 0.1f, 0.2f, -0.15f, 0.5f, 0};
  return s;
}

struct Bounds {
  double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
  void Add(double x, double y, double z) {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
};

// The plane's extent as the program places its parts, in the file's axes and units.
Bounds DrawnBounds(const ExportPlane& plane) {
  Bounds b;
  for (const auto& part : plane.parts)
    for (const gfx::Vec3& p : part.positions) {
      const gfx::Vec3 w = gfx::D3DXVec3TransformCoord(p, part.world);
      const double s = exporter::kMetresPerUnit;
      b.Add(w.x * s, w.y * s, -w.z * s);
    }
  return b;
}

// The extent the file describes: every position accessor through its node and the root.
Bounds FileBounds(const tinygltf::Model& m) {
  Bounds b;
  const tinygltf::Node& root = m.nodes[m.scenes[0].nodes[0]];
  std::vector<int> parts;
  for (int group : root.children)
    for (int child : m.nodes[group].children) parts.push_back(child);
  for (int child : parts) {
    const tinygltf::Node& node = m.nodes[child];
    const tinygltf::Mesh& mesh = m.meshes[node.mesh];
    const tinygltf::Accessor& a = m.accessors[mesh.primitives[0].attributes.at("POSITION")];
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    const auto* p = reinterpret_cast<const float*>(m.buffers[v.buffer].data.data() + v.byteOffset +
                                                   a.byteOffset);
    for (size_t i = 0; i < a.count; ++i) {
      double q[3];
      for (int k = 0; k < 3; ++k)
        q[k] = (p[i * 3 + k] * node.scale[k] + node.translation[k]) * root.scale[k];
      b.Add(q[0], q[1], q[2]);
    }
  }
  return b;
}

// The triangles whose counter-clockwise side (glTF's front) faces away from their vertex
// normals, which point out of the part: a viewer that culls back faces hides those.
size_t InsideOutTriangles(const tinygltf::Model& m, size_t* triangles) {
  const auto floats = [&](int accessor) {
    const tinygltf::Accessor& a = m.accessors[accessor];
    const tinygltf::BufferView& v = m.bufferViews[a.bufferView];
    return reinterpret_cast<const float*>(m.buffers[v.buffer].data.data() + v.byteOffset +
                                          a.byteOffset);
  };
  size_t inverted = 0;
  for (const auto& mesh : m.meshes)
    for (const auto& prim : mesh.primitives) {
      const float* p = floats(prim.attributes.at("POSITION"));
      const float* n = floats(prim.attributes.at("NORMAL"));
      const tinygltf::Accessor& ia = m.accessors[prim.indices];
      const auto* idx = reinterpret_cast<const uint16_t*>(floats(prim.indices));
      for (size_t t = 0; t < ia.count; t += 3) {
        const float* a = p + idx[t] * 3;
        const float* b = p + idx[t + 1] * 3;
        const float* c = p + idx[t + 2] * 3;
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double face[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                u[0] * w[1] - u[1] * w[0]};
        double dot = 0;
        for (int k = 0; k < 3; ++k)
          dot += face[k] * (n[idx[t] * 3 + k] + n[idx[t + 1] * 3 + k] + n[idx[t + 2] * 3 + k]);
        inverted += dot < 0;
        ++*triangles;
      }
    }
  return inverted;
}

// The materials of the primitives of the node named `name`.
std::vector<int> PrimitiveMaterials(const tinygltf::Model& m, const std::string& name) {
  std::vector<int> out;
  for (const auto& node : m.nodes)
    if (node.name == name && node.mesh >= 0)
      for (const auto& prim : m.meshes[node.mesh].primitives) out.push_back(prim.material);
  return out;
}

tinygltf::Model ReadBack(const std::vector<uint8_t>& bytes, bool binary) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  const bool ok = binary
                      ? loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(), bytes.size())
                      : loader.LoadASCIIFromString(&model, &err, &warn,
                                                   reinterpret_cast<const char*>(bytes.data()),
                                                   unsigned(bytes.size()), "");
  EXPECT_TRUE(ok) << err;
  EXPECT_TRUE(warn.empty()) << warn;
  return model;
}

TEST(Export, EveryModelAndAChangedDesignReadBackWithTheAssembledCountsAndExtent) {
  TempDir dir;
  std::vector<std::string> designs;
  for (int model = 1; model <= 8; ++model) {
    akf::Shape s;
    s.fuselageModel = s.wingModel = s.stabModel = model;
    designs.push_back(WriteDesign(dir, s, ("model" + std::to_string(model) + ".akf").c_str()));
  }
  designs.push_back(WriteDesign(dir, ChangedShape(), "changed.akf"));

  for (const std::string& design : designs) {
    SCOPED_TRACE(design);
    ExportPlane plane;
    std::string error;
    ASSERT_TRUE(exporter::AssembleDesign(design, &plane, &error)) << error;
    // Every drawn part, the pilot behind the transparent canopy included.
    ASSERT_EQ(plane.parts.size(), assembly::DrawnKinds(false).size());
    size_t vertices = 0, triangles = 0;
    for (const auto& part : plane.parts) {
      vertices += part.positions.size();
      triangles += part.indices.size() / 3;
    }
    for (const auto container : {exporter::GltfContainer::Binary, exporter::GltfContainer::Text}) {
      const auto bytes = exporter::WriteGltf(plane, container, &error);
      ASSERT_FALSE(bytes.empty()) << error;
      const tinygltf::Model m = ReadBack(bytes, container == exporter::GltfContainer::Binary);
      size_t fileVertices = 0, fileTriangles = 0;
      for (const auto& mesh : m.meshes) {
        fileVertices += m.accessors[mesh.primitives[0].attributes.at("POSITION")].count;
        for (const auto& prim : mesh.primitives)
          fileTriangles += m.accessors[prim.indices].count / 3;
      }
      EXPECT_EQ(fileVertices, vertices);
      EXPECT_EQ(fileTriangles, triangles);
      const Bounds drawn = DrawnBounds(plane), file = FileBounds(m);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(file.lo[k], drawn.lo[k], 1e-5) << k;
        EXPECT_NEAR(file.hi[k], drawn.hi[k], 1e-5) << k;
      }
      // Front faces outside: a smooth normal may lean off a few thin triangles, no more.
      size_t fileFaces = 0;
      const size_t insideOut = InsideOutTriangles(m, &fileFaces);
      EXPECT_LT(insideOut * 100, fileFaces) << insideOut << " of " << fileFaces;
      // The painted parts wear the nine images; the canopy blends.
      EXPECT_EQ(m.images.size(), size_t(kSurfaceCount));
      bool canopyBlends = false;
      for (const auto& mat : m.materials) canopyBlends |= mat.alphaMode == "BLEND";
      EXPECT_TRUE(canopyBlends);
      // Colour factors are linear in glTF: back in sRGB they are the colours the program
      // lights (the wheels stay dark, not a washed-out grey).
      const auto srgb = [](double linear) {
        return linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
      };
      for (const ExportPart& part : plane.parts)
        for (const int prim : PrimitiveMaterials(m, exporter::PartLabel(part.kind))) {
          const auto& got = m.materials[prim].pbrMetallicRoughness.baseColorFactor;
          bool found = false;
          for (const gfx::Material& want : part.materials)
            found |= std::fabs(srgb(got[0]) - want.diffuse.r) < 1e-5 &&
                     std::fabs(srgb(got[1]) - want.diffuse.g) < 1e-5 &&
                     std::fabs(srgb(got[2]) - want.diffuse.b) < 1e-5;
          EXPECT_TRUE(found) << m.materials[prim].name;
        }
      // The program keeps 1 - C of what is behind the canopy, C its lit colour: 0.8 to 1.0
      // of its diffuse colour under the 0.8 ambient and the 0.2 light. A viewer with
      // transmission lets the rest through.
      const ExportPart& canopy = plane.parts.back();
      ASSERT_EQ(canopy.kind, PartKind::CANOPY);
      const gfx::ColorValue& c = canopy.materials[0].diffuse;
      const double lit = (c.r + c.g + c.b) / 3;
      const auto glass = PrimitiveMaterials(m, "Canopy");
      ASSERT_FALSE(glass.empty());
      for (const int i : glass) {
        const tinygltf::Material& mat = m.materials[i];
        const double alpha = mat.pbrMetallicRoughness.baseColorFactor[3];
        EXPECT_GE(alpha, 0.8 * lit - 1e-6);
        EXPECT_LE(alpha, 1.0 * lit + 1e-6);
        ASSERT_TRUE(mat.extensions.count("KHR_materials_transmission"));
        EXPECT_NEAR(mat.extensions.at("KHR_materials_transmission")
                        .Get("transmissionFactor")
                        .GetNumberAsDouble(),
                    1 - alpha, 1e-6);
      }
      EXPECT_NE(
          std::find(m.extensionsUsed.begin(), m.extensionsUsed.end(), "KHR_materials_transmission"),
          m.extensionsUsed.end());
    }
  }
}

// Readable names that stay when the base model changes, under four group nodes; materials
// shared; the generator with the version.
TEST(Export, GltfPartsAreNamedAndGroupedTheSameWhateverTheBaseModel) {
  TempDir dir;
  std::map<std::string, std::set<std::string>> firstTree;
  for (int model : {1, 5, 8}) {
    SCOPED_TRACE(model);
    akf::Shape s;
    s.fuselageModel = s.wingModel = s.stabModel = model;
    ExportPlane plane;
    std::string error;
    ASSERT_TRUE(exporter::AssembleDesign(WriteDesign(dir, s, "m.akf"), &plane, &error));
    const auto bytes = exporter::WriteGltf(plane, exporter::GltfContainer::Binary, &error);
    const tinygltf::Model m = ReadBack(bytes, true);
    EXPECT_EQ(m.asset.generator.rfind("Wingloft 1.", 0), 0u) << m.asset.generator;
    const tinygltf::Node& root = m.nodes[m.scenes[0].nodes[0]];
    EXPECT_EQ(root.name, "Plane");
    std::map<std::string, std::set<std::string>> tree;
    for (int g : root.children)
      for (int child : m.nodes[g].children) tree[m.nodes[g].name].insert(m.nodes[child].name);
    const std::map<std::string, std::set<std::string>> expected = {
        {"Fuselage", {"Fuselage"}},
        {"Wing", {"Wing.Right.Top", "Wing.Right.Bottom", "Wing.Left.Top", "Wing.Left.Bottom"}},
        {"Stab", {"Stab.Right.Top", "Stab.Right.Bottom", "Stab.Left.Top", "Stab.Left.Bottom"}},
        {"Accessories",
         {"Leg.Right", "Leg.Left", "Pant.Right", "Pant.Left", "Spinner", "Canopy", "Pilot",
          "Wheels"}}};
    EXPECT_EQ(tree, expected);
    // Right is where the program puts the "01" parts: -x, which stays -x in the file.
    for (const auto& node : m.nodes)
      if (node.name == "Wing.Right.Top") {
        const auto& a = m.accessors[m.meshes[node.mesh].primitives[0].attributes.at("POSITION")];
        EXPECT_LT(a.maxValues[0] * node.scale[0] + node.translation[0], 0.01);
      }
    // No two materials alike, and fewer materials than primitives (the parts share them).
    size_t primitives = 0;
    for (const auto& mesh : m.meshes) primitives += mesh.primitives.size();
    for (size_t i = 0; i < m.materials.size(); ++i)
      for (size_t j = i + 1; j < m.materials.size(); ++j) {
        tinygltf::Material a = m.materials[i], b = m.materials[j];
        a.name = b.name = "";
        EXPECT_FALSE(a == b) << m.materials[i].name << " and " << m.materials[j].name;
      }
    EXPECT_LT(m.materials.size(), primitives);
  }
}

TEST(Export, TheChangedDesignIsAssembledFromItsModelsWithItsGroupMatrices) {
  TempDir dir;
  const akf::Shape shape = ChangedShape();
  ExportPlane plane;
  std::string error;
  ASSERT_TRUE(exporter::AssembleDesign(WriteDesign(dir, shape, "c.akf"), &plane, &error));
  for (const auto& part : plane.parts) {
    const PartGroup group = GroupOf(part.kind).value;
    const int model = group == PartGroup::Fuselage ? 3 : group == PartGroup::Wing ? 5 : 8;
    EXPECT_EQ(part.name, MeshResourceName(model, part.kind).value);
    const auto frame = group == PartGroup::Fuselage ? assembly::Frame::Fuselage
                       : group == PartGroup::Wing   ? assembly::Frame::Wing
                                                    : assembly::Frame::Stab;
    const gfx::Matrix expected =
        assembly::FrameMatrix(frame, shape.sizeChange, shape.positionChange);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(part.world.m[r][c], expected.m[r][c]);
  }
}

// The paint is what the program's texture loader makes of each model's bitmaps, pixel for
// pixel, whichever way the export reads them.
TEST(Export, ThePaintOfEveryModelIsTheLoadersTextureOfItsBitmap) {
  gfx::GraphicsSystemPtr system;
  gfx::DevicePtr device;
  ASSERT_FALSE(Failed(test_devices::MakeRecordingDevice(&system, &device)));
  const assets::ArtModule art;
  for (int model = 1; model <= 8; ++model) {
    akf::Shape shape;
    shape.fuselageModel = shape.wingModel = shape.stabModel = model;
    ExportPlane plane;
    std::string error;
    ASSERT_TRUE(exporter::AssembleDesign(shape, &plane, &error)) << error;
    for (int s = 0; s < kSurfaceCount; ++s) {
      SCOPED_TRACE("model " + std::to_string(model) + " surface " + SurfaceCode(s).value);
      gfx::TexturePtr texture;
      ASSERT_FALSE(Failed(gfx::D3DXCreateTextureFromResourceExA(
          device.get(), &art, DefaultBitmapId(model, s).value, gfx::kDefault, gfx::kDefault, 1, 0,
          gfx::kFormatA8R8G8B8, gfx::kPoolManaged, gfx::filter::kNone, gfx::filter::kNone, 0,
          &texture)));
      const gfx::TextureLevel& level = texture->level(0);
      const platform::ArgbImage& paint = plane.paint[s];
      ASSERT_EQ(paint.width, int(level.width));
      ASSERT_EQ(paint.height, int(level.height));
      for (uint32_t y = 0; y < level.height; ++y)
        for (uint32_t x = 0; x < level.width; ++x)
          ASSERT_EQ(paint.pixels[size_t(y) * level.width + x], texture->PixelArgb(x, y))
              << x << "," << y;
    }
  }
}

TEST(Export, UnreadableDesignsGiveTheProgramsReason) {
  TempDir dir;
  const std::string shortFile = (dir.path / "short.akf").string();
  std::ofstream(shortFile, std::ios::binary) << std::string(89, '0');
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {(dir.path / "missing.akf").string(), "Unable to open the file"},
      {shortFile, "The aircraft file is corrupt"},
  };
  for (const Case& c : cases) {
    ExportPlane plane;
    std::string error;
    EXPECT_FALSE(exporter::AssembleDesign(c.path, &plane, &error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(Export, AFileThatCannotBeWrittenLeavesTheOldOneAndNoPartialFile) {
  TempDir dir;
  const std::string target = (dir.path / "plane.glb").string();
  std::string error;
  ASSERT_TRUE(exporter::WriteWholeFile(target, {1, 2, 3}, &error)) << error;
  EXPECT_EQ(fs::file_size(target), 3u);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  // Into a folder that does not exist: refused, nothing written.
  EXPECT_FALSE(exporter::WriteWholeFile((dir.path / "no/plane.glb").string(), {1}, &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  // Onto a folder: refused, the folder stays, no temporary file remains.
  fs::create_directories(dir.path / "taken.glb");
  EXPECT_FALSE(exporter::WriteWholeFile((dir.path / "taken.glb").string(), {1}, &error));
  EXPECT_NE(error.find("taken.glb: it is a folder"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir.path / "taken.glb"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
  EXPECT_EQ(entries, 2u);  // plane.glb and taken.glb
  EXPECT_EQ(fs::file_size(target), 3u);
}

}  // namespace

namespace {

// The side view of the default design shows the fuselage at its centre, in a colour of its
// paint image as the scene's light gives it, on a transparent background.
TEST(ExportPicture, SideViewOfTheDefaultDesignShowsTheFuselageOnATransparentBackground) {
  ExportPlane plane;
  std::string error;
  ASSERT_TRUE(exporter::AssembleDesign(akf::Shape{}, &plane, &error)) << error;
  exporter::PictureOptions options;
  options.view = exporter::View::Side;
  options.width = 400;
  options.height = 300;
  const std::vector<uint8_t> png = exporter::RenderPicture(plane, options, &error);
  ASSERT_FALSE(png.empty()) << error;
  int w = 0, h = 0, n = 0;
  uint8_t* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
  ASSERT_NE(rgba, nullptr);
  ASSERT_EQ(w, 400);
  ASSERT_EQ(h, 300);
  const auto at = [&](int x, int y) { return rgba + (size_t(y) * w + x) * 4; };
  for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
    EXPECT_EQ(at(x, y)[3], 0) << x << "," << y;
  const uint8_t* centre = at(w / 2, h / 2);
  EXPECT_EQ(centre[3], 255);
  // Lit mostly by the 0.8 ambient light: some colour of the fuselage image, a little darker.
  const platform::ArgbImage& fuselage = plane.paint[FSE];
  bool matches = false;
  for (uint32_t texel : fuselage.pixels) {
    const int c[3] = {int(texel >> 16 & 0xFF), int(texel >> 8 & 0xFF), int(texel & 0xFF)};
    bool all = true;
    for (int k = 0; k < 3; ++k) all &= centre[k] >= c[k] * 0.7 - 2 && centre[k] <= c[k] * 1.05 + 2;
    if (all && (c[0] != c[1] || c[1] != c[2])) matches = true;  // a coloured one, not grey
    if (matches) break;
  }
  EXPECT_TRUE(matches) << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
  // The canopy, blended by its dark tint, lets most of what lies behind it through: over the
  // transparent background it is a patch of mostly transparent pixels, as it would be on
  // any background.
  int seeThrough = 0;
  for (int p = 0; p < w * h; ++p) seeThrough += rgba[p * 4 + 3] > 0 && rgba[p * 4 + 3] < 128;
  EXPECT_GT(seeThrough, 300);
  stbi_image_free(rgba);
}

// Framing does not depend on the plane's size: the default design and the same design
// shrunk to a twentieth (every group by -0.95) cover the same pixels, none cut off by the
// near plane.
TEST(ExportPicture, AShrunkDesignIsFramedLikeTheFullSizeOne) {
  TempDir dir;
  akf::Shape tiny;
  tiny.sizeChange.fill(-0.95f);
  std::vector<uint8_t> covered[2];
  const std::string designs[2] = {WriteDesign(dir, akf::Shape{}, "default.akf"),
                                  WriteDesign(dir, tiny, "tiny.akf")};
  for (int i = 0; i < 2; ++i) {
    ExportPlane plane;
    std::string error;
    ASSERT_TRUE(exporter::AssembleDesign(designs[i], &plane, &error)) << error;
    exporter::PictureOptions options;
    options.view = exporter::View::ThreeQuarter;
    options.width = 320;
    options.height = 240;
    const std::vector<uint8_t> png = exporter::RenderPicture(plane, options, &error);
    ASSERT_FALSE(png.empty()) << error;
    int w = 0, h = 0, n = 0;
    uint8_t* rgba = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &n, 4);
    ASSERT_NE(rgba, nullptr);
    for (int p = 0; p < w * h; ++p) covered[i].push_back(rgba[p * 4 + 3] != 0);
    stbi_image_free(rgba);
  }
  size_t plane = 0, differing = 0;
  for (size_t p = 0; p < covered[0].size(); ++p) {
    plane += covered[0][p];
    differing += covered[0][p] != covered[1][p];
  }
  ASSERT_GT(plane, 5000u);
  EXPECT_LT(differing * 100, plane) << differing << " of " << plane;
}

}  // namespace
