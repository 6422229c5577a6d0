// SPDX-License-Identifier: GPL-3.0-or-later
// Plain raster images for the generated art: 0xAARRGGBB pixels, hard-edged drawing (no
// anti-aliasing, so every painted panel is one exact colour), region checks and encoders.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace artgen {

struct PointF {
  double x = 0;
  double y = 0;
};

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // rows top to bottom

  Image() = default;
  Image(int w, int h, uint32_t fill = 0xFF000000u)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  void Set(int x, int y, uint32_t c) {
    if (Contains(x, y)) At(x, y) = c;
  }
};

// Optional per-pixel condition for the fills: draw only where it returns true (used to clip
// trim to a panel already drawn).
using PixelFilter = std::function<bool(int x, int y)>;

// Rectangle [x0, x1) x [y0, y1), clipped to the image.
void FillRect(Image& img, int x0, int y0, int x1, int y1, uint32_t colour,
              const PixelFilter& where = {});
// Closed polygon, even-odd rule, a pixel is inside when its centre is.
void FillPolygon(Image& img, std::span<const PointF> points, uint32_t colour,
                 const PixelFilter& where = {});
// Several closed outlines filled together under the even-odd rule (shapes with holes).
void FillPolygons(Image& img, std::span<const std::vector<PointF>> rings, uint32_t colour,
                  const PixelFilter& where = {});
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, uint32_t colour,
                 const PixelFilter& where = {});
// A straight band of the given width between two points (drawn as a quad).
void FillBand(Image& img, PointF a, PointF b, double width, uint32_t colour,
              const PixelFilter& where = {});
// Filter that passes pixels whose current colour is `colour`.
PixelFilter WhereColour(const Image& img, uint32_t colour);
PixelFilter WhereNotColour(const Image& img, uint32_t colour);

// Recolours every region (4-connected, one colour, not `keep`) that holds no block x block
// square with the colour it borders most, other than `keep`: a bucket click must be able to
// hit every panel, and thin slivers left by crossing trim cannot be hit.
void AbsorbSlivers(Image& img, uint32_t keep, int block);
// Draws `line` on every pixel whose right or lower neighbour has another colour, except where
// both sides are `keep` (usually the background, so outlines hug the shapes). The result keeps
// differently coloured regions apart in the 4-connected sense: one dark pixel between any two.
void OutlineRegions(Image& img, uint32_t line, uint32_t keep);

// The 4-connected area of equal colour around (x, y), as a mask of width*height.
std::vector<uint8_t> FloodRegion(const Image& img, int x, int y);
// True when the 4-connected area of equal colour around (x, y) touches the image border.
bool RegionReachesBorder(const Image& img, int x, int y);

// Source-over copy; pixels equal to `key` (when key != 0) are skipped.
void Blit(Image& dst, const Image& src, int x, int y, uint32_t key = 0);
// Source-over blend of one pixel by its alpha.
void BlendPixel(Image& img, int x, int y, uint32_t argb);

// Uncompressed BMP file bytes. 8-bit needs at most 256 distinct colours and returns an
// empty vector otherwise. Alpha is dropped.
std::vector<uint8_t> EncodeBmp(const Image& img, int bitsPerPixel);
// PNG with alpha.
std::vector<uint8_t> EncodePng(const Image& img);
// Number of distinct colours (stops counting past `limit`).
int CountColours(const Image& img, int limit = 1 << 24);

// Writes bytes to a file only when its content differs; false on an I/O error.
bool WriteFileIfChanged(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace artgen
