// SPDX-License-Identifier: GPL-3.0-or-later
// Textures from image files (BMP and whatever else stb_image reads), and surface copies.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "shell/graphics/graphics.h"

#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace gfx {

void PackTexel(Format format, uint32_t argb, uint8_t* p) {
  const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  uint16_t v = 0;
  switch (format) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8:
      std::memcpy(p, &argb, 4);
      return;
    case kFormatA4R4G4B4:
      v = uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
      break;
    case kFormatR5G6B5:
      v = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
      break;
    default:
      v = uint16_t((a >= 128 ? 1 : 0) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      break;
  }
  p[0] = uint8_t(v & 255);
  p[1] = uint8_t(v >> 8);
}

namespace {

uint32_t BytesPerTexel(Format f) {
  return f == kFormatA8R8G8B8 || f == kFormatX8R8G8B8 ? 4 : 2;
}

void WriteLevel(Texture& t, uint32_t levelIndex, const std::vector<uint32_t>& argb) {
  TextureLevel& l = t.mutableLevel(levelIndex);
  const uint32_t bpp = BytesPerTexel(t.format());
  for (uint32_t y = 0; y < l.height; ++y)
    for (uint32_t x = 0; x < l.width; ++x)
      PackTexel(t.format(), argb[size_t(y) * l.width + x], &l.bytes[size_t(y) * l.pitch + x * bpp]);
  ++l.version;
}

// Average of 2x2 blocks (edges repeat when a side is odd or already 1).
std::vector<uint32_t> HalveImage(const std::vector<uint32_t>& src, uint32_t w, uint32_t h,
                                 uint32_t nw, uint32_t nh) {
  std::vector<uint32_t> out(size_t(nw) * nh);
  for (uint32_t y = 0; y < nh; ++y)
    for (uint32_t x = 0; x < nw; ++x) {
      uint32_t sum[4] = {0, 0, 0, 0};
      for (uint32_t dy = 0; dy < 2; ++dy)
        for (uint32_t dx = 0; dx < 2; ++dx) {
          const uint32_t sx = std::min(w - 1, x * 2 + dx), sy = std::min(h - 1, y * 2 + dy);
          const uint32_t p = src[size_t(sy) * w + sx];
          for (int c = 0; c < 4; ++c) sum[c] += (p >> (c * 8)) & 255;
        }
      uint32_t v = 0;
      for (int c = 0; c < 4; ++c) v |= ((sum[c] + 2) / 4) << (c * 8);
      out[size_t(y) * nw + x] = v;
    }
  return out;
}

uint32_t Read16(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}
uint32_t Read32(std::span<const uint8_t> b, size_t at) {
  return Read16(b, at) | Read16(b, at + 2) << 16;
}

uint32_t ReadBigEndian32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Whether the file holds what its headers claim. The decoder trusts them and allocates first:
// a bitmap's missing rows would become zeros, and a PNG chunk claiming gigabytes gets a buffer
// that size before its bytes are found missing.
bool HoldsWhatItClaims(std::span<const uint8_t> b) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, b.begin())) {
    for (size_t at = 8; at + 8 <= b.size();) {
      const uint64_t length = ReadBigEndian32(b, at);
      if (at + 12 + length > b.size()) return false;  // length, type, data, check sum
      const bool end = std::equal(b.begin() + at + 4, b.begin() + at + 8, "IEND");
      at += 12 + length;
      if (end) break;
    }
    return true;
  }
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return true;
  // An uncompressed bitmap must hold every row it claims.
  const uint32_t headerSize = Read32(b, 14);
  uint64_t w, h, bits, compression = 0;
  if (headerSize == 12) {
    w = Read16(b, 18), h = Read16(b, 20), bits = Read16(b, 24);
  } else {
    if (b.size() < 34) return true;
    const int32_t sh = int32_t(Read32(b, 22));
    w = Read32(b, 18), h = uint64_t(sh < 0 ? -int64_t(sh) : sh), bits = Read16(b, 28);
    compression = Read32(b, 30);
  }
  if (compression != 0 && compression != 3) return true;  // 3: bit fields, still plain rows
  if (w == 0 || h == 0) return true;
  // The last row's padding may be missing; its pixels may not.
  const uint64_t rowBytes = (w * bits + 31) / 32 * 4, lastRow = (w * bits + 7) / 8;
  return b.size() >= 14 + uint64_t(headerSize) + rowBytes * (h - 1) + lastRow;
}

// A regular file's bytes. Anything else named like an image (a pipe with no writer, a device
// that never ends) is refused without waiting, and so is a file larger than any image read.
bool ReadImageFile(const char* path, std::vector<uint8_t>* bytes) {
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= INT32_MAX;
  if (ok) {
    bytes->resize(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    bytes->resize(done);  // a file cut short while reading is read as far as it goes
  }
  ::close(fd);
  return ok;
}

// Decoded images while an ImageDecodeCache is alive, keyed by the file's bytes.
struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, before any colour key
};
struct DecodeCache {
  std::unordered_map<uint64_t, std::shared_ptr<const DecodedImage>> images;
  int scopes = 0;
};
DecodeCache& Cache() {
  thread_local DecodeCache cache;
  return cache;
}

// FNV-1a over the bytes and their count: a few microseconds against a decode's milliseconds.
uint64_t KeyOf(std::span<const uint8_t> bytes) {
  uint64_t h = 1469598103934665603ull ^ bytes.size();
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

std::shared_ptr<const DecodedImage> Decode(std::span<const uint8_t> bytes) {
  DecodeCache& cache = Cache();
  uint64_t key = 0;
  if (cache.scopes > 0) {
    key = KeyOf(bytes);
    if (auto it = cache.images.find(key); it != cache.images.end()) return it->second;
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* rgba =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!rgba) return nullptr;
  auto image = std::make_shared<DecodedImage>();
  image->width = w;
  image->height = h;
  image->pixels.resize(size_t(w) * h);
  for (size_t i = 0; i < image->pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    image->pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  if (cache.scopes > 0) cache.images.emplace(key, image);
  return image;
}

}  // namespace

ImageDecodeCache::ImageDecodeCache() {
  ++Cache().scopes;
}

ImageDecodeCache::~ImageDecodeCache() {
  if (--Cache().scopes == 0) Cache().images.clear();
}

Status D3DXCreateTextureFromFileInMemoryEx(Device* device, std::span<const uint8_t> bytes,
                                           uint32_t width, uint32_t height, uint32_t levels,
                                           uint32_t usageBits, Format format, Pool pool, uint32_t,
                                           uint32_t, uint32_t colorKey, TexturePtr* out) {
  if (!device || !out) return status::kInvalidCall;
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return kInvalidData;
  // Sizes come from the header and are checked before a pixel is decoded: a few bytes can
  // claim gigabytes.
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels) || w <= 0 ||
      h <= 0 || !HoldsWhatItClaims(bytes))
    return kInvalidData;
  if (width == 0 || width == kDefault) width = static_cast<uint32_t>(w);
  if (height == 0 || height == kDefault) height = static_cast<uint32_t>(h);
  Caps caps;
  if (Status s = device->GetDeviceCaps(&caps); Failed(s)) return s;
  if (uint32_t(w) > caps.maxTextureWidth || uint32_t(h) > caps.maxTextureHeight ||
      width > caps.maxTextureWidth || height > caps.maxTextureHeight)
    return status::kInvalidCall;

  const std::shared_ptr<const DecodedImage> decoded = Decode(bytes);
  if (!decoded) return kInvalidData;
  w = decoded->width;
  h = decoded->height;
  std::vector<uint32_t> image = decoded->pixels;
  if (colorKey != 0)
    for (uint32_t& px : image)
      if (px == colorKey) px = 0;

  if (format == kFormatUnknown) format = kFormatA8R8G8B8;
  if (width != uint32_t(w) || height != uint32_t(h)) {
    // Nearest texel: the program asks for the image's own size, so this never blurs art.
    std::vector<uint32_t> scaled(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        scaled[size_t(y) * width + x] = image[size_t(y * h / height) * w + x * w / width];
    image = std::move(scaled);
  }
  TexturePtr texture;
  if (Status s = device->CreateTexture(width, height, levels == kDefault ? 0 : levels, usageBits,
                                       format, pool, &texture);
      Failed(s))
    return s;
  WriteLevel(*texture, 0, image);
  uint32_t lw = width, lh = height;
  for (uint32_t i = 1; i < texture->GetLevelCount(); ++i) {
    const uint32_t nw = texture->level(i).width, nh = texture->level(i).height;
    image = HalveImage(image, lw, lh, nw, nh);
    WriteLevel(*texture, i, image);
    lw = nw, lh = nh;
  }
  *out = std::move(texture);
  return status::kOk;
}

Status D3DXCreateTextureFromResourceExA(Device* device, const platform::ResourceModule* module,
                                        int id, uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usageBits, Format format, Pool pool,
                                        uint32_t imageFilter, uint32_t mipFilter, uint32_t colorKey,
                                        TexturePtr* out) {
  if (!module) return status::kInvalidCall;
  const std::span<const uint8_t> bytes = module->FindBitmap(id);
  if (bytes.empty()) return kInvalidData;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes, width, height, levels, usageBits,
                                             format, pool, imageFilter, mipFilter, colorKey, out);
}

Status D3DXCreateTextureFromFileExA(Device* device, const char* path, uint32_t width,
                                    uint32_t height, uint32_t levels, uint32_t usageBits,
                                    Format format, Pool pool, uint32_t imageFilter,
                                    uint32_t mipFilter, uint32_t colorKey, TexturePtr* out) {
  if (!path) return status::kInvalidCall;
  std::vector<uint8_t> bytes;
  if (!ReadImageFile(path, &bytes)) return kInvalidData;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes, width, height, levels, usageBits,
                                             format, pool, imageFilter, mipFilter, colorKey, out);
}

Status D3DXCreateTextureFromFileA(Device* device, const char* path, TexturePtr* out) {
  return D3DXCreateTextureFromFileExA(device, path, kDefault, kDefault, kDefault, 0, kFormatUnknown,
                                      kPoolManaged, filter::kDefault, filter::kDefault, 0, out);
}

Status D3DXLoadSurfaceFromSurface(Surface* destination, const void* destinationPalette,
                                  const platform::Rect* destinationRect, Surface* source,
                                  const void* sourcePalette, const platform::Rect* sourceRect,
                                  uint32_t, uint32_t colorKey) {
  if (!destination || !source || destinationPalette || sourcePalette || destinationRect ||
      sourceRect)
    return status::kInvalidCall;
  Texture& dt = *destination->texture();
  const Texture& st = *source->texture();
  TextureLevel& d = dt.mutableLevel(destination->levelIndex());
  const TextureLevel& s = st.level(source->levelIndex());
  if (dt.format() == st.format() && d.width == s.width && d.height == s.height && colorKey == 0) {
    if (&d != &s) d.bytes = s.bytes;
    ++d.version;
    return status::kOk;
  }
  // Other sizes or formats: texel by texel through 0xAARRGGBB, cropped or padded with 0.
  const uint32_t dbpp = BytesPerTexel(dt.format()), sbpp = BytesPerTexel(st.format());
  std::vector<uint8_t> result(d.bytes.size(), 0);
  for (uint32_t y = 0; y < d.height; ++y)
    for (uint32_t x = 0; x < d.width; ++x) {
      uint32_t argb = 0;
      if (x < s.width && y < s.height) {
        const uint8_t* p = &s.bytes[size_t(y) * s.pitch + x * sbpp];
        if (sbpp == 4) {
          std::memcpy(&argb, p, 4);
          if (st.format() == kFormatX8R8G8B8) argb |= 0xFF000000u;
        } else {
          // Reuse the texture's own decoding for 16-bit texels.
          Texture probe(1, 1, 1, 0, st.format(), kPoolSystemMem);
          probe.mutableLevel(0).bytes.assign(p, p + 2);
          argb = probe.PixelArgb(0, 0);
        }
        if (colorKey != 0 && argb == colorKey) argb = 0;
      }
      PackTexel(dt.format(), argb, &result[size_t(y) * d.pitch + x * dbpp]);
    }
  d.bytes = std::move(result);
  ++d.version;
  return status::kOk;
}

Status CopyLevel0(Texture* destination, Texture* source) {
  if (!destination || !source) return status::kInvalidCall;
  SurfacePtr to, from;
  if (Status hr = source->GetSurfaceLevel(0, &from); Failed(hr)) return hr;
  if (Status hr = destination->GetSurfaceLevel(0, &to); Failed(hr)) return hr;
  return D3DXLoadSurfaceFromSurface(to.get(), nullptr, nullptr, from.get(), nullptr, nullptr,
                                    filter::kNone, 0);
}

}  // namespace gfx
