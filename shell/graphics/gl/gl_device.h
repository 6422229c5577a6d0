// SPDX-License-Identifier: GPL-3.0-or-later
// The GL device's own header: what its files (gl_backend, gl_shaders, gl_state, gl_resources,
// gl_draw) share. Only shell/graphics/gl/ and its tests include it.
#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/graphics/backend.h"
#include "shell/graphics/gl/gl_context.h"

namespace gfx::gl {

// --- Shader constants and program variants (gl_shaders.cpp) ------------------------------

// Every member is 16 bytes or a multiple of it: the first part maps onto vec4s.
struct Constants {
  float worldView[16];
  float projection[16];
  float normalMatrix[16];
  float matDiffuse[4], matAmbient[4], matSpecular[4], matEmissive[4];
  float globalAmbient[4];
  float lightDirection[4];  // towards the light, view space; w = 1 when a light is on
  float lightDiffuse[4], lightSpecular[4], lightAmbient[4];
  float viewport[4];  // x, y, width, height in pixels
  float params[4];    // specular power, pixel shift, alpha reference 0..1, unused
  // The rest selects the program variant (compiled in as constants, so llvmpipe gets
  // straight-line code); it is not uploaded.
  int32_t mode[4];        // pre-transformed, lighting, specular, diffuse from vertex colour
  int32_t inputs[4];      // has normal, has diffuse, has texture coordinates, alpha test function
  int32_t colorStage[4];  // operation, argument 1, argument 2
  int32_t alphaStage[4];  // operation, argument 1, argument 2, normalise normals
};
constexpr int kConstantVectors = int(offsetof(Constants, mode) / 16);

using ProgramKey = std::array<int32_t, 16>;  // Constants::mode .. alphaStage

struct ShaderSources {
  const char* vertex;
  const char* fragment;
};
// The fixed-function emulation.
ShaderSources FixedFunctionSources();
// "mode 0 1 1 0, inputs ..." for reports.
std::string DescribeVariant(const ProgramKey& key);
// Compiles and links one variant with the constants of key. On failure reports the GL log
// with the variant on stderr and returns 0.
GLuint BuildProgram(const ProgramKey& key, const ShaderSources& sources);
// The program that draws the back buffer into a window (uniforms uFrame, uScale); 0 on failure,
// reported on stderr.
GLuint BuildPresentProgram();

// --- GL names across contexts (gl_resources.cpp) -----------------------------------------

// The names one device made in its context. A name is deleted only by that device, with its
// context current: a resource copy dropped elsewhere (another device drawing, another thread)
// queues its name, and the device deletes the queue when it next works. When the device goes,
// it deletes every name still listed, and copies of it are stale from then on.
class NameQueue {
 public:
  enum Kind { kTexture, kBuffer };
  GLuint Create(Kind kind);
  // From any thread and any context: queue the name for deletion.
  void Release(Kind kind, GLuint name);
  // The owner's context must be current.
  void DeleteReleased();
  void DeleteAll();

 private:
  std::mutex mutex_;
  std::set<std::pair<Kind, GLuint>> live_;
  std::vector<std::pair<Kind, GLuint>> released_;
};

// The GL copy of a texture or buffer in one device's context.
struct GlCopy {
  std::weak_ptr<NameQueue> owner;
  GLuint name = 0;
  uint64_t version = 0;
  uint32_t width = 0, height = 0;  // textures: the size of the storage
};

// What the GL backend hangs on a shared CPU resource: one copy per device that drew it.
struct GlCopies final : BackendResource {
  explicit GlCopies(NameQueue::Kind k) : kind(k) {}
  ~GlCopies() override;
  // This device's copy, made (name created, version 0) on first use.
  GlCopy& For(const std::shared_ptr<NameQueue>& queue);
  NameQueue::Kind kind;
  std::vector<GlCopy> copies;
};

// --- GL errors (gl_backend.cpp) ------------------------------------------------------------

// Reports each GL error, and each other trouble, once per place on stderr.
class ErrorReport {
 public:
  // Errors other code left in the context: reported, not ours to fail on.
  void DropForeign(const char* where);
  // True when an error came up since the last check; variant: the program of a draw.
  bool Check(const char* where, const ProgramKey* variant = nullptr);
  void Report(const char* where, const std::string& what);

 private:
  std::set<std::string> reported_;
};

// --- Waiting for a frame (gl_draw.cpp) ---------------------------------------------------

using ClientWait = GLenum (*)(GLsync, GLbitfield, GLuint64);
// Waits at most timeoutNs for the fence; false when it was not reached (or the wait failed).
bool WaitForFence(GLsync fence, uint64_t timeoutNs, ClientWait wait);
// A frame of the program's takes milliseconds; one that is not drawn after this is stuck.
constexpr uint64_t kFrameWaitNs = 2'000'000'000;

// --- The device ------------------------------------------------------------------------------

// Which GL state the last draw left, so each draw sets only what changed.
struct GlStateCache {
  int blend = -1;
  GLenum srcBlend = 0, dstBlend = 0;
  int depthTest = -1, depthMask = -1;
  GLenum depthFunc = 0;
  int cull = -1;  // 0 none, else GL_FRONT / GL_BACK
  GLenum polygonMode = 0;
  Viewport viewport{};
  bool viewportValid = false;
  GLint minFilter = 0, magFilter = 0, wrapS = 0, wrapT = 0;
  GLuint texture = ~0u;
  uint32_t colorMask = ~0u;
};

class GlDevice final : public DeviceBackend {
 public:
  // presentTo: the window to show frames in when the device renders with a context of its own
  // (the reference device); null otherwise.
  GlDevice(std::shared_ptr<Context> context, platform::NativeSurface* presentTo,
           const PresentParameters& params);
  ~GlDevice() override;
  Status Init();
  const std::string& renderer() const { return renderer_; }

  // gl_draw.cpp
  Status Clear(const DeviceState& state, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override;
  Status Draw(const DeviceState& state, const DrawCall& call) override;
  Status Present() override;
  Status ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) override;
  bool KeepsFrame() const override { return !direct_; }
  // gl_backend.cpp
  Status Reset(const PresentParameters& params) override;

 private:
  // gl_backend.cpp: lifetime.
  // Makes the context current and deletes what copies dropped meanwhile; false: device lost.
  bool Begin(const char* where);
  // The window's back buffer when it can serve (direct_), else the off-screen framebuffer.
  bool CreateBackBuffer();
  bool WindowCanBeBackBuffer();
  bool CreateFramebuffer();
  void DestroyFramebuffer();
  bool HasAlpha() const { return params_.backBufferFormat == kFormatA8R8G8B8; }
  // gl_shaders.cpp
  bool UseProgram(const Constants& c);
  // gl_state.cpp
  void ApplyViewport(const Viewport& v);
  void ApplyRenderStates(const DeviceState& state);
  void UpdateConstants(const DeviceState& state, uint32_t format);
  void BindTexture(const DeviceState& state);
  // gl_resources.cpp
  GLuint Upload(Texture& texture);
  GLuint BufferFor(BufferBytes& resource, const uint8_t* bytes, GLenum target);
  // gl_draw.cpp
  void BindVertices(const DrawCall& call);
  bool WindowIsBackBufferSize() const;
  bool ClearsEverything(const Viewport& v, uint32_t flags) const;
  Status CopyToWindow();
  // Draws the back buffer into the window's framebuffer, then leaves the context as draws
  // expect it.
  bool DrawIntoWindow(platform::NativeSurface& surface);
  void WaitForFrame();

  // The whole backend state of the device.
  std::shared_ptr<Context> context_;
  std::shared_ptr<NameQueue> names_ = std::make_shared<NameQueue>();
  platform::NativeSurface* presentTo_ = nullptr;
  GLuint windowTexture_ = 0, windowFramebuffer_ = 0;  // names of the window's context
  std::string renderer_;
  PresentParameters params_;
  GLuint fbo_ = 0, colorTexture_ = 0, depthBuffer_ = 0;
  // Frames go straight into the window's back buffer (framebuffer 0, with the window's depth
  // buffer); it is undefined after each swap. Otherwise into fbo_, copied into the window.
  bool direct_ = false;
  bool hasDepth_ = false;
  GLuint presentProgram_ = 0, presentVao_ = 0, presentSampler_ = 0;
  GLint presentScale_ = -1;
  struct Program {
    GLuint name = 0;  // 0: the variant failed to build (reported once)
    GLint constants = -1;
    Constants uploaded{};
    bool loaded = false;
  };
  std::map<ProgramKey, Program> programs_;
  GLuint program_ = 0, vao_ = 0, streamVertices_ = 0;
  GLuint whiteTexture_ = 0, sampler_ = 0;
  Constants constants_{};
  GlStateCache cache_;
  GLsync previousFrame_ = nullptr;  // the last frame presented off screen, until it is drawn
  ErrorReport errors_;
};

}  // namespace gfx::gl
