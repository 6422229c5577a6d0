// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a device reset loses, rebuilt: the text and mesh device objects, the background
// quad, the sprite, and the fixed camera, light, material and states.
#include "view/camera_lights.h"

#include <bit>
#include <cstring>
#include <numbers>

#include "aircraft/plane_loading.h"
#include "aircraft/scene_lighting.h"
#include "view/view_rules.h"

namespace {

struct BackgroundVertex {
  float x, y, z, rhw, u, v;
};
static_assert(sizeof(BackgroundVertex) == 24);

// Just in front of the far plane, so the background lies behind every model.
const float kBackgroundDepth = std::bit_cast<float>(0x3F7FFFEFu);

}  // namespace

namespace view {

void SetFixedCamera(gfx::Device* d, float aspect) {
  // One fixed camera 12.5 units behind the origin looking along +z; motion moves the planes.
  d->SetTransform(gfx::kTsView,
                  gfx::D3DXMatrixLookAtLH({0, 0, view::kCameraZ}, {0, 0, 1.0f}, {0, 1.0f, 0}));
  d->SetTransform(gfx::kTsProjection,
                  gfx::D3DXMatrixPerspectiveFovLH(view::kFieldOfView, aspect, view::kNearPlane,
                                                  view::kFarPlane));
}

Status RestoreViewObjects(ViewState& view, aircraft::PlaneResources& planes,
                          common::InterfaceArt& art, CTextFont* textFont, CAppShell& shell) {
  if (!shell.device) return status::kFail;
  gfx::Device* d = shell.device.get();
  if (textFont) textFont->RestoreTextObjects();  // the text is optional; its failure is not ours

  gfx::Viewport viewport;
  d->GetViewport(&viewport);
  const float vw = float(viewport.width), vh = float(viewport.height);

  // The background quad: corners on the viewport's pixel edges, no half-pixel shift.
  if (Failed(d->CreateVertexBuffer(view.backgroundVerticesSize, 0, gfx::fvf::kScreenTextured,
                                   gfx::kPoolManaged, &view.backgroundVertices)))
    return status::kFail;
  const BackgroundVertex quad[4] = {{0, 0, kBackgroundDepth, 1, 0, 0},
                                    {vw, 0, kBackgroundDepth, 1, 1, 0},
                                    {vw, vh, kBackgroundDepth, 1, 1, 1},
                                    {0, vh, kBackgroundDepth, 1, 0, 1}};
  // Locking exactly what is written fails on a buffer too small for it.
  uint8_t* bytes = nullptr;
  if (Failed(view.backgroundVertices->Lock(0, sizeof quad, &bytes, 0))) return status::kFail;
  std::memcpy(bytes, quad, sizeof quad);
  if (Failed(view.backgroundVertices->Unlock())) return status::kFail;

  if (Failed(d->CreateIndexBuffer(view.backgroundIndicesSize, 0, gfx::kFormatIndex16,
                                  gfx::kPoolManaged, &view.backgroundIndices)))
    return status::kFail;
  const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
  if (Failed(view.backgroundIndices->Lock(0, sizeof indices, &bytes, 0))) return status::kFail;
  std::memcpy(bytes, indices, sizeof indices);
  if (Failed(view.backgroundIndices->Unlock())) return status::kFail;

  // Failures from here on show when drawing.
  aircraft::CreateDeviceCopies(planes, d);
  gfx::D3DXCreateSprite(d, &art.sprite);

  d->SetTextureStageState(0, gfx::kTssColorArg1, gfx::kTaTexture);
  d->SetTextureStageState(0, gfx::kTssColorArg2, gfx::kTaDiffuse);
  d->SetTextureStageState(0, gfx::kTssColorOp, gfx::kTopModulate);
  d->SetTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfLinear);
  d->SetTextureStageState(0, gfx::kTssMagFilter, gfx::kTexfLinear);

  d->SetRenderState(gfx::kRsDitherEnable, 1);
  d->SetRenderState(gfx::kRsSpecularEnable, 1);
  d->SetRenderState(gfx::kRsZEnable, 1);
  d->SetRenderState(gfx::kRsAmbient, 0x00CCCCCC);

  d->SetTransform(gfx::kTsWorld, gfx::Matrix::Identity());
  SetFixedCamera(d, float(shell.backBufferDesc.width) / float(shell.backBufferDesc.height));
  view.pilotCameraSet = 0;

  view.material = MakeMaterial(1, 1, 1, 1);
  d->SetMaterial(view.material);
  d->SetLight(0, MakeLight(gfx::kLightDirectional, 1, -1, 1));
  d->LightEnable(0, true);
  d->SetRenderState(gfx::kRsLighting, 1);
  return status::kOk;
}

}  // namespace view
