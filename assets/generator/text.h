// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering for the generated art: FreeType glyphs of a fontconfig-resolved face (Liberation
// Sans stands in for Arial). Hard-edged rendering thresholds the coverage so lettering adds
// exactly one colour, which keeps paint panels and palettes clean.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "assets/generator/image.h"

namespace artgen {

enum class TextEdge { Hard, Smooth };

struct TextMetrics {
  int width = 0;    // advance of the whole string in pixels
  int ascent = 0;   // pixels above the baseline
  int descent = 0;  // pixels below the baseline (positive)
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Resolves the family (and style, e.g. "Bold") through fontconfig and opens it.
  bool Open(const std::string& family, const std::string& style = "Regular");
  bool IsOpen() const;
  const std::string& Path() const { return path_; }

  void SetPixelSize(int pixels);
  TextMetrics Measure(std::string_view utf8) const;
  // Draws with the baseline at y, starting at x; returns the advance.
  int Draw(Image& img, int x, int baselineY, std::string_view utf8, uint32_t colour,
           TextEdge edge = TextEdge::Hard, int threshold = 110) const;
  // Draws centred on the box [x0, x1) x [y0, y1).
  void DrawCentred(Image& img, int x0, int y0, int x1, int y1, std::string_view utf8,
                   uint32_t colour, TextEdge edge = TextEdge::Hard) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

}  // namespace artgen
