// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/ui/mesh_part_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "aircraft/catalogue.h"
#include "assets/generator/raster.h"

namespace artgen::ui {

namespace {

// Part order: FUSE, the four wing skins, the four stab skins, then the fuselage's fittings.
std::vector<int> KindsOf(int group) {
  switch (group) {
    case kFuselageGroup:
      return {0, 9, 10, 11, 12, 13, 14, 15, 16};
    case kWingGroup:
      return {1, 2, 3, 4};
    case kStabGroup:
      return {5, 6, 7, 8};
    default: {
      std::vector<int> all(kPartKindCount);
      for (int k = 0; k < kPartKindCount; ++k) all[k] = k;
      return all;
    }
  }
}

constexpr int kOversample = 2;    // rendered larger, then averaged down for smooth edges
constexpr double kLensFov = 8.0;  // a long lens keeps side and top views close to true shape

Image Render(const BuiltPlane& plane, int group, int view, int width, int height) {
  const int w = width * kOversample, h = height * kOversample;
  const std::vector<int> kinds = KindsOf(group);
  // Views: from the right side a little above (nose to the right), or from above (nose up).
  Camera cam =
      view == kTopView ? MakeTopCamera(50, w, h, kLensFov) : MakeCamera(0, 8, 50, w, h, kLensFov);
  // Frame the parts: their extent across the view sets the distance, their middle the shift.
  double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30, zNear = 1e30;
  for (int k : kinds)
    for (const Vec3& p : plane.parts[k].positions) {
      const Vec3 c = cam.RotateOnly(p);
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
      zNear = std::min(zNear, c.z);
    }
  if (x1 < x0) return Image(width, height, 0x00000000u);
  const double margin = 0.92;
  const double byWidth = (x1 - x0) * cam.focalPixels / (w * margin);
  const double byHeight = (y1 - y0) * cam.focalPixels / (h * margin);
  // Distance to the nearest point, so that nothing nearer the lens spills out of the frame.
  const double distance = std::max(byWidth, byHeight) - zNear;
  cam.translation = {-(x0 + x1) / 2, -(y0 + y1) / 2, distance};

  Rasterizer r(w, h);
  r.Clear(Image(w, h, 0x00000000u));
  for (int pass = 0; pass < 2; ++pass)
    for (int k : kinds) {
      std::vector<const Image*> textures(plane.parts[k].materials.size(), nullptr);
      if (k < kSurfaceCount && !textures.empty()) textures[0] = &plane.surfaces[k];
      r.Draw(plane.parts[k], textures, cam, pass == 1);
    }

  // Average each block, weighting colours by alpha so the edges keep their own colour.
  const Image& big = r.Target();
  Image out(width, height, 0x00000000u);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double a = 0, rr = 0, gg = 0, bb = 0;
      for (int j = 0; j < kOversample; ++j)
        for (int i = 0; i < kOversample; ++i) {
          const uint32_t p = big.At(x * kOversample + i, y * kOversample + j);
          const double pa = (p >> 24) / 255.0;
          a += pa;
          rr += pa * ((p >> 16) & 255);
          gg += pa * ((p >> 8) & 255);
          bb += pa * (p & 255);
        }
      if (a <= 0) continue;
      const auto channel = [a](double v) {
        return static_cast<uint32_t>(std::clamp(std::lround(v / a), 0L, 255L));
      };
      const auto alpha =
          static_cast<uint32_t>(std::lround(a / (kOversample * kOversample) * 255.0));
      out.At(x, y) = Argb(alpha, channel(rr), channel(gg), channel(bb));
    }
  return out;
}

}  // namespace

PartPictureRenderer MakeMeshPartRenderer(std::span<const BuiltPlane> planes) {
  return [planes](int model, int group, int view, int width, int height) {
    if (model < 1 || model > static_cast<int>(planes.size()) || width <= 0 || height <= 0)
      return Image(width > 0 ? width : 0, height > 0 ? height : 0, 0x00000000u);
    return Render(planes[model - 1], group, view, width, height);
  };
}

}  // namespace artgen::ui
