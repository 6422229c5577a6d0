// SPDX-License-Identifier: GPL-3.0-or-later
// Double-precision vectors, 3x3 matrices and unit quaternions for the flight model. The axes
// are the program's model axes (x to the left wing, y up, z from the nose to the tail); every
// product here uses the same formulas, so torques, rotations and the drawn attitude agree.
#pragma once

#include <cmath>

namespace flight {

struct Vec {
  double x = 0, y = 0, z = 0;
  Vec operator+(const Vec& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec operator-(const Vec& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec operator-() const { return {-x, -y, -z}; }
  Vec operator*(double s) const { return {x * s, y * s, z * s}; }
  Vec operator/(double s) const { return {x / s, y / s, z / s}; }
  Vec& operator+=(const Vec& o) { return *this = *this + o; }
  Vec& operator-=(const Vec& o) { return *this = *this - o; }
  bool operator==(const Vec&) const = default;
};

inline Vec operator*(double s, const Vec& v) {
  return v * s;
}
inline double Dot(const Vec& a, const Vec& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Length(const Vec& v) {
  return std::sqrt(Dot(v, v));
}
inline Vec Normalized(const Vec& v) {
  const double l = Length(v);
  return l > 0 ? v / l : Vec{};
}

// Row-major; M * v takes a column vector.
struct Mat3 {
  double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec operator*(const Vec& v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  Mat3 operator*(const Mat3& o) const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
    return r;
  }
  Mat3 Transposed() const {
    Mat3 r;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
    return r;
  }
};

// The inverse of a symmetric positive-definite matrix (an inertia tensor).
Mat3 Inverse(const Mat3& a);

// Rotation from body to world axes.
struct Quat {
  double w = 1, x = 0, y = 0, z = 0;
  Quat operator*(const Quat& o) const {
    return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
  }
  Quat Normalized() const {
    const double l = std::sqrt(w * w + x * x + y * y + z * z);
    return {w / l, x / l, y / l, z / l};
  }
  Mat3 ToMatrix() const;
  Vec Rotate(const Vec& v) const { return ToMatrix() * v; }
  Vec RotateBack(const Vec& v) const { return ToMatrix().Transposed() * v; }
  // Rotation by `angle` radians about the unit `axis`, in the sense of Cross (a right-hand turn
  // of the formulas: y towards z about x).
  static Quat FromAxisAngle(const Vec& axis, double angle);
};

}  // namespace flight
