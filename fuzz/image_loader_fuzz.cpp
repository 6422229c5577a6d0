// SPDX-License-Identifier: GPL-3.0-or-later
// Image files in memory into textures, as the program loads its bitmaps and image files, on the
// recording device (no GPU). The device takes textures up to 1024 x 1024, so the size checks
// are reached by small inputs too.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/small_texture_device.h"
#include "shell/graphics/graphics.h"

namespace {

using namespace gfx;

constexpr uint32_t kLimit = kFuzzTextureLimit;

// What a loaded texture must be, whatever the input was.
void CheckTexture(const TexturePtr& t, Status s, Format format) {
  if (Failed(s) != !t) __builtin_trap();
  if (!t) return;
  const TextureLevel& level = t->level(0);
  if (t->format() != format || level.width == 0 || level.height == 0 || level.width > kLimit ||
      level.height > kLimit || level.bytes.size() < size_t(level.pitch) * level.height)
    __builtin_trap();
  // Touch the corners: every texel is there.
  t->PixelArgb(0, 0);
  t->PixelArgb(level.width - 1, level.height - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input decoded on its own: a fault must not hang on what earlier inputs left cached
  // (and the cache of thousands of tiny images would slow every load).
  texture_cache::Clear();
  Device* device = SmallTextureDevice();
  const std::span<const uint8_t> bytes(data, size);
  // An interface bitmap: one level, magenta keyed out.
  TexturePtr bitmap;
  const Status s = D3DXCreateTextureFromFileInMemoryEx(device, bytes, kDefault, kDefault, 1, 0,
                                                       kFormatUnknown, kPoolManaged, filter::kNone,
                                                       filter::kNone, 0xFFFF00FF, &bitmap);
  CheckTexture(bitmap, s, kFormatA8R8G8B8);
  if (Failed(s)) return 0;
  // A mesh texture file: the full chain; and the glyph atlas's 16-bit format at another size.
  TexturePtr chain, small;
  CheckTexture(chain,
               D3DXCreateTextureFromFileInMemoryEx(device, bytes, kDefault, kDefault, kDefault, 0,
                                                   kFormatUnknown, kPoolManaged, filter::kTriangle,
                                                   filter::kTriangle, 0, &chain),
               kFormatA8R8G8B8);
  CheckTexture(
      small,
      D3DXCreateTextureFromFileInMemoryEx(device, bytes, 7, 5, 1, 0, kFormatA4R4G4B4, kPoolManaged,
                                          filter::kPoint, filter::kNone, 0xFFFF00FF, &small),
      kFormatA4R4G4B4);
  return 0;
}
