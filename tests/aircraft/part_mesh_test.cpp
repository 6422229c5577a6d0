// SPDX-License-Identifier: GPL-3.0-or-later
// CPartMesh on the recording device: loading, conversion, device copies and the two passes.
#include "aircraft/part_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <tuple>

#include "aircraft/catalogue.h"
#include "shell/graphics/recording/recording_backend.h"
#include "tests/aircraft/part_mesh_fixture.h"
#include "tests/aircraft/x_text_fixture.h"
#include "tests/shell/graphics/bmp_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

// Runs CPartMesh against a device that writes each draw to a log, so a test can read back the
// material, texture and vertices that were used. The usual path is load, convert, make the device
// copy, clear the log, render, then look at the log; MakeDrawable covers the first three steps.
// The module serves a small two-material quad next to the embedded meshes, and the scratch folder
// holds the texture file that quad names. Each test gets its own device, log and folder.
class PartMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_devices::MakeRecordingDevice(&system_, &device_, &log_), status::kOk);
    ASSERT_EQ(device_->BeginScene(), status::kOk);
    // A folder with the quad's texture in it.
    folder_ = scratch_.path();
    // An empty path would make the file below land in the current directory, so the set-up stops
    // here.
    ASSERT_FALSE(folder_.empty());
    // A 24-bit bitmap has no alpha, so the 0x00 in the top byte is lost; the texture is expected
    // to show 0xFFFF8000.
    const std::vector<uint8_t> bmp =
        test_bmp::Make(4, 4, std::vector<uint32_t>(16, 0x00FF8000), 24);
    std::ofstream(folder_ / "required.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    module_.Add("QUAD", std::string(test_x::kQuad));
  }

  // Loads, converts to the drawing format and makes the device copy.
  void MakeDrawable(CPartMesh& mesh, const char* name, const MediaLookup& lookup) {
    XReadError error;
    ASSERT_EQ(mesh.LoadFromResource(device_.get(), &module_, name, lookup, &error), status::kOk)
        << name << " " << error.ToString();
    // Conversion comes before the copy, so only the master has to be converted here and the copy
    // is made in the drawing format.
    ASSERT_EQ(mesh.SetVertexFormat(device_.get(), fvf::kMesh), status::kOk) << name;
    ASSERT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kOk) << name;
  }

  // The materials (by diffuse alpha) of the draws since the log was cleared, in order.
  std::vector<float> DrawnAlphas() const {
    // Alpha serves as the label of a subset, which works while a test gives its materials
    // different alphas.
    std::vector<float> alphas;
    for (const recording::DrawRecord& d : log_->draws) alphas.push_back(d.state.material.diffuse.a);
    return alphas;
  }

  Vec3 NormalOf(const recording::DrawRecord& d, uint32_t i) const {
    Vec3 n;
    // The normal follows the 12 bytes of position. This holds for fvf::kMesh, so the offset is
    // wrong for a draw in a format without normals.
    std::memcpy(&n, d.vertices.data() + size_t(i) * d.stride + 12, 12);
    return n;
  }

  GraphicsSystemPtr system_;
  DevicePtr device_;
  // The log is shared with the recording backend, which adds to it on each draw. A test clears
  // `draws` before rendering to see its own draws only.
  std::shared_ptr<recording::Log> log_;
  test_mesh::Module module_;
  test_support::ScratchFolder scratch_{"wingloft-part-mesh"};
  std::filesystem::path folder_;
};

TEST_F(PartMeshTest, EveryEmbeddedMeshLoadsConvertsAndDraws) {
  for (int model = 1; model <= kModelCount; ++model) {
    for (int k = 0; k < kPartKindCount; ++k) {
      const PartKind kind = static_cast<PartKind>(k);
      const std::string name = MeshResourceName(model, kind).value;
      SCOPED_TRACE(name);
      CPartMesh mesh;
      XReadError error;
      ASSERT_EQ(mesh.LoadFromResource(device_.get(), &module_, name.c_str(),
                                      test_mesh::LookupIn(WINGLOFT_DATA_DIR), &error),
                status::kOk)
          << error.ToString();
      ASSERT_TRUE(mesh.masterMesh);
      // A load fills the master copy only; there is nothing to draw until CreateDeviceCopy has
      // run.
      ASSERT_FALSE(mesh.deviceMesh);
      ASSERT_EQ(mesh.materials.size(), mesh.materialCount);
      ASSERT_EQ(mesh.textures.size(), mesh.materialCount);
      // The texts of these two have no normals, so they load with position and texture coordinates
      // only and get normals in the conversion.
      const bool noNormals = name == "IDX_8WING01BMESH" || name == "IDX_8WING02BMESH";
      EXPECT_EQ(mesh.masterMesh->GetFVF(), noNormals ? fvf::kXyz | fvf::kTex1 : fvf::kMesh);
      // Loading makes the ambient colour the same as the diffuse one, so global ambient light
      // tints a part in its own colour.
      for (const Material& m : mesh.materials) EXPECT_EQ(m.ambient, m.diffuse);
      if (SurfaceOfPart(kind)) {
        EXPECT_TRUE(mesh.textures[0]) << "painted parts are textured through material 0";
      }

      ASSERT_EQ(mesh.SetVertexFormat(device_.get(), fvf::kMesh), status::kOk);
      EXPECT_EQ(mesh.masterMesh->GetFVF(), fvf::kMesh);
      ASSERT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kOk);
      EXPECT_EQ(mesh.deviceMesh->GetFVF(), fvf::kMesh);

      log_->draws.clear();
      ASSERT_EQ(mesh.Render(device_.get(), true, true), status::kOk);
      uint32_t faces = 0;
      bool translucentSeen = false;
      // The search for a draw's material only moves forward within a pass. A subset drawn out of
      // material order would run off the end and fail the check below.
      size_t subset = 0;
      for (const recording::DrawRecord& d : log_->draws) {
        faces += d.primitiveCount;
        EXPECT_EQ(d.format, fvf::kMesh);
        // Each draw carries the material and texture of its subset, opaque ones first.
        while (subset < mesh.materialCount && !(mesh.materials[subset] == d.state.material))
          ++subset;
        // Must hold before the next line uses `subset` as an index.
        ASSERT_LT(subset, mesh.materialCount) << "a draw with a material the mesh lacks";
        EXPECT_EQ(d.state.textures[0], mesh.textures[subset]);
        const bool translucent = d.state.material.diffuse.a < 1.0f;
        EXPECT_FALSE(translucentSeen && !translucent) << "opaque subset after a translucent one";
        translucentSeen |= translucent;
        if (translucent) subset = 0;  // the second pass starts again at material 0
        for (uint32_t v = 0; v < d.VertexCount(); ++v) {
          const Vec3 n = NormalOf(d, v);
          // Compares the squared length with 1, which saves the root and still catches zero or
          // unscaled normals.
          ASSERT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-4f);
        }
      }
      // The sum over both passes equals the face count, so a subset that was skipped or drawn in
      // both passes changes it.
      EXPECT_EQ(faces, mesh.masterMesh->GetNumFaces());
      // Of the embedded parts, the canopies have translucent materials and the other kinds have
      // none.
      EXPECT_EQ(translucentSeen, kind == PartKind::CANOPY);
    }
  }
}

// Opaque subsets (alpha exactly 1) only in the first pass, the others only in the second.
TEST_F(PartMeshTest, OpaqueAndTranslucentPasses) {
  struct Case {
    float alpha0, alpha1;
    bool opaque, translucent;
    // The alphas in the order they should be drawn. For alphas 0.5 and 1 with both passes this is
    // {1, 0.5}, as the opaque subset goes first although it is the second material.
    std::vector<float> drawn;
  } cases[] = {
      {1.0f, 0.6f, true, true, {1.0f, 0.6f}},
      {1.0f, 0.6f, true, false, {1.0f}},
      {1.0f, 0.6f, false, true, {0.6f}},
      {1.0f, 0.6f, false, false, {}},
      {1.0f, 0.9999f, false, true, {0.9999f}},
      {1.0f, 0.9999f, true, false, {1.0f}},
      {0.5f, 1.0f, true, true, {1.0f, 0.5f}},        // the second material, opaque, comes first
      {0.6f, 0.298039f, true, false, {}},            // a canopy draws nothing in the opaque pass
      {1.0001f, 1.0f, true, true, {1.0001f, 1.0f}},  // above 1 is opaque, drawn once
  };
  // One mesh serves all the cases. Render reads the materials on each call, so changing an alpha
  // needs no new load or device copy.
  CPartMesh mesh;
  MakeDrawable(mesh, "QUAD", test_mesh::LookupIn(folder_));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.alpha0 << " " << c.alpha1 << " " << c.opaque << " " << c.translucent);
    mesh.materials[0].diffuse.a = c.alpha0;
    mesh.materials[1].diffuse.a = c.alpha1;
    log_->draws.clear();
    ASSERT_EQ(mesh.Render(device_.get(), c.opaque, c.translucent), status::kOk);
    EXPECT_EQ(DrawnAlphas(), c.drawn);
    // The quad has two triangles, one for each material.
    for (const recording::DrawRecord& d : log_->draws) EXPECT_EQ(d.primitiveCount, 1u);
  }
}

TEST_F(PartMeshTest, TheQuadsMaterialsAndTexture) {
  CPartMesh mesh;
  MakeDrawable(mesh, "QUAD", test_mesh::LookupIn(folder_));
  ASSERT_EQ(mesh.materialCount, 2u);
  EXPECT_EQ(mesh.materials[0].diffuse, (ColorValue{1.0f, 0.5f, 0.25f, 1.0f}));
  EXPECT_EQ(mesh.materials[0].ambient, mesh.materials[0].diffuse);
  EXPECT_EQ(mesh.materials[0].power, 8.0f);
  // The texture list has an entry for each material; one that names no file keeps a null entry, so
  // both lists can be indexed alike.
  ASSERT_TRUE(mesh.textures[0]);
  EXPECT_EQ(mesh.textures[0]->PixelArgb(1, 1), 0xFFFF8000u);
  EXPECT_FALSE(mesh.textures[1]);
  log_->draws.clear();
  mesh.Render(device_.get(), true, true);
  ASSERT_EQ(log_->draws.size(), 2u);
  EXPECT_EQ(log_->draws[0].state.textures[0], mesh.textures[0]);
  // If the slot were left alone, the second subset would be drawn with the first one's texture.
  EXPECT_EQ(log_->draws[1].state.textures[0], nullptr) << "an untextured subset unbinds";
}

TEST_F(PartMeshTest, AMissingTextureFileLeavesTheTextureNone) {
  // The name is one the folder does not have, so the lookup fails while the rest of the text stays
  // good.
  module_.Add("ELSEWHERE", test_x::Replace("\"required.bmp\"", "\"not-there.bmp\""));
  CPartMesh mesh;
  int lookups = 0;
  // Wraps the normal lookup to count the calls made during a load.
  const MediaLookup counting = [&](std::string* dest, const char* name) {
    ++lookups;
    return test_mesh::LookupIn(folder_)(dest, name);
  };
  MakeDrawable(mesh, "ELSEWHERE", counting);
  // Only the first material names a file, and a failed lookup is not tried again.
  EXPECT_EQ(lookups, 1);
  ASSERT_EQ(mesh.materialCount, 2u);
  EXPECT_FALSE(mesh.textures[0]);
  log_->draws.clear();
  EXPECT_EQ(mesh.Render(device_.get(), true, true), status::kOk);
  // Both subsets are still drawn: a texture that cannot be found is no reason to fail a load or
  // leave out faces.
  EXPECT_EQ(log_->draws.size(), 2u);
}

TEST_F(PartMeshTest, NormalsAreRecomputedFromTheFaces) {
  // Normals in the text that point the wrong way, and a mesh with none: after the
  // conversion both face the viewer at -z.
  module_.Add("WRONG", test_x::Replace("  0.0;0.0;-1.0;,\n  0.0;0.0;-1.0;,",
                                       "  0.0;1.0;0.0;,\n  1.0;0.0;0.0;,"));
  // Cuts out the block of normals, from its own start to the start of the texture coordinates, so
  // the text must keep them in that order.
  const size_t n0 = test_x::kQuad.find(" MeshNormals"),
               n1 = test_x::kQuad.find(" MeshTextureCoords");
  module_.Add("NONE",
              std::string(test_x::kQuad.substr(0, n0)) + std::string(test_x::kQuad.substr(n1)));
  for (const char* name : {"WRONG", "NONE"}) {
    SCOPED_TRACE(name);
    CPartMesh mesh;
    MakeDrawable(mesh, name, test_mesh::LookupIn(folder_));
    log_->draws.clear();
    mesh.Render(device_.get(), true, true);
    ASSERT_EQ(log_->draws.size(), 2u);
    for (const recording::DrawRecord& d : log_->draws)
      for (uint32_t v = 0; v < d.VertexCount(); ++v) EXPECT_EQ(NormalOf(d, v), (Vec3{0, 0, -1}));
  }
}

TEST_F(PartMeshTest, SetVertexFormatConvertsBothCopiesOrNeither) {
  CPartMesh mesh;
  ASSERT_EQ(mesh.SetVertexFormat(device_.get(), fvf::kMesh), status::kOk) << "empty: nothing to do";
  const size_t n0 = test_x::kQuad.find(" MeshNormals"),
               n1 = test_x::kQuad.find(" MeshTextureCoords");
  module_.Add("NONE",
              std::string(test_x::kQuad.substr(0, n0)) + std::string(test_x::kQuad.substr(n1)));
  ASSERT_EQ(mesh.LoadFromResource(device_.get(), &module_, "NONE", test_mesh::LookupIn(folder_)),
            status::kOk);
  // The copy is made before the conversion here, unlike in MakeDrawable, so that both copies exist
  // in the old format and both have to change.
  ASSERT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kOk);
  EXPECT_EQ(mesh.deviceMesh->GetFVF(), fvf::kXyz | fvf::kTex1);

  // A format meshes cannot have: E_FAIL, and both copies stay as they were.
  const MeshPtr master = mesh.masterMesh, copy = mesh.deviceMesh;
  EXPECT_EQ(mesh.SetVertexFormat(device_.get(), fvf::kScreenTextured), status::kFail);
  // Comparing pointers shows that the meshes were not replaced, which comparing formats alone
  // would not.
  EXPECT_EQ(mesh.masterMesh, master);
  EXPECT_EQ(mesh.deviceMesh, copy);

  ASSERT_EQ(mesh.SetVertexFormat(device_.get(), fvf::kMesh), status::kOk);
  // Conversion puts a new mesh in place instead of rewriting the old one, so a pointer taken
  // earlier still refers to the unconverted mesh.
  EXPECT_NE(mesh.masterMesh, master);
  EXPECT_EQ(mesh.masterMesh->GetFVF(), fvf::kMesh);
  EXPECT_EQ(mesh.deviceMesh->GetFVF(), fvf::kMesh);
  log_->draws.clear();
  mesh.Render(device_.get(), true, true);
  ASSERT_EQ(log_->draws.size(), 2u);
  // The text had no normals, so this one was worked out by the conversion and must have reached
  // the device copy as well.
  EXPECT_EQ(NormalOf(log_->draws[0], 0), (Vec3{0, 0, -1}));
}

TEST_F(PartMeshTest, DeviceCopiesAndDestroy) {
  CPartMesh mesh;
  EXPECT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kFail) << "no master copy";
  // Without a device copy Render reports failure instead of quietly drawing nothing.
  EXPECT_EQ(mesh.Render(device_.get(), true, true), status::kFail);

  MakeDrawable(mesh, "QUAD", test_mesh::LookupIn(folder_));
  // Around a device reset: no device copy, no drawing, then drawable again.
  EXPECT_EQ(mesh.ReleaseDeviceCopy(), status::kOk);
  // Releasing drops the device copy alone. The master keeps its converted format, so the next copy
  // needs neither a load nor a conversion.
  EXPECT_TRUE(mesh.masterMesh);
  log_->draws.clear();
  EXPECT_EQ(mesh.Render(device_.get(), true, true), status::kFail);
  EXPECT_TRUE(log_->draws.empty());
  ASSERT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kOk);
  EXPECT_EQ(mesh.deviceMesh->GetFVF(), fvf::kMesh);
  EXPECT_EQ(mesh.Render(device_.get(), true, true), status::kOk);
  EXPECT_EQ(log_->draws.size(), 2u);

  // A weak pointer watches the texture without keeping it alive.
  const std::weak_ptr<Texture> texture = mesh.textures[0];
  EXPECT_EQ(mesh.Destroy(), status::kOk);
  EXPECT_EQ(mesh.materialCount, 0u);
  EXPECT_TRUE(mesh.materials.empty());
  EXPECT_TRUE(mesh.textures.empty());
  EXPECT_FALSE(mesh.masterMesh);
  EXPECT_FALSE(mesh.deviceMesh);
  // The device still holds the last bound texture. Both it and the log must let go before the
  // check below can tell whether the mesh did.
  device_->SetTexture(0, nullptr);
  log_->draws.clear();  // the log keeps the textures it saw bound
  EXPECT_TRUE(texture.expired()) << "Destroy releases the textures";
  log_->draws.clear();
  EXPECT_EQ(mesh.Render(device_.get(), true, true), status::kFail);
  EXPECT_TRUE(log_->draws.empty());

  // And it loads again.
  MakeDrawable(mesh, "QUAD", test_mesh::LookupIn(folder_));
  // A destroyed mesh is empty, not used up: the same object can take a new load.
  EXPECT_EQ(mesh.materialCount, 2u);
}

TEST_F(PartMeshTest, FailedLoadsLeaveTheMeshEmpty) {
  // The second face now names vertex 7, which the quad does not have, so the text reads well up to
  // that index.
  module_.Add("BROKEN", test_x::Replace(" 3;0,3,2;;", " 3;0,7,2;;"));
  struct Case {
    // Null is one of the cases, so the module is held by pointer.
    const platform::ResourceModule* module;
    const char* name;
    Status status;
  } cases[] = {
      {&module_, "IDX_NOSUCHMESH", kResourceNotFound},
      {&module_, "BROKEN", kXMalformed},
      {nullptr, "QUAD", status::kInvalidArgument},
      {&module_, nullptr, status::kInvalidArgument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    CPartMesh mesh;
    MakeDrawable(mesh, "QUAD", test_mesh::LookupIn(folder_));  // a failed load replaces it
    XReadError error;
    EXPECT_EQ(mesh.LoadFromResource(device_.get(), c.module, c.name, test_mesh::LookupIn(folder_),
                                    &error),
              c.status);
    // Nothing of the quad loaded before may remain, or a caller could go on drawing the old part
    // after a failure.
    EXPECT_EQ(mesh.materialCount, 0u);
    EXPECT_FALSE(mesh.masterMesh);
    EXPECT_FALSE(mesh.deviceMesh);
    // With no master left there is nothing to copy, so the failure carries on to the next step.
    EXPECT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kFail);
    if (c.status == kXMalformed) {
      // The line in the text where the bad face stands, which the reader reports along with the
      // status.
      EXPECT_EQ(error.line, 17);
    }
  }
}

// The vertex buffer, indices, attribute table and materials a load gives.
struct Loaded {
  // Holds copies of the bytes, so two loads can be compared after their meshes are gone.
  std::vector<uint8_t> vertices, indices;
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> ranges;
  std::vector<Material> materials;
  // Compares member by member, so the vertices must agree in every byte, not just nearly.
  bool operator==(const Loaded&) const = default;
};
Loaded Contents(const CPartMesh& mesh) {
  Loaded l;
  const VertexBuffer* vb = mesh.masterMesh->vertexBuffer();
  const IndexBuffer* ib = mesh.masterMesh->indexBuffer();
  l.vertices.assign(vb->data(), vb->data() + vb->length());
  // length() counts bytes, so the index pointer is cast before it is added.
  l.indices.assign(reinterpret_cast<const uint8_t*>(ib->data()),
                   reinterpret_cast<const uint8_t*>(ib->data()) + ib->length());
  for (const AttributeRange& r : mesh.masterMesh->GetAttributeTable())
    l.ranges.emplace_back(r.attributeId, r.faceStart, r.faceCount);
  l.materials = mesh.materials;
  return l;
}

// A text read again comes from what the first read kept: the same mesh, for the same bytes
// only, and what is kept stays within its bound.
TEST_F(PartMeshTest, ATextReadAgainGivesTheSameMesh) {
  // What is kept belongs to the program and not to a mesh, so earlier tests may have left texts
  // behind. Starting empty makes the first loads below real reads.
  ForgetParsedMeshes();
  const auto load = [&](const char* name) {
    // The mesh is local and gone when the lambda returns, so a second load cannot draw on a live
    // one.
    CPartMesh mesh;
    EXPECT_EQ(mesh.LoadFromResource(device_.get(), &module_, name,
                                    test_mesh::LookupIn(WINGLOFT_DATA_DIR)),
              status::kOk)
        << name;
    return mesh.masterMesh ? Contents(mesh) : Loaded{};
  };
  std::vector<std::string> names;
  for (int model = 1; model <= kModelCount; ++model)
    for (PartKind kind : {PartKind::FUSE, PartKind::WING01T, PartKind::CANOPY})
      names.push_back(MeshResourceName(model, kind).value);
  std::vector<Loaded> first;
  // All names are read once before any is read again, so each repeat comes after other texts were
  // added.
  for (const std::string& name : names) first.push_back(load(name.c_str()));
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(load(names[i].c_str()), first[i]) << names[i];
  // Proves that something was kept; without this the comparison above would also pass if every
  // text were simply read twice.
  EXPECT_GT(ParsedMeshBytes(), 0u);

  // Other bytes under the same name are read anew.
  const Loaded quad = load("QUAD");
  // Add replaces the text stored under QUAD. Recognising a text by its name alone would return the
  // old mesh here.
  module_.Add("QUAD", test_x::Replace("1.0;1.0;0.0;,", "2.0;1.0;0.0;,"));
  EXPECT_NE(load("QUAD"), quad);

  // Texts of about 0.8 MB read each: more than the bound keeps.
  for (int t = 0; t < 6; ++t) {
    // 60000 positions of 12 bytes make 720000 bytes before any indices. Six such texts are meant
    // to go past the bound.
    constexpr int kVertices = 60000;
    std::string text = "xof 0303txt 0032\nMesh {\n " + std::to_string(kVertices) + ";\n";
    // The round number t goes into the fraction of x, so the six texts differ and each is new. For
    // t = 3, vertex 1000 becomes 3.3;1.0;0.0, as 1000 % 997 is 3 and 1000 / 997 is 1.
    for (int i = 0; i < kVertices; ++i)
      text += std::to_string(i % 997) + "." + std::to_string(t) + ";" + std::to_string(i / 997) +
              ".0;0.0;" + (i + 1 < kVertices ? ",\n" : ";\n");
    text += " " + std::to_string(kVertices / 3) + ";\n";
    // Each face has three vertices of its own: face f takes 3f, 3f + 1 and 3f + 2. Faces are
    // parted by ";," and the last ends with ";;", as the format asks.
    for (int f = 0; f < kVertices / 3; ++f)
      text += "3;" + std::to_string(3 * f) + "," + std::to_string(3 * f + 1) + "," +
              std::to_string(3 * f + 2) + (f + 1 < kVertices / 3 ? ";,\n" : ";;\n");
    text += "}\n";
    const std::string name = "BIG" + std::to_string(t);
    module_.Add(name, text);
    CPartMesh mesh;
    XReadError error;
    ASSERT_EQ(mesh.LoadFromResource(device_.get(), &module_, name.c_str(),
                                    test_mesh::LookupIn(folder_), &error),
              status::kOk)
        << error.ToString();
    ASSERT_EQ(mesh.masterMesh->GetNumVertices(), uint32_t(kVertices));
    // Checked after each load and not just at the end, so going over the bound for a while would
    // show too.
    EXPECT_LE(ParsedMeshBytes(), kMaxParsedMeshBytes);
  }
  // Staying within the bound must not come from throwing everything away: after six large texts
  // more than half of it is still in use.
  EXPECT_GT(ParsedMeshBytes(), kMaxParsedMeshBytes / 2);
}

}  // namespace
