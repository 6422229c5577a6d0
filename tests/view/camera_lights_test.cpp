// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed camera, light and material, and the device objects rebuilt after every reset,
// on the headless window system and the recording device.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

#include "aircraft/scene_lighting.h"
#include "app/design_app.h"
#include "app/program_resources.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/headless/headless_window_system.h"

namespace {

using namespace gfx;
namespace msg = platform::msg;

// Checks the material and light builders by themselves, then starts the whole program on a
// headless window system with a recording device and reads back the device state, the background
// buffers and the logged draws. The fixture hands the program a factory that also fills in the
// shared log. Its helpers for the background quad and the projection take the expected size, so
// the same checks serve after start-up and after a reset. Resizing goes through the program's own
// message handler, so the rebuild is started by messages and not called directly.
TEST(ViewRecords, MaterialAndLight) {
  const Material m = MakeMaterial(0.86f, 0.5f, 0.25f, 0.4f);
  EXPECT_EQ(m.diffuse, (ColorValue{0.86f, 0.5f, 0.25f, 0.4f}));
  EXPECT_EQ(m.ambient, m.diffuse);
  EXPECT_EQ(m.specular, (ColorValue{1, 1, 1, 1}));
  EXPECT_EQ(m.emissive, (ColorValue{0, 0, 0, 0}));
  EXPECT_EQ(m.power, 20.0f);

  const Light l = MakeLight(kLightDirectional, 1, -1, 1);
  EXPECT_EQ(l.type, kLightDirectional);
  EXPECT_EQ(l.diffuse, (ColorValue{0.2f, 0.2f, 0.2f, 0}));
  EXPECT_EQ(l.specular, (ColorValue{0.2f, 0.2f, 0.2f, 0}));
  EXPECT_EQ(l.ambient, (ColorValue{0, 0, 0, 0}));
  EXPECT_EQ(l.position, (Vec3{1, -1, 1}));
  // The position keeps the raw arguments but the direction is scaled to length 1: (1, -1, 1) has
  // length sqrt(3), so each part becomes about 0.577 with its sign kept.
  const float k = 1 / std::sqrt(3.0f);
  EXPECT_NEAR(l.direction.x, k, 1e-6f);
  EXPECT_NEAR(l.direction.y, -k, 1e-6f);
  EXPECT_NEAR(l.direction.z, k, 1e-6f);
  EXPECT_EQ(l.range, 1000.0f);
  for (float f : {l.falloff, l.attenuation0, l.attenuation1, l.attenuation2, l.theta, l.phi})
    EXPECT_EQ(f, 0.0f);
  // A point light's direction is scaled as well: (0, 3, 4) has length 5, which gives 0.6 and 0.8.
  const Light point = MakeLight(kLightPoint, 0, 3, 4);
  EXPECT_EQ(point.type, kLightPoint);
  EXPECT_NEAR(point.direction.y, 0.6f, 1e-6f);
  EXPECT_NEAR(point.direction.z, 0.8f, 1e-6f);
}

// Must match the vertex buffer byte for byte, as the buffer is copied straight into an array of
// these. Six floats make 24 bytes, so four corners fill the 96 bytes checked below.
struct BackgroundVertex {
  float x, y, z, rhw, u, v;
};

// The window system and the resources are declared before the app, so they are destroyed after it;
// the app is given their addresses.
struct ViewApp : ::testing::Test {
  platform::HeadlessWindowSystem ws;
  ProgramResources resources;
  CDesignApp app;
  std::shared_ptr<recording::Log> log;

  void SetUp() override {
    ws.SetMediaFolder(std::string(WINGLOFT_DATA_DIR) + "/");
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = [this] { return recording::CreateGraphicsSystem({}, &log); };
    ASSERT_EQ(app.Create(mi), status::kOk);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the device
    // without checking it again.
    ASSERT_NE(app.device, nullptr);
  }

  // Resizes the client area through a sizing loop, which resets the device.
  void Resize(int dw, int dh) {
    // The change is made to the window's outer rectangle. The client area changes by the same
    // amount as long as the border stays the same.
    platform::Rect r = ws.GetWindowRect(app.window);
    r.right += dw;
    r.bottom += dh;
    ws.SetWindowPos(app.window, r);
    app.HandleMessage(app.window, msg::kEnterSizeMove, 0, 0);
    app.HandleMessage(app.window, msg::kExitSizeMove, 0, 0);
  }

  // The background quad covers the viewport's pixel edges exactly, just before the far plane.
  void ExpectBackgroundCovers(float w, float h) {
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_NE(app.view.backgroundVertices, nullptr);
    ASSERT_NE(app.view.backgroundIndices, nullptr);
    const VertexBuffer& vb = *app.view.backgroundVertices;
    EXPECT_EQ(vb.length(), 96u);
    EXPECT_EQ(vb.format(), 260u);
    EXPECT_EQ(vb.pool(), kPoolManaged);
    BackgroundVertex v[4];
    std::memcpy(v, vb.data(), sizeof v);
    // Each row is x, y, u, v, clockwise from the top left corner.
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(v[i].x, corners[i][0]) << i;
      EXPECT_EQ(v[i].y, corners[i][1]) << i;
      // Compared as bits because the value is only 17 float steps below 1.0, about 0.999999. A
      // tolerance could let 1.0 itself pass.
      EXPECT_EQ(std::bit_cast<uint32_t>(v[i].z), 0x3F7FFFEFu) << i;
      EXPECT_EQ(v[i].rhw, 1.0f) << i;
      EXPECT_EQ(v[i].u, corners[i][2]) << i;
      EXPECT_EQ(v[i].v, corners[i][3]) << i;
    }
    const IndexBuffer& ib = *app.view.backgroundIndices;
    EXPECT_EQ(ib.length(), 12u);
    EXPECT_EQ(ib.format(), kFormatIndex16);
    EXPECT_EQ(ib.pool(), kPoolManaged);
    // Two triangles that share the diagonal from corner 0 to corner 2; six 16-bit indices make the
    // 12 bytes.
    const uint16_t want[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(std::memcmp(ib.data(), want, sizeof want), 0);
  }

  // A point in view space ends up where the vertical 30-degree field of view puts it.
  void ExpectProjectionAspect(float aspect) {
    const Matrix& p = app.device->state().projection;
    // 0.5235988 radians is 30 degrees, so this is the cotangent of 15 degrees, about 3.732. At
    // 1150 x 712 the horizontal scale is that divided by 1.615, about 2.31.
    const float cot = 1 / std::tan(0.5235988f / 2);
    EXPECT_NEAR(p.m[1][1], cot, 1e-5f);
    EXPECT_NEAR(p.m[0][0], cot / aspect, 1e-5f);
    // Depth 0 at the near plane (1) and 1 at the far plane (1000).
    const Vec4 nearZ{0, 0, 1, 1}, farZ{0, 0, 1000, 1};
    // Row vector times matrix, with the z and w columns only. Both points have x and y of 0, so
    // those rows add nothing.
    auto depth = [&](const Vec4& v) {
      const float z = v.z * p.m[2][2] + v.w * p.m[3][2];
      const float w = v.z * p.m[2][3] + v.w * p.m[3][3];
      return z / w;
    };
    EXPECT_NEAR(depth(nearZ), 0.0f, 1e-6f);
    EXPECT_NEAR(depth(farZ), 1.0f, 1e-6f);
  }
};

TEST_F(ViewApp, StartUpSetsTheCameraLightMaterialAndStates) {
  const DeviceState& s = app.device->state();
  ExpectBackgroundCovers(1150, 712);
  ExpectProjectionAspect(1150.0f / 712.0f);
  EXPECT_NE(app.art.sprite, nullptr);

  const auto& t0 = s.stageStates[0];
  EXPECT_EQ(t0[kTssColorArg1], kTaTexture);
  EXPECT_EQ(t0[kTssColorArg2], kTaDiffuse);
  EXPECT_EQ(t0[kTssColorOp], kTopModulate);
  EXPECT_EQ(t0[kTssMinFilter], kTexfLinear);
  EXPECT_EQ(t0[kTssMagFilter], kTexfLinear);
  const auto& rs = s.renderStates;
  EXPECT_EQ(rs[kRsDitherEnable], 1u);
  EXPECT_EQ(rs[kRsSpecularEnable], 1u);
  EXPECT_EQ(rs[kRsZEnable], 1u);
  EXPECT_EQ(rs[kRsAmbient], 0x00CCCCCCu);
  EXPECT_EQ(rs[kRsLighting], 1u);

  EXPECT_TRUE(s.world.IsIdentity());
  // The eye sits 12.5 units behind the origin and looks along +z with y up.
  const Vec3 origin = D3DXVec3TransformCoord({0, 0, 0}, s.view);
  EXPECT_NEAR(origin.x, 0, 1e-6f);
  EXPECT_NEAR(origin.y, 0, 1e-6f);
  EXPECT_NEAR(origin.z, 12.5f, 1e-6f);
  // With x and y unchanged, the view neither mirrors nor rolls the picture.
  const Vec3 upRight = D3DXVec3TransformCoord({1, 2, 0}, s.view);
  EXPECT_NEAR(upRight.x, 1, 1e-6f);
  EXPECT_NEAR(upRight.y, 2, 1e-6f);
  // A plane at the normal view position is 13.5 units in front of the eye.
  EXPECT_NEAR(D3DXVec3TransformCoord({0, 0.2f, 1.0f}, s.view).z, 13.5f, 1e-5f);

  const Material white = MakeMaterial(1, 1, 1, 1);
  EXPECT_EQ(s.material, white);
  EXPECT_EQ(app.view.material, white);
  const Light want = MakeLight(kLightDirectional, 1, -1, 1);
  EXPECT_EQ(s.lights[0].type, kLightDirectional);
  EXPECT_EQ(s.lights[0].direction, want.direction);
  EXPECT_EQ(s.lights[0].diffuse, want.diffuse);
  EXPECT_EQ(s.lights[0].range, 1000.0f);
  EXPECT_TRUE(s.lightEnabled[0]);
  // Only the first light may be on; another one would brighten the scene.
  for (int i = 1; i < DeviceState::kLightCount; ++i) EXPECT_FALSE(s.lightEnabled[i]) << i;
}

TEST_F(ViewApp, AResetRebuildsForTheNewSize) {
  // The font as the device-resource loader leaves it, so its restore is part of the reset.
  ASSERT_EQ(app.textFont->CreateGlyphTexture(app.device.get()), status::kOk);
  // 1150 x 712 less 100 and 50 gives the 1050 x 662 expected below.
  Resize(-100, -50);
  ASSERT_EQ(app.backBufferDesc.width, 1050u);
  ASSERT_EQ(app.backBufferDesc.height, 662u);
  EXPECT_EQ(log->resets, 1);
  ExpectBackgroundCovers(1050, 662);
  ExpectProjectionAspect(1050.0f / 662.0f);
  const DeviceState& s = app.device->state();
  EXPECT_EQ(s.renderStates[kRsAmbient], 0x00CCCCCCu);
  EXPECT_TRUE(s.lightEnabled[0]);
  EXPECT_NE(app.art.sprite, nullptr);

  // The text objects came back with the reset and draw with the view's states intact.
  ASSERT_NE(app.textFont->vertexBuffer(), nullptr);
  // Drops what was logged so far, so that the single draw counted below is the text.
  log->Clear();
  app.device->BeginScene();
  EXPECT_EQ(app.textFont->DrawString(2, 0, 0xFFFFFF00, "60.00 fps", 0), status::kOk);
  app.device->EndScene();
  ASSERT_EQ(log->draws.size(), 1u);
  // The logged draw holds the state at the time of drawing: depth testing is off for the text, and
  // the device state read afterwards shows it on again.
  EXPECT_EQ(log->draws[0].state.renderStates[kRsZEnable], 0u);
  EXPECT_EQ(app.device->state().renderStates[kRsZEnable], 1u);
  EXPECT_EQ(app.device->state().stageStates[0][kTssMinFilter], kTexfLinear);
}

// Each case spoils one size and leaves the other right, either with 0 or with half of the 96 or 12
// bytes that the data needs.
TEST_F(ViewApp, BackgroundBuffersThatCannotBeMadeOrFilledFail) {
  struct Case {
    uint32_t vertexBytes, indexBytes;
  } cases[] = {{0, 12}, {48, 12}, {96, 0}, {96, 6}};
  for (const Case& c : cases) {
    app.view.backgroundVerticesSize = c.vertexBytes;
    app.view.backgroundIndicesSize = c.indexBytes;
    EXPECT_EQ(app.RestoreViewObjects(), status::kFail) << c.vertexBytes << " " << c.indexBytes;
  }
  // Success with the right sizes also shows that the failed attempts leave nothing behind that
  // blocks a later restore.
  app.view.backgroundVerticesSize = 96;
  app.view.backgroundIndicesSize = 12;
  EXPECT_EQ(app.RestoreViewObjects(), status::kOk);
  ExpectBackgroundCovers(1150, 712);
}

}  // namespace
