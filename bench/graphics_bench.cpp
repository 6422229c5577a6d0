// SPDX-License-Identifier: GPL-3.0-or-later
// Frame cost of the GL backend on a 1150 x 738 back buffer: a full-screen textured background
// quad plus 12,000 lit, textured triangles in 40 draws, against a frame that only clears and
// presents. llvmpipe runs with 2 threads (LP_NUM_THREADS=2) unless the caller says otherwise.
// Also the start-up cost of loading an image file the size of the background (1024 x 512,
// 24 bits, full chain of levels) into a texture.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

#include "shell/graphics/gl/gl_backend.h"
#include "shell/graphics/matrix.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

constexpr uint32_t kWidth = 1150, kHeight = 738;
constexpr int kDraws = 40, kTrianglesPerDraw = 300;
// Parts are spheres of this radius, 13.5 units from the eye; together they cover about a
// quarter of the frame, more than two planes do in the normal view (main prints the count).
constexpr float kPartRadius = 0.4f;

struct Scene {
  GraphicsSystemPtr system;
  DevicePtr device;
  TexturePtr background, paint;
  VertexBufferPtr quad;
  IndexBufferPtr quadIndices;
  MeshPtr mesh;  // kDraws subsets of kTrianglesPerDraw triangles
  bool ok = false;
};

TexturePtr Checker(Device& device, uint32_t size, uint32_t a, uint32_t b) {
  TexturePtr t;
  if (Failed(device.CreateTexture(size, size, 1, 0, kFormatA8R8G8B8, kPoolManaged, &t)))
    return nullptr;
  LockedRect r;
  t->LockRect(0, &r, nullptr, 0);
  for (uint32_t y = 0; y < size; ++y)
    for (uint32_t x = 0; x < size; ++x)
      reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(r.bits) + y * r.pitch)[x] =
          ((x / 16 + y / 16) & 1) ? a : b;
  t->UnlockRect(0);
  return t;
}

// A sphere of 10 rings x 15 segments (300 triangles) per subset, 40 subsets side by side.
MeshData Spheres() {
  MeshData d;
  constexpr int rings = 10, segments = 15;
  static_assert(rings * segments * 2 == kTrianglesPerDraw);
  constexpr float pi = std::numbers::pi_v<float>;
  for (int s = 0; s < kDraws; ++s) {
    const uint16_t base = uint16_t(d.positions.size());
    for (int r = 0; r <= rings; ++r)
      for (int g = 0; g <= segments; ++g) {
        const float theta = pi * float(r) / rings, phi = 2 * pi * float(g) / segments;
        const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta),
                     std::sin(theta) * std::sin(phi)};
        d.positions.push_back(n);
        d.normals.push_back(n);
        d.uvs.push_back({float(g) / segments, float(r) / rings});
      }
    for (int r = 0; r < rings; ++r)
      for (int g = 0; g < segments; ++g) {
        const uint16_t a = uint16_t(base + r * (segments + 1) + g), b = uint16_t(a + 1),
                       c = uint16_t(a + segments + 1), e = uint16_t(c + 1);
        for (uint16_t i : {a, b, c, b, e, c}) d.indices.push_back(i);
        d.attributes.push_back(uint32_t(s));
        d.attributes.push_back(uint32_t(s));
      }
  }
  return d;
}

Scene& TheScene() {
  static Scene scene = [] {
    Scene s;
    if (Failed(test_devices::MakeEglDevice(kWidth, kHeight, kDeviceHardware, &s.system, &s.device)))
      return s;
    Device& d = *s.device;
    s.background = Checker(d, 256, 0xFF3060A0, 0xFF4070B0);
    s.paint = Checker(d, 256, 0xFFE0E0E0, 0xFFC02020);
    struct BackgroundVertex {
      float x, y, z, rhw, u, v;
    };
    const float W = kWidth, H = kHeight, z = 0.999999f;
    const BackgroundVertex corners[4] = {
        {0, 0, z, 1, 0, 0}, {W, 0, z, 1, 1, 0}, {W, H, z, 1, 1, 1}, {0, H, z, 1, 0, 1}};
    d.CreateVertexBuffer(sizeof corners, 0, fvf::kScreenTextured, kPoolManaged, &s.quad);
    uint8_t* p = nullptr;
    s.quad->Lock(0, 0, &p, 0);
    std::memcpy(p, corners, sizeof corners);
    s.quad->Unlock();
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    d.CreateIndexBuffer(sizeof indices, 0, kFormatIndex16, kPoolManaged, &s.quadIndices);
    s.quadIndices->Lock(0, 0, &p, 0);
    std::memcpy(p, indices, sizeof indices);
    s.quadIndices->Unlock();
    if (Failed(Mesh::Create(&d, Spheres(), mesh_options::kManaged, &s.mesh))) return s;

    // The program's view setup.
    d.SetTextureStageState(0, kTssColorArg1, kTaTexture);
    d.SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
    d.SetTextureStageState(0, kTssColorOp, kTopModulate);
    d.SetTextureStageState(0, kTssMinFilter, kTexfLinear);
    d.SetTextureStageState(0, kTssMagFilter, kTexfLinear);
    d.SetRenderState(kRsDitherEnable, 1);
    d.SetRenderState(kRsSpecularEnable, 1);
    d.SetRenderState(kRsZEnable, 1);
    d.SetRenderState(kRsAmbient, 0x00CCCCCC);
    d.SetTransform(kTsView, D3DXMatrixLookAtLH({0, 0, -12.5f}, {0, 0, 1}, {0, 1, 0}));
    d.SetTransform(kTsProjection, D3DXMatrixPerspectiveFovLH(0.5235988f, W / H, 1.0f, 1000.0f));
    Material m;
    m.diffuse = m.ambient = {1, 1, 1, 1};
    m.specular = {1, 1, 1, 1};
    m.power = 20;
    d.SetMaterial(m);
    Light light;
    light.type = kLightDirectional;
    light.diffuse = light.specular = {0.2f, 0.2f, 0.2f, 0};
    light.direction = D3DXVec3Normalize({1, -1, 1});
    light.range = 1000;
    d.SetLight(0, light);
    d.LightEnable(0, true);
    d.SetRenderState(kRsLighting, 1);
    s.ok = true;
    return s;
  }();
  return scene;
}

enum Parts { kBackground = 1, kMeshes = 2 };

void DrawFrame(Scene& s, int parts) {
  Device& d = *s.device;
  d.Clear(clear::kTarget | clear::kZBuffer, 0xFF000080, 1.0f, 0);
  d.BeginScene();
  if (parts & kBackground) {
    d.SetRenderState(kRsLighting, 0);
    d.SetTexture(0, s.background.get());
    d.SetVertexShader(fvf::kScreenTextured);
    d.SetStreamSource(0, s.quad.get(), 24);
    d.SetIndices(s.quadIndices.get(), 0);
    d.DrawIndexedPrimitive(kPtTriangleList, 0, 4, 0, 2);
  }
  if (parts & kMeshes) {
    d.SetRenderState(kRsLighting, 1);
    d.SetTexture(0, s.paint.get());
    // Two "planes" of 20 parts each, spread over the middle of the view.
    for (int i = 0; i < kDraws; ++i) {
      const float x = float(i % 10) - 4.5f, y = float(i / 10) - 1.5f;
      d.SetTransform(kTsWorld, D3DXMatrixScaling(kPartRadius, kPartRadius, kPartRadius) *
                                   D3DXMatrixRotationYawPitchRoll(0.1f * i, 0.3f, 0) *
                                   D3DXMatrixTranslation(x * 0.9f, y * 0.9f, 1.0f));
      s.mesh->DrawSubset(uint32_t(i));
    }
  }
  d.EndScene();
  d.Present();
}

// Present returns with the frame still being drawn; reading the back buffer waits for it, so
// the timed loop pays for every frame it presented (the read-back costs once per run).
void WaitForLastFrame(Scene& s) {
  test_devices::Frame frame;
  test_devices::ReadFrame(*s.device, &frame);
}

// range(0): the parts drawn (the full frame is both; the others show where time goes).
void BM_Frame(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no GL device");
    return;
  }
  const int parts = int(state.range(0));
  for (auto _ : state) DrawFrame(s, parts);
  WaitForLastFrame(s);
}

void BM_ClearAndPresent(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no GL device");
    return;
  }
  for (auto _ : state) {
    s.device->Clear(clear::kTarget | clear::kZBuffer, 0xFF000080, 1.0f, 0);
    s.device->BeginScene();
    s.device->EndScene();
    s.device->Present();
  }
  WaitForLastFrame(s);
}

// A 24-bit bitmap file in memory, rows bottom-up and padded to 4 bytes as the format wants.
std::vector<uint8_t> BitmapFile(uint32_t w, uint32_t h) {
  const uint32_t row = (w * 3 + 3) & ~3u, size = 54 + row * h;
  std::vector<uint8_t> b(size, 0);
  const auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, size), put32(10, 54), put32(14, 40), put32(18, w), put32(22, h);
  b[26] = 1, b[28] = 24;
  put32(34, row * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w * 3; ++x) b[54 + y * row + x] = uint8_t(x ^ y);
  return b;
}

void BM_LoadBackgroundImage(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("no GL device");
    return;
  }
  const std::vector<uint8_t> file = BitmapFile(1024, 512);
  for (auto _ : state) {
    TexturePtr t;
    if (Failed(D3DXCreateTextureFromFileInMemoryEx(s.device.get(), file, kDefault, kDefault,
                                                   kDefault, 0, kFormatUnknown, kPoolManaged,
                                                   filter::kTriangle, filter::kTriangle, 0, &t)))
      state.SkipWithError("the image did not load");
    benchmark::DoNotOptimize(t);
  }
}

BENCHMARK(BM_Frame)
    ->ArgName("parts")
    ->Arg(kBackground | kMeshes)
    ->Arg(kBackground)
    ->Arg(kMeshes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(7);
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(7);
BENCHMARK(BM_LoadBackgroundImage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("LP_NUM_THREADS", "2", 0);  // before the first GL context exists
  benchmark::Initialize(&argc, argv);
  if (Scene& s = TheScene(); s.ok) {
    DrawFrame(s, kMeshes);
    test_devices::Frame frame;
    test_devices::ReadFrame(*s.device, &frame);
    size_t covered = 0;
    for (uint32_t p : frame.pixels) covered += (p & 0xFFFFFF) != 0x000080;
    std::printf("renderer: %s, LP_NUM_THREADS=%s, %ux%u, parts cover %zu pixels\n",
                gl::RendererName(*s.system).c_str(), std::getenv("LP_NUM_THREADS"), frame.width,
                frame.height, covered);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
