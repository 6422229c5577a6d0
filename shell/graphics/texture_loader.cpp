// SPDX-License-Identifier: GPL-3.0-or-later
// Textures from image files (BMP and whatever else stb_image reads), and surface copies.
#include <fcntl.h>
#include <time.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "shell/graphics/graphics.h"

#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace gfx {

// Writes one 0xAARRGGBB colour at p in the given format, as 4 bytes for the two 32-bit formats and
// 2 bytes, low byte first, for the others. p needs no alignment.
void PackTexel(Format format, uint32_t argb, uint8_t* p) {
  const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  uint16_t v = 0;
  switch (format) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8:
      std::memcpy(p, &argb, 4);
      return;
    case kFormatA4R4G4B4:
      // Each channel keeps its top four bits: 0x80FF4020 becomes 0x8F42, stored as 42 8F.
      v = uint16_t((a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4));
      break;
    case kFormatR5G6B5:
      // Alpha is dropped and green keeps six bits: 0xFF4020 becomes 0xFA04.
      v = uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
      break;
    default:
      // Formats not named above are packed as 1-5-5-5. Alpha shrinks to one bit, set from 128
      // upwards, so 127 turns fully transparent.
      v = uint16_t((a >= 128 ? 1 : 0) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      break;
  }
  p[0] = uint8_t(v & 255);
  p[1] = uint8_t(v >> 8);
}

namespace {

// Has to agree with the number of bytes PackTexel writes, since callers step through rows by this
// value.
uint32_t BytesPerTexel(Format f) {
  return f == kFormatA8R8G8B8 || f == kFormatX8R8G8B8 ? 4 : 2;
}

// Level bytes of 0xAARRGGBB pixels, rows packed (pitch = width * bytes per texel).
std::vector<uint8_t> PackBytes(Format format, const std::vector<uint32_t>& argb) {
  if (BytesPerTexel(format) == 4) {
    const auto* p = reinterpret_cast<const uint8_t*>(argb.data());
    return std::vector<uint8_t>(p, p + argb.size() * 4);
  }
  std::vector<uint8_t> bytes(argb.size() * 2);
  for (size_t i = 0; i < argb.size(); ++i) PackTexel(format, argb[i], &bytes[i * 2]);
  return bytes;
}
LevelBytes PackLevel(Format format, const std::vector<uint32_t>& argb) {
  return LevelBytes(PackBytes(format, argb));
}

// Average of 2x2 blocks, each channel rounded ((sum + 2) / 4); edges repeat when a side is odd
// or already 1. Two channels at a time in 16-bit lanes: four bytes add up to at most 1020.
std::vector<uint32_t> HalveImage(const std::vector<uint32_t>& src, uint32_t w, uint32_t h,
                                 uint32_t nw, uint32_t nh) {
  std::vector<uint32_t> out(size_t(nw) * nh);
  constexpr uint32_t kLanes = 0x00FF00FF, kHalf = 0x00020002;
  for (uint32_t y = 0; y < nh; ++y) {
    const uint32_t* r0 = &src[size_t(std::min(h - 1, y * 2)) * w];
    const uint32_t* r1 = &src[size_t(std::min(h - 1, y * 2 + 1)) * w];
    uint32_t* o = &out[size_t(y) * nw];
    for (uint32_t x = 0; x < nw; ++x) {
      const uint32_t x0 = std::min(w - 1, x * 2), x1 = std::min(w - 1, x * 2 + 1);
      const uint32_t a = r0[x0], b = r0[x1], c = r1[x0], d = r1[x1];
      const uint32_t even = (a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + kHalf;
      const uint32_t odd = (a >> 8 & kLanes) + (b >> 8 & kLanes) + (c >> 8 & kLanes) +
                           (d >> 8 & kLanes) + kHalf;
      o[x] = (even >> 2 & kLanes) | (odd >> 2 & kLanes) << 8;
    }
  }
  return out;
}

// Bounds are the caller's duty in these readers; the header checks below compare the size before
// each group of reads.
uint32_t Read16(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}
uint32_t Read32(std::span<const uint8_t> b, size_t at) {
  return Read16(b, at) | Read16(b, at + 2) << 16;
}

// PNG stores its chunk lengths with the high byte first, unlike the bitmap fields read above.
uint32_t ReadBigEndian32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// Whether the file holds what its headers claim. The decoder trusts them and allocates first:
// a bitmap's missing rows would become zeros, and a PNG chunk claiming gigabytes gets a buffer
// that size before its bytes are found missing.
bool HoldsWhatItClaims(std::span<const uint8_t> b) {
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (b.size() >= 8 && std::equal(kPngSignature, kPngSignature + 8, b.begin())) {
    // Walks from chunk to chunk, starting after the signature. A first chunk with 13 data bytes
    // runs from 8 to 33, where the next length is read.
    for (size_t at = 8; at + 8 <= b.size();) {
      // Held in 64 bits so that adding the 12 framing bytes to a length near 4 GiB cannot wrap and
      // slip past the size check.
      const uint64_t length = ReadBigEndian32(b, at);
      if (at + 12 + length > b.size()) return false;  // length, type, data, check sum
      const bool end = std::equal(b.begin() + at + 4, b.begin() + at + 8, "IEND");
      at += 12 + length;
      if (end) break;
    }
    // Running out of chunks without an end marker is accepted here; whether such a file can be
    // read is left to the decoder.
    return true;
  }
  // 26 bytes cover the last field read for the short header, the bit count at 24. Files that are
  // no bitmap pass, leaving the verdict to the decoder.
  if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') return true;
  // An uncompressed bitmap must hold every row it claims.
  const uint32_t headerSize = Read32(b, 14);
  uint64_t w, h, bits, compression = 0;
  // The 12-byte header has 16-bit sizes and no compression field, so compression keeps its 0.
  if (headerSize == 12) {
    w = Read16(b, 18), h = Read16(b, 20), bits = Read16(b, 24);
  } else {
    if (b.size() < 34) return true;
    // A negative height means rows stored from the top down; its magnitude is the row count.
    // Widening before the negation keeps the lowest 32-bit value from overflowing.
    const int32_t sh = int32_t(Read32(b, 22));
    w = Read32(b, 18), h = uint64_t(sh < 0 ? -int64_t(sh) : sh), bits = Read16(b, 28);
    compression = Read32(b, 30);
  }
  // Run-length and other packed data has no row size that follows from the width, so nothing can
  // be checked for it.
  if (compression != 0 && compression != 3) return true;  // 3: bit fields, still plain rows
  if (w == 0 || h == 0) return true;
  // The last row's padding may be missing; its pixels may not.
  const uint64_t rowBytes = (w * bits + 31) / 32 * 4, lastRow = (w * bits + 7) / 8;
  return b.size() >= 14 + uint64_t(headerSize) + rowBytes * (h - 1) + lastRow;
}

// A regular file, open, and what fstat says of it. Anything else named like an image (a pipe
// with no writer, a device that never ends) is refused without waiting, and so is a file larger
// than any image read.
struct ImageFile {
  int fd = -1;
  struct stat info {};
  explicit ImageFile(const char* path) : fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~ImageFile() {
    if (fd >= 0) ::close(fd);
  }
  ImageFile(const ImageFile&) = delete;
  ImageFile& operator=(const ImageFile&) = delete;
  bool Usable() {
    return fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size <= INT32_MAX;
  }
  // The bytes; a file cut short while reading is read as far as it goes.
  std::vector<uint8_t> Read() const {
    std::vector<uint8_t> bytes(size_t(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    bytes.resize(done);
    return bytes;
  }
};

// 64 bits over the bytes, four words at a time in independent lanes (a few gigabytes a second:
// looking an image up costs far less than decoding it).
uint64_t SeededHash(std::span<const uint8_t> bytes, uint64_t seed) {
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull, kMul2 = 0xC2B2AE3D27D4EB4Full;
  uint64_t lane[4] = {seed ^ bytes.size(), seed + kMul, seed - kMul2, ~seed};
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  const auto mix = [&](uint64_t& h, uint64_t v) {
    h ^= v * kMul2;
    h = (h << 31 | h >> 33) * kMul;
  };
  for (; n >= 32; p += 32, n -= 32)
    for (int i = 0; i < 4; ++i) {
      uint64_t v;
      std::memcpy(&v, p + i * 8, 8);
      mix(lane[i], v);
    }
  for (int i = 0; n > 0; i = (i + 1) & 3) {
    uint64_t v = 0;
    const size_t take = std::min<size_t>(n, 8);
    std::memcpy(&v, p, take);
    mix(lane[i], v ^ take);
    p += take, n -= take;
  }
  uint64_t h = lane[0] ^ (lane[1] << 17 | lane[1] >> 47) ^ (lane[2] << 29 | lane[2] >> 35) ^
               (lane[3] << 43 | lane[3] >> 21);
  h ^= h >> 29, h *= kMul, h ^= h >> 32;
  return h;
}

constexpr uint64_t kContentSeed = 0x636F6E74656E7400ull, kFileSeed = 0x66696C6500000000ull;

// What a finished texture depends on: the image and the arguments that shape its bytes.
struct TextureKey {
  uint64_t image = 0;
  uint32_t width = 0, height = 0, levels = 0, colorKey = 0;
  Format format = kFormatUnknown;
  bool operator==(const TextureKey&) const = default;
};
struct TextureKeyHash {
  size_t operator()(const TextureKey& k) const {
    uint64_t h = k.image;
    for (uint64_t v : {uint64_t(k.width) << 32 | k.height, uint64_t(k.levels) << 32 | k.colorKey,
                       uint64_t(k.format)})
      h = (h ^ v) * 0x100000001B3ull + (h >> 29);
    return size_t(h);
  }
};

// The levels of textures made before, shared with the textures made from them: a model change
// loads each part's picture and each paint image again, and a cached image costs no memory
// while a texture still holds its bytes. Bytes that nothing else holds any more are bounded;
// the least recently used go first.
struct CachedTexture {
  uint32_t imageWidth = 0, imageHeight = 0;
  std::vector<LevelBytes> levels;
  uint64_t lastUse = 0;
  size_t Bytes() const {
    size_t n = 0;
    for (const LevelBytes& l : levels) n += l.size();
    return n;
  }
  bool HeldElsewhere() const {
    return std::any_of(levels.begin(), levels.end(), [](const LevelBytes& l) { return !l.Unique(); });
  }
};

struct TextureCache {
  std::mutex mutex;
  std::unordered_map<TextureKey, CachedTexture, TextureKeyHash> entries;
  uint64_t clock = 0;

  // Drops the least recently used entries nothing else holds until those fit the bound.
  void Trim() {
    size_t idle = 0;
    for (const auto& [key, e] : entries)
      if (!e.HeldElsewhere()) idle += e.Bytes();
    while (idle > texture_cache::kMaxIdleBytes) {
      auto oldest = entries.end();
      for (auto it = entries.begin(); it != entries.end(); ++it)
        if (!it->second.HeldElsewhere() &&
            (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse))
          oldest = it;
      if (oldest == entries.end()) break;
      idle -= oldest->second.Bytes();
      entries.erase(oldest);
    }
  }
};
TextureCache& Cache() {
  static TextureCache cache;
  return cache;
}

// The image's pixels as 0xAARRGGBB at the asked size, colour key applied; empty when the bytes
// do not decode.
std::vector<uint32_t> DecodeImage(std::span<const uint8_t> bytes, uint32_t width, uint32_t height,
                                  uint32_t colorKey, int* w, int* h) {
  int channels = 0;
  stbi_uc* rgba =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), w, h, &channels, 4);
  if (!rgba) return {};
  std::vector<uint32_t> image(size_t(*w) * size_t(*h));
  // R, G, B, A bytes read as one little-endian word: red and blue change places.
  std::memcpy(image.data(), rgba, image.size() * 4);
  for (uint32_t& v : image) {
    const uint32_t px = (v & 0xFF00FF00u) | (v >> 16 & 0xFFu) | (v & 0xFFu) << 16;
    v = colorKey != 0 && px == colorKey ? 0 : px;
  }
  stbi_image_free(rgba);
  if (width != uint32_t(*w) || height != uint32_t(*h)) {
    // Nearest texel: the program asks for the image's own size, so this never blurs art.
    std::vector<uint32_t> scaled(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        scaled[size_t(y) * width + x] =
            image[size_t(uint64_t(y) * uint32_t(*h) / height) * uint32_t(*w) +
                  uint64_t(x) * uint32_t(*w) / width];
    image = std::move(scaled);
  }
  return image;
}

// The image's size from its header, once the file is seen to hold what the header claims
// (a few bytes can claim gigabytes); false when it does not.
bool ReadImageSize(std::span<const uint8_t> bytes, int* w, int* h) {
  int channels = 0;
  return stbi_info_from_memory(bytes.data(), int(bytes.size()), w, h, &channels) && *w > 0 &&
         *h > 0 && HoldsWhatItClaims(bytes);
}

// One level of a picture, decoded again whenever it is wanted: from a read-only file mapping
// that stays (whose pages are let go after each decode: the file holds them), or from a
// file's bytes kept in memory.
class DecodedPicture final : public LevelSource {
 public:
  struct Image {
    std::span<const uint8_t> bytes;
    std::shared_ptr<const std::vector<uint8_t>> kept;  // null: `bytes` is a mapping that stays
    uint32_t width, height, colorKey;
    Format format;
  };
  DecodedPicture(std::shared_ptr<const Image> image, uint32_t level)
      : image_(std::move(image)), level_(level) {}
  std::vector<uint8_t> Make() const override {
    const Image& i = *image_;
    int w = 0, h = 0;
    std::vector<uint32_t> pixels = DecodeImage(i.bytes, i.width, i.height, i.colorKey, &w, &h);
    if (!i.kept) {
      const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
      const uintptr_t first = uintptr_t(i.bytes.data()) & ~(page - 1);
      ::madvise(reinterpret_cast<void*>(first), uintptr_t(i.bytes.data() + i.bytes.size()) - first,
                MADV_DONTNEED);
    }
    if (pixels.empty()) return {};
    for (uint32_t l = 0, lw = i.width, lh = i.height; l < level_; ++l) {
      const uint32_t nw = std::max(1u, lw / 2), nh = std::max(1u, lh / 2);
      pixels = HalveImage(pixels, lw, lh, nw, nh);
      lw = nw, lh = nh;
    }
    return PackBytes(i.format, pixels);
  }

 private:
  std::shared_ptr<const Image> image_;
  uint32_t level_;
};

// What the texture is made with.
struct TextureRequest {
  uint32_t width, height, levels, usage;
  Format format;
  Pool pool;
  uint32_t colorKey;
};

Status CheckSizes(Device* device, uint32_t w, uint32_t h, uint32_t width, uint32_t height) {
  Caps caps;
  if (Status s = device->GetDeviceCaps(&caps); Failed(s)) return s;
  if (w > caps.maxTextureWidth || h > caps.maxTextureHeight || width > caps.maxTextureWidth ||
      height > caps.maxTextureHeight)
    return status::kInvalidCall;
  return status::kOk;
}

// A texture of the picture's own size whose levels are made from it when first read. `kept`
// holds a file's bytes, which are decoded once now so that a file that does not decode is
// refused here and not when drawn; null: `bytes` is a mapping that stays (of our own art),
// whose header alone is checked.
Status MakeDrawnTexture(Device* device, std::span<const uint8_t> bytes,
                        std::shared_ptr<const std::vector<uint8_t>> kept, uint32_t colorKey,
                        Format format, uint32_t levels, Pool pool, TexturePtr* out) {
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return kInvalidData;
  int w = 0, h = 0;
  if (!ReadImageSize(bytes, &w, &h)) return kInvalidData;
  if (Status s = CheckSizes(device, uint32_t(w), uint32_t(h), uint32_t(w), uint32_t(h)); Failed(s))
    return s;
  if (int dw = 0, dh = 0; kept && DecodeImage(bytes, uint32_t(w), uint32_t(h), 0, &dw, &dh).empty())
    return kInvalidData;
  const DecodedPicture::Image image{bytes, std::move(kept), uint32_t(w), uint32_t(h), colorKey,
                                    format == kFormatUnknown ? kFormatA8R8G8B8 : format};
  TexturePtr texture;
  if (Status s = device->CreateTexture(image.width, image.height, levels, 0, image.format, pool,
                                       &texture);
      Failed(s))
    return s;
  const auto shared = std::make_shared<const DecodedPicture::Image>(image);
  for (uint32_t l = 0; l < texture->GetLevelCount(); ++l) {
    TextureLevel& level = texture->mutableLevel(l);
    level.bytes = LevelBytes(level.bytes.size(), std::make_shared<DecodedPicture>(shared, l));
    ++level.version;
  }
  *out = std::move(texture);
  return status::kOk;
}

// A texture from the cache's levels (or fresh ones), with the request's usage and pool.
Status MakeTexture(Device* device, const TextureRequest& r, const std::vector<LevelBytes>& levels,
                   TexturePtr* out) {
  TexturePtr texture;
  if (Status s = device->CreateTexture(r.width, r.height, r.levels, r.usage, r.format, r.pool,
                                       &texture);
      Failed(s))
    return s;
  if (texture->GetLevelCount() != levels.size()) return status::kFail;
  for (uint32_t i = 0; i < levels.size(); ++i) {
    TextureLevel& l = texture->mutableLevel(i);
    l.bytes = levels[i];
    ++l.version;
  }
  *out = std::move(texture);
  return status::kOk;
}

// Looks the texture up under `image`; on a miss `bytesOf()` gives the file's bytes, which are
// checked, decoded and turned into levels, and the result is kept.
template <class BytesOf>
Status CreateTexture(Device* device, uint64_t image, uint32_t width, uint32_t height,
                     uint32_t levels, uint32_t usage, Format format, Pool pool, uint32_t colorKey,
                     BytesOf&& bytesOf, TexturePtr* out) {
  if (format == kFormatUnknown) format = kFormatA8R8G8B8;
  if (levels == kDefault) levels = 0;
  TextureCache& cache = Cache();
  TextureKey key{image, width, height, levels, colorKey, format};
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.entries.find(key); it != cache.entries.end()) {
      CachedTexture& e = it->second;
      e.lastUse = ++cache.clock;
      const uint32_t w = e.imageWidth, h = e.imageHeight;
      const uint32_t tw = width == 0 || width == kDefault ? w : width;
      const uint32_t th = height == 0 || height == kDefault ? h : height;
      if (Status s = CheckSizes(device, w, h, tw, th); Failed(s)) return s;
      const Status made =
          MakeTexture(device, {tw, th, levels, usage, format, pool, colorKey}, e.levels, out);
      cache.Trim();  // textures gone since the last load may have left entries idle
      return made;
    }
  }

  const std::span<const uint8_t> bytes = bytesOf();
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return kInvalidData;
  // Sizes come from the header and are checked before a pixel is decoded.
  int w = 0, h = 0;
  if (!ReadImageSize(bytes, &w, &h)) return kInvalidData;
  const uint32_t tw = width == 0 || width == kDefault ? uint32_t(w) : width;
  const uint32_t th = height == 0 || height == kDefault ? uint32_t(h) : height;
  if (Status s = CheckSizes(device, uint32_t(w), uint32_t(h), tw, th); Failed(s)) return s;

  std::vector<uint32_t> pixels = DecodeImage(bytes, tw, th, colorKey, &w, &h);
  if (pixels.empty()) return kInvalidData;
  // The level sizes as the texture has them.
  const Texture shape(tw, th, levels, 0, format, kPoolSystemMem);
  CachedTexture entry;
  entry.imageWidth = uint32_t(w), entry.imageHeight = uint32_t(h);
  entry.levels.reserve(shape.GetLevelCount());
  entry.levels.push_back(PackLevel(format, pixels));
  for (uint32_t i = 1; i < shape.GetLevelCount(); ++i) {
    const TextureLevel& from = shape.level(i - 1);
    pixels = HalveImage(pixels, from.width, from.height, shape.level(i).width,
                        shape.level(i).height);
    entry.levels.push_back(PackLevel(format, pixels));
  }
  const Status made =
      MakeTexture(device, {tw, th, levels, usage, format, pool, colorKey}, entry.levels, out);
  if (Failed(made)) return made;
  std::lock_guard lock(cache.mutex);
  entry.lastUse = ++cache.clock;
  cache.entries.insert_or_assign(key, std::move(entry));
  cache.Trim();
  return status::kOk;
}

}  // namespace

uint64_t HashBytes(std::span<const uint8_t> bytes) {
  return SeededHash(bytes, kContentSeed);
}

namespace texture_cache {

void Clear() {
  TextureCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.entries.clear();
}

Statistics Stats() {
  TextureCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  Statistics s;
  for (const auto& [key, e] : cache.entries) {
    ++s.entries;
    s.bytes += e.Bytes();
    if (!e.HeldElsewhere()) s.idleBytes += e.Bytes();
  }
  return s;
}

}  // namespace texture_cache

Status D3DXCreateTextureFromFileInMemoryEx(Device* device, std::span<const uint8_t> bytes,
                                           uint32_t width, uint32_t height, uint32_t levels,
                                           uint32_t usageBits, Format format, Pool pool, uint32_t,
                                           uint32_t, uint32_t colorKey, TexturePtr* out) {
  if (!device || !out) return status::kInvalidCall;
  if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return kInvalidData;
  return CreateTexture(device, HashBytes(bytes), width, height, levels, usageBits,
                       format, pool, colorKey,
                       [&] { return bytes; },
                       out);
}

Status D3DXCreateTextureFromResourceExA(Device* device, const platform::ResourceModule* module,
                                        int id, uint32_t width, uint32_t height, uint32_t levels,
                                        uint32_t usageBits, Format format, Pool pool,
                                        uint32_t imageFilter, uint32_t mipFilter, uint32_t colorKey,
                                        TexturePtr* out) {
  if (!module) return status::kInvalidCall;
  // A bitmap that is not found gives the same error as bad image data. The device and out pointers
  // are checked by the function called below.
  const std::span<const uint8_t> bytes = module->FindBitmap(id);
  if (bytes.empty()) return kInvalidData;
  return D3DXCreateTextureFromFileInMemoryEx(device, bytes, width, height, levels, usageBits,
                                             format, pool, imageFilter, mipFilter, colorKey, out);
}

Status CreateDrawnTextureFromResource(Device* device, const platform::ResourceModule* module,
                                      int id, Format format, Pool pool, uint32_t colorKey,
                                      TexturePtr* out) {
  if (!module) return status::kInvalidCall;
  if (!module->BitmapsMappedForTheProcess())
    return D3DXCreateTextureFromResourceExA(device, module, id, kDefault, kDefault, 1, 0, format,
                                            pool, filter::kNone, filter::kNone, colorKey, out);
  if (!device || !out) return status::kInvalidCall;
  return MakeDrawnTexture(device, module->FindBitmap(id), nullptr, colorKey, format, 1, pool, out);
}

Status CreateDrawnTextureFromFile(Device* device, const char* path, uint32_t levels,
                                  Format format, Pool pool, TexturePtr* out) {
  if (!path) return status::kInvalidCall;
  ImageFile file(path);
  if (!file.Usable()) return kInvalidData;
  if (!device || !out) return status::kInvalidCall;
  auto kept = std::make_shared<const std::vector<uint8_t>>(file.Read());
  const std::span<const uint8_t> bytes(*kept);
  return MakeDrawnTexture(device, bytes, std::move(kept), 0, format,
                          levels == kDefault ? 0 : levels, pool, out);
}

Status D3DXCreateTextureFromFileExA(Device* device, const char* path, uint32_t width,
                                    uint32_t height, uint32_t levels, uint32_t usageBits,
                                    Format format, Pool pool, uint32_t, uint32_t,
                                    uint32_t colorKey, TexturePtr* out) {
  if (!path) return status::kInvalidCall;
  ImageFile file(path);
  if (!file.Usable()) return kInvalidData;
  if (!device || !out) return status::kInvalidCall;
  // A file is known by where it is and when it last changed, without reading it, once that
  // change is old enough that no later write can leave the same times (file times move in
  // coarse ticks). A younger file is known by its bytes.
  const auto& st = file.info;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const bool settled = st.st_mtim.tv_sec + 2 < now.tv_sec && st.st_ctim.tv_sec + 2 < now.tv_sec;
  std::vector<uint8_t> bytes;
  uint64_t image = 0;
  if (settled) {
    const uint64_t identity[] = {uint64_t(st.st_dev),          uint64_t(st.st_ino),
                                 uint64_t(st.st_size),         uint64_t(st.st_mtim.tv_sec),
                                 uint64_t(st.st_mtim.tv_nsec), uint64_t(st.st_ctim.tv_sec),
                                 uint64_t(st.st_ctim.tv_nsec)};
    image = SeededHash({reinterpret_cast<const uint8_t*>(identity), sizeof identity}, kFileSeed) ^
            SeededHash({reinterpret_cast<const uint8_t*>(path), std::strlen(path)}, kFileSeed);
  } else {
    bytes = file.Read();
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return kInvalidData;
    image = HashBytes(bytes);
  }
  return CreateTexture(device, image, width, height, levels, usageBits, format, pool, colorKey,
                       [&] {
                         if (settled) bytes = file.Read();
                         return std::span<const uint8_t>(bytes);
                       },
                       out);
}

// Takes the defaults: the image's own size, a full mip chain, 32-bit colour with alpha and no
// colour key.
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
    // Shared until either is written; a locked level is being written through its pointer, so
    // its bytes are copied there and then.
    if (&d == &s) {
    } else if (dt.IsLocked(destination->levelIndex())) {
      std::memcpy(d.bytes.data(), s.bytes.data(), d.bytes.size());
    } else if (st.IsLocked(source->levelIndex())) {
      d.bytes.assign(s.bytes.begin(), s.bytes.end());
    } else {
      d.bytes = s.bytes;
    }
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
  if (dt.IsLocked(destination->levelIndex()))
    std::memcpy(d.bytes.data(), result.data(), result.size());
  else
    d.bytes = LevelBytes(std::move(result));
  ++d.version;
  return status::kOk;
}

// Copies the top level alone; lower mip levels of the destination keep their contents. Textures of
// different size or format go through the texel-by-texel path above.
Status CopyLevel0(Texture* destination, Texture* source) {
  if (!destination || !source) return status::kInvalidCall;
  SurfacePtr to, from;
  if (Status hr = source->GetSurfaceLevel(0, &from); Failed(hr)) return hr;
  if (Status hr = destination->GetSurfaceLevel(0, &to); Failed(hr)) return hr;
  return D3DXLoadSurfaceFromSurface(to.get(), nullptr, nullptr, from.get(), nullptr, nullptr,
                                    filter::kNone, 0);
}

}  // namespace gfx
