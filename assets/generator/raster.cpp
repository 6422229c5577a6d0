// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Turns triangle meshes into shaded pixels in memory. A camera supplies a rotation, a shift and a
// focal length; Draw carries the vertices through it, projects them to the screen and fills the
// triangles that face the eye pixel by pixel. The colour target and depth buffer persist between
// Draw calls, so several meshes can share one picture. Clear starts a new picture; after it,
// opaque passes must come before translucent ones, because only opaque pixels write depth while
// translucent ones blend over what is already there.
Vec3 Camera::RotateOnly(Vec3 p) const {
  return {rotation[0][0] * p.x + rotation[0][1] * p.y + rotation[0][2] * p.z,
          rotation[1][0] * p.x + rotation[1][1] * p.y + rotation[1][2] * p.z,
          rotation[2][0] * p.x + rotation[2][1] * p.y + rotation[2][2] * p.z};
}
Vec3 Camera::ToCamera(Vec3 p) const {
  return RotateOnly(p) + translation;
}

namespace {

// Computes out = a * b, so b acts on a point first. out must be a separate array: its cells are
// zeroed while a and b are still being read.
void Multiply(const double a[3][3], const double b[3][3], double out[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      out[i][j] = 0;
      for (int k = 0; k < 3; ++k) out[i][j] += a[i][k] * b[k][j];
    }
}

Camera Base(double distance, int width, int height, double fov) {
  Camera c;
  c.translation = {0, 0, distance};
  // fov is the full vertical angle in degrees, so dividing by 360 gives the half angle in radians.
  // With height 200 and fov 90, tan(45 degrees) is 1 and the focal length is 100 pixels.
  c.focalPixels = height * 0.5 / std::tan(fov * M_PI / 360.0);
  c.centreX = width * 0.5;
  c.centreY = height * 0.5;
  return c;
}

}  // namespace

Camera MakeCamera(double yawDegrees, double pitchDegrees, double distance, int width, int height,
                  double fov) {
  Camera c = Base(distance, width, height, fov);
  // Right side view: camera x = -z (nose right), y = y, z = x.
  const double side[3][3] = {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
  const double yaw = yawDegrees * M_PI / 180.0, pitch = pitchDegrees * M_PI / 180.0;
  // Yaw turns the model about camera y; pitch tips it about camera x (positive shows the top).
  const double ry[3][3] = {
      {std::cos(yaw), 0, std::sin(yaw)}, {0, 1, 0}, {-std::sin(yaw), 0, std::cos(yaw)}};
  const double rx[3][3] = {
      {1, 0, 0}, {0, std::cos(pitch), -std::sin(pitch)}, {0, std::sin(pitch), std::cos(pitch)}};
  // The order is side view, then yaw, then pitch, so pitch tips about the screen's horizontal axis
  // whatever the yaw. A nose point (0, 0, -1) becomes (1, 0, 0) in the side view, and a yaw of 90
  // turns that to (0, 0, -1), towards the viewer.
  double t[3][3], u[3][3];
  Multiply(ry, side, t);
  Multiply(rx, t, u);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c.rotation[i][j] = u[i][j];
  return c;
}

Camera MakeTopCamera(double distance, int width, int height, double fov) {
  Camera c = Base(distance, width, height, fov);
  // (x, y, z) -> (-x, -z, -y): nose up the screen, top towards the viewer.
  const double top[3][3] = {{-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c.rotation[i][j] = top[i][j];
  return c;
}

Rasterizer::Rasterizer(int width, int height)
    : target_(width, height, Rgb(0, 0, 0)), depth_(static_cast<size_t>(width) * height, 1e30f) {}

// The background replaces the target outright, so it must have the size given to the constructor:
// depth_ is not resized, and Draw indexes it by the target's width.
void Rasterizer::Clear(const Image& background) {
  target_ = background;
  std::fill(depth_.begin(), depth_.end(), 1e30f);
}

void Rasterizer::Draw(const Mesh& mesh, const std::vector<const Image*>& textures,
                      const Camera& cam, bool translucentPass) {
  const auto normals = VertexNormals(mesh);
  const Vec3 light = Normalised({-0.5, 0.8, -0.6});  // camera space: from upper left front
  struct Projected {
    double sx, sy, invZ;
  };
  std::vector<Vec3> camPos(mesh.positions.size());
  std::vector<Vec3> camNormal(mesh.positions.size());
  std::vector<Projected> proj(mesh.positions.size());
  // Vertices are transformed once here and shared by the faces that use them. Normals are only
  // rotated, since a shift must not change a direction.
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    camPos[i] = cam.ToCamera(mesh.positions[i]);
    camNormal[i] = cam.RotateOnly(normals[i]);
    // Keeps the divisor positive for points at or behind the eye.
    const double z = std::max(camPos[i].z, 1e-3);
    proj[i] = {cam.centreX + camPos[i].x / z * cam.focalPixels,
               cam.centreY - camPos[i].y / z * cam.focalPixels, 1.0 / z};
  }
  const int w = target_.width, h = target_.height;
  for (size_t f = 0; f < mesh.faces.size(); ++f) {
    const int mi = mesh.faceMaterial[f];
    const Material& mat = mesh.materials[mi];
    const bool translucent = mat.a < 1.0f;
    if (translucent != translucentPass) continue;
    const auto& face = mesh.faces[f];
    const Vec3 a = camPos[face[0]], b = camPos[face[1]], c = camPos[face[2]];
    const Vec3 n = Cross(b - a, c - a);
    // The eye sits at the origin of camera space, so a is also the line of sight to the face.
    if (Dot(n, a) >= 0) continue;  // faces away from the eye
    // A material without an entry in textures, or with a null one, is painted in its flat colour.
    const Image* tex = mi < static_cast<int>(textures.size()) ? textures[mi] : nullptr;
    const Projected& p0 = proj[face[0]];
    const Projected& p1 = proj[face[1]];
    const Projected& p2 = proj[face[2]];
    // Twice the signed screen area. The weights below are divided by it with its sign, so inside
    // points get positive weights for either screen winding; a sliver near zero is skipped because
    // it cannot be divided by.
    const double area = (p1.sx - p0.sx) * (p2.sy - p0.sy) - (p2.sx - p0.sx) * (p1.sy - p0.sy);
    if (std::fabs(area) < 1e-12) continue;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p0.sx, p1.sx, p2.sx}))));
    const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({p0.sx, p1.sx, p2.sx}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p0.sy, p1.sy, p2.sy}))));
    const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p0.sy, p1.sy, p2.sy}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Sampled at the pixel's centre.
        const double px = x + 0.5, py = y + 0.5;
        double w0 = ((p1.sx - px) * (p2.sy - py) - (p2.sx - px) * (p1.sy - py)) / area;
        double w1 = ((p2.sx - px) * (p0.sy - py) - (p0.sx - px) * (p2.sy - py)) / area;
        double w2 = 1.0 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        // 1/z, unlike z, varies linearly across the screen, so it can be mixed with the plain
        // screen weights.
        const double invZ = w0 * p0.invZ + w1 * p1.invZ + w2 * p2.invZ;
        const float z = static_cast<float>(1.0 / invZ);
        float& depth = depth_[static_cast<size_t>(y) * w + x];
        // On equal depth the opaque pixel drawn first stays.
        if (z >= depth) continue;
        // Perspective-correct weights.
        const double q0 = w0 * p0.invZ / invZ, q1 = w1 * p1.invZ / invZ, q2 = w2 * p2.invZ / invZ;
        Vec3 nn =
            Normalised(camNormal[face[0]] * q0 + camNormal[face[1]] * q1 + camNormal[face[2]] * q2);
        double r = mat.r, g = mat.g, bl = mat.b;
        if (tex) {
          const Vec2 t0 = mesh.uvs[face[0]], t1 = mesh.uvs[face[1]], t2 = mesh.uvs[face[2]];
          const double u = t0.u * q0 + t1.u * q1 + t2.u * q2;
          const double v = t0.v * q0 + t1.v * q1 + t2.v * q2;
          // The clamp catches the far edge: u = 1.0 on a texture 256 wide gives 256, which becomes
          // 255.
          const int tx = std::clamp(static_cast<int>(u * tex->width), 0, tex->width - 1);
          const int ty = std::clamp(static_cast<int>(v * tex->height), 0, tex->height - 1);
          const uint32_t texel = tex->At(tx, ty);
          r *= ((texel >> 16) & 255) / 255.0;
          g *= ((texel >> 8) & 255) / 255.0;
          bl *= (texel & 255) / 255.0;
        }
        const double diffuse = std::max(0.0, Dot(nn, light));
        // Direction from the surface point back to the eye, hence the negated position.
        const Vec3 view =
            Normalised(camPos[face[0]] * q0 + camPos[face[1]] * q1 + camPos[face[2]] * q2) * -1.0;
        const Vec3 half = Normalised(light + view);
        const double highlight = std::pow(std::max(0.0, Dot(nn, half)), 24.0) * 0.25;
        // Ranges from 0.52 unlit to 1.07 fully lit, and the highlight adds up to 0.25, so channel
        // has to clamp.
        const double shade = 0.52 + 0.55 * diffuse;
        auto channel = [&](double v) {
          return static_cast<uint32_t>(std::clamp((v * shade + highlight) * 255.0, 0.0, 255.0));
        };
        const uint32_t colour = Rgb(channel(r), channel(g), channel(bl));
        if (translucent) {
          BlendPixel(target_, x, y,
                     (static_cast<uint32_t>(mat.a * 255.0f) << 24) | (colour & 0xFFFFFF));
        } else {
          target_.At(x, y) = colour;
          // depth refers into depth_, so this updates the buffer. The translucent branch leaves it
          // alone, letting later translucent faces behind this one still blend in.
          depth = z;
        }
      }
  }
}

}  // namespace artgen
