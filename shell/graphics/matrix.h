// SPDX-License-Identifier: GPL-3.0-or-later
// Matrix and vector functions with the published D3DX definitions: row vectors (p' = p * M),
// left-handed coordinates, angles in radians. Each returns its result.
#pragma once

#include "shell/graphics/math_types.h"

namespace gfx {

// a * b: applies a first, then b.
Matrix D3DXMatrixMultiply(const Matrix& a, const Matrix& b);
Matrix D3DXMatrixTranslation(float x, float y, float z);
Matrix D3DXMatrixScaling(float sx, float sy, float sz);
Matrix D3DXMatrixRotationX(float angle);
Matrix D3DXMatrixRotationY(float angle);
Matrix D3DXMatrixRotationZ(float angle);
// The axis is normalised first; angle 0 gives the identity whatever the axis.
Matrix D3DXMatrixRotationAxis(const Vec3& axis, float angle);
// Rz(roll) * Rx(pitch) * Ry(yaw).
Matrix D3DXMatrixRotationYawPitchRoll(float yaw, float pitch, float roll);
Matrix D3DXMatrixLookAtLH(const Vec3& eye, const Vec3& at, const Vec3& up);
Matrix D3DXMatrixPerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
Matrix D3DXMatrixTranspose(const Matrix& m);
// General inverse; *determinant receives the determinant when given. A singular matrix
// comes back unchanged with determinant 0.
Matrix D3DXMatrixInverse(const Matrix& m, float* determinant = nullptr);

Vec3 D3DXVec3Normalize(const Vec3& v);  // the zero vector stays zero
Vec3 D3DXVec3Cross(const Vec3& a, const Vec3& b);
float D3DXVec3Dot(const Vec3& a, const Vec3& b);
float D3DXVec3Length(const Vec3& v);
// (v, 1) * m, divided by w.
Vec3 D3DXVec3TransformCoord(const Vec3& v, const Matrix& m);
// (v, 0) * m.
Vec3 D3DXVec3TransformNormal(const Vec3& v, const Matrix& m);

inline Matrix operator*(const Matrix& a, const Matrix& b) {
  return D3DXMatrixMultiply(a, b);
}
inline Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator*(const Vec3& a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}

}  // namespace gfx
