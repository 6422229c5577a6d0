// SPDX-License-Identifier: GPL-3.0-or-later
// Back-buffer pictures as PNG files (export, tests, bug reports).
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "shell/files/file_replace.h"
#include "shell/graphics/graphics.h"

namespace gfx {

namespace {

// zlib's level 3 with the Sub filter: about as small as the default level on the program's
// pictures (flat colours, smooth shading) at a fraction of its time.
constexpr int kCompressionLevel = 3;

void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// No C++ object lives in this frame: libpng leaves it by longjmp on an error.
bool Encode(png_structp png, png_infop info, const uint8_t* const* rows, uint32_t width,
            uint32_t height, std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToVector, nullptr);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint32_t* argb, uint32_t width, uint32_t height) {
  if (!argb || width == 0 || height == 0 || width > 0x7FFFFFFF / 4) return {};
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (size_t i = 0; i < size_t(width) * height; ++i) {
    const uint32_t p = argb[i];
    rgba[i * 4 + 0] = uint8_t(p >> 16);
    rgba[i * 4 + 1] = uint8_t(p >> 8);
    rgba[i * 4 + 2] = uint8_t(p);
    rgba[i * 4 + 3] = uint8_t(p >> 24);
  }
  std::vector<const uint8_t*> rows(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = rgba.data() + size_t(y) * width * 4;

  std::vector<uint8_t> png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer) return {};
  png_infop info = png_create_info_struct(writer);
  const bool ok = info && Encode(writer, info, rows.data(), width, height, &png);
  png_destroy_write_struct(&writer, info ? &info : nullptr);
  if (!ok) png.clear();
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
