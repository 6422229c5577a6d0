// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/graphics/matrix.h"

#include <cmath>

namespace gfx {

// Builds, combines and inverts 4x4 transforms and applies them to vectors. The builders start from
// the identity a default Matrix holds and overwrite only the cells that differ. Since points are
// row vectors, a product a * b applies a first and then b. The axis rotation and the view matrix
// rest on the vector helpers further down, and no function keeps state between calls.
Matrix D3DXMatrixMultiply(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] +
                  a.m[i][3] * b.m[3][j];
  return r;
}

Matrix D3DXMatrixTranslation(float x, float y, float z) {
  Matrix r;
  r.SetTranslation({x, y, z});
  return r;
}

Matrix D3DXMatrixScaling(float sx, float sy, float sz) {
  Matrix r;
  r.m[0][0] = sx;
  r.m[1][1] = sy;
  r.m[2][2] = sz;
  return r;
}

// Angles are in radians. Row 1 is where the y axis lands, (0, c, s), so a positive quarter turn
// takes +y to +z.
Matrix D3DXMatrixRotationX(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// The sine signs are mirrored compared with the X and Z versions because the cycle runs z to x: a
// positive quarter turn takes +z to +x.
Matrix D3DXMatrixRotationY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

Matrix D3DXMatrixRotationZ(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  Matrix r;
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

Matrix D3DXMatrixRotationAxis(const Vec3& axis, float angle) {
  // Angle 0 is the identity whatever the axis, so a zero axis cannot poison a still model.
  if (angle == 0.0f) return Matrix{};
  // The terms below assume a unit axis; normalising here lets callers pass one of any other
  // nonzero length.
  const Vec3 v = D3DXVec3Normalize(axis);
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  Matrix r;
  r.m[0][0] = t * v.x * v.x + c;
  r.m[0][1] = t * v.x * v.y + s * v.z;
  r.m[0][2] = t * v.x * v.z - s * v.y;
  r.m[1][0] = t * v.x * v.y - s * v.z;
  r.m[1][1] = t * v.y * v.y + c;
  r.m[1][2] = t * v.y * v.z + s * v.x;
  r.m[2][0] = t * v.x * v.z + s * v.y;
  r.m[2][1] = t * v.y * v.z - s * v.x;
  r.m[2][2] = t * v.z * v.z + c;
  return r;
}

Matrix D3DXMatrixRotationYawPitchRoll(float yaw, float pitch, float roll) {
  // The leftmost factor acts first, so a point is rolled about z, then pitched about x, then yawed
  // about y. Reordering the factors gives a different orientation.
  return D3DXMatrixRotationZ(roll) * D3DXMatrixRotationX(pitch) * D3DXMatrixRotationY(yaw);
}

// Builds the world-to-view transform. The up vector must not be parallel to the viewing direction,
// because the cross product would then be zero and the x and y columns would collapse.
Matrix D3DXMatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up) {
  const Vec3 z = D3DXVec3Normalize(at - eye);
  const Vec3 x = D3DXVec3Normalize(D3DXVec3Cross(up, z));
  // Already unit length, since z and x are perpendicular unit vectors.
  const Vec3 y = D3DXVec3Cross(z, x);
  Matrix r;
  // The camera axes go into columns, not rows: this is the transpose, and so the inverse, of the
  // camera's rotation.
  r.m[0][0] = x.x, r.m[0][1] = y.x, r.m[0][2] = z.x;
  r.m[1][0] = x.y, r.m[1][1] = y.y, r.m[1][2] = z.y;
  r.m[2][0] = x.z, r.m[2][1] = y.z, r.m[2][2] = z.z;
  // Moves the eye to the origin, measured along the camera axes. With eye (0, 0, -5) looking at
  // the origin, z is (0, 0, 1) and the last term is 5, so the origin ends up 5 units ahead.
  r.m[3][0] = -D3DXVec3Dot(x, eye);
  r.m[3][1] = -D3DXVec3Dot(y, eye);
  r.m[3][2] = -D3DXVec3Dot(z, eye);
  return r;
}

Matrix D3DXMatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  Matrix r;
  r.m[0][0] = xScale;
  r.m[1][1] = yScale;
  // Together with m[3][2] this maps depth zNear to 0 and zFar to 1 after the divide by w. For 1
  // and 101 the two cells are 1.01 and -1.01: z = 1 gives 0, and z = 101 gives 101 / 101 = 1. The
  // two distances must differ.
  r.m[2][2] = zFar / (zFar - zNear);
  // Copies view-space z into w, which makes the later divide shrink distant points.
  r.m[2][3] = 1.0f;
  r.m[3][2] = -zNear * zFar / (zFar - zNear);
  // Clears the 1 left by the identity; otherwise w would be z + 1.
  r.m[3][3] = 0.0f;
  return r;
}

Matrix D3DXMatrixTranspose(const Matrix& m) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[i][j] = m.m[j][i];
  return r;
}

// Fills inv with the adjugate, the transposed cofactors, then divides it by the determinant. The
// determinant pointer may be null.
Matrix D3DXMatrixInverse(const Matrix& m, float* determinant) {
  // Cofactor expansion in double precision.
  double a[16], inv[16];
  // Flattens row by row, so index 6 is row 1, column 2.
  for (int i = 0; i < 16; ++i) a[i] = m.m[i / 4][i % 4];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row; its cofactors sit in the first column of inv because of the
  // transposition. For a diagonal of 2, 2, 2, 1, inv[0] is 4 and det is 2 * 4 = 8, so the first
  // cell of the result is 4 / 8 = 0.5.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  if (determinant) *determinant = static_cast<float>(det);
  // A singular matrix comes back unchanged instead of being divided by zero; the determinant
  // stored just before tells the caller.
  if (det == 0.0) return m;
  Matrix r;
  for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = static_cast<float>(inv[i] / det);
  return r;
}

Vec3 D3DXVec3Normalize(const Vec3& v) {
  const float len = D3DXVec3Length(v);
  // A zero vector stays zero rather than turning into NaNs.
  if (len == 0.0f) return {};
  return {v.x / len, v.y / len, v.z / len};
}

Vec3 D3DXVec3Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float D3DXVec3Dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

float D3DXVec3Length(const Vec3& v) {
  return std::sqrt(D3DXVec3Dot(v, v));
}

// Treats v as a point with w = 1, so the translation row counts, and divides by the resulting w.
// Affine matrices give w = 1; with a perspective matrix the caller must keep w away from zero.
Vec3 D3DXVec3TransformCoord(const Vec3& v, const Matrix& m) {
  const float x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0] + m.m[3][0];
  const float y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1] + m.m[3][1];
  const float z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2] + m.m[3][2];
  const float w = v.x * m.m[0][3] + v.y * m.m[1][3] + v.z * m.m[2][3] + m.m[3][3];
  return {x / w, y / w, z / w};
}

// Leaves out the fourth row, so translation has no effect on directions. The result is not
// renormalised: a scale of 2 doubles its length.
Vec3 D3DXVec3TransformNormal(const Vec3& v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace gfx
