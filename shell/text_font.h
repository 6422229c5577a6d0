// CTextFont: short texts drawn into the 3D scene from a glyph atlas.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/graphics/graphics.h"
#include "shell/status.h"

namespace font_flags {
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kFilterLinear = 4;  // DrawString flag
}  // namespace font_flags

class CTextFont {
 public:
  CTextFont(const char* face, int height, int flags);

  Status CreateGlyphTexture(gfx::Device* device);
  Status RestoreTextObjects();
  Status InvalidateTextObjects();
  Status DeleteTextObjects();
  Status DrawString(float x, float y, uint32_t colour, const char* text, int flags);

  const char* faceName() const { return faceName_.data(); }
  int height() const { return height_; }
  int flags() const { return flags_; }
  float textScale = 1.0f;

 private:
  std::array<char, 80> faceName_{};
  int height_ = 0;
  int flags_ = 0;
  gfx::Device* device_ = nullptr;
};
