// SPDX-License-Identifier: GPL-3.0-or-later
// Textures and buffers: CPU memory, versioned so backends know what to upload.
#include <algorithm>

#include "shell/graphics/graphics.h"

namespace gfx {

namespace {

// Holds the pixels and vertices that the rest of the graphics code locks, fills and reads, all in
// ordinary memory. LevelBytes lets several textures share one buffer and can put off making the
// bytes until Read; Own gives a writer a private copy first. Texture arranges these into a mip
// chain, and BufferBytes does the simpler job for vertices and indices. Both allow one lock at a
// time and raise a version on unlock, which is how a change becomes visible to backends.
uint32_t BytesPerPixel(Format f) {
  switch (f) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8:
      return 4;
    default:
      return 2;
  }
}

// Scales a channel of the given width to 0..255, rounding to nearest. For 5 bits, 31 gives 255 and
// 16 gives (4080 + 15) / 31 = 132. Zero bits would divide by zero, so that case returns 0.
uint32_t Expand(uint32_t v, int bits) {
  return bits == 0 ? 0 : (v * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

}  // namespace

const std::vector<uint8_t>& LevelBytes::Read() const {
  // The source runs on the first read only; later reads return the buffer made then. resize also
  // cuts a result that is too long, so the length is always size_.
  if (!buffer_) {
    std::vector<uint8_t> made = source_ ? source_->Make() : std::vector<uint8_t>();
    made.resize(size_, 0);  // a source that fails leaves the zeros of a new level
    buffer_ = std::make_shared<std::vector<uint8_t>>(std::move(made));
  }
  return *buffer_;
}

// Gives bytes that only this level holds. An unread level must go through Read before the source
// is dropped, or its contents would be lost; a shared buffer is copied, leaving the other holders
// with the old bytes.
std::vector<uint8_t>& LevelBytes::Own() {
  if (!buffer_)
    Read();
  else if (buffer_.use_count() > 1)
    buffer_ = std::make_shared<std::vector<uint8_t>>(*buffer_);
  source_.reset();  // written from here on: the source no longer makes these bytes
  return *buffer_;
}

void LevelBytes::assign(size_t count, uint8_t value) {
  // The old contents are about to be replaced, so a shared buffer is let go without copying, and
  // an unread source never runs.
  if (buffer_ && buffer_.use_count() == 1)
    buffer_->assign(count, value);
  else
    buffer_ = std::make_shared<std::vector<uint8_t>>(count, value);
  source_.reset();
  size_ = count;
}

void LevelBytes::assign(const uint8_t* first, const uint8_t* last) {
  if (buffer_ && buffer_.use_count() == 1)
    buffer_->assign(first, last);
  else
    buffer_ = std::make_shared<std::vector<uint8_t>>(first, last);
  source_.reset();
  size_ = buffer_->size();
}

Texture::Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, Format format,
                 Pool pool)
    : format_(format), usage_(usage), pool_(pool) {
  uint32_t w = width, h = height;
  const uint32_t bpp = BytesPerPixel(format);
  while (true) {
    TextureLevel level;
    level.width = w;
    level.height = h;
    level.pitch = w * bpp;
    level.bytes = LevelBytes(size_t(level.pitch) * h);
    levels_.push_back(std::move(level));
    // A count of 0 or kDefault runs the chain down to 1x1: 8x2 gives 8x2, 4x1, 2x1 and 1x1. A
    // larger count than the chain has also stops there.
    if ((levels != 0 && levels != kDefault && levels_.size() >= levels) || (w == 1 && h == 1))
      break;
    w = std::max(1u, w / 2);
    h = std::max(1u, h / 2);
  }
  locked_.assign(levels_.size(), false);
}

Texture::~Texture() = default;

Status Texture::GetLevelDesc(uint32_t level, SurfaceDesc* out) const {
  if (level >= levels_.size() || !out) return status::kInvalidCall;
  *out = {};
  out->format = format_;
  out->type = 1;
  out->usage = usage_;
  out->pool = pool_;
  out->width = levels_[level].width;
  out->height = levels_[level].height;
  out->size = static_cast<uint32_t>(levels_[level].bytes.size());
  return status::kOk;
}

Status Texture::GetSurfaceLevel(uint32_t level, SurfacePtr* out) {
  if (level >= levels_.size() || !out) return status::kInvalidCall;
  // Works only on a texture owned by a shared_ptr; one built on the stack gets kInvalidCall.
  TexturePtr self = weak_from_this().lock();
  if (!self) return status::kInvalidCall;
  *out = std::make_shared<Surface>(std::move(self), level);
  return status::kOk;
}

// Locks whole levels only: a rectangle is refused, and so is a second lock before UnlockRect.
Status Texture::LockRect(uint32_t level, LockedRect* out, const platform::Rect* rect,
                         uint32_t flags) {
  if (level >= levels_.size() || !out || rect || locked_[level]) return status::kInvalidCall;
  locked_[level] = true;
  out->pitch = static_cast<int32_t>(levels_[level].pitch);
  // A reader promises not to write: it may look at a buffer other textures share.
  const LevelBytes& shared = levels_[level].bytes;
  out->bits = flags & lock::kReadOnly ? const_cast<uint8_t*>(shared.data())
                                      : levels_[level].bytes.data();
  return status::kOk;
}

Status Texture::UnlockRect(uint32_t level) {
  if (level >= levels_.size() || !locked_[level]) return status::kInvalidCall;
  locked_[level] = false;
  // Raised after a read-only lock too, since the flags are not remembered.
  ++levels_[level].version;
  return status::kOk;
}

// Reads level 0 without checking x and y, which must lie inside it. In R5G6B5 the value 0xF800 has
// red 31 and gives 0xFFFF0000; formats without alpha come back opaque.
uint32_t Texture::PixelArgb(uint32_t x, uint32_t y) const {
  const TextureLevel& l = levels_[0];
  const uint8_t* p = l.bytes.data() + size_t(y) * l.pitch;
  if (BytesPerPixel(format_) == 4) {
    uint32_t v;
    std::copy_n(p + x * 4, 4, reinterpret_cast<uint8_t*>(&v));
    return format_ == kFormatX8R8G8B8 ? (v | 0xFF000000u) : v;
  }
  const uint32_t v = uint32_t(p[x * 2]) | uint32_t(p[x * 2 + 1]) << 8;
  uint32_t a = 255, r, g, b;
  switch (format_) {
    case kFormatA4R4G4B4:
      a = Expand(v >> 12, 4), r = Expand((v >> 8) & 15, 4), g = Expand((v >> 4) & 15, 4),
      b = Expand(v & 15, 4);
      break;
    case kFormatR5G6B5:
      r = Expand(v >> 11, 5), g = Expand((v >> 5) & 63, 6), b = Expand(v & 31, 5);
      break;
    default:  // 1-5-5-5
      a = format_ == kFormatA1R5G5B5 ? ((v >> 15) ? 255 : 0) : 255;
      r = Expand((v >> 10) & 31, 5), g = Expand((v >> 5) & 31, 5), b = Expand(v & 31, 5);
      break;
  }
  return a << 24 | r << 16 | g << 8 | b;
}

Status BufferBytes::Lock(uint32_t offset, uint32_t size, uint8_t** out, uint32_t) {
  if (!out || locked_ || offset > bytes_.size()) return status::kInvalidCall;
  // The sum is taken in 64 bits because offset 16 with size 0xFFFFFFF8 would wrap to 8 in 32 bits
  // and pass. Size 0 skips this test and only the offset is checked.
  if (size != 0 && offset + uint64_t(size) > bytes_.size()) return status::kInvalidCall;
  locked_ = true;
  *out = bytes_.data() + offset;
  return status::kOk;
}

Status BufferBytes::Unlock() {
  if (!locked_) return status::kInvalidCall;
  locked_ = false;
  ++version_;
  return status::kOk;
}

VertexBuffer::VertexBuffer(uint32_t length, uint32_t usage, uint32_t format, Pool pool)
    : BufferBytes(length, usage, pool), format_(format) {}

// Rounded up to whole 16-bit indices.
IndexBuffer::IndexBuffer(uint32_t length, uint32_t usage, Format format, Pool pool)
    : BufferBytes((length + 1) & ~1u, usage, pool), format_(format) {}

}  // namespace gfx
