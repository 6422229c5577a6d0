// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/interface_art.h"

#include <string>

namespace {

// Loads the interface bitmaps into the fixed slots of InterfaceArt and finds them again by
// resource id. The two id tables define the slots, and both the loaders and the lookups go through
// them. Resource bitmaps share one colour-keyed load, whose failure is returned to the caller; the
// background comes from a media file, and its failure ends in a message and a cleared mode
// instead.
constexpr uint32_t kInterfaceColorKey = 0xFFFF00FF;  // opaque magenta is transparent

// The sprite bitmaps in the order they are loaded (slots come from kSpriteTextureIds).
constexpr std::array<int, kSpriteTextureCount> kSpriteLoadOrder = {
    190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 210, 211, 212, 213, 214, 215,
    216, 217, 218, 219, 220, 221, 240, 241, 242, 243, 244, 245, 246, 247, 253, 254,
    255, 256, 257, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292,
};

constexpr const char* kBackgroundMissing =
    "The file 'bkgimg.bmp' was not found.\n\nWithout this file, the background color will\nbe "
    "medium blue and it cannot be changed.";

}  // namespace

// A position here is the uiTexture slot and must match the label at the same position: 180 and
// "pelk.bmp" are both at 7.
const std::array<int, kUiTextureCount> kUiTextureIds = {164, 174, 175, 176, 177, 178, 179, 180,
                                                        181, 182, 183, 184, 185, 186, 187};
const std::array<const char*, kUiTextureCount> kUiTextureLabels = {
    "Buttons.bmp", "Colorb1.bmp",  "Colorb2.bmp", "Nextb2.bmp",   "Prevb2.bmp",
    "Undob2.bmp",  "Underbar.bmp", "pelk.bmp",    "info.bmp",     "control.bmp",
    "check.bmp",   "blsquare.bmp", "okb2.bmp",    "cancelb2.bmp", "Saveb2.bmp",
};
// Holds the same 46 ids as kSpriteLoadOrder in another order: 192 is loaded third but lives in
// slot 5. An id added to one table must be added to the other, because the loader uses
// SpriteSlot's result as an index without testing for -1.
const std::array<int, kSpriteTextureCount> kSpriteTextureIds = {
    190, 191, 220, 221, 245, 192, 193, 194, 195, 218, 219, 253, 254, 255, 256, 282,
    283, 284, 285, 286, 287, 288, 289, 257, 196, 197, 198, 199, 210, 243, 211, 244,
    212, 213, 214, 215, 290, 291, 292, 216, 217, 242, 241, 240, 246, 247,
};

int UiSlot(int resourceId) {
  for (int i = 0; i < kUiTextureCount; ++i)
    if (kUiTextureIds[i] == resourceId) return i;
  return -1;
}

int SpriteSlot(int resourceId) {
  for (int i = 0; i < kSpriteTextureCount; ++i)
    if (kSpriteTextureIds[i] == resourceId) return i;
  return -1;
}

namespace common {

// The art keeps ownership of the texture; the result is also null while the slot has not been
// loaded.
gfx::Texture* InterfaceArt::UiTexture(int resourceId) const {
  const int slot = UiSlot(resourceId);
  return slot < 0 ? nullptr : uiTexture[slot].get();
}

gfx::Texture* InterfaceArt::SpriteTexture(int resourceId) const {
  const int slot = SpriteSlot(resourceId);
  return slot < 0 ? nullptr : spriteTexture[slot].get();
}

Status LoadInterfaceBitmap(gfx::Device* device, const platform::ResourceModule* resources,
                           int bitmapId, gfx::TexturePtr* out) {
  return gfx::CreateDrawnTextureFromResource(device, resources, bitmapId, gfx::kFormatUnknown,
                                             gfx::kPoolManaged, kInterfaceColorKey, out);
}

// Fills slot 7, which LoadInterfaceArt later fills again along with the others.
Status LoadWelcomeArt(InterfaceArt& art, gfx::Device* device,
                      const platform::ResourceModule* resources) {
  return Failed(LoadInterfaceBitmap(device, resources, kLogoBitmap,
                                    &art.uiTexture[UiSlot(kLogoBitmap)]))
             ? status::kMediaNotFound
             : status::kOk;
}

// Stops at the first failure and leaves the slots filled so far as they are. A failed uiTexture is
// reported as kMediaNotFound, while sprites and the Trim button pass on their own status.
Status LoadInterfaceArt(InterfaceArt& art, gfx::Device* device,
                        const platform::ResourceModule* resources) {
  for (int i = 0; i < kUiTextureCount; ++i)
    if (Failed(LoadInterfaceBitmap(device, resources, kUiTextureIds[i], &art.uiTexture[i])))
      return status::kMediaNotFound;
  for (int id : kSpriteLoadOrder)
    if (Status hr = LoadInterfaceBitmap(device, resources, id, &art.spriteTexture[SpriteSlot(id)]);
        Failed(hr))
      return hr;
  // 189 is in neither id table, so UiSlot and SpriteSlot return -1 for it and the texture is
  // reached through its own member.
  constexpr int kTrimButton = 189;  // paint/paint_booth_layout.h's kBoothTrimBitmap
  return LoadInterfaceBitmap(device, resources, kTrimButton, &art.trimButton);
}

void LoadBackground(InterfaceArt& art, Modes& modes, CAppShell& shell) {
  std::string path;
  // The result only decides which path goes with the message: a file that was found but could not
  // be loaded is named, a missing one gives an empty path.
  const bool found = Succeeded(shell.FindMediaFile(&path, "bkgimg.bmp"));
  // The old picture is dropped before the new load, so a failed reload does not leave it in place.
  art.backgroundTexture.reset();
  // Shown only when switched on: decoded again when first drawn.
  if (Succeeded(gfx::CreateDrawnTextureFromFile(shell.device.get(), path.c_str(), gfx::kDefault,
                                                gfx::kFormatUnknown, gfx::kPoolManaged,
                                                &art.backgroundTexture))) {
    modes.backgroundAvailable = 1;
  } else {
    art.backgroundTexture.reset();
    shell.windowSystem()->MessageBox(
        shell.window, shell.WithDataNote(kBackgroundMissing, "bkgimg.bmp", found ? path : ""),
        nullptr, platform::mb::kOk);
    modes.backgroundAvailable = 0;
  }
  // Off after success as well: reloading while the background is shown hides it until it is
  // switched on again.
  modes.backgroundOn = 0;
}

}  // namespace common
