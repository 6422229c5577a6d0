// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-function pipeline as GLSL: one source, compiled per variant of the states that
// change its flow (lighting on or off, stage operations, alpha test), with those states as
// constants so the rasterizer runs straight-line code.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "shell/graphics/gl/gl_device.h"

namespace gfx::gl {

namespace {

// The constants up to `mode` as one vec4 array (default-block uniforms: llvmpipe copies them
// with the draw, where updating a uniform buffer in use would wait for the rasterizer).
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
// Everything in Constants before mode must fill exactly 23 * 16 = 368 bytes, the size of the
// shader's array. The #define slots name positions in that block and UseProgram compares and
// uploads it whole, so a field added or resized there changes the array size, the slots and this
// check together. Two fields swapped would pass unnoticed.
static_assert(offsetof(Constants, mode) == 23 * 16);

// Pretransformed vertices (uMode.x) arrive in pixels and are mapped to clip space here.
// Multiplying by w, the inverse of the stored 1/w, is undone by GL's divide but keeps
// interpolation perspective-correct. On the other path the pixel shift is scaled by clip.w to
// survive that divide, and depth goes from 0..w to GL's -w..w: z = 0 becomes -w, z = w stays w.
// uLightDirection.w is a flag, 0 when there is no light, which leaves emissive and global ambient
// only.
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

// A colour operation of 1 (disable) passes the diffuse colour on and skips the alpha stage too,
// which is why that test is nested. Specular is added after the stage, and the alpha test runs
// last. It compares rounded 8-bit values: a reference of 128 arrives as 128/255 and rounds back to
// 128, so equality is exact.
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

// Prints the sixteen key values in the order mode, inputs, colour stage, alpha stage, the same
// order in which UseProgram copies them. The fixed text is about 170 characters and sixteen
// integers take at most 11 each, so the result stays under 350 and fits the buffer.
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

// Shaders and programs have separate query calls in GL, so `program` must match the kind of object
// passed.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length GL reports includes the terminator and is 0 when there is no log. At least one zero
  // byte keeps the buffer a valid empty string in that case.
  std::string log(size_t(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  // Cuts the string at the first NUL, so the terminator GL wrote is not part of the result.
  log.resize(std::strlen(log.c_str()));
  return log;
}

// Returns a shader the caller must delete, or 0 after printing the log and deleting the failed
// one.
GLuint Compile(GLenum type, const ProgramKey& key, const char* body) {
  const std::string header = VariantHeader(key);
  GLuint s = glCreateShader(type);
  // The order is fixed: #version has to come before any other code, and the constants and uniforms
  // must be declared before the body uses them.
  const char* parts[3] = {header.c_str(), kUniforms, body};
  glShaderSource(s, 3, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::fprintf(stderr, "Wingloft: the %s shader of program variant %s does not compile:\n%s\n",
                 type == GL_VERTEX_SHADER ? "vertex" : "fragment", DescribeVariant(key).c_str(),
                 InfoLog(s, false).c_str());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Shows the back buffer in the window: one triangle over the window, each pixel the back
// buffer's texel under it (nearest, as a blit would take it). A program of ours, not GL's
// blit, because the implementation keeps compiled programs across runs but compiles its own
// blit anew in every process (tens of milliseconds before the first frame shows).
constexpr const char* kPresentVertexShader = R"(#version 330 core
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
// Fragment centres lie on halves, so at a scale of 0.5 window pixel 3 reads 3.5 * 0.5 = 1.75,
// floored to texel 1. texelFetch ignores filter and wrap settings, so the sampler state left by
// drawing has no effect.
constexpr const char* kPresentFragmentShader = R"(#version 330 core
uniform sampler2D uFrame;
uniform vec2 uScale;  // back buffer texels per window pixel
out vec4 fragColor;
void main() {
  fragColor = texelFetch(uFrame, ivec2(floor(gl_FragCoord.xy * uScale)), 0);
}
)";

// Returns a program the caller owns, or 0 on failure. It reads no vertex attributes: the corners
// (-1,-1), (3,-1) and (-1,3) come from gl_VertexID, so it has to be drawn as three vertices
// starting at 0. Both stages are compiled even if the first fails, so both logs are printed.
GLuint BuildPresentProgram() {
  GLuint shaders[2] = {};
  const std::pair<GLenum, const char*> stages[2] = {{GL_VERTEX_SHADER, kPresentVertexShader},
                                                     {GL_FRAGMENT_SHADER, kPresentFragmentShader}};
  bool compiled = true;
  for (int i = 0; i < 2; ++i) {
    shaders[i] = glCreateShader(stages[i].first);
    glShaderSource(shaders[i], 1, &stages[i].second, nullptr);
    glCompileShader(shaders[i]);
    GLint ok = 0;
    glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &ok);
    if (!ok) {
      std::fprintf(stderr, "Wingloft: the presenting program does not compile:\n%s\n",
                   InfoLog(shaders[i], false).c_str());
      compiled = false;
    }
  }
  GLuint program = 0;
  if (compiled) {
    program = glCreateProgram();
    glAttachShader(program, shaders[0]);
    glAttachShader(program, shaders[1]);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      std::fprintf(stderr, "Wingloft: the presenting program does not link:\n%s\n",
                   InfoLog(program, true).c_str());
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A shader attached to a program is only marked for deletion and goes with the program, so this
  // suits success and failure alike.
  for (GLuint shader : shaders)
    if (shader) glDeleteShader(shader);
  return program;
}

// These bodies do not compile alone; Compile puts the variant header and the uniforms in front.
ShaderSources FixedFunctionSources() {
  return {kVertexShader, kFragmentShader};
}

// Names a variant in error messages. k[11], the fourth colour stage slot, is left out because
// neither shader reads it.
std::string DescribeVariant(const ProgramKey& k) {
  char text[256];
  std::snprintf(text, sizeof text,
                "(mode %d %d %d %d, inputs %d %d %d %d, colour stage %d %d %d, alpha stage %d %d "
                "%d, normalise %d)",
                k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10], k[12], k[13],
                k[14], k[15]);
  return text;
}

// Returns a linked program the caller owns, or 0 once the reason is printed. Linking is tried only
// when both stages compiled.
GLuint BuildProgram(const ProgramKey& key, const ShaderSources& sources) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, key, sources.vertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, key, sources.fragment);
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      std::fprintf(stderr, "Wingloft: program variant %s does not link:\n%s\n",
                   DescribeVariant(key).c_str(), InfoLog(program, true).c_str());
      glDeleteProgram(program);
      program = 0;
    }
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

// The program for the variant part of the constants, built on first use (a variant that
// fails is remembered, so it is reported once), with the rest of the constants uploaded when
// they differ from what that program holds.
bool GlDevice::UseProgram(const Constants& c) {
  ProgramKey key;
  // The copy runs on past mode through inputs, colorStage and alphaStage, so those must follow it
  // without gaps and in that order.
  std::memcpy(key.data(), c.mode, sizeof key);
  auto it = programs_.find(key);
  if (it == programs_.end()) {
    Program entry;
    entry.name = BuildProgram(key, FixedFunctionSources());
    if (entry.name) {
      // glUniform1i writes to the current program, hence the switch first. The value stays with
      // the program, so texture unit 0 is set just once.
      glUseProgram(entry.name);
      glUniform1i(glGetUniformLocation(entry.name, "uTexture"), 0);
      entry.constants = glGetUniformLocation(entry.name, "uConstants");
      program_ = entry.name;
    }
    // Stored even when the name is 0, which is what stops a failing variant from being compiled
    // again at each draw.
    it = programs_.emplace(key, entry).first;
  }
  Program& p = it->second;
  if (!p.name) return false;
  if (p.name != program_) {
    glUseProgram(p.name);
    program_ = p.name;
  }
  // Uniform values belong to a program, so each entry remembers its own upload, and returning to a
  // variant with unchanged constants costs nothing. The comparison stops at mode because the rest
  // is compiled into the program.
  if (!p.loaded || std::memcmp(&p.uploaded, &c, offsetof(Constants, mode)) != 0) {
    // worldView stands for the start of the whole block, so it must remain the first member of
    // Constants.
    glUniform4fv(p.constants, kConstantVectors, c.worldView);
    p.uploaded = c;
    p.loaded = true;
  }
  return true;
}

}  // namespace gfx::gl
