#include "common/interface_art.h"

const std::array<int, kUiTextureCount> kUiTextureIds = {164, 174, 175, 176, 177, 178, 179, 180,
                                                        181, 182, 183, 184, 185, 186, 187};
const std::array<const char*, kUiTextureCount> kUiTextureLabels = {
    "Buttons.bmp", "Colorb1.bmp",  "Colorb2.bmp", "Nextb2.bmp",   "Prevb2.bmp",
    "Undob2.bmp",  "Underbar.bmp", "pelk.bmp",    "info.bmp",     "control.bmp",
    "check.bmp",   "blsquare.bmp", "okb2.bmp",    "cancelb2.bmp", "Saveb2.bmp",
};
const std::array<int, kSpriteTextureCount> kSpriteTextureIds = {
    190, 191, 220, 221, 245, 192, 193, 194, 195, 218, 219, 253, 254, 255, 256, 282,
    283, 284, 285, 286, 287, 288, 289, 257, 196, 197, 198, 199, 210, 243, 211, 244,
    212, 213, 214, 215, 290, 291, 292, 216, 217, 242, 241, 240, 246, 247,
};

int SpriteSlot(int resourceId) {
  for (int i = 0; i < kSpriteTextureCount; ++i)
    if (kSpriteTextureIds[i] == resourceId) return i;
  return -1;
}

namespace common {

gfx::Texture* InterfaceArt::UiTexture(int resourceId) const {
  for (int i = 0; i < kUiTextureCount; ++i)
    if (kUiTextureIds[i] == resourceId) return uiTexture[i].get();
  return nullptr;
}

gfx::Texture* InterfaceArt::SpriteTexture(int resourceId) const {
  const int slot = SpriteSlot(resourceId);
  return slot < 0 ? nullptr : spriteTexture[slot].get();
}

}  // namespace common
