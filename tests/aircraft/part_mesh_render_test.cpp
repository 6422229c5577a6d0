// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded part meshes drawn through the OpenGL backend on an EGL surfaceless context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "aircraft/catalogue.h"
#include "aircraft/part_mesh.h"
#include "shell/graphics/matrix.h"
#include "tests/aircraft/part_mesh_fixture.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

// A frame of 256 x 192 is 49152 pixels; the coverage limits in the tests are to be read against
// that number.
constexpr uint32_t kW = 256, kH = 192;
// Pixels are compared after their alpha is set to 0xFF, so what the frame holds in alpha does not
// matter. This colour must stay opaque for that comparison to work.
constexpr uint32_t kClear = 0xFF2040C0;

struct Bounds {
  Vec3 centre;
  float radius = 0;
};

Bounds BoundsOf(const Mesh& mesh) {
  // The limits start inverted, so the first vertex replaces both.
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  const uint32_t stride = VertexSize(mesh.GetFVF());
  for (uint32_t i = 0; i < mesh.GetNumVertices(); ++i) {
    Vec3 p;
    // The position is the first 12 bytes of a vertex; the stride from the vertex format skips the
    // rest. memcpy avoids reading floats through a byte pointer.
    std::memcpy(&p, mesh.vertexBuffer()->data() + size_t(i) * stride, 12);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  const Vec3 c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  // The radius is half the box's diagonal, so the sphere holds every vertex. The lower limit keeps
  // the clip planes in Look apart for a very small part.
  return {c, std::max(0.05f, D3DXVec3Length(hi - c))};
}

class PartMeshRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_devices::MakeEglDevice(kW, kH, kDeviceHardware, &system_, &device_), status::kOk)
        << "EGL surfaceless OpenGL 3.3 device";
    // The scene is opened once and stays open for all the draws of a test.
    ASSERT_EQ(device_->BeginScene(), status::kOk);
  }

  // The steps must come in this order: the device copy is made from the master, so the master has
  // to be in the drawing format first.
  void Drawable(CPartMesh& mesh, const std::string& name) {
    XReadError error;
    ASSERT_EQ(mesh.LoadFromResource(device_.get(), &module_, name.c_str(),
                                    test_mesh::LookupIn(WINGLOFT_DATA_DIR), &error),
              status::kOk)
        << name << " " << error.ToString();
    ASSERT_EQ(mesh.SetVertexFormat(device_.get(), fvf::kMesh), status::kOk);
    ASSERT_EQ(mesh.CreateDeviceCopy(device_.get()), status::kOk);
  }

  // Camera at `from` (a direction) outside the bounds, one white directional light from the
  // camera, global ambient as given.
  void Look(const Bounds& b, Vec3 from, Vec3 up, uint32_t ambient) {
    const Vec3 dir = D3DXVec3Normalize(from);
    // At 3.2 radii the sphere spans depths from 2.2 to 4.2 radii, well between the clip planes at
    // 0.5 and 8.
    const Vec3 eye = b.centre + dir * (b.radius * 3.2f);
    device_->SetTransform(kTsWorld, Matrix::Identity());
    device_->SetTransform(kTsView, D3DXMatrixLookAtLH(eye, b.centre, up));
    device_->SetTransform(
        kTsProjection,
        D3DXMatrixPerspectiveFovLH(0.6f, float(kW) / kH, b.radius * 0.5f, b.radius * 8.0f));
    Light light;
    light.type = kLightDirectional;
    light.diffuse = {1, 1, 1, 1};
    // `dir` points from the part to the camera, while a light's direction is the way it travels,
    // hence the sign.
    light.direction = dir * -1.0f;
    light.range = 1000;
    device_->SetLight(0, light);
    device_->LightEnable(0, true);
    device_->SetRenderState(kRsLighting, 1);
    device_->SetRenderState(kRsAmbient, ambient);
    // Clears colour and depth, so each Look begins a new picture. Parts drawn after the same Look
    // add up.
    device_->Clear(clear::kTarget | clear::kZBuffer, kClear, 1.0f, 0);
  }

  std::vector<uint32_t> Read() {
    test_devices::Frame frame;
    // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(test_devices::ReadFrame(*device_, &frame), status::kOk);
    return frame.pixels;
  }

  GraphicsSystemPtr system_;
  DevicePtr device_;
  test_mesh::Module module_;
};

TEST_F(PartMeshRender, EveryEmbeddedMeshDraws) {
  device_->SetRenderState(kRsCullMode, kCullNone);  // one-sided skins show from either side
  for (int model = 1; model <= kModelCount; ++model) {
    for (int k = 0; k < kPartKindCount; ++k) {
      const std::string name = MeshResourceName(model, static_cast<PartKind>(k)).value;
      SCOPED_TRACE(name);
      CPartMesh mesh;
      Drawable(mesh, name);
      Look(BoundsOf(*mesh.masterMesh), {0.4f, 0.7f, -1.0f}, {0, 1, 0}, 0x00404040);
      ASSERT_EQ(mesh.Render(device_.get(), true, true), status::kOk);
      const std::vector<uint32_t> pixels = Read();
      const auto covered = std::count_if(pixels.begin(), pixels.end(),
                                         [](uint32_t p) { return (p | 0xFF000000) != kClear; });
      EXPECT_GT(covered, 200) << "the part fills too little of the frame";
    }
  }
}

// The two wing skins whose texts have no normals are lit like the rest: seen from below with
// the light behind the camera, their flat bottoms are near full brightness.
TEST_F(PartMeshRender, MeshesWithoutNormalsDrawLit) {
  for (const char* name : {"IDX_8WING01BMESH", "IDX_8WING02BMESH", "IDX_8WING01TMESH"}) {
    SCOPED_TRACE(name);
    CPartMesh mesh;
    Drawable(mesh, name);
    // White diffuse, black ambient and no texture leave the brightness to the normals alone.
    for (uint32_t i = 0; i < mesh.materialCount; ++i) {
      mesh.materials[i].diffuse = {1, 1, 1, 1};
      mesh.materials[i].ambient = {0, 0, 0, 1};
      mesh.textures[i] = nullptr;
    }
    const bool top = std::string(name).ends_with("TMESH");
    // The view runs along y, so up has to be another axis; with y the look-at matrix would have no
    // defined sideways direction. Ambient is 0, so unlit faces would be black.
    Look(BoundsOf(*mesh.masterMesh), {0, top ? 1.0f : -1.0f, 0}, {0, 0, 1}, 0);
    ASSERT_EQ(mesh.Render(device_.get(), true, true), status::kOk);
    const std::vector<uint32_t> pixels = Read();
    uint64_t sum = 0, covered = 0;
    for (uint32_t p : pixels) {
      if ((p | 0xFF000000) == kClear) continue;
      ++covered;
      // Takes green only, which is enough because material and light are both white.
      sum += (p >> 8) & 255;
    }
    ASSERT_GT(covered, 500u) << "front faces look down (bottom skins) or up (top skins)";
    EXPECT_GT(double(sum) / double(covered), 200.0);
  }
}

// All 17 parts of each model where they sit, for a look (written next to the test binary).
TEST_F(PartMeshRender, PlanesInModelCoordinates) {
  for (int model = 1; model <= kModelCount; ++model) {
    // All parts are kept alive together, because they are drawn into one picture after the last
    // has loaded.
    std::vector<CPartMesh> parts(kPartKindCount);
    for (int k = 0; k < kPartKindCount; ++k)
      Drawable(parts[k], MeshResourceName(model, static_cast<PartKind>(k)).value);
    // Fixed bounds around the origin instead of measured ones, so all models appear at the same
    // scale and a misplaced part shows. Look is called once per model, before its first part.
    Look({{0, 0, 0}, 2.6f}, {-0.8f, 0.6f, -1.0f}, {0, 1, 0}, 0x00606060);
    for (CPartMesh& part : parts) ASSERT_EQ(part.Render(device_.get(), true, true), status::kOk);
    const std::vector<uint32_t> pixels = Read();
    const auto covered = std::count_if(pixels.begin(), pixels.end(),
                                       [](uint32_t p) { return (p | 0xFF000000) != kClear; });
    // 49152 / 20 gives 2457, so about a twentieth of the frame must be covered.
    EXPECT_GT(covered, int(kW * kH / 20)) << model;
    test_devices::DumpPng(device_.get(), "part_meshes_model" + std::to_string(model) + ".png");
  }
}

}  // namespace
