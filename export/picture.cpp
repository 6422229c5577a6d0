// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "aircraft/scene_lighting.h"
#include "shell/graphics/gl/gl_backend.h"
#include "shell/graphics/matrix.h"

namespace exporter {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kFieldOfView = kPi / 6;  // the program's lens

// The plane's turn for a view; the camera looks along +z at the nose (front).
gfx::Matrix ViewRotation(View view) {
  switch (view) {
    case View::Side:
      return gfx::D3DXMatrixRotationYawPitchRoll(-kPi / 2, 0, 0);
    case View::Top:
      return gfx::D3DXMatrixRotationYawPitchRoll(0, kPi / 2, kPi);
    case View::Front:
      return gfx::Matrix::Identity();
    case View::ThreeQuarter:
      break;
  }
  return gfx::D3DXMatrixRotationYawPitchRoll(-1.72f, 0.32f, 0.52f);
}

struct Box {
  gfx::Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
  gfx::Vec3 hi{-lo.x, -lo.y, -lo.z};
  void Add(gfx::Vec3 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
};

// Moves the turned plane in front of the camera so that its box fills the picture, with a
// margin, whatever the aspect. `nearest` is the distance of the box's front.
gfx::Matrix Framing(const ExportPlane& plane, const gfx::Matrix& turn, float aspect,
                    float* nearest) {
  Box box;
  for (const ExportPart& part : plane.parts)
    for (const gfx::Vec3& p : part.positions)
      box.Add(gfx::D3DXVec3TransformCoord(p, part.world * turn));
  const gfx::Vec3 centre = (box.lo + box.hi) * 0.5f;
  const gfx::Vec3 half = (box.hi - box.lo) * 0.5f;
  const float t = std::tan(kFieldOfView / 2);
  const float fit = std::max(half.y / t, half.x / (t * aspect)) * 1.15f;
  *nearest = fit;
  return gfx::D3DXMatrixTranslation(-centre.x, -centre.y, -centre.z + fit + half.z);
}

Status UploadImage(gfx::Device* device, const platform::ArgbImage& image, gfx::TexturePtr* out) {
  if (Status s = device->CreateTexture(uint32_t(image.width), uint32_t(image.height), 1, 0,
                                       gfx::kFormatA8R8G8B8, gfx::kPoolManaged, out);
      Failed(s))
    return s;
  gfx::LockedRect lr;
  if (Status s = (*out)->LockRect(0, &lr, nullptr, 0); Failed(s)) return s;
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.data() + size_t(y) * image.width, image.width,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch));
  return (*out)->UnlockRect(0);
}

}  // namespace

std::vector<uint8_t> RenderPicture(const ExportPlane& plane, const PictureOptions& options,
                                   std::string* error) {
  gfx::GraphicsSystemPtr system = gfx::gl::CreateGraphicsSystem();
  if (!system) {
    *error = "no OpenGL 3.3 rendering is available (EGL, Mesa)";
    return {};
  }
  gfx::PresentParameters pp;
  pp.backBufferWidth = options.width;
  pp.backBufferHeight = options.height;
  pp.backBufferFormat = gfx::kFormatA8R8G8B8;
  pp.windowed = 1;
  pp.swapEffect = gfx::kSwapDiscard;
  pp.enableAutoDepthStencil = 1;
  pp.autoDepthStencilFormat = gfx::kFormatD16;
  gfx::DevicePtr device;
  if (Failed(system->CreateDevice(0, gfx::kDeviceHardware, platform::WindowHandle::None,
                                  gfx::behaviour::kSoftwareVertexProcessing, &pp, &device))) {
    *error = "the picture's rendering device cannot be created at that size";
    return {};
  }
  gfx::Device* d = device.get();

  // The program's camera, lens and light. Its near plane at 1 keeps the depth buffer fine
  // enough where parts meet; only a design shrunk to a few inches comes nearer than that.
  const float aspect = float(options.width) / float(options.height);
  const gfx::Matrix turn = ViewRotation(options.view);
  float nearest = 1.0f;
  const gfx::Matrix place = turn * Framing(plane, turn, aspect, &nearest);
  d->SetTransform(gfx::kTsView, gfx::D3DXMatrixLookAtLH({0, 0, 0}, {0, 0, 1}, {0, 1, 0}));
  d->SetTransform(
      gfx::kTsProjection,
      gfx::D3DXMatrixPerspectiveFovLH(kFieldOfView, aspect, std::min(1.0f, nearest / 2), 1000.0f));
  d->SetLight(0, MakeLight(gfx::kLightDirectional, 1, -1, 1));
  d->LightEnable(0, true);
  d->SetRenderState(gfx::kRsLighting, 1);
  d->SetRenderState(gfx::kRsSpecularEnable, 1);
  d->SetRenderState(gfx::kRsZEnable, 1);
  d->SetRenderState(gfx::kRsAmbient, 0x00CCCCCC);
  d->SetTextureStageState(0, gfx::kTssColorArg1, gfx::kTaTexture);
  d->SetTextureStageState(0, gfx::kTssColorArg2, gfx::kTaDiffuse);
  d->SetTextureStageState(0, gfx::kTssColorOp, gfx::kTopModulate);
  d->SetTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfLinear);
  d->SetTextureStageState(0, gfx::kTssMagFilter, gfx::kTexfLinear);

  std::array<gfx::TexturePtr, kSurfaceCount> paint;
  for (int s = 0; s < kSurfaceCount; ++s)
    if (!plane.paint[s].pixels.empty() && Failed(UploadImage(d, plane.paint[s], &paint[s]))) {
      *error = "cannot upload the paint images";
      return {};
    }

  std::vector<gfx::MeshPtr> meshes;
  for (const ExportPart& part : plane.parts) {
    gfx::MeshData data{part.positions, part.normals, part.uvs, part.indices, part.faceMaterials};
    if (Failed(gfx::Mesh::Create(d, data, gfx::mesh_options::kManaged, &meshes.emplace_back()))) {
      *error = part.name + ": cannot be drawn";
      return {};
    }
  }
  const auto render = [&](uint32_t background, std::vector<uint32_t>* pixels) {
    d->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, background, 1.0f, 0);
    d->BeginScene();
    for (size_t p = 0; p < plane.parts.size(); ++p) {
      const ExportPart& part = plane.parts[p];
      d->SetTransform(gfx::kTsWorld, part.world * place);
      // The canopy blends by its own lit colour, drawn last like in the program.
      const bool canopy = part.kind == PartKind::CANOPY;
      if (canopy) {
        d->SetRenderState(gfx::kRsAlphaBlendEnable, 1);
        d->SetRenderState(gfx::kRsSrcBlend, gfx::kBlendSrcColor);
        d->SetRenderState(gfx::kRsDestBlend, gfx::kBlendInvSrcColor);
      }
      for (int pass = 0; pass < 2; ++pass)
        for (uint32_t i = 0; i < part.materials.size(); ++i) {
          const bool opaque = part.materials[i].diffuse.a >= 1.0f;
          if (opaque != (pass == 0)) continue;
          d->SetMaterial(part.materials[i]);
          d->SetTexture(0, i == 0 && part.surface >= 0 ? paint[part.surface].get() : nullptr);
          meshes[p]->DrawSubset(i);
        }
      if (canopy) d->SetRenderState(gfx::kRsAlphaBlendEnable, 0);
    }
    d->EndScene();
    uint32_t w = 0, h = 0;
    return Succeeded(d->ReadBackBuffer(pixels, &w, &h)) && w == options.width &&
           h == options.height;
  };

  // Blending by colour has no alpha to keep, so the picture is drawn on black and on white:
  // what of the white shows through a pixel is its transparency (all of it beside the plane,
  // most of it through the canopy), and the black picture is its colour times its opacity.
  std::vector<uint32_t> onBlack, onWhite;
  if (!render(0xFF000000, &onBlack) || !render(0xFFFFFFFF, &onWhite)) {
    *error = "cannot read the rendered picture";
    return {};
  }
  std::vector<uint32_t>& pixels = onBlack;  // divided by the opacity in place
  for (size_t i = 0; i < pixels.size(); ++i) {
    int shown = 0;
    for (int shift = 0; shift < 24; shift += 8)
      shown += std::max(0, int(onWhite[i] >> shift & 0xFF) - int(onBlack[i] >> shift & 0xFF));
    const int alpha = 255 - (shown + 1) / 3;
    uint32_t argb = 0;
    if (alpha > 0) {
      argb = uint32_t(alpha) << 24;
      for (int shift = 0; shift < 24; shift += 8) {
        const int premultiplied = int(onBlack[i] >> shift & 0xFF);
        argb |= uint32_t(std::min(255, (premultiplied * 255 + alpha / 2) / alpha)) << shift;
      }
    }
    pixels[i] = argb;
  }
  onWhite = {};
  const uint32_t w = options.width, h = options.height;
  std::vector<uint8_t> png = gfx::EncodePng(pixels.data(), w, h);
  if (png.empty()) *error = "cannot encode the picture";
  return png;
}

}  // namespace exporter
