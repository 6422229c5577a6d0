// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_set>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace artgen {

namespace {

// Paints hard-edged shapes into 32-bit images, tidies and probes areas of equal colour, and turns
// images into BMP or PNG bytes. Rectangles, ellipses and polygons end in Plot, which clips to the
// image and applies the caller's filter, while translucent copying goes through BlendPixel. Bands
// and single polygons are reduced to the scan-line fill in FillPolygons. The region functions
// treat pixels as connected only through their four side neighbours and compare whole 32-bit
// values, so alpha counts there. The functions keep no state between calls; the image passed in
// holds all of it.
void Plot(Image& img, int x, int y, uint32_t colour, const PixelFilter& where) {
  if (!img.Contains(x, y)) return;
  // The bounds test has to come first, since filters such as those from WhereColour index the
  // image without a check of their own.
  if (where && !where(x, y)) return;
  img.At(x, y) = colour;
}

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 is written as 78 56 34 12.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

}  // namespace

void FillRect(Image& img, int x0, int y0, int x1, int y1, uint32_t colour,
              const PixelFilter& where) {
  // Clamping up front leaves the loops empty for a rectangle that is inverted or wholly outside
  // the image.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.width);
  y1 = std::min(y1, img.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Plot(img, x, y, colour, where);
}

// Works one pixel row at a time: finds where the edges of all the rings cross the row's centre
// line, sorts the crossings and fills between the first and second, the third and fourth, and so
// on. Because the rings share one crossing list, an inner ring cuts a hole whichever way it winds.
void FillPolygons(Image& img, std::span<const std::vector<PointF>> rings, uint32_t colour,
                  const PixelFilter& where) {
  double minY = 1e30, maxY = -1e30;
  for (const auto& ring : rings)
    for (const auto& p : ring) {
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  // Still the starting values, so there were no points at all.
  if (minY > maxY) return;
  const int yStart = std::max(0, static_cast<int>(std::floor(minY)));
  const int yEnd = std::min(img.height - 1, static_cast<int>(std::ceil(maxY)));
  std::vector<double> xs;
  for (int y = yStart; y <= yEnd; ++y) {
    // Rows are sampled at their centre, matching the pixel-centre rule used across the row.
    const double cy = y + 0.5;
    xs.clear();
    for (const auto& ring : rings) {
      const size_t n = ring.size();
      for (size_t i = 0; i < n; ++i) {
        const PointF& a = ring[i];
        // The modulo joins the last corner to the first, so callers need not repeat the first
        // point.
        const PointF& b = ring[(i + 1) % n];
        // Half-open in y so a vertex on the scan line counts once.
        if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
          // The test above passes only when a.y and b.y differ, so this never divides by zero and
          // horizontal edges add nothing. An edge from (0,0) to (10,10) crosses the centre line of
          // row 2, y = 2.5, at x = 2.5.
          xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
      }
    }
    std::sort(xs.begin(), xs.end());
    // Closed rings cross a line an even number of times, so the crossings pair up.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      // Pixel centres x + 0.5 inside [xs[i], xs[i+1]).
      const int xa = static_cast<int>(std::ceil(xs[i] - 0.5));
      // Crossings at 2.5 and 6.5 give xa = 2 and xb = 5. Pixel 6, whose centre lies exactly on the
      // right edge, belongs to a shape starting there, so shapes sharing an edge neither overlap
      // nor leave a gap.
      const int xb = static_cast<int>(std::ceil(xs[i + 1] - 0.5)) - 1;
      for (int x = std::max(xa, 0); x <= std::min(xb, img.width - 1); ++x)
        Plot(img, x, y, colour, where);
    }
  }
}

void FillPolygon(Image& img, std::span<const PointF> points, uint32_t colour,
                 const PixelFilter& where) {
  std::vector<std::vector<PointF>> rings(1, std::vector<PointF>(points.begin(), points.end()));
  FillPolygons(img, rings, colour, where);
}

// Tests the centre of each pixel in the bounding box against the ellipse equation; parts of the
// box outside the image are dropped by Plot.
void FillEllipse(Image& img, double cx, double cy, double rx, double ry, uint32_t colour,
                 const PixelFilter& where) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry));
       ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx));
         ++x) {
      const double dx = (x + 0.5 - cx) / rx;
      const double dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Plot(img, x, y, colour, where);
    }
}

void FillBand(Image& img, PointF a, PointF b, double width, uint32_t colour,
              const PixelFilter& where) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  // Two equal end points give no direction, and the division below needs a length above zero.
  if (len <= 0) return;
  // The perpendicular scaled to half the width. From (0,0) to (10,0) with width 4 it is (0,2),
  // giving corners at y = 2 and y = -2; the ends stop square at a and b.
  const double nx = -dy / len * width * 0.5, ny = dx / len * width * 0.5;
  const PointF quad[4] = {
      {a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
  FillPolygon(img, quad, colour, where);
}

// The filter holds a reference and reads the pixel at the moment of the call. The image must
// therefore outlive the filter, and must cover every position it is asked about; when it is also
// the image being drawn on, earlier drawing affects the result.
PixelFilter WhereColour(const Image& img, uint32_t colour) {
  return [&img, colour](int x, int y) { return img.At(x, y) == colour; };
}
PixelFilter WhereNotColour(const Image& img, uint32_t colour) {
  return [&img, colour](int x, int y) { return img.At(x, y) != colour; };
}

// Compares each pixel with its right and lower neighbours and collects marks first, painting them
// only at the end, so that a freshly drawn line is never taken for another colour boundary.
void OutlineRegions(Image& img, uint32_t line, uint32_t keep) {
  const Image orig = img;
  std::vector<uint8_t> mark(orig.pixels.size(), 0);
  auto consider = [&](int x0, int y0, int x1, int y1) {
    const uint32_t a = orig.At(x0, y0), b = orig.At(x1, y1);
    if (a == b) return;
    // The mark goes on the side that is not `keep`; between two other colours it goes on the left
    // or upper pixel. In a row keep, A, A, B, keep, both A pixels and the B are marked and the
    // background stays untouched.
    if (a == keep)
      mark[static_cast<size_t>(y1) * orig.width + x1] = 1;
    else
      mark[static_cast<size_t>(y0) * orig.width + x0] = 1;
  };
  for (int y = 0; y < orig.height; ++y)
    for (int x = 0; x < orig.width; ++x) {
      if (x + 1 < orig.width) consider(x, y, x + 1, y);
      if (y + 1 < orig.height) consider(x, y, x, y + 1);
    }
  for (size_t i = 0; i < mark.size(); ++i)
    if (mark[i]) img.pixels[i] = line;
}

// Each pass floods the regions one by one, measures whether a block-sized square fits, and
// repaints those where it does not. Repainting can merge regions or change what others border on,
// hence the repeated passes, at most four.
void AbsorbSlivers(Image& img, uint32_t keep, int block) {
  const int w = img.width, h = img.height;
  auto neighbours = [w, h](size_t i, auto&& visit) {
    const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int d = 0; d < 4; ++d)
      if (nx[d] >= 0 && ny[d] >= 0 && nx[d] < w && ny[d] < h)
        visit(static_cast<size_t>(ny[d]) * w + nx[d]);
  };
  for (int pass = 0; pass < 4; ++pass) {
    bool changed = false;
    // -1: not yet in a region. A recoloured sliver goes back to -1 so that the region it
    // joined takes it in.
    std::vector<int> label(img.pixels.size(), -1);
    int regions = 0;
    for (size_t start = 0; start < img.pixels.size(); ++start) {
      if (label[start] >= 0 || img.pixels[start] == keep) continue;
      const uint32_t colour = img.pixels[start];
      const int id = regions++;
      std::vector<size_t> pixels{start};
      label[start] = id;
      int x0 = w, y0 = h, x1 = 0, y1 = 0;
      // The list doubles as the flood's queue: it grows while being walked and ends up holding the
      // whole region.
      for (size_t n = 0; n < pixels.size(); ++n) {
        const int px = static_cast<int>(pixels[n] % w), py = static_cast<int>(pixels[n] / w);
        x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        neighbours(pixels[n], [&](size_t k) {
          // Tests for a label other than this id rather than for an unlabelled pixel, so a flood
          // starting from a repainted sliver also takes over the older region it joined and
          // measures both as one.
          if (img.pixels[k] == colour && label[k] != id) {
            label[k] = id;
            pixels.push_back(k);
          }
        });
      }
      // The side of the largest square of region pixels ending at each pixel of its box.
      const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
      std::vector<int> square(static_cast<size_t>(bw) * bh, 0);
      bool wide = false;
      for (int ry = 0; ry < bh && !wide; ++ry)
        for (int rx = 0; rx < bw && !wide; ++rx) {
          if (label[static_cast<size_t>(y0 + ry) * w + x0 + rx] != id) continue;
          const size_t k = static_cast<size_t>(ry) * bw + rx;
          const int up = ry > 0 ? square[k - bw] : 0;
          const int left = rx > 0 ? square[k - 1] : 0;
          const int diag = rx > 0 && ry > 0 ? square[k - bw - 1] : 0;
          // A square ending here can be only one larger than the smallest of those ending above,
          // left and diagonally. A full 3x3 region gives rows 1 1 1, 1 2 2, 1 2 3, so it passes
          // for a block of 3 but not 4.
          square[k] = 1 + std::min({up, left, diag});
          wide = square[k] >= block;
        }
      if (wide) continue;
      // The colours around it, counted in reading order so ties fall the same way each run.
      std::sort(pixels.begin(), pixels.end());
      std::vector<std::pair<uint32_t, int>> borders;
      for (size_t i : pixels)
        neighbours(i, [&](size_t k) {
          // Counts contacts, not pixels: an outside pixel touching the region on two sides counts
          // twice.
          const uint32_t c = img.pixels[k];
          if (c == colour || c == keep) return;
          auto it = std::find_if(borders.begin(), borders.end(),
                                 [c](const auto& b) { return b.first == c; });
          if (it == borders.end())
            borders.push_back({c, 1});
          else
            ++it->second;
        });
      // A region surrounded only by `keep` or the image edge has no colour to take and stays as it
      // is.
      if (borders.empty()) continue;
      const auto most =
          std::max_element(borders.begin(), borders.end(),
                           [](const auto& a, const auto& b) { return a.second < b.second; });
      for (size_t k : pixels) {
        img.pixels[k] = most->first;
        label[k] = -1;
      }
      changed = true;
    }
    if (!changed) return;
  }
}

// Uses an explicit stack, so a large area cannot exhaust the call stack. A start outside the image
// gives an all-zero mask.
std::vector<uint8_t> FloodRegion(const Image& img, int x, int y) {
  std::vector<uint8_t> mask(img.pixels.size(), 0);
  if (!img.Contains(x, y)) return mask;
  const uint32_t c = img.At(x, y);
  std::vector<std::pair<int, int>> stack{{x, y}};
  mask[static_cast<size_t>(y) * img.width + x] = 1;
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    const int nx[4] = {px - 1, px + 1, px, px};
    const int ny[4] = {py, py, py - 1, py + 1};
    for (int i = 0; i < 4; ++i) {
      if (!img.Contains(nx[i], ny[i])) continue;
      const size_t k = static_cast<size_t>(ny[i]) * img.width + nx[i];
      if (mask[k] || img.pixels[k] != c) continue;
      // Marked when pushed, not when popped, so no pixel enters the stack twice.
      mask[k] = 1;
      stack.push_back({nx[i], ny[i]});
    }
  }
  return mask;
}

bool RegionReachesBorder(const Image& img, int x, int y) {
  const auto mask = FloodRegion(img, x, y);
  // Top and bottom rows here, left and right columns below.
  for (int i = 0; i < img.width; ++i)
    if (mask[i] || mask[static_cast<size_t>(img.height - 1) * img.width + i]) return true;
  for (int j = 0; j < img.height; ++j)
    if (mask[static_cast<size_t>(j) * img.width] ||
        mask[static_cast<size_t>(j) * img.width + img.width - 1])
      return true;
  return false;
}

void BlendPixel(Image& img, int x, int y, uint32_t argb) {
  if (!img.Contains(x, y)) return;
  const uint32_t a = argb >> 24;
  if (a == 255) {
    img.At(x, y) = argb;
    return;
  }
  if (a == 0) return;
  const uint32_t d = img.At(x, y);
  const uint32_t da = d >> 24;
  // Adding 127 rounds to nearest: at alpha 128, 255 over 0 gives (32640 + 127) / 255 = 128.
  auto mix = [a](uint32_t s, uint32_t t) { return (s * a + t * (255 - a) + 127) / 255; };
  const uint32_t r = mix((argb >> 16) & 255, (d >> 16) & 255);
  const uint32_t g = mix((argb >> 8) & 255, (d >> 8) & 255);
  const uint32_t b = mix(argb & 255, d & 255);
  // Cannot exceed 255, and an opaque destination stays opaque: with a = 128 and da = 255 it is 128
  // + 127.
  const uint32_t outA = a + (da * (255 - a) + 127) / 255;
  img.At(x, y) = (outA << 24) | (r << 16) | (g << 8) | b;
}

void Blit(Image& dst, const Image& src, int x, int y, uint32_t key) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      const uint32_t c = src.At(i, j);
      // The key is compared with its alpha included. With key 0 nothing is skipped here, but
      // BlendPixel still ignores fully transparent pixels.
      if (key != 0 && c == key) continue;
      BlendPixel(dst, x + i, y + j, c);
    }
}

int CountColours(const Image& img, int limit) {
  std::unordered_set<uint32_t> seen;
  for (uint32_t c : img.pixels) {
    // Alpha is masked off, as in EncodeBmp, so colours differing only in alpha count as one.
    seen.insert(c & 0xFFFFFF);
    // Stops one past the limit: a limit of 256 yields 257 when there are more.
    if (static_cast<int>(seen.size()) > limit) break;
  }
  return static_cast<int>(seen.size());
}

std::vector<uint8_t> EncodeBmp(const Image& img, int bitsPerPixel) {
  std::vector<uint8_t> out;
  if (bitsPerPixel != 8 && bitsPerPixel != 24) return out;
  std::map<uint32_t, int> palette;
  if (bitsPerPixel == 8) {
    for (uint32_t c : img.pixels) {
      palette.emplace(c & 0xFFFFFF, 0);
      if (palette.size() > 256) return out;
    }
    int index = 0;
    // The map iterates in ascending colour order, so indices depend on which colours occur and not
    // on where they are.
    for (auto& [colour, i] : palette) i = index++;
  }
  // BMP rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, stored as
  // 16.
  const int rowBytes = ((img.width * bitsPerPixel / 8) + 3) & ~3;
  const uint32_t paletteBytes = bitsPerPixel == 8 ? 256 * 4 : 0;
  // File header, info header and palette: 54 bytes for 24-bit, 1078 for 8-bit.
  const uint32_t dataOffset = 14 + 40 + paletteBytes;
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes) * img.height;
  out.reserve(dataOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutLe32(out, dataOffset + imageBytes);
  PutLe32(out, 0);
  PutLe32(out, dataOffset);
  PutLe32(out, 40);
  PutLe32(out, static_cast<uint32_t>(img.width));
  PutLe32(out, static_cast<uint32_t>(img.height));  // positive: rows bottom-up
  PutLe16(out, 1);
  PutLe16(out, static_cast<uint32_t>(bitsPerPixel));
  PutLe32(out, 0);  // BI_RGB
  PutLe32(out, imageBytes);
  PutLe32(out, 2835);  // 72 dpi
  PutLe32(out, 2835);
  PutLe32(out, bitsPerPixel == 8 ? 256 : 0);  // the table always has 256 entries
  PutLe32(out, 0);
  if (bitsPerPixel == 8) {
    std::vector<uint32_t> entries(256, 0);
    // Indices without a colour remain black, filling the table to the 256 entries that dataOffset
    // allows for.
    for (const auto& [colour, i] : palette) entries[i] = colour;
    for (uint32_t c : entries) {
      out.push_back(static_cast<uint8_t>(c & 255));
      out.push_back(static_cast<uint8_t>((c >> 8) & 255));
      out.push_back(static_cast<uint8_t>((c >> 16) & 255));
      out.push_back(0);
    }
  }
  for (int y = img.height - 1; y >= 0; --y) {
    const size_t rowStart = out.size();
    for (int x = 0; x < img.width; ++x) {
      const uint32_t c = img.At(x, y);
      if (bitsPerPixel == 8) {
        // Every colour was entered in the first walk over the pixels, so this lookup never adds an
        // entry.
        out.push_back(static_cast<uint8_t>(palette[c & 0xFFFFFF]));
      } else {
        out.push_back(static_cast<uint8_t>(c & 255));
        out.push_back(static_cast<uint8_t>((c >> 8) & 255));
        out.push_back(static_cast<uint8_t>((c >> 16) & 255));
      }
    }
    while (out.size() - rowStart < static_cast<size_t>(rowBytes)) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodePng(const Image& img) {
  // The PNG writer takes bytes in the order R, G, B, A, so each packed pixel is taken apart rather
  // than passed as it lies in memory.
  std::vector<uint8_t> rgba(img.pixels.size() * 4);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const uint32_t c = img.pixels[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>((c >> 16) & 255);
    rgba[i * 4 + 1] = static_cast<uint8_t>((c >> 8) & 255);
    rgba[i * 4 + 2] = static_cast<uint8_t>(c & 255);
    rgba[i * 4 + 3] = static_cast<uint8_t>(c >> 24);
  }
  std::vector<uint8_t> out;
  // The writer accepts a plain function pointer, so the lambda captures nothing and receives the
  // output vector through `context`.
  auto sink = [](void* context, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    v->insert(v->end(), bytes, bytes + size);
  };
  stbi_write_png_to_func(sink, &out, img.width, img.height, 4, rgba.data(), img.width * 4);
  return out;
}

bool WriteFileIfChanged(const std::string& path, std::span<const uint8_t> bytes) {
  {
    // The inner scope closes the reader before the same path is opened for writing. A file that
    // cannot be opened counts as different.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
      // Sizes are compared first because std::equal would otherwise read past the end of a shorter
      // `bytes`. Returning here leaves the file and its modification time alone.
      if (old.size() == bytes.size() && std::equal(old.begin(), old.end(), bytes.begin()))
        return true;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace artgen
