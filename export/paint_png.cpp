// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/paint_png.h"

#include <png.h>

#include <array>
#include <csetjmp>

#include "shell/graphics/graphics.h"

namespace exporter {
namespace {

// Level 3 and no filter: an indexed image of flat fills compresses well as it is, at a small
// part of the time of the higher levels.
constexpr int kCompressionLevel = 3;

// Colours in order of first appearance: an index is a position in `argb`, and only the first
// `size` entries count.
struct Palette {
  std::array<uint32_t, 256> argb{};
  int size = 0;
};

// The colour of each pixel as an index; false when there are more than 256 colours.
bool Index(const platform::ArgbImage& image, Palette* palette, std::vector<uint8_t>* indices) {
  const size_t n = image.pixels.size();
  indices->resize(n);
  uint32_t last = 0;
  int lastIndex = -1;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t c = image.pixels[i];
    // Flat fills repeat the colour of the pixel before, so the search runs only where the colour
    // changes; -1 forces it on the first pixel.
    if (lastIndex < 0 || c != last) {
      int k = 0;
      while (k < palette->size && palette->argb[k] != c) ++k;
      if (k == palette->size) {
        // A 257th colour has no index that fits a byte; the half-filled results are then not used.
        if (k == 256) return false;
        palette->argb[palette->size++] = c;
      }
      last = c;
      lastIndex = k;
    }
    (*indices)[i] = uint8_t(lastIndex);
  }
  return true;
}

// One row of indices into `kBits` a pixel, the leftmost in the high bits.
template <int kBits>
void PackRow(const uint8_t* in, uint32_t width, uint8_t* out) {
  constexpr uint32_t kPerByte = 8 / kBits;
  uint32_t x = 0;
  for (; x + kPerByte <= width; x += kPerByte) {
    uint8_t v = 0;
    for (uint32_t k = 0; k < kPerByte; ++k) v = uint8_t(v << kBits | in[x + k]);
    *out++ = v;
  }
  // The last pixels go to the high end of their byte: 10 pixels at 1 bit fill one byte, then 2
  // pixels are shifted left by 6 in a second.
  if (x < width) {
    uint8_t v = 0;
    uint32_t k = 0;
    for (; x < width; ++x, ++k) v = uint8_t(v << kBits | in[x]);
    *out = uint8_t(v << (kBits * (kPerByte - k)));
  }
}

void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// No C++ object lives in this frame: libpng leaves it by longjmp on an error.
bool EncodeIndexed(png_structp png, png_infop info, const Palette& palette, int bits,
                   const uint8_t* const* rows, uint32_t width, uint32_t height,
                   std::vector<uint8_t>* out) {
  // Must come before the libpng calls below, as an error in them returns here with a nonzero
  // value. The caller still owns both structs and frees them.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendToVector, nullptr);
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, width, height, bits, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_color colours[256];
  png_byte alphas[256];
  bool translucent = false;
  for (int i = 0; i < palette.size; ++i) {
    // 0x80FF0000 becomes red 255, green 0, blue 0 with alpha 128, which PNG keeps apart from the
    // palette in a chunk of its own.
    const uint32_t c = palette.argb[i];
    colours[i] = {png_byte(c >> 16), png_byte(c >> 8), png_byte(c)};
    alphas[i] = png_byte(c >> 24);
    translucent |= alphas[i] != 255;
  }
  png_set_PLTE(png, info, colours, palette.size);
  // Left out when each colour is opaque, which is what a missing tRNS means.
  if (translucent) png_set_tRNS(png, info, alphas, palette.size, nullptr);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows));
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::vector<uint8_t> EncodePaintPng(const platform::ArgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * size_t(image.height))
    return {};
  const auto width = uint32_t(image.width), height = uint32_t(image.height);
  Palette palette;
  std::vector<uint8_t> indices;
  if (!Index(image, &palette, &indices)) return gfx::EncodePng(image.pixels.data(), width, height);
  // PNG allows 1, 2, 4 or 8 bits for a palette image, so 5 colours take 4 bits, not 3.
  const int bits = palette.size <= 2 ? 1 : palette.size <= 4 ? 2 : palette.size <= 16 ? 4 : 8;
  // Rounded up because each row starts on a new byte: 10 pixels at 2 bits are 20 bits, so 3 bytes.
  const size_t rowBytes = (size_t(width) * bits + 7) / 8;
  if (bits < 8) {
    std::vector<uint8_t> packed(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
      const uint8_t* in = indices.data() + size_t(y) * width;
      uint8_t* out = packed.data() + y * rowBytes;
      switch (bits) {
        case 1:
          PackRow<1>(in, width, out);
          break;
        case 2:
          PackRow<2>(in, width, out);
          break;
        default:
          PackRow<4>(in, width, out);
      }
    }
    // `rows` below points into `indices`, either packed here or, at 8 bits, as Index left it with
    // rowBytes equal to width.
    indices.swap(packed);
  }
  std::vector<const uint8_t*> rows(height);
  for (uint32_t y = 0; y < height; ++y) rows[y] = indices.data() + size_t(y) * rowBytes;

  std::vector<uint8_t> png;
  png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!writer) return {};
  png_infop info = png_create_info_struct(writer);
  const bool ok =
      info && EncodeIndexed(writer, info, palette, bits, rows.data(), width, height, &png);
  // Runs on failure too; `info` is null when its creation failed.
  png_destroy_write_struct(&writer, info ? &info : nullptr);
  // An error part way can leave the first chunks in `png`, and an empty result is the sign of
  // failure.
  if (!ok) png.clear();
  return png;
}

}  // namespace exporter
