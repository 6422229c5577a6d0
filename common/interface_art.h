// SPDX-License-Identifier: GPL-3.0-or-later
// The interface bitmaps (colour-keyed textures drawn with the sprite) that the panels, the
// workshop and the welcome screen draw, and the sprite that draws them.
#pragma once

#include <array>

#include "common/modes.h"
#include "shell/app_shell.h"
#include "shell/graphics/graphics.h"

constexpr int kUiTextureCount = 15;
constexpr int kSpriteTextureCount = 46;

// Bitmap resources of uiTexture, in slot order, and the labels they are known by.
extern const std::array<int, kUiTextureCount> kUiTextureIds;
extern const std::array<const char*, kUiTextureCount> kUiTextureLabels;
// Bitmap resources of spriteTexture, in slot order.
extern const std::array<int, kSpriteTextureCount> kSpriteTextureIds;
// The uiTexture and spriteTexture slots of a bitmap resource; -1 when it is none of them.
int UiSlot(int resourceId);
int SpriteSlot(int resourceId);
// "pelk.bmp", the welcome screen's first picture (a uiTexture).
constexpr int kLogoBitmap = 180;

namespace common {

struct InterfaceArt {
  std::array<gfx::TexturePtr, kUiTextureCount> uiTexture{};
  gfx::TexturePtr backgroundTexture;
  std::array<gfx::TexturePtr, kSpriteTextureCount> spriteTexture{};
  gfx::SpritePtr sprite;
  gfx::TexturePtr trimButton;  // the Paint Booth's Trim button

  // The texture loaded from a bitmap resource; null when that resource has no slot.
  gfx::Texture* UiTexture(int resourceId) const;
  gfx::Texture* SpriteTexture(int resourceId) const;
};

// A colour-keyed interface bitmap (opaque magenta is transparent), at its own size.
Status LoadInterfaceBitmap(gfx::Device* device, const platform::ResourceModule* resources,
                           int bitmapId, gfx::TexturePtr* out);
// What the welcome screen's first frame draws (the logo), ahead of the rest.
Status LoadWelcomeArt(InterfaceArt& art, gfx::Device* device,
                      const platform::ResourceModule* resources);
// Every uiTexture, then every spriteTexture in the order they are loaded.
Status LoadInterfaceArt(InterfaceArt& art, gfx::Device* device,
                        const platform::ResourceModule* resources);
// The background picture from the media folder; without it the background stays off and
// cannot be switched on (a message says so).
void LoadBackground(InterfaceArt& art, Modes& modes, CAppShell& shell);

}  // namespace common
