// Back-buffer pictures as PNG files (tests, bug reports).
#include <vector>

#include "shell/graphics/graphics.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gfx {

Status WriteBackBufferPng(Device* device, const char* path) {
  if (!device || !path) return status::kInvalidCall;
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  if (Status s = device->ReadBackBuffer(&pixels, &w, &h); Failed(s)) return s;
  std::vector<uint8_t> rgba(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    rgba[i * 4 + 0] = uint8_t(p >> 16);
    rgba[i * 4 + 1] = uint8_t(p >> 8);
    rgba[i * 4 + 2] = uint8_t(p);
    rgba[i * 4 + 3] = uint8_t(p >> 24);
  }
  return stbi_write_png(path, int(w), int(h), 4, rgba.data(), int(w * 4)) ? status::kOk
                                                                          : status::kFail;
}

}  // namespace gfx
