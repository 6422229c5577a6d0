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
#include <cmath>
#include <cstring>
#include <map>

#include "shell/graphics/backend.h"
#include "shell/graphics/gl/gl_context.h"
#include "shell/graphics/matrix.h"

namespace gfx::gl {

namespace {

constexpr float kPixelShift = 0.5f - 1.0f / 128.0f;

// std140 layout: every member is 16 bytes or a multiple of it.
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
  int32_t mode[4];    // pre-transformed, lighting, specular, diffuse from vertex colour
  int32_t inputs[4];  // has normal, has diffuse, has texture coordinates, alpha test function
  int32_t colorStage[4];  // operation, argument 1, argument 2
  int32_t alphaStage[4];
};

const char* kVertexShader = R"(#version 330 core
layout(std140) uniform Constants {
  mat4 uWorldView; mat4 uProjection; mat4 uNormalMatrix;
  vec4 uMatDiffuse; vec4 uMatAmbient; vec4 uMatSpecular; vec4 uMatEmissive;
  vec4 uGlobalAmbient; vec4 uLightDirection; vec4 uLightDiffuse; vec4 uLightSpecular;
  vec4 uLightAmbient; vec4 uViewport; vec4 uParams;
  ivec4 uMode; ivec4 uInputs; ivec4 uColorStage; ivec4 uAlphaStage;
};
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

const char* kFragmentShader = R"(#version 330 core
layout(std140) uniform Constants {
  mat4 uWorldView; mat4 uProjection; mat4 uNormalMatrix;
  vec4 uMatDiffuse; vec4 uMatAmbient; vec4 uMatSpecular; vec4 uMatEmissive;
  vec4 uGlobalAmbient; vec4 uLightDirection; vec4 uLightDiffuse; vec4 uLightSpecular;
  vec4 uLightAmbient; vec4 uViewport; vec4 uParams;
  ivec4 uMode; ivec4 uInputs; ivec4 uColorStage; ivec4 uAlphaStage;
};
uniform sampler2D uTexture;
in vec4 vDiffuse;
in vec4 vSpecular;
in vec2 vTexCoord;
out vec4 fragColor;
vec4 Argument(int a, vec4 texel) {
  int which = a & 7;
  if (which == 2) return texel;
  if (which == 3) return vec4(1.0);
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

GLenum BlendFactor(uint32_t b) {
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
      return GL_DST_ALPHA;
    case kBlendInvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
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

void CopyMatrix(float* out, const Matrix& m) { std::memcpy(out, m.m, 64); }

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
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
  GLuint arrayBuffer = ~0u;
};

class GlDevice final : public DeviceBackend {
 public:
  GlDevice(std::shared_ptr<Context> context, const PresentParameters& params)
      : context_(std::move(context)), params_(params) {}

  ~GlDevice() override {
    if (!context_->MakeCurrent()) return;
    DestroyFramebuffer();
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {streamVertices_, streamIndices_, constantsBuffer_};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteSamplers(1, &sampler_);
  }

  Status Init() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return status::kFail;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) return status::kFail;
    glUseProgram(program_);
    glUniformBlockBinding(program_, glGetUniformBlockIndex(program_, "Constants"), 0);
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glGenBuffers(1, &constantsBuffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, constantsBuffer_);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(Constants), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, constantsBuffer_);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &streamVertices_);
    glGenBuffers(1, &streamIndices_);
    glGenSamplers(1, &sampler_);
    glBindSampler(0, sampler_);
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const uint32_t white = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glFrontFace(GL_CW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return CreateFramebuffer() ? status::kOk : status::kOutOfVideoMemory;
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
    return glGetError() == GL_NO_ERROR ? status::kOk : status::kInvalidCall;
  }

  Status Present() override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
    platform::NativeSurface* surface = context_->surface();
    if (!surface) {
      // Off screen: the frame is done when the GPU is.
      glFinish();
      return status::kOk;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, GLint(params_.backBufferWidth), GLint(params_.backBufferHeight), 0,
                      0, surface->PixelWidth(), surface->PixelHeight(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    surface->SwapBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return status::kOk;
  }

  Status Reset(const PresentParameters& params) override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
    DestroyFramebuffer();
    params_ = params;
    cache_ = GlStateCache{};
    constantsValid_ = false;
    return CreateFramebuffer() ? status::kOk : status::kOutOfVideoMemory;
  }

  Status ReadBackBuffer(std::vector<uint32_t>* pixels, uint32_t* width,
                        uint32_t* height) override {
    if (!context_->MakeCurrent()) return status::kDeviceLost;
    const uint32_t w = params_.backBufferWidth, h = params_.backBufferHeight;
    std::vector<uint32_t> rows(size_t(w) * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadPixels(0, 0, GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 rows.data());
    pixels->resize(rows.size());
    for (uint32_t y = 0; y < h; ++y)
      std::copy_n(&rows[size_t(h - 1 - y) * w], w, &(*pixels)[size_t(y) * w]);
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
    // A back buffer without alpha reads back opaque and blends with destination alpha 1.
    const bool alpha = params_.backBufferFormat == kFormatA8R8G8B8;
    glRenderbufferStorage(GL_RENDERBUFFER, alpha ? GL_RGBA8 : GL_RGB8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              colorBuffer_);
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
    const GLenum src = BlendFactor(rs[kRsSrcBlend]), dst = BlendFactor(rs[kRsDestBlend]);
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
    glColorMask(writeMask & 4 ? GL_TRUE : GL_FALSE, writeMask & 2 ? GL_TRUE : GL_FALSE,
                writeMask & 1 ? GL_TRUE : GL_FALSE, writeMask & 8 ? GL_TRUE : GL_FALSE);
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
    if (constantsValid_ && std::memcmp(&c, &constants_, sizeof c) == 0) return;
    constants_ = c;
    constantsValid_ = true;
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof c, &c);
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
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(level.width), GLsizei(level.height),
                      format, type, level.bytes.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), GLsizei(level.width),
                   GLsizei(level.height), 0, format, type, level.bytes.data());
      data->width = level.width, data->height = level.height;
    }
    data->version = level.version;
    ++uploads_;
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
    GLuint buffer;
    if (call.vertexBuffer) {
      buffer = BufferFor(*call.vertexBuffer, GL_ARRAY_BUFFER);
    } else {
      buffer = streamVertices_;
      glBindBuffer(GL_ARRAY_BUFFER, buffer);
      glBufferData(GL_ARRAY_BUFFER, call.vertexBytes, call.vertices, GL_STREAM_DRAW);
    }
    cache_.arrayBuffer = buffer;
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
  PresentParameters params_;
  GLuint fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  GLuint program_ = 0, vao_ = 0, streamVertices_ = 0, streamIndices_ = 0;
  GLuint constantsBuffer_ = 0, whiteTexture_ = 0, sampler_ = 0;
  Constants constants_{};
  bool constantsValid_ = false;
  GlStateCache cache_;
  uint64_t uploads_ = 0;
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
  GlSystem(Options options, std::shared_ptr<EglDisplay> display,
           std::shared_ptr<Context> probe)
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
    const std::pair<uint32_t, uint32_t> sizes[] = {
        {640, 480}, {800, 600}, {1024, 768}, {1280, 1024}, {1600, 1200}, {1920, 1080}};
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

  // FIXME: the reference type renders with the same Mesa driver as the hardware type; Mesa
  // picks its driver once per process, so a forced software rasterizer needs a new process.
  Status CreateDevice(uint32_t, DeviceType, platform::WindowHandle focusWindow, uint32_t,
                      const PresentParameters& params,
                      std::unique_ptr<DeviceBackend>* out) override {
    std::shared_ptr<Context> context;
    const platform::WindowHandle window = params.deviceWindow != platform::WindowHandle::None
                                              ? params.deviceWindow
                                              : focusWindow;
    if (options_.surfaceFor && window != platform::WindowHandle::None)
      context = WrapSurface(options_.surfaceFor(window));
    if (!context) context = CreateSurfacelessContext(display_);
    if (!context) return status::kNotAvailable;
    auto device = std::make_unique<GlDevice>(context, params);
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

}  // namespace gfx::gl
