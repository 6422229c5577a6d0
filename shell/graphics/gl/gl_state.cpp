// SPDX-License-Identifier: GPL-3.0-or-later
// Device states into GL states: render states diffed against what the last draw left, the
// fixed-function constants, and the sampler of stage 0. Dithering has no GL counterpart here:
// the framebuffer is 8 bits a channel and dithering stays off, so pixels come out exactly as
// computed.
#include <cstring>

#include "shell/graphics/gl/gl_device.h"
#include "shell/graphics/matrix.h"

namespace gfx::gl {

namespace {

// Just under half a pixel: D3D pixel centres on GL ones (see gl_backend.cpp).
constexpr float kPixelShift = 0.5f - 1.0f / 128.0f;

// A target without alpha counts as fully opaque: destination alpha becomes GL_ONE and its inverse
// GL_ZERO. Values not listed, 0 included, give GL_ONE.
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

// Values outside the list, 0 included, compare as always.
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

// The 16 floats are copied without transposing. The row-vector matrix's rows become GLSL's
// columns, so matrix * vector in the shader equals vector * matrix here.
void CopyMatrix(float* out, const Matrix& m) {
  std::memcpy(out, m.m, 64);
}

}  // namespace

// y counts from the top here and from the bottom in GL: in a 480-high back buffer, y = 100 with
// height 200 becomes 480 - 100 - 200 = 180. The result also depends on the back buffer height, so
// a change of that height, or a glViewport call elsewhere, must clear viewportValid.
void GlDevice::ApplyViewport(const Viewport& v) {
  if (cache_.viewportValid && cache_.viewport == v) return;
  glViewport(GLint(v.x), GLint(params_.backBufferHeight - v.y - v.height), GLsizei(v.width),
             GLsizei(v.height));
  glDepthRange(v.minZ, v.maxZ);
  cache_.viewport = v;
  cache_.viewportValid = true;
}

// GL is called only where a value differs from cache_, so cache_ has to mirror the context. Code
// that changes one of these states by another route must update cache_ too, or the next draw skips
// a call it needs.
void GlDevice::ApplyRenderStates(const DeviceState& state) {
  const auto& rs = state.renderStates;
  const int blend = rs[kRsAlphaBlendEnable] ? 1 : 0;
  if (blend != cache_.blend) {
    blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    cache_.blend = blend;
  }
  const GLenum src = BlendFactor(rs[kRsSrcBlend], HasAlpha()),
               dst = BlendFactor(rs[kRsDestBlend], HasAlpha());
  // Factors are sent only while blending is on. Until then the cache keeps the pair GL really
  // holds, so a change made meanwhile is still noticed later.
  if (blend && (src != cache_.srcBlend || dst != cache_.dstBlend)) {
    glBlendFunc(src, dst);
    cache_.srcBlend = src, cache_.dstBlend = dst;
  }
  const int depthTest = rs[kRsZEnable] && hasDepth_ ? 1 : 0;
  if (depthTest != cache_.depthTest) {
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    cache_.depthTest = depthTest;
  }
  // GL writes no depth while the depth test is disabled, whatever this mask says.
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
  // 0 stands for no culling, which cannot clash with GL_BACK or GL_FRONT.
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

void GlDevice::UpdateConstants(const DeviceState& state, uint32_t format) {
  // Zeroed first because unset slots are meaningful or compared: a light direction w of 0 means no
  // light, and colorStage[3] is part of the program key.
  Constants c{};
  const auto& rs = state.renderStates;
  // With row vectors the left matrix applies first, so this goes from model to world to view
  // space, where lighting is computed.
  const Matrix worldView = state.world * state.view;
  CopyMatrix(c.worldView, worldView);
  CopyMatrix(c.projection, state.projection);
  // Normals go through the inverse transpose of world-view, unnormalised as the fixed
  // pipeline does unless told to normalise.
  Matrix upper = worldView;
  // Normals are directions, so the translation row is cleared before inverting.
  upper.m[3][0] = upper.m[3][1] = upper.m[3][2] = 0;
  // A world scale of 2 gives a normal matrix of scale 0.5, so unit normals arrive at half length
  // and the diffuse light is halved unless kRsNormalizeNormals is set.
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
    // The shader wants the direction towards the light, in view space like its normals, hence the
    // negation and the view transform. Unit length makes the dot product a cosine.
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
  // The mask keeps the position bits of the format: 324 (0x144) leaves 4, pretransformed, while
  // 274 (0x112) leaves 2, a position still to be transformed.
  const bool pretransformed = (format & 0x00E) == fvf::kXyzRhw;
  c.mode[0] = pretransformed;
  // Pretransformed vertices are not lit. Forcing 0 also lets them share one program whether
  // lighting is on or off.
  c.mode[1] = rs[kRsLighting] != 0 && !pretransformed;
  c.mode[2] = rs[kRsSpecularEnable] != 0;
  // The vertex colour replaces the material's diffuse only if the format has one; otherwise the
  // shader would use plain white.
  c.mode[3] = rs[kRsColorVertex] && (format & fvf::kDiffuse) && rs[kRsDiffuseMaterialSource] == 1;
  c.inputs[0] = (format & fvf::kNormal) != 0;
  c.inputs[1] = (format & fvf::kDiffuse) != 0;
  c.inputs[2] = (format & fvf::kTex1) != 0;
  // Comparison codes start at 1, so 0 is free to mean that the test is off.
  c.inputs[3] = rs[kRsAlphaTestEnable] ? int32_t(rs[kRsAlphaFunc]) : 0;
  const auto& ts = state.stageStates[0];
  // Stage codes enter the program key unchanged, so each new combination of them builds another
  // program on first use.
  c.colorStage[0] = int32_t(ts[kTssColorOp]);
  c.colorStage[1] = int32_t(ts[kTssColorArg1]);
  c.colorStage[2] = int32_t(ts[kTssColorArg2]);
  c.alphaStage[0] = int32_t(ts[kTssAlphaOp]);
  c.alphaStage[1] = int32_t(ts[kTssAlphaArg1]);
  c.alphaStage[2] = int32_t(ts[kTssAlphaArg2]);
  c.alphaStage[3] = rs[kRsNormalizeNormals] != 0;
  constants_ = c;
}

// With no texture set, whiteTexture_ is bound so the shader still has something to sample. Upload
// is called even for the texture bound last, since its pixels may have changed while its name did
// not.
void GlDevice::BindTexture(const DeviceState& state) {
  Texture* texture = state.textures[0].get();
  GLuint name = whiteTexture_;
  if (texture) name = Upload(*texture);
  if (name != cache_.texture) {
    glBindTexture(GL_TEXTURE_2D, name);
    cache_.texture = name;
  }
  const auto& ts = state.stageStates[0];
  const GLint magFilter = ts[kTssMagFilter] >= kTexfLinear ? GL_LINEAR : GL_NEAREST;
  // Neither value is a mipmap filter, so GL samples the base level alone.
  const GLint minFilter = ts[kTssMinFilter] >= kTexfLinear ? GL_LINEAR : GL_NEAREST;
  const GLint wrapS = AddressMode(ts[kTssAddressU]), wrapT = AddressMode(ts[kTssAddressV]);
  // Filters and wrap modes are kept in the sampler object, not in the texture, so these cached
  // values stay right when another texture is bound.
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

}  // namespace gfx::gl
