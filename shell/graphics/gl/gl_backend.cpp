// OpenGL 3.3 core backend: the fixed-function pipeline emulated in one shader program.
//
// Where GL differs from the conventions above this folder, and what this file does about it:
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

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "shell/graphics/backend.h"
#include "shell/graphics/gl/gl_context.h"
#include "shell/graphics/matrix.h"

namespace gfx::gl {

namespace {

constexpr float kPixelShift = 0.5f - 1.0f / 128.0f;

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

// The constants up to `mode` as one vec4 array (default-block uniforms: llvmpipe copies them
// with the draw, where updating a uniform buffer in use would wait for the rasterizer).
constexpr int kConstantVectors = int(offsetof(Constants, mode) / 16);
const char* kUniforms = R"(
uniform vec4 uConstants[23];
#define uWorldView mat4(uConstants[0], uConstants[1], uConstants[2], uConstants[3])
#define uProjection mat4(uConstants[4], uConstants[5], uConstants[6], uConstants[7])
#define uNormalMatrix mat4(uConstants[8], uConstants[9], uConstants[10], uConstants[11])
#define uMatDiffuse uConstants[12]
#define uMatAmbient uConstants[13]
#define uMatSpecular uConstants[14]
#define uMatEmissive uConstants[15]
#define uGlobalAmbient uConstants[16]
#define uLightDirection uConstants[17]
#define uLightDiffuse uConstants[18]
#define uLightSpecular uConstants[19]
#define uLightAmbient uConstants[20]
#define uViewport uConstants[21]
#define uParams uConstants[22]
)";
static_assert(offsetof(Constants, mode) == 23 * 16);

const char* kVertexShader = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aDiffuse;
layout(location = 3) in vec2 aTexCoord;
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTexCoord;
void main() {
  vTexCoord = aTexCoord;
  vec4 vertexColor = uInputs.y != 0 ? aDiffuse : vec4(1.0);
  if (uMode.x != 0) {
    float w = aPosition.w != 0.0 ? 1.0 / aPosition.w : 1.0;
    vec2 p = (aPosition.xy + vec2(uParams.y) - uViewport.xy) / uViewport.zw;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, aPosition.z * 2.0 - 1.0, 1.0) * w;
    vDiffuse = vertexColor;
    vSpecular = vec4(0.0);
    return;
  }
  vec4 viewPosition = uWorldView * vec4(aPosition.xyz, 1.0);
  vec4 clip = uProjection * viewPosition;
  clip.xy += vec2(2.0 * uParams.y / uViewport.z, -2.0 * uParams.y / uViewport.w) * clip.w;
  clip.z = clip.z * 2.0 - clip.w;
  gl_Position = clip;
  if (uMode.y == 0) {
    vDiffuse = vertexColor;
    vSpecular = vec4(0.0);
    return;
  }
  vec4 md = uMode.w != 0 ? vertexColor : uMatDiffuse;
  vec3 n = uInputs.x != 0 ? mat3(uNormalMatrix) * aNormal : vec3(0.0);
  if (uAlphaStage.w != 0 && uInputs.x != 0) n = normalize(n);
  vec3 color = uMatEmissive.rgb + uMatAmbient.rgb * uGlobalAmbient.rgb;
  vec3 specular = vec3(0.0);
  if (uLightDirection.w != 0.0) {
    vec3 l = uLightDirection.xyz;
    color += uMatAmbient.rgb * uLightAmbient.rgb;
    float ndl = dot(n, l);
    if (ndl > 0.0) {
      color += md.rgb * uLightDiffuse.rgb * ndl;
      if (uMode.z != 0) {
        vec3 h = normalize(normalize(-viewPosition.xyz) + l);
        float ndh = dot(n, h);
        if (ndh > 0.0) specular = uMatSpecular.rgb * uLightSpecular.rgb * pow(ndh, uParams.x);
      }
    }
  }
  vDiffuse = vec4(clamp(color, 0.0, 1.0), clamp(md.a, 0.0, 1.0));
  vSpecular = vec4(clamp(specular, 0.0, 1.0), 0.0);
}
)";

const char* kFragmentShader = R"(
uniform sampler2D uTexture;
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
out vec4 fragColor;
vec4 Argument(int a, vec4 texel) {
  int which = a & 7;
  if (which == 2) return texel;
  if (which == 3) return vec4(1.0);  // FIXME: the texture factor state; nothing sets it
  return vDiffuse;  // diffuse, and "current" at stage 0
}
vec4 Combine(int op, vec4 a1, vec4 a2) {
  if (op == 2) return a1;
  if (op == 3) return a2;
  if (op == 4) return a1 * a2;
  if (op == 5) return a1 * a2 * 2.0;
  if (op == 6) return a1 * a2 * 4.0;
  if (op == 7) return a1 + a2;
  return vDiffuse;
}
bool Passes(int func, float alpha) {
  int a = int(alpha * 255.0 + 0.5);
  int ref = int(uParams.z * 255.0 + 0.5);
  if (func == 1) return false;
  if (func == 2) return a < ref;
  if (func == 3) return a == ref;
  if (func == 4) return a <= ref;
  if (func == 5) return a > ref;
  if (func == 6) return a != ref;
  if (func == 7) return a >= ref;
  return true;
}
void main() {
  vec4 texel = texture(uTexture, vTexCoord);
  vec4 color = vDiffuse;
  if (uColorStage.x != 1) {
    color.rgb = Combine(uColorStage.x, Argument(uColorStage.y, texel),
                        Argument(uColorStage.z, texel)).rgb;
    if (uAlphaStage.x != 1)
      color.a = Combine(uAlphaStage.x, Argument(uAlphaStage.y, texel),
                        Argument(uAlphaStage.z, texel)).a;
  }
  color = clamp(color, 0.0, 1.0);
  if (uMode.z != 0) color.rgb = min(color.rgb + vSpecular.rgb, vec3(1.0));
  if (uInputs.w != 0 && !Passes(uInputs.w, color.a)) discard;
  fragColor = color;
}
)";

using ProgramKey = std::array<int32_t, 16>;

std::string VariantHeader(const ProgramKey& k) {
  char text[512];
  std::snprintf(text, sizeof text,
                "#version 330 core\n"
                "const ivec4 uMode = ivec4(%d, %d, %d, %d);\n"
                "const ivec4 uInputs = ivec4(%d, %d, %d, %d);\n"
                "const ivec4 uColorStage = ivec4(%d, %d, %d, %d);\n"
                "const ivec4 uAlphaStage = ivec4(%d, %d, %d, %d);\n",
                k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10], k[11], k[12],
                k[13], k[14], k[15]);
  return text;
}

// GPU copies hung on the shared CPU resources. They belong to one context and delete their
// names only while it lives.
struct GlTexture final : BackendResource {
  std::weak_ptr<Context> owner;
  GLuint name = 0;
  uint64_t version = 0;
  uint32_t width = 0, height = 0;
  ~GlTexture() override {
    if (auto c = owner.lock(); c && c->MakeCurrent()) glDeleteTextures(1, &name);
  }
};

struct GlBuffer final : BackendResource {
  std::weak_ptr<Context> owner;
  GLuint name = 0;
  uint64_t version = 0;
  ~GlBuffer() override {
    if (auto c = owner.lock(); c && c->MakeCurrent()) glDeleteBuffers(1, &name);
  }
};

GLenum BlendFactor(uint32_t b, bool targetAlpha) {
  switch (b) {
    case kBlendZero:
      return GL_ZERO;
    case kBlendSrcColor:
      return GL_SRC_COLOR;
    case kBlendInvSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha:
      return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha:
      return targetAlpha ? GL_DST_ALPHA : GL_ONE;
    case kBlendInvDestAlpha:
      return targetAlpha ? GL_ONE_MINUS_DST_ALPHA : GL_ZERO;
    case kBlendDestColor:
      return GL_DST_COLOR;
    case kBlendInvDestColor:
      return GL_ONE_MINUS_DST_COLOR;
    default:
      return GL_ONE;
  }
}

GLenum CompareFunc(uint32_t c) {
  switch (c) {
    case kCmpNever:
      return GL_NEVER;
    case kCmpLess:
      return GL_LESS;
    case kCmpEqual:
      return GL_EQUAL;
    case kCmpLessEqual:
      return GL_LEQUAL;
    case kCmpGreater:
      return GL_GREATER;
    case kCmpNotEqual:
      return GL_NOTEQUAL;
    case kCmpGreaterEqual:
      return GL_GEQUAL;
    default:
      return GL_ALWAYS;
  }
}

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

GLint AddressMode(uint32_t a) {
  switch (a) {
    case kTaddressMirror:
      return GL_MIRRORED_REPEAT;
    case kTaddressClamp:
      return GL_CLAMP_TO_EDGE;
    case kTaddressBorder:
      return GL_CLAMP_TO_BORDER;
    default:
      return GL_REPEAT;
  }
}

void CopyColor(float* out, const ColorValue& c) {
  out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

void CopyMatrix(float* out, const Matrix& m) {
  std::memcpy(out, m.m, 64);
}

GLuint Compile(GLenum type, const std::string& header, const char* body) {
  GLuint s = glCreateShader(type);
  const char* parts[3] = {header.c_str(), kUniforms, body};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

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
           const PresentParameters& params)
      : context_(std::move(context)), presentTo_(presentTo), params_(params) {}

  ~GlDevice() override {
    if (presentTo_ && windowTexture_ && presentTo_->MakeCurrent()) {
      glDeleteTextures(1, &windowTexture_);
      glDeleteFramebuffers(1, &windowFramebuffer_);
    }
    if (!context_->MakeCurrent()) return;
    WaitForFrame();
    DestroyFramebuffer();
    for (auto& [key, program] : programs_) glDeleteProgram(program.name);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &streamVertices_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteSamplers(1, &sampler_);
  }

  const std::string& renderer() const { return renderer_; }

  Status Init() {
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)))
      renderer_ = name;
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
    return CreateFramebuffer() ? status::kOk : status::kOutOfVideoMemory;
  }

  // The program for the variant part of the constants, compiled on first use, with the
  // rest of the constants uploaded when they differ from what that program holds.
  bool UseProgram(const Constants& c) {
    ProgramKey key;
    std::memcpy(key.data(), c.mode, sizeof key);
    auto it = programs_.find(key);
    if (it == programs_.end()) {
      const std::string header = VariantHeader(key);
      GLuint vs = Compile(GL_VERTEX_SHADER, header, kVertexShader);
      GLuint fs = Compile(GL_FRAGMENT_SHADER, header, kFragmentShader);
      GLuint program = 0;
      if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
          glDeleteProgram(program);
          program = 0;
        }
      }
      if (vs) glDeleteShader(vs);
      if (fs) glDeleteShader(fs);
      if (!program) return false;
      glUseProgram(program);
      glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
      Program entry;
      entry.name = program;
      entry.constants = glGetUniformLocation(program, "uConstants");
      it = programs_.emplace(key, entry).first;
      program_ = program;
    }
    Program& p = it->second;
    if (p.name != program_) {
      glUseProgram(p.name);
      program_ = p.name;
    }
    if (!p.loaded || std::memcmp(&p.uploaded, &c, offsetof(Constants, mode)) != 0) {
      glUniform4fv(p.constants, kConstantVectors, c.worldView);
      p.uploaded = c;
      p.loaded = true;
    }
    return true;
  }

  Status Clear(const DeviceState& state, uint32_t flags, uint32_t color, float z,
               uint32_t stencil) override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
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
    if ((flags & clear::kZBuffer) && depthBuffer_) {
      glDepthMask(GL_TRUE);
      cache_.depthMask = 1;
      glClearDepth(z);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & clear::kStencil) && depthBuffer_) {
      glStencilMask(0xFF);
      glClearStencil(GLint(stencil));
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    return status::kOk;
  }

  Status Draw(const DeviceState& state, const DrawCall& call) override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    ApplyViewport(state.viewport);
    ApplyRenderStates(state);
    UpdateConstants(state, call.format);
    if (!UseProgram(constants_)) return status::kFail;
    BindTexture(state);
    BindVertices(call);
    const GLenum mode = PrimitiveMode(call.type);
    if (call.indexBuffer) {
      BindIndices(*call.indexBuffer);
      glDrawElementsBaseVertex(mode, GLsizei(call.elementCount), GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(uintptr_t(call.firstIndex) * 2),
                               call.baseVertex);
    } else {
      glDrawArrays(mode, GLint(call.firstVertex), GLsizei(call.elementCount));
    }
    // The device checked the call; GL errors here would be ours, not the caller's.
    return status::kOk;
  }

  Status Present() override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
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
      return status::kOk;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, GLint(params_.backBufferWidth), GLint(params_.backBufferHeight), 0, 0,
                      surface->PixelWidth(), surface->PixelHeight(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    surface->SwapBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return status::kOk;
  }

  // The frame goes through memory into the window's own context, then on screen.
  Status CopyToWindow() {
    const GLsizei w = GLsizei(params_.backBufferWidth), h = GLsizei(params_.backBufferHeight);
    std::vector<uint32_t> rows(size_t(w) * size_t(h));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    if (!presentTo_->MakeCurrent()) return status::kDeviceLost;
    if (!windowTexture_) {
      glGenTextures(1, &windowTexture_);
      glGenFramebuffers(1, &windowFramebuffer_);
    }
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
    return context_->MakeCurrent() ? status::kOk : status::kDeviceLost;
  }

  Status Reset(const PresentParameters& params) override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
    WaitForFrame();
    DestroyFramebuffer();
    params_ = params;
    cache_ = GlStateCache{};
    return CreateFramebuffer() ? status::kOk : status::kOutOfVideoMemory;
  }

  Status ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width, uint32_t* height) override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
    const uint32_t w = params_.backBufferWidth, h = params_.backBufferHeight;
    std::vector<uint32_t> rows(size_t(w) * h);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    pixels->resize(rows.size());
    const uint32_t opaque = HasAlpha() ? 0 : 0xFF000000u;
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        (*pixels)[size_t(y) * w + x] = rows[size_t(h - 1 - y) * w + x] | opaque;
    *width = w;
    *height = h;
    return glGetError() == GL_NO_ERROR ? status::kOk : status::kFail;
  }

 private:
  bool CreateFramebuffer() {
    const GLsizei w = GLsizei(params_.backBufferWidth), h = GLsizei(params_.backBufferHeight);
    if (w <= 0 || h <= 0) return false;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    // RGBA8 is llvmpipe's fast format. Without alpha in the back-buffer format, alpha is still
    // written (masking it would slow every pixel) but never read: destination-alpha factors
    // become 1 and read-back pixels are opaque.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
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

  // Waits until the frame presented before is drawn, so at most one frame is queued.
  void WaitForFrame() {
    if (!previousFrame_) return;
    while (glClientWaitSync(previousFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) ==
           GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(previousFrame_);
    previousFrame_ = nullptr;
  }

  bool HasAlpha() const { return params_.backBufferFormat == kFormatA8R8G8B8; }

  void DestroyFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    fbo_ = colorBuffer_ = depthBuffer_ = 0;
  }

  void ApplyViewport(const Viewport& v) {
    if (cache_.viewportValid && cache_.viewport == v) return;
    glViewport(GLint(v.x), GLint(params_.backBufferHeight - v.y - v.height), GLsizei(v.width),
               GLsizei(v.height));
    glDepthRange(v.minZ, v.maxZ);
    cache_.viewport = v;
    cache_.viewportValid = true;
  }

  void ApplyRenderStates(const DeviceState& state) {
    const auto& rs = state.renderStates;
    const int blend = rs[kRsAlphaBlendEnable] ? 1 : 0;
    if (blend != cache_.blend) {
      blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
      cache_.blend = blend;
    }
    const GLenum src = BlendFactor(rs[kRsSrcBlend], HasAlpha()),
                 dst = BlendFactor(rs[kRsDestBlend], HasAlpha());
    if (blend && (src != cache_.srcBlend || dst != cache_.dstBlend)) {
      glBlendFunc(src, dst);
      cache_.srcBlend = src, cache_.dstBlend = dst;
    }
    const int depthTest = rs[kRsZEnable] && depthBuffer_ ? 1 : 0;
    if (depthTest != cache_.depthTest) {
      depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
      cache_.depthTest = depthTest;
    }
    const int depthMask = rs[kRsZWriteEnable] ? 1 : 0;
    if (depthMask != cache_.depthMask) {
      glDepthMask(depthMask ? GL_TRUE : GL_FALSE);
      cache_.depthMask = depthMask;
    }
    const GLenum depthFunc = CompareFunc(rs[kRsZFunc]);
    if (depthFunc != cache_.depthFunc) {
      glDepthFunc(depthFunc);
      cache_.depthFunc = depthFunc;
    }
    // Culling counter-clockwise faces culls GL's back faces (front is clockwise).
    const int cull = rs[kRsCullMode] == kCullCcw  ? GL_BACK
                     : rs[kRsCullMode] == kCullCw ? GL_FRONT
                                                  : 0;
    if (cull != cache_.cull) {
      if (cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GLenum(cull));
      } else {
        glDisable(GL_CULL_FACE);
      }
      cache_.cull = cull;
    }
    const GLenum polygonMode = rs[kRsFillMode] == kFillWireframe ? GL_LINE
                               : rs[kRsFillMode] == kFillPoint   ? GL_POINT
                                                                 : GL_FILL;
    if (polygonMode != cache_.polygonMode) {
      glPolygonMode(GL_FRONT_AND_BACK, polygonMode);
      cache_.polygonMode = polygonMode;
    }
    const uint32_t writeMask = rs[kRsColorWriteEnable];
    if (writeMask != cache_.colorMask) {
      glColorMask(writeMask & 4 ? GL_TRUE : GL_FALSE, writeMask & 2 ? GL_TRUE : GL_FALSE,
                  writeMask & 1 ? GL_TRUE : GL_FALSE, writeMask & 8 ? GL_TRUE : GL_FALSE);
      cache_.colorMask = writeMask;
    }
  }

  void UpdateConstants(const DeviceState& state, uint32_t format) {
    Constants c{};
    const auto& rs = state.renderStates;
    const Matrix worldView = state.world * state.view;
    CopyMatrix(c.worldView, worldView);
    CopyMatrix(c.projection, state.projection);
    // Normals go through the inverse transpose of world-view, unnormalised as the fixed
    // pipeline does unless told to normalise.
    Matrix upper = worldView;
    upper.m[3][0] = upper.m[3][1] = upper.m[3][2] = 0;
    const Matrix normalMatrix = D3DXMatrixTranspose(D3DXMatrixInverse(upper));
    CopyMatrix(c.normalMatrix, normalMatrix);
    CopyColor(c.matDiffuse, state.material.diffuse);
    CopyColor(c.matAmbient, state.material.ambient);
    CopyColor(c.matSpecular, state.material.specular);
    CopyColor(c.matEmissive, state.material.emissive);
    const uint32_t ambient = rs[kRsAmbient];
    c.globalAmbient[0] = float((ambient >> 16) & 255) / 255.0f;
    c.globalAmbient[1] = float((ambient >> 8) & 255) / 255.0f;
    c.globalAmbient[2] = float(ambient & 255) / 255.0f;
    c.globalAmbient[3] = float(ambient >> 24) / 255.0f;
    // FIXME: one directional light (the first enabled); point and spot lights are not drawn.
    for (int i = 0; i < DeviceState::kLightCount; ++i) {
      const Light& light = state.lights[i];
      if (!state.lightEnabled[i] || light.type != kLightDirectional) continue;
      const Vec3 toLight =
          D3DXVec3Normalize(D3DXVec3TransformNormal(light.direction * -1.0f, state.view));
      c.lightDirection[0] = toLight.x, c.lightDirection[1] = toLight.y;
      c.lightDirection[2] = toLight.z, c.lightDirection[3] = 1;
      CopyColor(c.lightDiffuse, light.diffuse);
      CopyColor(c.lightSpecular, light.specular);
      CopyColor(c.lightAmbient, light.ambient);
      break;
    }
    const Viewport& v = state.viewport;
    c.viewport[0] = float(v.x), c.viewport[1] = float(v.y);
    c.viewport[2] = float(v.width), c.viewport[3] = float(v.height);
    c.params[0] = state.material.power;
    c.params[1] = kPixelShift;
    c.params[2] = float(rs[kRsAlphaRef] & 255) / 255.0f;
    const bool pretransformed = (format & 0x00E) == fvf::kXyzRhw;
    c.mode[0] = pretransformed;
    c.mode[1] = rs[kRsLighting] != 0 && !pretransformed;
    c.mode[2] = rs[kRsSpecularEnable] != 0;
    c.mode[3] = rs[kRsColorVertex] && (format & fvf::kDiffuse) && rs[kRsDiffuseMaterialSource] == 1;
    c.inputs[0] = (format & fvf::kNormal) != 0;
    c.inputs[1] = (format & fvf::kDiffuse) != 0;
    c.inputs[2] = (format & fvf::kTex1) != 0;
    c.inputs[3] = rs[kRsAlphaTestEnable] ? int32_t(rs[kRsAlphaFunc]) : 0;
    const auto& ts = state.stageStates[0];
    c.colorStage[0] = int32_t(ts[kTssColorOp]);
    c.colorStage[1] = int32_t(ts[kTssColorArg1]);
    c.colorStage[2] = int32_t(ts[kTssColorArg2]);
    c.alphaStage[0] = int32_t(ts[kTssAlphaOp]);
    c.alphaStage[1] = int32_t(ts[kTssAlphaArg1]);
    c.alphaStage[2] = int32_t(ts[kTssAlphaArg2]);
    c.alphaStage[3] = rs[kRsNormalizeNormals] != 0;
    constants_ = c;
  }

  void BindTexture(const DeviceState& state) {
    Texture* texture = state.textures[0].get();
    GLuint name = whiteTexture_;
    if (texture) name = Upload(*texture);
    if (name != cache_.texture) {
      glBindTexture(GL_TEXTURE_2D, name);
      cache_.texture = name;
    }
    const auto& ts = state.stageStates[0];
    const GLint magFilter = ts[kTssMagFilter] >= kTexfLinear ? GL_LINEAR : GL_NEAREST;
    const GLint minFilter = ts[kTssMinFilter] >= kTexfLinear ? GL_LINEAR : GL_NEAREST;
    const GLint wrapS = AddressMode(ts[kTssAddressU]), wrapT = AddressMode(ts[kTssAddressV]);
    if (magFilter != cache_.magFilter) {
      glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, magFilter);
      cache_.magFilter = magFilter;
    }
    if (minFilter != cache_.minFilter) {
      glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, minFilter);
      cache_.minFilter = minFilter;
    }
    if (wrapS != cache_.wrapS) {
      glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, wrapS);
      cache_.wrapS = wrapS;
    }
    if (wrapT != cache_.wrapT) {
      glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, wrapT);
      cache_.wrapT = wrapT;
    }
  }

  // Level 0 is the only level drawn (no mipmap filter is ever set), so only it is uploaded,
  // and only when its pixels changed since the last upload.
  GLuint Upload(Texture& texture) {
    auto* data = dynamic_cast<GlTexture*>(texture.backendData.get());
    if (!data || data->owner.lock() != context_) {
      auto fresh = std::make_unique<GlTexture>();
      fresh->owner = context_;
      glGenTextures(1, &fresh->name);
      glBindTexture(GL_TEXTURE_2D, fresh->name);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      const Format f = texture.format();
      if (f == kFormatX8R8G8B8 || f == kFormatX1R5G5B5 || f == kFormatR5G6B5)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
      cache_.texture = fresh->name;
      data = fresh.get();
      texture.backendData = std::move(fresh);
    }
    const TextureLevel& level = texture.level(0);
    if (data->version == level.version) return data->name;
    if (cache_.texture != data->name) {
      glBindTexture(GL_TEXTURE_2D, data->name);
      cache_.texture = data->name;
    }
    GLenum internal = GL_RGBA8, format = GL_BGRA, type = GL_UNSIGNED_INT_8_8_8_8_REV;
    switch (texture.format()) {
      case kFormatA4R4G4B4:
        internal = GL_RGBA4, type = GL_UNSIGNED_SHORT_4_4_4_4_REV;
        break;
      case kFormatR5G6B5:
        internal = GL_RGB8, format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5;
        break;
      case kFormatA1R5G5B5:
      case kFormatX1R5G5B5:
        internal = GL_RGB5_A1, type = GL_UNSIGNED_SHORT_1_5_5_5_REV;
        break;
      default:
        break;
    }
    if (data->width == level.width && data->height == level.height) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(level.width), GLsizei(level.height), format,
                      type, level.bytes.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), GLsizei(level.width), GLsizei(level.height),
                   0, format, type, level.bytes.data());
      data->width = level.width, data->height = level.height;
    }
    data->version = level.version;
    return data->name;
  }

  template <class Resource>
  GLuint BufferFor(const Resource& resource, GLenum target) {
    // Backend data is a cache: the resource stays logically const.
    auto& slot = const_cast<Resource&>(resource).backendData;
    auto* data = dynamic_cast<GlBuffer*>(slot.get());
    if (!data || data->owner.lock() != context_) {
      auto fresh = std::make_unique<GlBuffer>();
      fresh->owner = context_;
      glGenBuffers(1, &fresh->name);
      data = fresh.get();
      slot = std::move(fresh);
    }
    glBindBuffer(target, data->name);
    if (data->version != resource.version()) {
      glBufferData(target, resource.length(), resource.data(), GL_STATIC_DRAW);
      data->version = resource.version();
    }
    return data->name;
  }

  void BindVertices(const DrawCall& call) {
    if (call.vertexBuffer) {
      BufferFor(*call.vertexBuffer, GL_ARRAY_BUFFER);
    } else {
      glBindBuffer(GL_ARRAY_BUFFER, streamVertices_);
      glBufferData(GL_ARRAY_BUFFER, call.vertexBytes, call.vertices, GL_STREAM_DRAW);
    }
    const uint32_t f = call.format;
    const GLsizei stride = GLsizei(call.stride);
    uintptr_t offset = 0;
    const bool rhw = (f & 0x00E) == fvf::kXyzRhw;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
    offset += rhw ? 16 : 12;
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
    attribute(2, f & fvf::kDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
    attribute(3, f & fvf::kTex1, 2, GL_FLOAT, GL_FALSE, 8);
  }

  void BindIndices(const IndexBuffer& indices) { BufferFor(indices, GL_ELEMENT_ARRAY_BUFFER); }

  std::shared_ptr<Context> context_;
  platform::NativeSurface* presentTo_ = nullptr;
  GLuint windowTexture_ = 0, windowFramebuffer_ = 0;  // names of the window's context
  std::string renderer_;
  PresentParameters params_;
  GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  struct Program {
    GLuint name = 0;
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
};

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
  GlSystem(Options options, std::shared_ptr<EglDisplay> display, std::shared_ptr<Context> probe)
      : options_(std::move(options)), display_(std::move(display)), probe_(std::move(probe)) {
    probe_->MakeCurrent();
    const auto text = [](GLenum name) {
      const auto* s = reinterpret_cast<const char*>(glGetString(name));
      return std::string(s ? s : "");
    };
    renderer_ = text(GL_RENDERER);
    vendor_ = text(GL_VENDOR);
    caps_ = ProbeCaps();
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
      if (!softwareDisplay_) softwareDisplay_ = OpenSoftwareRasterizerDisplay();
      context = CreateSurfacelessContext(softwareDisplay_);
      presentTo = surface;
    } else {
      if (surface) context = WrapSurface(surface);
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
  std::shared_ptr<EglDisplay> softwareDisplay_;  // opened with the first reference device
  std::shared_ptr<Context> probe_;
  std::string renderer_, vendor_;
  Caps caps_;
};

}  // namespace

GraphicsSystemPtr CreateGraphicsSystem(Options options) {
  auto display = OpenSurfacelessDisplay();
  auto probe = CreateSurfacelessContext(display);
  if (!probe) return nullptr;
  return std::make_unique<GraphicsSystem>(
      std::make_unique<GlSystem>(std::move(options), std::move(display), std::move(probe)));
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
