// SPDX-License-Identifier: GPL-3.0-or-later
// OpenGL 3.3 core backend: the fixed-function pipeline emulated in one shader program
// (gl_shaders.cpp), device states turned into GL states (gl_state.cpp), GPU copies of the
// shared resources (gl_resources.cpp) and frames (gl_draw.cpp). This file: the system, the
// device's lifetime and its error reports.
//
// Where GL differs from the conventions above this folder, and what the backend does about it:
// - pixel centres: D3D's are on integers, GL's on +0.5. Every position is moved by just under
//   half a pixel (kPixelShift), so edges on integer or half-integer D3D positions never fall
//   exactly on a GL pixel centre and coverage is the D3D one without tie rules.
// - rows: D3D row 0 is the top, GL's the bottom; the framebuffer keeps GL's order and
//   ReadBackBuffer flips. The picture itself is not mirrored, so a face clockwise on the D3D
//   screen is clockwise in GL too: GL's front face is set to clockwise.
// - depth: D3D clip z runs 0..w; the vertex shader remaps it to GL's -w..w.
// - matrices: a D3D row-vector matrix has the memory layout of the GL column-major one, so
//   matrices are uploaded untransposed.
// - vertex colours are BGRA bytes (GL_BGRA attribute size).
// - no alpha test in core GL: the fragment shader discards.
#include "shell/graphics/gl/gl_backend.h"

#include <cstdio>
#include <future>
#include <string>
#include <utility>

#include "shell/graphics/gl/gl_context.h"
#include "shell/graphics/gl/gl_device.h"

namespace gfx::gl {

// --- Error reports ---------------------------------------------------------------------------

void ErrorReport::Report(const char* where, const std::string& what) {
  const std::string line = std::string(where) + ": " + what;
  if (reported_.insert(line).second) std::fprintf(stderr, "Wingloft GL: %s\n", line.c_str());
}

namespace {
const char* ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}
}  // namespace

bool ErrorReport::Check(const char* where, const ProgramKey* variant) {
  bool any = false;
  // GL keeps one flag per kind of error; a handful of reads clears them all.
  for (int i = 0; i < 8; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    any = true;
    char text[64];
    std::snprintf(text, sizeof text, "%s (0x%04X)", ErrorName(e), e);
    Report(where, variant ? text + (" with program variant " + DescribeVariant(*variant)) : text);
  }
  return any;
}

void ErrorReport::DropForeign(const char* where) {
  for (int i = 0; i < 8; ++i) {
    const GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    char text[96];
    std::snprintf(text, sizeof text, "%s (0x%04X) left in the context by other code", ErrorName(e),
                  e);
    Report(where, text);
  }
}

// --- Device lifetime ---------------------------------------------------------------------------

GlDevice::GlDevice(std::shared_ptr<Context> context, platform::NativeSurface* presentTo,
                   const PresentParameters& params)
    : context_(std::move(context)), presentTo_(presentTo), params_(params) {}

GlDevice::~GlDevice() {
  if (presentTo_ && windowTexture_ && presentTo_->MakeCurrent()) {
    glDeleteTextures(1, &windowTexture_);
    glDeleteFramebuffers(1, &windowFramebuffer_);
  }
  if (!context_->MakeCurrent()) return;
  WaitForFrame();
  DestroyFramebuffer();
  for (auto& [key, program] : programs_) glDeleteProgram(program.name);
  if (presentProgram_) glDeleteProgram(presentProgram_);
  glDeleteVertexArrays(1, &presentVao_);
  glDeleteSamplers(1, &presentSampler_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &streamVertices_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteSamplers(1, &sampler_);
  names_->DeleteAll();
}

Status GlDevice::Init() {
  if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) renderer_ = name;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &streamVertices_);
  glGenSamplers(1, &sampler_);
  glBindSampler(0, sampler_);
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  const uint32_t white = 0xFFFFFFFF;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glFrontFace(GL_CW);
  glDisable(GL_DITHER);  // pixels must come out exactly as computed
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // The states right after creation must have a program, or nothing can draw.
  Constants defaults{};
  defaults.colorStage[0] = kTopModulate;
  if (!UseProgram(defaults)) return status::kFail;
  return CreateBackBuffer() ? status::kOk : status::kOutOfVideoMemory;
}

bool GlDevice::Begin(const char* where) {
  if (!context_->MakeCurrent()) return false;
  errors_.DropForeign(where);
  names_->DeleteReleased();
  return true;
}

Status GlDevice::Reset(const PresentParameters& params) {
  if (!Begin("Reset")) return status::kDeviceLost;
  WaitForFrame();
  DestroyFramebuffer();
  params_ = params;
  cache_ = GlStateCache{};
  if (!CreateBackBuffer()) return status::kOutOfVideoMemory;
  return errors_.Check("Reset") ? status::kFail : status::kOk;
}

bool GlDevice::CreateBackBuffer() {
  if (params_.backBufferWidth == 0 || params_.backBufferHeight == 0) return false;
  hasDepth_ = params_.enableAutoDepthStencil != 0;
  direct_ = WindowCanBeBackBuffer();
  if (!direct_) return CreateFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  return true;
}

// A windowed device on the window's own context draws into the window's back buffer when it
// has what the device asks for: colour of 8 bits a channel (alpha too if the format has it,
// so read-backs match the off-screen buffer), and the depth and stencil bits of the format.
// A full-screen mode keeps the off-screen buffer, which presenting stretches to the window.
bool GlDevice::WindowCanBeBackBuffer() {
  if (!context_->surface() || presentTo_ || !params_.windowed) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const auto bits = [](GLenum attachment, GLenum size) {
    GLint type = GL_NONE, n = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_NONE) return 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &n);
    return int(n);
  };
  int depth = 0, stencil = 0;
  if (hasDepth_) {
    switch (params_.autoDepthStencilFormat) {
      case kFormatD16:
        depth = 16;
        break;
      case kFormatD24X8:
        depth = 24;
        break;
      case kFormatD32:
        depth = 32;
        break;
      default:  // the formats with stencil, made as 24 + 8 off screen
        depth = 24, stencil = 8;
        break;
    }
  }
  const auto colour = [&](GLenum size) { return bits(GL_BACK_LEFT, size) >= 8; };
  const bool fits = colour(GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) &&
                    colour(GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) &&
                    colour(GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) &&
                    (!HasAlpha() || colour(GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE)) &&
                    bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= depth &&
                    bits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= stencil;
  // A query the implementation does not answer is no reason to fail: the off-screen buffer
  // serves then.
  const bool answered = glGetError() == GL_NO_ERROR;
  while (glGetError() != GL_NO_ERROR) {
  }
  return fits && answered;
}

bool GlDevice::CreateFramebuffer() {
  const GLsizei w = GLsizei(params_.backBufferWidth), h = GLsizei(params_.backBufferHeight);
  if (w <= 0 || h <= 0) return false;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // A texture, so presenting can draw it into the window. RGBA8 is llvmpipe's fast format.
  // Without alpha in the back-buffer format, alpha is still written (masking it would slow
  // every pixel) but never read: destination-alpha factors become 1 and read-back pixels are
  // opaque.
  glGenTextures(1, &colorTexture_);
  glBindTexture(GL_TEXTURE_2D, colorTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  cache_.texture = ~0u;  // the draws' binding is unknown now
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture_, 0);
  depthBuffer_ = 0;
  if (params_.enableAutoDepthStencil) {
    GLenum internal = GL_DEPTH24_STENCIL8;
    GLenum attachment = GL_DEPTH_STENCIL_ATTACHMENT;
    switch (params_.autoDepthStencilFormat) {
      case kFormatD16:
        internal = GL_DEPTH_COMPONENT16, attachment = GL_DEPTH_ATTACHMENT;
        break;
      case kFormatD24X8:
        internal = GL_DEPTH_COMPONENT24, attachment = GL_DEPTH_ATTACHMENT;
        break;
      case kFormatD32:
        internal = GL_DEPTH_COMPONENT32, attachment = GL_DEPTH_ATTACHMENT;
        break;
      default:
        break;
    }
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, internal, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depthBuffer_);
  }
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::DestroyFramebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (colorTexture_) glDeleteTextures(1, &colorTexture_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
  fbo_ = colorTexture_ = depthBuffer_ = 0;
  direct_ = false;
}

// --- The system --------------------------------------------------------------------------------

namespace {

Caps ProbeCaps() {
  Caps caps;
  caps.caps2 = caps::kCaps2CanRenderWindowed;
  // Transform and lighting run in our shader, i.e. on the GL implementation.
  caps.devCaps = caps::kDevHwTransformAndLight;
  caps.vertexProcessingCaps = caps::kVtxDirectionalLights;
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  caps.maxTextureWidth = caps.maxTextureHeight = uint32_t(maxTexture);
  caps.maxActiveLights = 1;
  return caps;
}

class GlSystem final : public SystemBackend {
 public:
  // The probe context only answers what the system reports; it is not kept (a context holds
  // megabytes of the driver's).
  GlSystem(Options options, std::shared_ptr<EglDisplay> display, Context& probe)
      : options_(std::move(options)), display_(std::move(display)) {
    probe.MakeCurrent();
    const auto text = [](GLenum name) {
      const auto* s = reinterpret_cast<const char*>(glGetString(name));
      return std::string(s ? s : "");
    };
    renderer_ = text(GL_RENDERER);
    vendor_ = text(GL_VENDOR);
    caps_ = ProbeCaps();
    // Devices for windows draw with the window's context: the probe's display, with its
    // rasterizer threads, is opened again only for a device without a window.
    if (options_.surfaceFor) display_.reset();
  }

  SystemReport Report() override {
    AdapterReport a;
    a.identifier.driver = vendor_;
    a.identifier.description = renderer_;
    a.desktopMode = {options_.desktopWidth, options_.desktopHeight, 60, kFormatX8R8G8B8};
    const std::pair<uint32_t, uint32_t> sizes[] = {{640, 480},   {800, 600},   {1024, 768},
                                                   {1280, 1024}, {1600, 1200}, {1920, 1080}};
    for (Format f : {kFormatX8R8G8B8, kFormatR5G6B5}) {
      for (auto [w, h] : sizes)
        if (w <= options_.desktopWidth && h <= options_.desktopHeight)
          a.modes.push_back({w, h, 60, f});
      a.modes.push_back({options_.desktopWidth, options_.desktopHeight, 60, f});
    }
    // "Hardware" is the display's default GL; "reference" is Mesa's software rasterizer.
    for (DeviceType t : {kDeviceHardware, kDeviceReference}) {
      DeviceTypeReport d;
      d.type = t;
      d.caps = caps_;
      d.displayFormats = {kFormatX8R8G8B8, kFormatR5G6B5};
      d.depthStencilFormats = {kFormatD16, kFormatD24X8, kFormatD24S8, kFormatD32};
      a.deviceTypes.push_back(d);
    }
    SystemReport r;
    r.adapters.push_back(std::move(a));
    return r;
  }

  // The reference device renders with Mesa's software rasterizer in a context of its own and
  // copies each frame into the window; the hardware device renders with the window's context.
  Status CreateDevice(uint32_t, DeviceType type, platform::WindowHandle focusWindow, uint32_t,
                      const PresentParameters& params,
                      std::unique_ptr<DeviceBackend>* out) override {
    const platform::WindowHandle window =
        params.deviceWindow != platform::WindowHandle::None ? params.deviceWindow : focusWindow;
    platform::NativeSurface* surface = options_.surfaceFor && window != platform::WindowHandle::None
                                           ? options_.surfaceFor(window)
                                           : nullptr;
    std::shared_ptr<Context> context;
    platform::NativeSurface* presentTo = nullptr;
    if (type == kDeviceReference) {
      context = CreateSurfacelessContext(OpenSoftwareRasterizerDisplay());
      presentTo = surface;
    } else {
      if (surface) context = WrapSurface(surface);
      if (!context && !display_) display_ = OpenSurfacelessDisplay();
      if (!context) context = CreateSurfacelessContext(display_);
    }
    if (!context) return status::kNotAvailable;
    auto device = std::make_unique<GlDevice>(context, presentTo, params);
    if (Status s = device->Init(); Failed(s)) return s;
    *out = std::move(device);
    return status::kOk;
  }

  bool WindowSize(platform::WindowHandle window, uint32_t* width, uint32_t* height) override {
    if (!options_.surfaceFor) return false;
    platform::NativeSurface* surface = options_.surfaceFor(window);
    if (!surface) return false;
    *width = uint32_t(surface->PixelWidth());
    *height = uint32_t(surface->PixelHeight());
    return true;
  }

  const std::string& renderer() const { return renderer_; }

 private:
  Options options_;
  std::shared_ptr<EglDisplay> display_;
  std::string renderer_, vendor_;
  Caps caps_;
};

}  // namespace

namespace {
struct Opened {
  std::shared_ptr<EglDisplay> display;
  std::shared_ptr<Context> probe;
};
Opened OpenWithProbe() {
  Opened o;
  o.display = OpenSurfacelessDisplay();
  o.probe = CreateSurfacelessContext(o.display);
  return o;
}
}  // namespace

class PreparedSystem {
 public:
  PreparedSystem()
      : opened_(std::async(std::launch::async, [] {
          Opened o = OpenWithProbe();
          ReleaseCurrentContext();  // the probe is made current again where it is used
          return o;
        })) {}
  Opened Take() { return opened_.get(); }

 private:
  std::future<Opened> opened_;
};

std::shared_ptr<PreparedSystem> PrepareGraphicsSystem() {
  return std::make_shared<PreparedSystem>();
}

GraphicsSystemPtr CreateGraphicsSystem(Options options, std::shared_ptr<PreparedSystem> prepared) {
  auto [display, probe] = prepared ? prepared->Take() : OpenWithProbe();
  if (!probe) return nullptr;
  return std::make_unique<GraphicsSystem>(
      std::make_unique<GlSystem>(std::move(options), std::move(display), *probe));
}

std::string RendererName(const GraphicsSystem& system) {
  const auto* gl = dynamic_cast<const GlSystem*>(system.backend());
  return gl ? gl->renderer() : std::string();
}

std::string RendererName(const Device& device) {
  const auto* gl = dynamic_cast<const GlDevice*>(device.backend());
  return gl ? gl->renderer() : std::string();
}

}  // namespace gfx::gl
