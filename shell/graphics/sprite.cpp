// SPDX-License-Identifier: GPL-3.0-or-later
// 2D sprite: one alpha-blended, pre-transformed quad per image, texels exactly on pixels.
#include <cstring>

#include "shell/graphics/graphics.h"

namespace gfx {

// Draws a rectangle of a texture straight to screen coordinates. Draw works out the quad, saves
// the device state, sets all the states the picture depends on, draws, and puts the saved state
// back, so sprites can be mixed with other drawing.
Sprite::~Sprite() = default;

Status D3DXCreateSprite(Device* device, SpritePtr* out) {
  if (!device || !out) return status::kInvalidCall;
  *out = std::make_shared<Sprite>(device);
  return status::kOk;
}

// A null rectangle means the whole image, null scaling means 1 and null translation means the
// origin. Rotation must be 0, and the unnamed vector is ignored.
Status Sprite::Draw(Texture* texture, const platform::Rect* sourceRect, const Vec2* scaling,
                    const Vec2*, float rotation, const Vec2* translation, uint32_t color) {
  if (!texture || rotation != 0.0f) return status::kInvalidCall;
  const TextureLevel& level0 = texture->level(0);
  platform::Rect src{0, 0, int(level0.width), int(level0.height)};
  if (sourceRect) src = *sourceRect;
  const float sx = scaling ? scaling->x : 1.0f, sy = scaling ? scaling->y : 1.0f;
  const float x = translation ? translation->x : 0.0f, y = translation ? translation->y : 0.0f;
  const float w = float(src.Width()) * sx, h = float(src.Height()) * sy;
  // Coordinates are fractions of the whole level, not of the source rectangle: left 16 in a
  // 64-texel image gives u0 = 0.25.
  const float u0 = float(src.left) / float(level0.width),
              u1 = float(src.right) / float(level0.width);
  const float v0 = float(src.top) / float(level0.height),
              v1 = float(src.bottom) / float(level0.height);

  // Field order and size must match fvf::kScreenColorTextured, because the device receives these
  // structs as raw bytes.
  struct Vertex {
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
  };
  // The half-pixel shift puts each texel centre on a pixel centre.
  const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
  // Corners run around the edge, so the fan's two triangles are 0-1-2 and 0-2-3. At x = 10 with
  // width 32, l is 9.5 and r is 41.5.
  const Vertex quad[4] = {{l, t, 0, 1, color, u0, v0},
                          {r, t, 0, 1, color, u1, v0},
                          {r, b, 0, 1, color, u1, v1},
                          {l, b, 0, 1, color, u0, v1}};

  uint32_t saved = 0;
  // Must come before the first state change; if it fails, the device has not been touched.
  if (Status s = device_->CreateStateBlock(kSbtAll, &saved); Failed(s)) return s;
  const bool scaled = sx != 1.0f || sy != 1.0f;
  device_->SetRenderState(kRsLighting, 0);
  device_->SetRenderState(kRsAlphaBlendEnable, 1);
  device_->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  device_->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  device_->SetRenderState(kRsAlphaTestEnable, 0);
  device_->SetRenderState(kRsZEnable, 0);
  device_->SetRenderState(kRsCullMode, kCullNone);
  device_->SetRenderState(kRsFillMode, kFillSolid);
  device_->SetRenderState(kRsSpecularEnable, 0);
  device_->SetRenderState(kRsFogEnable, 0);
  device_->SetTexture(0, texture);
  device_->SetTextureStageState(0, kTssColorOp, kTopModulate);
  device_->SetTextureStageState(0, kTssColorArg1, kTaTexture);
  device_->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  device_->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  device_->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
  device_->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  // Unscaled texels fall exactly on pixels, so point sampling copies them unchanged; a scaled
  // image is smoothed instead.
  device_->SetTextureStageState(0, kTssMinFilter, scaled ? kTexfLinear : kTexfPoint);
  device_->SetTextureStageState(0, kTssMagFilter, scaled ? kTexfLinear : kTexfPoint);
  device_->SetTextureStageState(0, kTssMipFilter, kTexfNone);
  device_->SetTextureStageState(0, kTssAddressU, kTaddressClamp);
  device_->SetTextureStageState(0, kTssAddressV, kTaddressClamp);
  // Ends blending after stage 0, so settings left in later stages cannot affect the picture.
  device_->SetTextureStageState(1, kTssColorOp, kTopDisable);
  device_->SetTextureStageState(1, kTssAlphaOp, kTopDisable);
  device_->SetVertexShader(fvf::kScreenColorTextured);
  // The result is held back so that the state is restored and the block deleted even when the draw
  // fails.
  const Status drawn = device_->DrawPrimitiveUP(kPtTriangleFan, 2, quad, sizeof(Vertex));
  device_->ApplyStateBlock(saved);
  device_->DeleteStateBlock(saved);
  return drawn;
}

}  // namespace gfx
