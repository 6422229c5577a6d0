// SPDX-License-Identifier: GPL-3.0-or-later
// GPU copies of the shared CPU textures and buffers, and who deletes their names.
//
// A texture or buffer can be drawn by more than one device, and each device renders with a
// context of its own, so a resource holds one copy per device. Nothing but the owning device
// touches a copy's name: dropping a copy (the resource goes, or the device that made it went)
// never makes a context current, it only queues the name for that device.
#include "shell/graphics/gl/gl_device.h"

namespace gfx::gl {

GLuint NameQueue::Create(Kind kind) {
  GLuint name = 0;
  kind == kTexture ? glGenTextures(1, &name) : glGenBuffers(1, &name);
  std::lock_guard lock(mutex_);
  live_.insert({kind, name});
  return name;
}

void NameQueue::Release(Kind kind, GLuint name) {
  std::lock_guard lock(mutex_);
  if (live_.erase({kind, name})) released_.push_back({kind, name});
}

namespace {
void DeleteName(NameQueue::Kind kind, GLuint name) {
  kind == NameQueue::kTexture ? glDeleteTextures(1, &name) : glDeleteBuffers(1, &name);
}
}  // namespace

void NameQueue::DeleteReleased() {
  std::vector<std::pair<Kind, GLuint>> names;
  {
    std::lock_guard lock(mutex_);
    names.swap(released_);
  }
  for (auto [kind, name] : names) DeleteName(kind, name);
}

void NameQueue::DeleteAll() {
  DeleteReleased();
  std::lock_guard lock(mutex_);
  for (auto [kind, name] : live_) DeleteName(kind, name);
  live_.clear();
}

GlCopies::~GlCopies() {
  for (const GlCopy& c : copies)
    if (auto queue = c.owner.lock()) queue->Release(kind, c.name);
}

GlCopy& GlCopies::For(const std::shared_ptr<NameQueue>& queue) {
  for (auto it = copies.begin(); it != copies.end();) {
    const auto owner = it->owner.lock();
    if (owner == queue) return *it;
    // The device that made this copy is gone, and its names with it.
    it = owner ? it + 1 : copies.erase(it);
  }
  GlCopy& fresh = copies.emplace_back();
  fresh.owner = queue;
  fresh.name = queue->Create(kind);
  return fresh;
}

namespace {
GlCopies& CopiesOf(std::unique_ptr<BackendResource>& slot, NameQueue::Kind kind) {
  auto* copies = dynamic_cast<GlCopies*>(slot.get());
  if (!copies) {
    slot = std::make_unique<GlCopies>(kind);
    copies = static_cast<GlCopies*>(slot.get());
  }
  return *copies;
}
}  // namespace

// Level 0 is the only level drawn (the program sets no mipmap filter), so only it is
// uploaded, and only when its pixels changed since the last upload. Bytes that can be made
// again are let go once GL has them.
GLuint GlDevice::Upload(Texture& texture) {
  GlCopy& copy = CopiesOf(texture.backendData, NameQueue::kTexture).For(names_);
  const TextureLevel& level = texture.level(0);  // read only: a write would end the source
  LevelBytes& bytes = texture.mutableLevel(0).bytes;
  if (copy.version == level.version) {
    bytes.Release();  // read on the CPU since the upload
    return copy.name;
  }
  if (cache_.texture != copy.name) {
    glBindTexture(GL_TEXTURE_2D, copy.name);
    cache_.texture = copy.name;
  }
  GLenum internal = GL_RGBA8, format = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
  bool opaque = false;
  switch (texture.format()) {
    case kFormatA4R4G4B4:
      internal = GL_RGBA4, type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
      break;
    case kFormatR5G6B5:
      internal = GL_RGB8, format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5, opaque = true;
      break;
    case kFormatX1R5G5B5:
      opaque = true;
      [[fallthrough]];
    case kFormatA1R5G5B5:
      internal = GL_RGB5_A1, type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
      break;
    case kFormatX8R8G8B8:
      opaque = true;
      break;
    default:
      break;
  }
  if (copy.version == 0) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    if (opaque) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  }
  if (copy.width == level.width && copy.height == level.height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(level.width), GLsizei(level.height), format,
                    type, level.bytes.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), GLsizei(level.width), GLsizei(level.height), 0,
                 format, type, level.bytes.data());
    copy.width = level.width, copy.height = level.height;
  }
  copy.version = level.version;
  bytes.Release();
  return copy.name;
}

GLuint GlDevice::BufferFor(BufferBytes& resource, const uint8_t* bytes, GLenum target) {
  GlCopy& copy = CopiesOf(resource.backendData, NameQueue::kBuffer).For(names_);
  glBindBuffer(target, copy.name);
  if (copy.version != resource.version()) {
    glBufferData(target, resource.length(), bytes, GL_STATIC_DRAW);
    copy.version = resource.version();
  }
  return copy.name;
}

}  // namespace gfx::gl
