// SPDX-License-Identifier: GPL-3.0-or-later
// Vector, matrix, material and light records. Matrices use row vectors (p' = p * M),
// translation in the fourth row, left-handed coordinates.
#pragma once

#include <cstdint>

namespace gfx {

// Holds the float records in which geometry, transforms and lighting are passed around. Vectors
// and colours start at zero, whereas a matrix starts as the identity, so a fresh transform leaves
// points where they are. Vec3, Matrix, ColorValue and Material compare member by member with exact
// float equality; Vec2, Vec4 and Light have no comparison.
struct Vec2 {
  float x = 0, y = 0;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix Identity() { return Matrix{}; }
  // Exact comparison with no tolerance: a matrix that is the identity only up to rounding error
  // returns false.
  bool IsIdentity() const {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
    return true;
  }
  Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
  void SetTranslation(const Vec3& t) {
    m[3][0] = t.x;
    m[3][1] = t.y;
    m[3][2] = t.z;
  }
  bool operator==(const Matrix&) const = default;
};

struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const ColorValue&) const = default;
};

// The fixed-function material: 17 floats.
struct Material {
  ColorValue diffuse;
  ColorValue ambient;
  ColorValue specular;
  ColorValue emissive;
  float power = 0;
  bool operator==(const Material&) const = default;
};
// Four colours of four floats plus power make 4 * 4 + 1 = 17, so this fails if padding or an extra
// field appears.
static_assert(sizeof(Material) == 17 * sizeof(float));

enum LightType : uint32_t { kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3 };

struct Light {
  LightType type = kLightDirectional;
  ColorValue diffuse;
  ColorValue specular;
  ColorValue ambient;
  Vec3 position;
  Vec3 direction;
  float range = 0;
  float falloff = 0;
  float attenuation0 = 0;
  float attenuation1 = 0;
  float attenuation2 = 0;
  float theta = 0;
  float phi = 0;
};

}  // namespace gfx
