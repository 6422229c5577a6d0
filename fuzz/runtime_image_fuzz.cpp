// SPDX-License-Identifier: GPL-3.0-or-later
// The image files the program reads from disk at run time, through the same calls: the
// background "bkgimg.bmp" (full mipmap chain, triangle filter mirrored at the edges) and the
// mesh texture files "required*.bmp" (the loader's defaults), whose first level then receives
// a paint surface's pixels, as the model texture does after every load and fill. The bytes go
// to an in-memory file, so the file reading is fuzzed too.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/small_texture_device.h"
#include "shell/graphics/graphics.h"

namespace {

using namespace gfx;

constexpr uint32_t kLimit = kFuzzTextureLimit;

// One file for the whole run, rewritten with each input.
const std::string& FilePath(const uint8_t* data, size_t size) {
  static const int fd = [] {
    const int f = ::memfd_create("runtime-image", MFD_CLOEXEC);
    if (f < 0) __builtin_trap();
    return f;
  }();
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (::ftruncate(fd, 0) != 0) __builtin_trap();
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
    if (n <= 0) __builtin_trap();
    done += size_t(n);
  }
  return path;
}

// A loaded texture is whole: a chain of halving levels, every texel there.
void CheckTexture(const TexturePtr& t, Status s, bool fullChain) {
  if (Failed(s) != !t) __builtin_trap();
  if (!t) return;
  if (t->format() != kFormatA8R8G8B8 || t->GetLevelCount() == 0) __builtin_trap();
  uint32_t w = t->level(0).width, h = t->level(0).height;
  if (w == 0 || h == 0 || w > kLimit || h > kLimit) __builtin_trap();
  for (uint32_t i = 0; i < t->GetLevelCount(); ++i) {
    const TextureLevel& l = t->level(i);
    if (l.width != w || l.height != h || l.bytes.size() < size_t(l.pitch) * l.height ||
        l.pitch < l.width * 4)
      __builtin_trap();
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  // A full chain ends at 1 x 1.
  const TextureLevel& last = t->level(t->GetLevelCount() - 1);
  if (fullChain && (last.width != 1 || last.height != 1)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input decoded on its own: a fault must not hang on what earlier inputs left cached
  // (and the cache of thousands of tiny images would slow every load).
  texture_cache::Clear();
  Device* device = SmallTextureDevice();
  const std::string& path = FilePath(data, size);

  const uint32_t mirrored = filter::kTriangle | filter::kMirror;
  TexturePtr background;
  const Status b = D3DXCreateTextureFromFileExA(device, path.c_str(), kDefault, kDefault, kDefault,
                                                0, kFormatUnknown, kPoolManaged, mirrored, mirrored,
                                                0, &background);
  CheckTexture(background, b, true);

  TexturePtr model;
  const Status m = D3DXCreateTextureFromFileA(device, path.c_str(), &model);
  CheckTexture(model, m, true);
  if (Failed(b) != Failed(m)) __builtin_trap();
  if (!model) return 0;

  // A paint surface of each size copied onto the model texture's first level: cropped or
  // padded when the file's image has another size, never out of bounds.
  for (uint32_t side : {256u, 128u}) {
    TexturePtr surface;
    if (Failed(device->CreateTexture(side, side, 1, 0, kFormatA8R8G8B8, kPoolManaged, &surface)))
      __builtin_trap();
    SurfacePtr from, to;
    if (Failed(surface->GetSurfaceLevel(0, &from)) || Failed(model->GetSurfaceLevel(0, &to)))
      __builtin_trap();
    if (Failed(D3DXLoadSurfaceFromSurface(to.get(), nullptr, nullptr, from.get(), nullptr, nullptr,
                                          filter::kNone, 0)))
      __builtin_trap();
    const TextureLevel& l = model->level(0);
    if (l.bytes.size() < size_t(l.pitch) * l.height) __builtin_trap();
  }
  return 0;
}
