// SPDX-License-Identifier: GPL-3.0-or-later
// Matrix and vector functions against hand-worked values of their published definitions.
#include "shell/graphics/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace gfx;
constexpr float kPi = std::numbers::pi_v<float>;

void ExpectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-5f);
  EXPECT_NEAR(got.y, want.y, 1e-5f);
  EXPECT_NEAR(got.z, want.z, 1e-5f);
}

struct PointCase {
  const char* name;
  Matrix m;
  Vec3 in, out;
};

TEST(Matrix, TransformsPointsAsPublished) {
  const PointCase cases[] = {
      {"translation", D3DXMatrixTranslation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
      {"scaling", D3DXMatrixScaling(2, 3, 4), {1, 1, 1}, {2, 3, 4}},
      // First row (cos, 0, -sin): +x turns towards -z.
      {"rotation y", D3DXMatrixRotationY(kPi / 2), {1, 0, 0}, {0, 0, -1}},
      {"rotation x", D3DXMatrixRotationX(kPi / 2), {0, 1, 0}, {0, 0, 1}},
      {"rotation z", D3DXMatrixRotationZ(kPi / 2), {1, 0, 0}, {0, 1, 0}},
      // The axis is normalised first: length 2 and length sqrt 2 change nothing.
      {"axis of length 2", D3DXMatrixRotationAxis({0, 0, 2}, kPi / 2), {1, 0, 0}, {0, 1, 0}},
      {"diagonal axis", D3DXMatrixRotationAxis({1, 1, 0}, kPi), {1, 0, 0}, {0, 1, 0}},
      {"zero axis, angle 0", D3DXMatrixRotationAxis({0, 0, 0}, 0), {1, 2, 3}, {1, 2, 3}},
      // Rz(roll) * Rx(pitch) * Ry(yaw): roll first, yaw last. The reversed order would send
      // (1, 0, 0) to (0, 1, 0) here.
      {"yaw pitch roll",
       D3DXMatrixRotationYawPitchRoll(kPi / 2, kPi / 2, 0),
       {1, 0, 0},
       {0, 0, -1}},
      {"roll before yaw",
       D3DXMatrixRotationYawPitchRoll(kPi / 2, 0, kPi / 2),
       {1, 0, 0},
       {0, 1, 0}},
      {"multiply applies the left first",
       D3DXMatrixMultiply(D3DXMatrixTranslation(1, 0, 0), D3DXMatrixRotationZ(kPi / 2)),
       {0, 0, 0},
       {0, 1, 0}},
      // Camera at (5, 0, 0) looking at the origin: the origin is 5 ahead, +z is to the right.
      {"look at: target",
       D3DXMatrixLookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0}),
       {0, 0, 0},
       {0, 0, 5}},
      {"look at: right", D3DXMatrixLookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 0, 1}, {1, 0, 5}},
      {"look at: up", D3DXMatrixLookAtLH({5, 0, 0}, {0, 0, 0}, {0, 1, 0}), {0, 1, 0}, {0, 1, 5}},
      // 90 degrees, aspect 2, planes 1 and 101: near maps to depth 0, far to 1.
      {"perspective: near", D3DXMatrixPerspectiveFovLH(kPi / 2, 2, 1, 101), {0, 0, 1}, {0, 0, 0}},
      {"perspective: far", D3DXMatrixPerspectiveFovLH(kPi / 2, 2, 1, 101), {0, 0, 101}, {0, 0, 1}},
      {"perspective: x and y",
       D3DXMatrixPerspectiveFovLH(kPi / 2, 2, 1, 101),
       {2, 1, 2},
       {0.5f, 0.5f, 101.0f / 100.0f * (1 - 1.0f / 2)}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(D3DXVec3TransformCoord(c.in, c.m), c.out);
  }
}

TEST(Matrix, ProgramCameraAndProjectionElements) {
  const Matrix view = D3DXMatrixLookAtLH({0, 0, -12.5f}, {0, 0, 1}, {0, 1, 0});
  Matrix want;
  want.m[3][2] = 12.5f;
  EXPECT_EQ(view, want);

  const Matrix p = D3DXMatrixPerspectiveFovLH(0.5235988f, 4.0f / 3.0f, 1, 1000);
  const float yScale = 1 / std::tan(0.5235988f / 2);
  EXPECT_FLOAT_EQ(p.m[1][1], yScale);
  EXPECT_FLOAT_EQ(p.m[0][0], yScale * 0.75f);
  EXPECT_FLOAT_EQ(p.m[2][2], 1000.0f / 999.0f);
  EXPECT_FLOAT_EQ(p.m[3][2], -1000.0f / 999.0f);
  EXPECT_EQ(p.m[2][3], 1.0f);
  EXPECT_EQ(p.m[3][3], 0.0f);
}

TEST(Matrix, InverseUndoesAndSingularIsReported) {
  const Matrix m = D3DXMatrixRotationYawPitchRoll(0.3f, -0.7f, 1.1f) *
                   D3DXMatrixScaling(2, 3, 0.5f) * D3DXMatrixTranslation(4, -5, 6);
  float det = 0;
  const Matrix product = m * D3DXMatrixInverse(m, &det);
  EXPECT_NEAR(det, 3.0f, 1e-4f);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
  D3DXMatrixInverse(D3DXMatrixScaling(1, 0, 1), &det);
  EXPECT_EQ(det, 0.0f);
}

TEST(Vector, NormalizeAndCross) {
  ExpectNear(D3DXVec3Normalize({3, 0, 4}), {0.6f, 0, 0.8f});
  ExpectNear(D3DXVec3Normalize({0, 0, 0}), {0, 0, 0});
  // Left-handed: x cross y is z.
  ExpectNear(D3DXVec3Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectNear(D3DXVec3Cross({0, 2, 0}, {0, 0, 3}), {6, 0, 0});
}

}  // namespace
