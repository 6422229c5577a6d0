// Back-buffer pictures as PNG files (tests, bug reports).
#include <vector>

#include "shell/files/file_replace.h"
#include "shell/graphics/graphics.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace gfx {

std::vector<uint8_t> EncodePng(const uint32_t* argb, uint32_t width, uint32_t height) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    const uint32_t p = argb[i];
    rgba[i * 4 + 0] = uint8_t(p >> 16);
    rgba[i * 4 + 1] = uint8_t(p >> 8);
    rgba[i * 4 + 2] = uint8_t(p);
    rgba[i * 4 + 3] = uint8_t(p >> 24);
  }
  std::vector<uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (!stbi_write_png_to_func(append, &png, int(width), int(height), 4, rgba.data(),
                              int(width * 4)))
    png.clear();
  return png;
}

Status WriteBackBufferPng(Device* device, const char* path) {
  if (!device || !path) return status::kInvalidCall;
  std::vector<uint32_t> pixels;
  uint32_t w = 0, h = 0;
  if (Status s = device->ReadBackBuffer(&pixels, &w, &h); Failed(s)) return s;
  const std::vector<uint8_t> png = EncodePng(pixels.data(), w, h);
  if (png.empty()) return status::kFail;
  return files::ReplaceFile(path, png.data(), png.size()).ok() ? status::kOk : status::kFail;
}

}  // namespace gfx
