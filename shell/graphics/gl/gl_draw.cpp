// SPDX-License-Identifier: GPL-3.0-or-later
// Frames: clearing, drawing, presenting and reading the back buffer.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "shell/graphics/gl/gl_device.h"

namespace gfx::gl {

namespace {

// Turns device calls into pixels in an off-screen framebuffer, then shows that framebuffer or
// reads it back. The public entry points start with Begin, which makes the context current, and
// give up with a lost device when it fails. A draw applies states and constants before it picks
// the program, because the program variant is chosen from the constants just computed. A frame is
// presented by a blit into the context's own window, by a copy through memory into another
// window's context, or, without a window, by a fence that the next present waits on.
GLenum PrimitiveMode(PrimitiveType t) {
  switch (t) {
    case kPtPointList:
      return GL_POINTS;
    case kPtLineList:
      return GL_LINES;
    case kPtLineStrip:
      return GL_LINE_STRIP;
    case kPtTriangleStrip:
      return GL_TRIANGLE_STRIP;
    case kPtTriangleFan:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

}  // namespace

Status GlDevice::Clear(const DeviceState& state, uint32_t flags, uint32_t color, float z,
                       uint32_t stencil) {
  if (!Begin("Clear")) return status::kDeviceLost;
  if (direct_ && !WindowIsBackBufferSize() && ClearsEverything(state.viewport, flags)) {
    // The window's size changed before the device's reset (or its pixels are not the device's):
    // frames until the reset go off screen, and presenting stretches them as it does for a
    // full-screen mode.
    direct_ = false;
    if (!CreateFramebuffer()) return status::kOutOfVideoMemory;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  ApplyViewport(state.viewport);
  const Viewport& v = state.viewport;
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(v.x), GLint(params_.backBufferHeight - v.y - v.height), GLsizei(v.width),
            GLsizei(v.height));
  GLbitfield mask = 0;
  if (flags & clear::kTarget) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float((color >> 16) & 255) / 255.0f, float((color >> 8) & 255) / 255.0f,
                 float(color & 255) / 255.0f, float(color >> 24) / 255.0f);
    cache_.colorMask = ~0u;
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if ((flags & clear::kZBuffer) && hasDepth_) {
    glDepthMask(GL_TRUE);
    cache_.depthMask = 1;
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if ((flags & clear::kStencil) && hasDepth_) {
    glStencilMask(0xFF);
    glClearStencil(GLint(stencil));
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
  return errors_.Check("Clear") ? status::kFail : status::kOk;
}

bool GlDevice::WindowIsBackBufferSize() const {
  const platform::NativeSurface* surface = context_->surface();
  return surface && uint32_t(surface->PixelWidth()) == params_.backBufferWidth &&
         uint32_t(surface->PixelHeight()) == params_.backBufferHeight;
}

// A clear that leaves nothing of what was drawn before it: a frame can start over elsewhere.
bool GlDevice::ClearsEverything(const Viewport& v, uint32_t flags) const {
  return v.x == 0 && v.y == 0 && v.width == params_.backBufferWidth &&
         v.height == params_.backBufferHeight && (flags & clear::kTarget) &&
         (!hasDepth_ || (flags & clear::kZBuffer));
}

Status GlDevice::Draw(const DeviceState& state, const DrawCall& call) {
  if (!Begin("Draw")) return status::kDeviceLost;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  ApplyViewport(state.viewport);
  ApplyRenderStates(state);
  UpdateConstants(state, call.format);
  if (!UseProgram(constants_)) return status::kFail;
  BindTexture(state);
  BindVertices(call);
  const GLenum mode = PrimitiveMode(call.type);
  if (call.indexBuffer) {
    // The cast is needed because BufferFor may attach or refresh the GL copy kept on the shared
    // resource. It also leaves the buffer bound, so the pointer argument below is a byte offset
    // into it: with 16-bit indices, first index 30 starts at byte 60.
    BufferFor(const_cast<IndexBuffer&>(*call.indexBuffer),
              reinterpret_cast<const uint8_t*>(call.indexBuffer->data()), GL_ELEMENT_ARRAY_BUFFER);
    glDrawElementsBaseVertex(mode, GLsizei(call.elementCount), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(uintptr_t(call.firstIndex) * 2),
                             call.baseVertex);
  } else {
    glDrawArrays(mode, GLint(call.firstVertex), GLsizei(call.elementCount));
  }
  // The device checked the call, so an error here is the backend's own: the draw fails.
  ProgramKey variant;
  std::memcpy(variant.data(), constants_.mode, sizeof variant);
  return errors_.Check("Draw", &variant) ? status::kFail : status::kOk;
}

Status GlDevice::Present() {
  if (!Begin("Present")) return status::kDeviceLost;
  platform::NativeSurface* surface = context_->surface();
  if (!surface && presentTo_) return CopyToWindow();
  if (!surface) {
    // Off screen: hand the frame to the rasterizer and wait only for the one before it, so
    // the next frame is built while this one is drawn (a finish here would serialise them).
    // Reading pixels back still waits for everything drawn.
    GLsync frame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    WaitForFrame();
    previousFrame_ = frame;
    return errors_.Check("Present") ? status::kFail : status::kOk;
  }
  if (!direct_ && !DrawIntoWindow(*surface)) return status::kFail;
  surface->SwapBuffers();
  return errors_.Check("Present") ? status::kFail : status::kOk;
}

bool GlDevice::DrawIntoWindow(platform::NativeSurface& surface) {
  if (!presentProgram_) {
    presentProgram_ = BuildPresentProgram();
    if (!presentProgram_) return false;
    glUseProgram(presentProgram_);
    glUniform1i(glGetUniformLocation(presentProgram_, "uFrame"), 0);
    presentScale_ = glGetUniformLocation(presentProgram_, "uScale");
    glGenVertexArrays(1, &presentVao_);  // the triangle comes from the vertex ids alone
    glGenSamplers(1, &presentSampler_);
    glSamplerParameteri(presentSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(presentSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  const GLsizei w = surface.PixelWidth(), h = surface.PixelHeight();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(presentProgram_);
  glUniform2f(presentScale_, float(params_.backBufferWidth) / float(std::max(w, 1)),
              float(params_.backBufferHeight) / float(std::max(h, 1)));
  glBindVertexArray(presentVao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glBindSampler(0, presentSampler_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Back to what the draws left: their framebuffer, vertex state, sampler and program; the
  // states the cache tracks are set again by the next draw.
  glBindSampler(0, sampler_);
  glBindVertexArray(vao_);
  glUseProgram(program_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  cache_ = GlStateCache{};
  return true;
}

// The frame goes through memory into the window's own context, then on screen.
Status GlDevice::CopyToWindow() {
  const GLsizei w = GLsizei(params_.backBufferWidth), h = GLsizei(params_.backBufferHeight);
  std::vector<uint32_t> rows(size_t(w) * size_t(h));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Has to happen while the device's own context is still current, and it blocks until the frame
  // is drawn. Pixels of four bytes leave no padding between rows.
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  if (!presentTo_->MakeCurrent()) return status::kDeviceLost;
  // These names belong to the window's context, so they can only be made once it is current; later
  // frames use them again.
  if (!windowTexture_) {
    glGenTextures(1, &windowTexture_);
    glGenFramebuffers(1, &windowFramebuffer_);
  }
  // Bindings belong to a context, so binding here does not disturb what cache_ records about the
  // device's own.
  glBindTexture(GL_TEXTURE_2D, windowTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFramebuffer_);
  glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowTexture_,
                         0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, w, h, 0, 0, presentTo_->PixelWidth(), presentTo_->PixelHeight(),
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  presentTo_->SwapBuffers();
  // Later GL calls of the device expect its own context, so it is made current again before
  // returning.
  return context_->MakeCurrent() ? status::kOk : status::kDeviceLost;
}

Status GlDevice::ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) {
  if (!Begin("ReadBackBuffer")) return status::kDeviceLost;
  const uint32_t w = params_.backBufferWidth, h = params_.backBufferHeight;
  std::vector<uint32_t> rows(size_t(w) * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  pixels->resize(rows.size());
  // A back buffer format without alpha reads back as fully opaque, whatever the colour buffer
  // holds in that channel.
  const uint32_t opaque = HasAlpha() ? 0 : 0xFF000000u;
  // GL returns the bottom row first and the caller gets the top row first: with h = 480, output
  // row 0 comes from row 479.
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      (*pixels)[size_t(y) * w + x] = rows[size_t(h - 1 - y) * w + x] | opaque;
  *width = w;
  *height = h;
  return errors_.Check("ReadBackBuffer") ? status::kFail : status::kOk;
}

void GlDevice::BindVertices(const DrawCall& call) {
  if (call.vertexBuffer) {
    BufferFor(const_cast<VertexBuffer&>(*call.vertexBuffer), call.vertexBuffer->data(),
              GL_ARRAY_BUFFER);
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
    // Specifying the whole store again on each draw lets the driver hand out fresh memory while
    // earlier draws still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, call.vertexBytes, call.vertices, GL_STREAM_DRAW);
  }
  const uint32_t f = call.format;
  const GLsizei stride = GLsizei(call.stride);
  uintptr_t offset = 0;
  // The mask picks out the position type. Pre-transformed positions have four floats; others have
  // three, and GL fills in 1 for the missing w.
  const bool rhw = (f & 0x00E) == fvf::kXyzRhw;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offset));
  offset += rhw ? 16 : 12;
  // Each present attribute moves the offset on, so the calls below must follow the order of the
  // fields in the vertex. Position, normal and texture coordinates without a colour lie at bytes
  // 0, 12 and 24.
  const auto attribute = [&](GLuint index, bool present, GLint size, GLenum type,
                             GLboolean normalised, uint32_t bytes) {
    if (!present) {
      glDisableVertexAttribArray(index);
      return;
    }
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalised, stride,
                          reinterpret_cast<const void*>(offset));
    offset += bytes;
  };
  attribute(1, f & fvf::kNormal, 3, GL_FLOAT, GL_FALSE, 12);
  // A packed colour lies in memory as blue, green, red, alpha on a little-endian machine; GL_BGRA
  // puts the channels back in order, and normalising maps 0..255 to 0..1.
  attribute(2, f & fvf::kDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  attribute(3, f & fvf::kTex1, 2, GL_FLOAT, GL_FALSE, 8);
}

// Waits until the frame presented before is drawn, so at most one frame is queued. A frame
// that never finishes (a hung driver) must not hang the program: after the bound it is
// reported and dropped, and the next frame goes on.
void GlDevice::WaitForFrame() {
  if (!previousFrame_) return;
  if (!WaitForFence(previousFrame_, kFrameWaitNs, glClientWaitSync))
    errors_.Report("Present", "the previous frame was not drawn within 2 s; going on");
  // The fence goes even after a timeout; GL puts off deleting one that is still unsignalled.
  glDeleteSync(previousFrame_);
  previousFrame_ = nullptr;
}

bool WaitForFence(GLsync fence, uint64_t timeoutNs, ClientWait wait) {
  // Both results accepted below mean the fence was reached, before the call or during it. A
  // timeout and a failed wait both come out as false. The flush bit keeps the wait from depending
  // on commands that were never submitted.
  const GLenum result = wait(fence, GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNs);
  return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
}

}  // namespace gfx::gl
