// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering through the OpenGL backend on an EGL surfaceless context, checked pixel by pixel.
#include <epoxy/egl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "shell/graphics/gl/gl_backend.h"
#include "shell/graphics/gl/gl_context.h"
#include "shell/graphics/gl/gl_device.h"
#include "shell/graphics/matrix.h"
#include "tests/shell/graphics/bmp_fixture.h"
#include "tests/shell/graphics/mapped_module.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

constexpr uint32_t kW = 64, kH = 48;

struct ScreenVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

// Opened before main, while the process has one thread, so the reference device is softpipe.
[[maybe_unused]] const bool kSoftpipeOpened = gl::OpenSoftwareRasterizerDisplay() != nullptr;

// Every rendering test runs on both device types: llvmpipe and softpipe must agree.
class GlRender : public ::testing::TestWithParam<DeviceType> {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_devices::MakeEglDevice(kW, kH, GetParam(), &system_, &device_), status::kOk)
        << "EGL surfaceless OpenGL 3.3 device";
    ASSERT_EQ(device_->BeginScene(), status::kOk);
    device_->Clear(clear::kTarget | clear::kZBuffer, 0xFF000000, 1.0f, 0);
  }

  // Reads the frame; pixels are 0x00RRGGBB (alpha dropped).
  void Read() {
    uint32_t w = 0, h = 0;
    ASSERT_EQ(device_->ReadBackBuffer(&pixels_, &w, &h), status::kOk);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels_[y * kW + x] & 0xFFFFFF; }

  // A pre-transformed rectangle as a fan (clockwise on screen).
  Status Rect(float l, float t, float r, float b, uint32_t color, float z = 0.5f) {
    const ScreenVertex q[4] = {{l, t, z, 1, color, 0, 0},
                               {r, t, z, 1, color, 1, 0},
                               {r, b, z, 1, color, 1, 1},
                               {l, b, z, 1, color, 0, 1}};
    device_->SetVertexShader(fvf::kScreenColorTextured);
    return device_->DrawPrimitiveUP(kPtTriangleFan, 2, q, sizeof q[0]);
  }

  void SetCamera() {
    device_->SetTransform(kTsView, D3DXMatrixLookAtLH({0, 0, -12.5f}, {0, 0, 1}, {0, 1, 0}));
    device_->SetTransform(kTsProjection,
                          D3DXMatrixPerspectiveFovLH(0.5235988f, float(kW) / kH, 1.0f, 1000.0f));
  }

  GraphicsSystemPtr system_;
  DevicePtr device_;
  std::vector<uint32_t> pixels_;
};

TEST_P(GlRender, RendererIsNamed) {
  const std::string renderer = gl::RendererName(*device_);
  std::printf("GL renderer: %s\n", renderer.c_str());
  if (GetParam() == kDeviceReference)
    EXPECT_EQ(renderer, "softpipe");
  else
    EXPECT_EQ(renderer, gl::RendererName(*system_));
}

TEST_P(GlRender, PretransformedQuadCoversExactlyItsPixels) {
  device_->SetRenderState(kRsLighting, 0);
  ASSERT_EQ(Rect(0, 0, float(kW), float(kH), 0xFFFF0000), status::kOk);
  ASSERT_EQ(Rect(10, 5, 30, 20, 0xFF00FF00), status::kOk);
  Read();
  for (uint32_t y = 0; y < kH; ++y)
    for (uint32_t x = 0; x < kW; ++x) {
      const bool inner = x >= 10 && x < 30 && y >= 5 && y < 20;
      ASSERT_EQ(At(x, y), inner ? 0x00FF00u : 0xFF0000u) << x << "," << y;
    }
}

TEST_P(GlRender, SpriteDrawsColourKeyedImageUnscaledAtItsPosition) {
  // 8-bit palette and 24-bit files of the same picture, magenta key pixels on a diagonal; the
  // 24-bit one also as a picture only drawn, from mapped bitmaps: its pixels are made for the
  // upload and let go after it, and again after a read on the CPU.
  constexpr int w = 9, h = 7;
  std::vector<uint32_t> image(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image[y * w + x] = x == y ? 0xFF00FF : uint32_t(0x102000 + x * 0x10 + y * 0x100000);
  for (const auto& [bits, drawn] : {std::pair{8, false}, {24, false}, {24, true}}) {
    SCOPED_TRACE(testing::Message() << bits << (drawn ? " drawn" : ""));
    const auto bmp = test_bmp::Make(w, h, image, bits);
    const test_support::MappedModule module({{1, bmp}}, true);
    TexturePtr texture;
    if (drawn)
      ASSERT_EQ(CreateDrawnTextureFromResource(device_.get(), &module, 1, kFormatUnknown,
                                               kPoolManaged, 0xFFFF00FF, &texture),
                status::kOk);
    else
      ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(device_.get(), bmp, 0, 0, 1, 0,
                                                    kFormatUnknown, kPoolManaged, filter::kNone,
                                                    filter::kNone, 0xFFFF00FF, &texture),
                status::kOk);
    SpritePtr sprite;
    ASSERT_EQ(D3DXCreateSprite(device_.get(), &sprite), status::kOk);
    for (int round = 0; round < 2; ++round) {
      device_->Clear(clear::kTarget, 0xFF0000FF, 1.0f, 0);
      const Vec2 at{5, 7};
      ASSERT_EQ(sprite->Draw(texture.get(), nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF),
                status::kOk);
      Read();
      EXPECT_EQ(texture->level(0).bytes.Resident(), !drawn) << "round " << round;
      for (int y = 0; y < int(kH); ++y)
        for (int x = 0; x < int(kW); ++x) {
          const int ix = x - 5, iy = y - 7;
          const bool inside = ix >= 0 && ix < w && iy >= 0 && iy < h;
          const uint32_t want = inside && ix != iy ? image[iy * w + ix] : 0x0000FFu;
          ASSERT_EQ(At(x, y), want) << x << "," << y;
        }
      EXPECT_EQ(texture->PixelArgb(1, 0), image[1] | 0xFF000000u);  // read on the CPU
    }
  }
}

// The fixed-function lighting equation for one directional light, on the CPU.
Vec3 LitColour(const Vec3& normal, const Vec3& position, const Vec3& eye, const Vec3& lightDir,
               float ambient, float lightColour, float power) {
  const Vec3 l = D3DXVec3Normalize(lightDir * -1.0f);
  const float ndl = D3DXVec3Dot(normal, l);
  float diffuse = 0, specular = 0;
  if (ndl > 0) {
    diffuse = lightColour * ndl;
    const Vec3 h = D3DXVec3Normalize(D3DXVec3Normalize(eye - position) + l);
    const float ndh = D3DXVec3Dot(normal, h);
    if (ndh > 0) specular = lightColour * std::pow(ndh, power);
  }
  const float c = std::min(1.0f, std::min(1.0f, ambient + diffuse) + specular);
  return {c, c, c};
}

TEST_P(GlRender, LitMeshMatchesTheLightingEquation) {
  SetCamera();
  // A square facing the camera, clockwise; normals from the faces.
  MeshData data;
  data.positions = {{-4, -3, 0}, {-4, 3, 0}, {4, 3, 0}, {4, -3, 0}};
  data.uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  data.indices = {0, 1, 2, 0, 2, 3};
  MeshPtr source, mesh;
  ASSERT_EQ(Mesh::Create(device_.get(), data, mesh_options::kSystemMem, &source), status::kOk);
  ASSERT_EQ(source->CloneToFormat(mesh_options::kManaged, fvf::kMesh, device_.get(), &mesh),
            status::kOk);
  ASSERT_EQ(D3DXComputeNormals(mesh.get(), nullptr), status::kOk);

  Material white;
  white.diffuse = white.ambient = {1, 1, 1, 1};
  white.specular = {1, 1, 1, 1};
  white.power = 20;
  Light light;
  light.type = kLightDirectional;
  light.diffuse = light.specular = {0.2f, 0.2f, 0.2f, 0};
  light.direction = D3DXVec3Normalize({1, -1, 1});
  light.range = 1000;
  device_->SetMaterial(white);
  device_->SetLight(0, light);
  device_->LightEnable(0, true);
  device_->SetRenderState(kRsLighting, 1);
  device_->SetRenderState(kRsAmbient, 0x00CCCCCC);
  device_->SetRenderState(kRsSpecularEnable, 1);
  device_->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  ASSERT_EQ(mesh->DrawSubset(0), status::kOk);
  Read();

  // The fixed pipeline lights the vertices and interpolates (Gouraud). The square is parallel
  // to the screen, so the interpolation is linear in the plane: find each pixel centre on the
  // plane z = 0 and weight the lit corners of its triangle.
  const auto corner = [&](int i) {
    return LitColour({0, 0, -1}, data.positions[i], {0, 0, -12.5f}, light.direction, 0.8f, 0.2f, 20)
        .x;
  };
  const float yScale = 1.0f / std::tan(0.5235988f / 2), xScale = yScale / (float(kW) / kH);
  for (auto [px, py] : {std::pair{32, 24}, {8, 6}, {56, 40}, {50, 10}}) {
    const float ndcX = 2.0f * px / kW - 1, ndcY = 1 - 2.0f * py / kH;
    const float x = ndcX * 12.5f / xScale, y = ndcY * 12.5f / yScale;
    // Triangles (0, 1, 2) above the diagonal y = 0.75 x and (0, 2, 3) below it.
    const float s = (x + 4) / 8, t = (y + 3) / 6;  // 0..1 across and up
    float want;
    if (t >= s)  // corners 0 (0,0), 1 (0,1), 2 (1,1)
      want = (1 - t) * corner(0) + (t - s) * corner(1) + s * corner(2);
    else  // corners 0 (0,0), 2 (1,1), 3 (1,0)
      want = (1 - s) * corner(0) + t * corner(2) + (s - t) * corner(3);
    const uint32_t got = At(px, py);
    for (int c = 0; c < 3; ++c) {
      const float value = float((got >> (8 * (2 - c))) & 255);
      EXPECT_NEAR(value, want * 255.0f, 1.5f) << px << "," << py << " channel " << c;
    }
  }
  // The highlight is where the half vector meets the normal: brighter up left than down right.
  EXPECT_GT(At(8, 6) & 255, At(56, 40) & 255);
}

TEST_P(GlRender, LightingTermsPerChannel) {
  // Emissive + material ambient x (global + light ambient) + material diffuse x light
  // diffuse x N.L, each channel on its own; no specular, so the square is one colour.
  SetCamera();
  struct V {
    float x, y, z, nx, ny, nz, u, v;
  };
  const V q[4] = {{-9, -9, 0, 0, 0, -1, 0, 0},
                  {-9, 9, 0, 0, 0, -1, 0, 0},
                  {9, 9, 0, 0, 0, -1, 0, 0},
                  {9, -9, 0, 0, 0, -1, 0, 0}};
  Material m;
  m.diffuse = {0.8f, 0.4f, 0.2f, 1};
  m.ambient = {0.2f, 0.6f, 1.0f, 1};
  m.emissive = {0.1f, 0, 0.05f, 0};
  Light light;
  light.type = kLightDirectional;
  light.diffuse = {0.5f, 0.7f, 0.9f, 0};
  light.ambient = {0.1f, 0.1f, 0.1f, 0};
  light.direction = {0, 0, 1};  // straight into the screen: N.L = 1
  device_->SetMaterial(m);
  device_->SetLight(0, light);
  device_->LightEnable(0, true);
  device_->SetRenderState(kRsAmbient, 0x00402010);
  device_->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device_->SetVertexShader(fvf::kMesh);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, q, sizeof(V)), status::kOk);
  Read();
  const float ga[3] = {0x40 / 255.0f + 0.1f, 0x20 / 255.0f + 0.1f, 0x10 / 255.0f + 0.1f};
  const float want[3] = {0.1f + 0.2f * ga[0] + 0.8f * 0.5f, 0.6f * ga[1] + 0.4f * 0.7f,
                         0.05f + 1.0f * ga[2] + 0.2f * 0.9f};
  const uint32_t p = At(30, 20);
  EXPECT_NEAR(double(p >> 16), want[0] * 255, 1.0);
  EXPECT_NEAR(double((p >> 8) & 255), want[1] * 255, 1.0);
  EXPECT_NEAR(double(p & 255), want[2] * 255, 1.0);

  // Lighting off: the unlit vertex colour, white for a format without one.
  device_->SetRenderState(kRsLighting, 0);
  device_->SetVertexShader(fvf::kMesh);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, q, sizeof(V)), status::kOk);
  Read();
  EXPECT_EQ(At(30, 20), 0xFFFFFFu);
}

TEST_P(GlRender, TextureModulatesVertexColour) {
  TexturePtr texture;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, &texture),
            status::kOk);
  LockedRect locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), status::kOk);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + y * locked.pitch)[x] =
          0xFF40C0FF;
  texture->UnlockRect(0);
  device_->SetRenderState(kRsLighting, 0);
  device_->SetTexture(0, texture.get());
  device_->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  ASSERT_EQ(Rect(0, 0, kW, kH, 0xFF808080), status::kOk);
  Read();
  const uint32_t p = At(20, 20);
  EXPECT_NEAR(double(p >> 16), 0x40 * 0x80 / 255.0, 1.0);
  EXPECT_NEAR(double((p >> 8) & 255), 0xC0 * 0x80 / 255.0, 1.0);
  EXPECT_NEAR(double(p & 255), 0xFF * 0x80 / 255.0, 1.0);

  // A changed level is uploaded again before the next draw.
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), status::kOk);
  static_cast<uint32_t*>(locked.bits)[0] = 0xFFFFFFFF;
  for (int i = 1; i < 16; ++i)
    reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) +
                                (i / 4) * locked.pitch)[i % 4] = 0xFFFFFFFF;
  texture->UnlockRect(0);
  ASSERT_EQ(Rect(0, 0, kW, kH, 0xFF808080), status::kOk);
  Read();
  EXPECT_NEAR(double(At(20, 20) >> 16), 128.0, 1.0);
}

TEST_P(GlRender, SourceColourBlend) {
  device_->SetRenderState(kRsLighting, 0);
  device_->Clear(clear::kTarget, 0xFF0000FF, 1.0f, 0);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcColor);
  device_->SetRenderState(kRsDestBlend, kBlendInvSrcColor);
  ASSERT_EQ(Rect(0, 0, kW, kH, 0xFF808000), status::kOk);
  Read();
  // src * src + dst * (1 - src): 0.502^2 in red and green, blue kept.
  const uint32_t p = At(31, 17);
  EXPECT_NEAR(double(p >> 16), 64.3, 1.5);
  EXPECT_NEAR(double((p >> 8) & 255), 64.3, 1.5);
  EXPECT_EQ(p & 255, 255u);
}

TEST_P(GlRender, DepthTestKeepsTheNearerSurface) {
  SetCamera();
  device_->SetRenderState(kRsLighting, 0);
  // Two squares of the mesh format drawn far first and then near, and the other way round.
  struct V {
    float x, y, z, nx, ny, nz, u, v;
  };
  const auto square = [&](float z) {
    std::vector<V> q = {{-9, -9, z, 0, 0, -1, 0, 0},
                        {-9, 9, z, 0, 0, -1, 0, 0},
                        {9, 9, z, 0, 0, -1, 0, 0},
                        {9, -9, z, 0, 0, -1, 0, 0}};
    return q;
  };
  TexturePtr red, green;
  for (auto [texture, colour] : {std::pair{&red, 0xFFFF0000u}, {&green, 0xFF00FF00u}}) {
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, texture),
              status::kOk);
    LockedRect locked;
    (*texture)->LockRect(0, &locked, nullptr, 0);
    *static_cast<uint32_t*>(locked.bits) = colour;
    (*texture)->UnlockRect(0);
  }
  device_->SetVertexShader(fvf::kMesh);
  for (bool nearFirst : {false, true}) {
    SCOPED_TRACE(nearFirst);
    device_->Clear(clear::kTarget | clear::kZBuffer, 0xFF000000, 1.0f, 0);
    for (int i = 0; i < 2; ++i) {
      const bool near = (i == 0) == nearFirst;
      device_->SetTexture(0, near ? red.get() : green.get());
      const auto q = square(near ? 0.0f : 5.0f);
      ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, q.data(), sizeof(V)), status::kOk);
      device_->SetVertexShader(fvf::kMesh);
    }
    Read();
    EXPECT_EQ(At(32, 24), 0xFF0000u);
  }
  // With the depth test off the last one drawn wins.
  device_->SetRenderState(kRsZEnable, 0);
  device_->SetTexture(0, green.get());
  const auto far = square(5.0f);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, far.data(), sizeof(V)), status::kOk);
  Read();
  EXPECT_EQ(At(32, 24), 0x00FF00u);
}

TEST_P(GlRender, CounterClockwiseFacesAreCulled) {
  device_->SetRenderState(kRsLighting, 0);
  const ScreenVertex clockwise[3] = {{0, 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                     {float(kW), 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                     {0, float(kH), 0.5f, 1, 0xFFFF0000, 0, 0}};
  const ScreenVertex counter[3] = {{float(kW), 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                                   {0, float(kH), 0.5f, 1, 0xFF00FF00, 0, 0},
                                   {float(kW), float(kH), 0.5f, 1, 0xFF00FF00, 0, 0}};
  // counter is (top right, bottom left, bottom right): counter-clockwise on screen.
  device_->SetVertexShader(fvf::kScreenColorTextured);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleList, 1, clockwise, sizeof(ScreenVertex)),
            status::kOk);
  device_->SetVertexShader(fvf::kScreenColorTextured);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleList, 1, counter, sizeof(ScreenVertex)),
            status::kOk);
  Read();
  EXPECT_EQ(At(5, 5), 0xFF0000u);
  EXPECT_EQ(At(kW - 5, kH - 5), 0x000000u);

  device_->SetRenderState(kRsCullMode, kCullNone);
  device_->SetVertexShader(fvf::kScreenColorTextured);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleList, 1, counter, sizeof(ScreenVertex)),
            status::kOk);
  Read();
  EXPECT_EQ(At(kW - 5, kH - 5), 0x00FF00u);
}

TEST_P(GlRender, SixteenBitTextureWithAlphaTestAndBlend) {
  // The glyph atlas layout: 4-4-4-4 texels, white with alpha, drawn with alpha test >= 8.
  TexturePtr atlas;
  ASSERT_EQ(device_->CreateTexture(4, 1, 1, 0, kFormatA4R4G4B4, kPoolManaged, &atlas), status::kOk);
  LockedRect locked;
  ASSERT_EQ(atlas->LockRect(0, &locked, nullptr, 0), status::kOk);
  const uint16_t texels[4] = {0xFFFF, 0x0FFF, 0x7FFF, 0x0000};
  std::memcpy(locked.bits, texels, sizeof texels);
  atlas->UnlockRect(0);
  device_->Clear(clear::kTarget, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(kRsLighting, 0);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  device_->SetRenderState(kRsAlphaTestEnable, 1);
  device_->SetRenderState(kRsAlphaRef, 0x08);
  device_->SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
  device_->SetTexture(0, atlas.get());
  device_->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device_->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  device_->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  // Each texel 8 pixels wide: texel centres land on pixel centres 4, 12, 20, 28.
  ASSERT_EQ(Rect(-0.5f, -0.5f, 31.5f, 7.5f, 0xFFFFFF00), status::kOk);
  Read();
  EXPECT_EQ(At(4, 3), 0xFFFF00u);   // opaque white times yellow
  EXPECT_EQ(At(12, 3), 0x000000u);  // alpha 0: fails the test
  const uint32_t half = At(20, 3);  // alpha 7/15 blended over black
  EXPECT_NEAR(double(half >> 16), 255.0 * 7 / 15, 1.5);
  EXPECT_EQ(half & 255, 0u);
  EXPECT_EQ(At(28, 3), 0x000000u);
}

TEST_P(GlRender, EveryTextureFormatKeepsItsChannels) {
  // One texel of each format with distinct channels, drawn alpha-blended over black: the
  // pixel is the CPU decoding of the texel times its alpha (X formats are opaque).
  const struct {
    Format format;
    uint32_t texel;
  } cases[] = {{kFormatA8R8G8B8, 0x80FF8040}, {kFormatX8R8G8B8, 0x00336699},
               {kFormatA4R4G4B4, 0xAC3F},     {kFormatR5G6B5, 0xA2D5},
               {kFormatA1R5G5B5, 0xFC10},     {kFormatX1R5G5B5, 0x0C63}};
  device_->SetRenderState(kRsLighting, 0);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  device_->SetTextureStageState(0, kTssAlphaOp, kTopSelectArg1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    TexturePtr texture;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, c.format, kPoolManaged, &texture), status::kOk);
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), status::kOk);
    std::memcpy(locked.bits, &c.texel, texture->level(0).pitch);
    texture->UnlockRect(0);
    device_->Clear(clear::kTarget, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, texture.get());
    ASSERT_EQ(Rect(0, 0, 8, 8, 0xFFFFFFFF), status::kOk);
    Read();
    const uint32_t argb = texture->PixelArgb(0, 0), got = At(4, 4);
    const double alpha = double(argb >> 24) / 255;
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(double((got >> shift) & 255), double((argb >> shift) & 255) * alpha, 2.0)
          << std::hex << argb << " -> " << got << " channel " << shift;
  }
}

TEST_P(GlRender, BackgroundQuadIsLinearlyMagnifiedAndWraps) {
  // The background's vertex format: pre-transformed, no colour (white), never lit. A black and
  // a white texel stretched over the width: texel centres land on pixels 16 and 48, and the
  // left and right edges blend the two (wrap addressing).
  TexturePtr texture;
  ASSERT_EQ(device_->CreateTexture(2, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, &texture),
            status::kOk);
  LockedRect locked;
  texture->LockRect(0, &locked, nullptr, 0);
  const uint32_t texels[2] = {0xFF000000, 0xFFFFFFFF};
  std::memcpy(locked.bits, texels, sizeof texels);
  texture->UnlockRect(0);
  device_->SetRenderState(kRsLighting, 1);
  device_->SetTexture(0, texture.get());
  device_->SetTextureStageState(0, kTssMinFilter, kTexfLinear);
  device_->SetTextureStageState(0, kTssMagFilter, kTexfLinear);
  struct V {
    float x, y, z, rhw, u, v;
  };
  const float z = 0.999999f;
  const V quad[4] = {
      {0, 0, z, 1, 0, 0}, {kW, 0, z, 1, 1, 0}, {kW, kH, z, 1, 1, 1}, {0, kH, z, 1, 0, 1}};
  device_->SetVertexShader(fvf::kScreenTextured);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, quad, sizeof quad[0]), status::kOk);
  Read();
  // Texel space: pixel centre x samples t = x / 32 - 0.5; texel i is white when i is odd.
  for (uint32_t x = 0; x < kW; x += 3) {
    const double t = x / 32.0 - 0.5, i = std::floor(t), f = t - i;
    const auto white = [](double texel) { return std::fmod(texel + 4, 2) == 1 ? 255.0 : 0.0; };
    const uint32_t p = At(x, 20);
    EXPECT_NEAR(double(p & 255), white(i) * (1 - f) + white(i + 1) * f, 3.0) << x;
    EXPECT_EQ(p >> 16, p & 255) << x;  // grey: white vertex colour, no lighting
  }
}

TEST_P(GlRender, LitTextureModulatesThenSpecularAdds) {
  // A part as the program draws it: lit diffuse times the texture, the highlight added after.
  SetCamera();
  struct V {
    float x, y, z, nx, ny, nz, u, v;
  };
  const V q[4] = {{-2, -2, 0, 0, 0, -1, 0, 0},
                  {-2, 2, 0, 0, 0, -1, 0, 0},
                  {2, 2, 0, 0, 0, -1, 0, 0},
                  {2, -2, 0, 0, 0, -1, 0, 0}};
  TexturePtr texture;
  ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, &texture),
            status::kOk);
  LockedRect locked;
  texture->LockRect(0, &locked, nullptr, 0);
  *static_cast<uint32_t*>(locked.bits) = 0xFF8040C0;
  texture->UnlockRect(0);
  Material m;
  m.diffuse = m.ambient = m.specular = {1, 1, 1, 1};
  m.power = 20;
  Light light;
  light.type = kLightDirectional;
  light.diffuse = {0.6f, 0.6f, 0.6f, 0};
  light.specular = {0.2f, 0.2f, 0.2f, 0};
  light.direction = {0, 0, 1};
  device_->SetMaterial(m);
  device_->SetLight(0, light);
  device_->LightEnable(0, true);
  device_->SetRenderState(kRsSpecularEnable, 1);
  device_->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  // The centre pixel lies on the fan's diagonal, halfway between two corners whose highlights
  // are equal, so it gets their highlight.
  const Vec3 toEye = D3DXVec3Normalize(Vec3{0, 0, -12.5f} - Vec3{2, 2, 0});
  const Vec3 half = D3DXVec3Normalize(toEye + Vec3{0, 0, -1});
  const double specular = 0.2 * std::pow(double(-half.z), 20.0);
  for (bool textured : {true, false}) {
    SCOPED_TRACE(textured);
    device_->SetTexture(0, textured ? texture.get() : nullptr);
    device_->SetVertexShader(fvf::kMesh);
    ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, q, sizeof(V)), status::kOk);
    Read();
    const uint32_t p = At(kW / 2, kH / 2);
    const double tex[3] = {0x80 / 255.0, 0x40 / 255.0, 0xC0 / 255.0};
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(double((p >> (16 - 8 * c)) & 255),
                  255 * ((textured ? tex[c] : 1.0) * 0.6 + specular), 1.5)
          << c;
  }
}

TEST_P(GlRender, MirroredAddressingAndWireframe) {
  // Four texels red, green, blue, white; u runs 0..2 over 64 pixels with point sampling.
  TexturePtr texture;
  ASSERT_EQ(device_->CreateTexture(4, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, &texture),
            status::kOk);
  LockedRect locked;
  texture->LockRect(0, &locked, nullptr, 0);
  const uint32_t texels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  std::memcpy(locked.bits, texels, sizeof texels);
  texture->UnlockRect(0);
  device_->SetRenderState(kRsLighting, 0);
  device_->SetTexture(0, texture.get());
  device_->SetTextureStageState(0, kTssAddressU, kTaddressMirror);
  const ScreenVertex q[4] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                             {64, 0, 0.5f, 1, 0xFFFFFFFF, 2, 0},
                             {64, 8, 0.5f, 1, 0xFFFFFFFF, 2, 1},
                             {0, 8, 0.5f, 1, 0xFFFFFFFF, 0, 1}};
  device_->SetVertexShader(fvf::kScreenColorTextured);
  ASSERT_EQ(device_->DrawPrimitiveUP(kPtTriangleFan, 2, q, sizeof q[0]), status::kOk);

  // A wireframe square: its edges are drawn, its inside is not.
  device_->SetTexture(0, nullptr);
  device_->SetRenderState(kRsFillMode, kFillWireframe);
  ASSERT_EQ(Rect(20, 20, 40, 40, 0xFFFFFF00), status::kOk);
  Read();
  const uint32_t want[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                            0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(At(i * 8 + 4, 4), want[i]) << i;
  EXPECT_EQ(At(34, 26), 0x000000u);  // inside, off the fan's diagonal
  int edge = 0;
  for (uint32_t x = 18; x < 42; ++x) edge += At(x, 20) == 0xFFFF00u;
  EXPECT_GE(edge, 18);
}

TEST_P(GlRender, RefilledVertexBufferDrawsItsNewContents) {
  // As the text batches do: fill, draw, fill again with other data, draw, in one scene.
  VertexBufferPtr vb;
  ASSERT_EQ(
      device_->CreateVertexBuffer(6 * sizeof(ScreenVertex), usage::kDynamic | usage::kWriteOnly,
                                  fvf::kScreenColorTextured, kPoolDefault, &vb),
      status::kOk);
  device_->SetRenderState(kRsLighting, 0);
  device_->SetVertexShader(fvf::kScreenColorTextured);
  device_->SetStreamSource(0, vb.get(), sizeof(ScreenVertex));
  for (int i = 0; i < 2; ++i) {
    const float l = i * 32.0f, r = l + 32;
    const uint32_t c = i ? 0xFF00FF00 : 0xFFFF0000;
    const ScreenVertex tris[6] = {{l, 0, 0.5f, 1, c, 0, 0},  {r, 0, 0.5f, 1, c, 0, 0},
                                  {r, 48, 0.5f, 1, c, 0, 0}, {l, 0, 0.5f, 1, c, 0, 0},
                                  {r, 48, 0.5f, 1, c, 0, 0}, {l, 48, 0.5f, 1, c, 0, 0}};
    uint8_t* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, lock::kDiscard), status::kOk);
    std::memcpy(p, tris, sizeof tris);
    vb->Unlock();
    ASSERT_EQ(device_->DrawPrimitive(kPtTriangleList, 0, 2), status::kOk);
  }
  Read();
  EXPECT_EQ(At(10, 20), 0xFF0000u);
  EXPECT_EQ(At(50, 20), 0x00FF00u);
}

TEST_P(GlRender, ResetResizesTheBackBuffer) {
  device_->EndScene();
  EXPECT_EQ(device_->Present(), status::kOk);  // a frame still queued when the reset comes
  PresentParameters pp =
      test_devices::Windowed({.width = 40, .height = 30, .format = kFormatX8R8G8B8});
  ASSERT_EQ(device_->Reset(&pp), status::kOk);
  device_->BeginScene();
  device_->Clear(clear::kTarget | clear::kZBuffer, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(kRsLighting, 0);
  ASSERT_EQ(Rect(0, 0, 40, 30, 0xFF00FF00), status::kOk);
  test_devices::Frame frame;
  ASSERT_EQ(test_devices::ReadFrame(*device_, &frame), status::kOk);
  ASSERT_EQ(frame.width, 40u);
  ASSERT_EQ(frame.height, 30u);
  EXPECT_EQ(frame.pixels[0], 0xFF00FF00u);
  EXPECT_EQ(frame.pixels.back(), 0xFF00FF00u);
}

TEST_P(GlRender, ScreenshotRoundTrip) {
  device_->SetRenderState(kRsLighting, 0);
  ASSERT_EQ(Rect(8, 4, 16, 12, 0xFF336699), status::kOk);
  const test_support::ScratchFolder scratch("wingloft-shot");
  ASSERT_FALSE(scratch.path().empty());
  const std::string path = (scratch.path() / "shot.png").string();
  ASSERT_EQ(WriteBackBufferPng(device_.get(), path.c_str()), status::kOk);
  TexturePtr shot;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device_.get(), path.c_str(), &shot), status::kOk);
  EXPECT_EQ(shot->level(0).width, kW);
  EXPECT_EQ(shot->PixelArgb(8, 4), 0xFF336699u);
  EXPECT_EQ(shot->PixelArgb(7, 4), 0xFF000000u);
  std::remove(path.c_str());
}

// Present queues the frame; the next one is built while it is drawn, and read-back waits.
TEST_P(GlRender, ClearAndPresentWithoutAWindow) {
  device_->Clear(clear::kTarget, 0xFF102030, 1.0f, 0);
  device_->EndScene();
  EXPECT_EQ(device_->Present(), status::kOk);
  device_->BeginScene();
  device_->Clear(clear::kTarget, 0xFF336699, 1.0f, 0);
  device_->EndScene();
  EXPECT_EQ(device_->Present(), status::kOk);
  Read();
  EXPECT_EQ(At(0, 0), 0x336699u);
  EXPECT_EQ(At(kW - 1, kH - 1), 0x336699u);
}

// Other threads (Qt's, the drivers') read the environment, so a device made while they run
// must not change it. ctest runs each test in a process of its own, where the first change
// of the environment moves its array.
TEST(GlReference, MakingTheDeviceLeavesTheEnvironmentAlone) {
  char** const before = environ;
  std::vector<char*> entries;
  for (char** e = environ; *e; ++e) entries.push_back(*e);
  {
    auto system = gl::CreateGraphicsSystem();
    ASSERT_TRUE(system);
    DevicePtr device;
    ASSERT_EQ(test_devices::CreateDevice(
                  *system, kDeviceReference,
                  test_devices::Windowed({.width = 8, .height = 8, .depth = false}), &device),
              status::kOk);
    EXPECT_EQ(gl::RendererName(*device), "softpipe");
  }
  EXPECT_EQ(environ, before);
  std::vector<char*> after;
  for (char** e = environ; *e; ++e) after.push_back(*e);
  EXPECT_EQ(after, entries);
}

INSTANTIATE_TEST_SUITE_P(BothDevices, GlRender,
                         ::testing::Values(kDeviceHardware, kDeviceReference),
                         [](const auto& info) {
                           return info.param == kDeviceHardware ? "Hardware" : "Reference";
                         });

// A window's drawable as the window system hands it over, here an EGL pbuffer of the window's
// size, so the test needs no display and yet has a default framebuffer to present into.
class FakeWindowSurface final : public platform::NativeSurface {
 public:
  FakeWindowSurface() {
    // The backend's surfaceless display is the current one once a context of it exists.
    context_ = gl::CreateSurfacelessContext(gl::OpenSurfacelessDisplay());
    display_ = eglGetCurrentDisplay();
    // Like the program's window: colour and a 16-bit depth buffer, no stencil.
    const EGLint want[] = {EGL_SURFACE_TYPE,
                           EGL_PBUFFER_BIT,
                           EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,
                           EGL_RED_SIZE,
                           8,
                           EGL_DEPTH_SIZE,
                           16,
                           EGL_STENCIL_SIZE,
                           0,
                           EGL_NONE};
    EGLConfig config;
    EGLint count = 0;
    if (!eglChooseConfig(display_, want, &config, 1, &count) || count == 0) return;
    const EGLint size[] = {EGL_WIDTH, PixelWidth(), EGL_HEIGHT, PixelHeight(), EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config, size);
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    eglBindAPI(EGL_OPENGL_API);
    eglContext_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, version);
  }
  ~FakeWindowSurface() override {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (eglContext_ != EGL_NO_CONTEXT) eglDestroyContext(display_, eglContext_);
    if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
  }
  bool ok() const { return surface_ != EGL_NO_SURFACE && eglContext_ != EGL_NO_CONTEXT; }
  bool MakeCurrent() override { return eglMakeCurrent(display_, surface_, surface_, eglContext_); }
  void DoneCurrent() override {}
  void SwapBuffers() override { ++swaps; }
  void* GetProcAddress(const char*) override { return nullptr; }
  int PixelWidth() const override { return 120; }
  int PixelHeight() const override { return 90; }
  int swaps = 0;

 private:
  std::shared_ptr<gl::Context> context_;  // keeps the display open
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLSurface surface_ = EGL_NO_SURFACE;
  EGLContext eglContext_ = EGL_NO_CONTEXT;
};

TEST(GlWindow, DeviceForAWindowUsesItsSurface) {
  FakeWindowSurface surface;
  ASSERT_TRUE(surface.ok());
  const auto window = static_cast<platform::WindowHandle>(7);
  gl::Options options;
  options.surfaceFor = [&](platform::WindowHandle w) { return w == window ? &surface : nullptr; };
  auto system = gl::CreateGraphicsSystem(options);
  ASSERT_TRUE(system);
  PresentParameters pp;  // windowed with size 0 x 0: the window's drawable size
  pp.windowed = 1;
  pp.deviceWindow = window;
  DevicePtr device;
  ASSERT_EQ(system->CreateDevice(0, kDeviceHardware, window, behaviour::kSoftwareVertexProcessing,
                                 &pp, &device),
            status::kOk);
  EXPECT_EQ(pp.backBufferWidth, 120u);
  EXPECT_EQ(pp.backBufferHeight, 90u);
  device->Clear(clear::kTarget, 0xFF204060, 1.0f, 0);
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  ASSERT_EQ(device->ReadBackBuffer(&pixels, &w, &h), status::kOk);
  EXPECT_EQ(pixels[w * h / 2], 0xFF204060u);
  EXPECT_EQ(device->Present(), status::kOk);
  EXPECT_EQ(surface.swaps, 1);

  // The reference device renders in a context of its own and copies frames into the window.
  device.reset();
  ASSERT_EQ(system->CreateDevice(0, kDeviceReference, window, behaviour::kSoftwareVertexProcessing,
                                 &pp, &device),
            status::kOk);
  EXPECT_EQ(gl::RendererName(*device), "softpipe");
  device->Clear(clear::kTarget, 0xFF102030, 1.0f, 0);
  EXPECT_EQ(device->Present(), status::kOk);
  EXPECT_EQ(surface.swaps, 2);
  ASSERT_EQ(device->ReadBackBuffer(&pixels, &w, &h), status::kOk);
  EXPECT_EQ(pixels[0], 0xFF102030u);
}

struct WindowDevice {
  FakeWindowSurface surface;
  static constexpr auto kWindow = static_cast<platform::WindowHandle>(7);
  GraphicsSystemPtr system;
  DevicePtr device;

  Status Create(bool depth, Format depthFormat) {
    gl::Options options;
    options.surfaceFor = [this](platform::WindowHandle w) {
      return w == kWindow ? &surface : nullptr;
    };
    system = gl::CreateGraphicsSystem(options);
    if (!system) return status::kNotAvailable;
    PresentParameters pp;  // the window's size
    pp.windowed = 1;
    pp.deviceWindow = kWindow;
    pp.backBufferFormat = kFormatX8R8G8B8;
    pp.enableAutoDepthStencil = depth;
    pp.autoDepthStencilFormat = depthFormat;
    return system->CreateDevice(0, kDeviceHardware, kWindow, behaviour::kSoftwareVertexProcessing,
                                &pp, &device);
  }
  // A near red rectangle on the left, then a far green one over everything.
  void Draw(uint32_t w, uint32_t h) {
    device->BeginScene();
    device->Clear(clear::kTarget | clear::kZBuffer, 0xFF000000, 1.0f, 0);
    device->SetVertexShader(fvf::kScreenColorTextured);
    const auto rect = [&](float r, float z, uint32_t colour) {
      const ScreenVertex q[4] = {{0, 0, z, 1, colour, 0, 0},
                                 {r, 0, z, 1, colour, 1, 0},
                                 {r, float(h), z, 1, colour, 1, 1},
                                 {0, float(h), z, 1, colour, 0, 1}};
      EXPECT_EQ(device->DrawPrimitiveUP(kPtTriangleFan, 2, q, sizeof q[0]), status::kOk);
    };
    rect(float(w) / 2, 0.2f, 0xFFFF0000);
    rect(float(w), 0.8f, 0xFF00FF00);
    device->EndScene();
  }
  test_devices::Frame Read() {
    test_devices::Frame frame;
    EXPECT_EQ(test_devices::ReadFrame(*device, &frame), status::kOk);
    return frame;
  }
  GLint BoundFramebuffer() {
    surface.MakeCurrent();  // the device's context
    GLint bound = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    return bound;
  }
};

// The hardware device draws into the window's own back buffer (framebuffer 0, the window's
// depth buffer), read back exactly before the swap, when the window has the depth and stencil
// bits it asks for; otherwise into a framebuffer of its own, copied in on Present.
TEST(GlWindow, WindowedDeviceDrawsIntoTheWindowWhenItsDepthFits) {
  const struct {
    const char* name;
    bool depth;
    Format format;
    bool direct;
  } cases[] = {
      {"no depth buffer", false, kFormatUnknown, true},
      {"D16", true, kFormatD16, true},
      {"D24S8: the window has no stencil", true, kFormatD24S8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WindowDevice d;
    ASSERT_TRUE(d.surface.ok());
    ASSERT_EQ(d.Create(c.depth, c.format), status::kOk);
    EXPECT_EQ(d.device->KeepsFrame(), !c.direct);
    d.Draw(120, 90);
    EXPECT_EQ(d.BoundFramebuffer() == 0, c.direct);
    const test_devices::Frame frame = d.Read();
    ASSERT_EQ(frame.width, 120u);
    ASSERT_EQ(frame.height, 90u);
    EXPECT_EQ(frame.At(10, 80), c.depth ? 0xFFFF0000u : 0xFF00FF00u);
    EXPECT_EQ(frame.At(59, 0), c.depth ? 0xFFFF0000u : 0xFF00FF00u);
    EXPECT_EQ(frame.At(60, 0), 0xFF00FF00u);
    EXPECT_EQ(frame.At(119, 89), 0xFF00FF00u);
    EXPECT_EQ(d.device->Present(), status::kOk);
    EXPECT_EQ(d.surface.swaps, 1);
  }
}

// Between a resize and the device's reset the window is not the back buffer's size: frames go
// off screen and presenting stretches them into the window; the reset to the window's size
// draws into the window again.
TEST(GlWindow, BackBufferOfAnotherSizeGoesOffScreenUntilTheReset) {
  WindowDevice d;
  ASSERT_TRUE(d.surface.ok());
  ASSERT_EQ(d.Create(true, kFormatD16), status::kOk);
  ASSERT_FALSE(d.device->KeepsFrame());
  PresentParameters pp =
      test_devices::Windowed({.width = 60, .height = 40, .format = kFormatX8R8G8B8});
  ASSERT_EQ(d.device->Reset(&pp), status::kOk);
  d.Draw(60, 40);
  EXPECT_TRUE(d.device->KeepsFrame());
  EXPECT_EQ(d.Read().At(10, 39), 0xFFFF0000u);
  EXPECT_EQ(d.device->Present(), status::kOk);
  // In the window the frame's right half (green) covers the window's right half.
  uint32_t windowPixel = 0;
  d.surface.MakeCurrent();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(119, 89, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &windowPixel);
  EXPECT_EQ(windowPixel & 0xFFFFFF, 0x00FF00u);
  glReadPixels(0, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &windowPixel);
  EXPECT_EQ(windowPixel & 0xFFFFFF, 0xFF0000u);

  pp = test_devices::Windowed({.width = 120, .height = 90, .format = kFormatX8R8G8B8});
  ASSERT_EQ(d.device->Reset(&pp), status::kOk);
  EXPECT_FALSE(d.device->KeepsFrame());
  d.Draw(120, 90);
  EXPECT_EQ(d.BoundFramebuffer(), 0);
  const test_devices::Frame frame = d.Read();
  EXPECT_EQ(frame.At(10, 80), 0xFFFF0000u);
  EXPECT_EQ(frame.At(119, 89), 0xFF00FF00u);
  EXPECT_EQ(d.device->Present(), status::kOk);
}

}  // namespace

// Two devices, each with its own context, drawing one texture and one vertex buffer: each
// frame shows only its own draws, whichever device drew the objects first.
TEST(GlTwoDevices, SharedTextureAndBufferDrawOnBoth) {
  auto system = gl::CreateGraphicsSystem();
  ASSERT_TRUE(system);
  DevicePtr a, b;
  for (DevicePtr* d : {&a, &b}) {
    ASSERT_EQ(test_devices::CreateDevice(
                  *system, kDeviceHardware,
                  test_devices::Windowed(
                      {.width = kW, .height = kH, .format = kFormatX8R8G8B8, .depth = false}),
                  d),
              status::kOk);
    (*d)->SetRenderState(kRsLighting, 0);
  }
  TexturePtr texture;
  ASSERT_EQ(a->CreateTexture(1, 1, 1, 0, kFormatA8R8G8B8, kPoolManaged, &texture), status::kOk);
  LockedRect locked;
  ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), status::kOk);
  *static_cast<uint32_t*>(locked.bits) = 0xFF00FF00;
  texture->UnlockRect(0);
  // A full-screen quad and a left-half one in one buffer.
  const ScreenVertex quads[8] = {
      {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},   {kW, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
      {kW, kH, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {0, kH, 0.5f, 1, 0xFFFFFFFF, 0, 0},
      {0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},   {32, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0},
      {32, kH, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {0, kH, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
  VertexBufferPtr vb;
  ASSERT_EQ(a->CreateVertexBuffer(sizeof quads, 0, fvf::kScreenColorTextured, kPoolManaged, &vb),
            status::kOk);
  uint8_t* p = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &p, 0), status::kOk);
  std::memcpy(p, quads, sizeof quads);
  vb->Unlock();
  const auto draw = [&](Device& d, uint32_t clearColour, uint32_t firstVertex) {
    d.BeginScene();
    d.Clear(clear::kTarget, clearColour, 1.0f, 0);
    d.SetTexture(0, texture.get());
    d.SetVertexShader(fvf::kScreenColorTextured);
    d.SetStreamSource(0, vb.get(), sizeof(ScreenVertex));
    const Status s = d.DrawPrimitive(kPtTriangleFan, firstVertex, 2);
    d.EndScene();
    return s;
  };
  const auto read = [](Device& d, uint32_t x, uint32_t y) {
    test_devices::Frame frame;
    EXPECT_EQ(test_devices::ReadFrame(d, &frame), status::kOk);
    return frame.pixels.empty() ? 0u : frame.At(x, y) & 0xFFFFFF;
  };
  // A draws the left half over red, then B the whole frame over blue, then A again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(draw(*a, 0xFFFF0000, 4), status::kOk);
    ASSERT_EQ(draw(*b, 0xFF0000FF, 0), status::kOk);
    EXPECT_EQ(read(*a, 10, 20), 0x00FF00u);
    EXPECT_EQ(read(*a, 50, 20), 0xFF0000u);
    EXPECT_EQ(read(*b, 10, 20), 0x00FF00u);
    EXPECT_EQ(read(*b, 50, 20), 0x00FF00u);
  }
  // Objects outliving a device, and a device outliving them, are both fine.
  a.reset();
  ASSERT_EQ(draw(*b, 0xFF0000FF, 4), status::kOk);
  EXPECT_EQ(read(*b, 10, 20), 0x00FF00u);
  EXPECT_EQ(read(*b, 50, 20), 0x0000FFu);
  texture.reset();
  vb.reset();
  b->BeginScene();
  b->Clear(clear::kTarget, 0xFF123456, 1.0f, 0);
  b->EndScene();
  EXPECT_EQ(read(*b, 0, 0), 0x123456u);
}

// What goes wrong inside the backend is reported on stderr, once, and fails the operation.
TEST(GlErrors, BrokenShaderIsReportedWithItsVariant) {
  auto context = gl::CreateSurfacelessContext(gl::OpenSurfacelessDisplay());
  ASSERT_TRUE(context);
  gl::ProgramKey key{};
  key[0] = 1, key[8] = kTopModulate;
  const gl::ShaderSources good = gl::FixedFunctionSources();
  ::testing::internal::CaptureStderr();
  const GLuint built = gl::BuildProgram(key, good);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_NE(built, 0u);
  glDeleteProgram(built);

  const gl::ShaderSources broken{good.vertex, "void main() { undefined_name = 1.0; }\n"};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(gl::BuildProgram(key, broken), 0u);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("fragment shader"), std::string::npos) << report;
  EXPECT_NE(report.find(gl::DescribeVariant(key)), std::string::npos) << report;
  EXPECT_NE(report.find("undefined_name"), std::string::npos) << report;  // the GL log
}

TEST(GlErrors, GlErrorInADrawFailsItAndIsReportedOnce) {
  auto system = gl::CreateGraphicsSystem();
  ASSERT_TRUE(system);
  DevicePtr device;
  ASSERT_EQ(test_devices::CreateDevice(
                *system, kDeviceHardware,
                test_devices::Windowed({.width = kW, .height = kH, .depth = false}), &device),
            status::kOk);
  device->SetRenderState(kRsLighting, 0);
  device->BeginScene();
  const ScreenVertex q[3] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                             {9, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                             {0, 9, 0, 1, 0xFFFFFFFF, 0, 0}};
  const auto draw = [&] {
    device->SetVertexShader(fvf::kScreenColorTextured);
    return device->DrawPrimitiveUP(kPtTriangleList, 1, q, sizeof q[0]);
  };
  ASSERT_EQ(draw(), status::kOk);
  // The device's vertex array goes behind its back (its context is the current one): every
  // attribute set-up of the next draws is an error in core GL.
  GLint vao = 0;
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
  ASSERT_NE(vao, 0);
  const GLuint name = GLuint(vao);
  glDeleteVertexArrays(1, &name);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(draw(), status::kFail);
  EXPECT_EQ(draw(), status::kFail);
  const std::string report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("Draw: GL_INVALID_OPERATION"), std::string::npos) << report;
  EXPECT_NE(report.find("with program variant (mode 1 0"), std::string::npos) << report;
  EXPECT_EQ(report.find("Draw: GL_INVALID_OPERATION"), report.rfind("Draw: GL_INVALID_OPERATION"))
      << report;
}

// A frame the driver never finishes: Present gives up after its bound and goes on.
TEST(GlErrors, FrameWaitIsBounded) {
  static int calls;
  static GLuint64 asked;
  calls = 0;
  const auto stuck = [](GLsync, GLbitfield, GLuint64 timeout) -> GLenum {
    ++calls, asked = timeout;
    return GL_TIMEOUT_EXPIRED;
  };
  EXPECT_FALSE(gl::WaitForFence(nullptr, 1000, stuck));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asked, 1000u);
  const auto done = [](GLsync, GLbitfield, GLuint64) -> GLenum { return GL_CONDITION_SATISFIED; };
  EXPECT_TRUE(gl::WaitForFence(nullptr, 1000, done));
  const auto failed = [](GLsync, GLbitfield, GLuint64) -> GLenum { return GL_WAIT_FAILED; };
  EXPECT_FALSE(gl::WaitForFence(nullptr, 1000, failed));
}
