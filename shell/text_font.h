// SPDX-License-Identifier: GPL-3.0-or-later
// CTextFont: short texts drawn into the 3D scene from a glyph atlas.
//
// The printable ASCII characters of one face are rendered once (FreeType, the face found by
// fontconfig) into a 4-4-4-4 atlas of white texels whose alpha is the glyph coverage; a string
// then becomes two pre-transformed triangles per character.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <string>

#include "shell/graphics/graphics.h"
#include "shell/status.h"

namespace font_flags {
constexpr int kBold = 1;
constexpr int kItalic = 2;
constexpr int kFilterLinear = 4;  // DrawString flag
}  // namespace font_flags

constexpr int kFirstGlyph = 32;  // space
constexpr int kLastGlyph = 126;  // '~'
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

// Square atlas edge for a font height, shrunk to the device's limit; textScale is 1, or the
// factor the glyphs were shrunk by to fit.
struct AtlasSize {
  uint32_t edge = 256;
  float textScale = 1.0f;
};
AtlasSize ChooseAtlasSize(int height, uint32_t maxTextureWidth);

// Pixel height of the em square: the height in points at trunc(96 * textScale) pixels per inch,
// rounded as MulDiv rounds.
int FontPixelHeight(int height, float textScale);

// Where each glyph cell goes in the atlas: left to right with a 1-texel gap, a new row (one
// cell height plus the gap lower) when the next cell would not fit with its gap.
struct GlyphCell {
  uint32_t x = 0, y = 0, width = 0, height = 0;
};
using GlyphCells = std::array<GlyphCell, kGlyphCount>;
// extents[i] holds (width, height) of character 32 + i; the result keeps them and adds x, y.
GlyphCells LayOutGlyphCells(const GlyphCells& extents, uint32_t atlasWidth);

// The font file fontconfig matches for a face, or "" when it has none.
std::string FindFontFile(const char* face, bool bold, bool italic);

// Reads the system's font configuration on a thread of its own, ahead of the first font the
// window system or the program looks up (a few milliseconds otherwise spent before the first
// frame). The result waits for the thread when it goes.
std::future<void> LoadFontConfigurationAhead();

class CTextFont {
 public:
  CTextFont(const char* face, int height, int flags);
  ~CTextFont();
  CTextFont(const CTextFont&) = delete;
  CTextFont& operator=(const CTextFont&) = delete;

  Status CreateGlyphTexture(gfx::Device* device);
  Status RestoreTextObjects();
  Status InvalidateTextObjects();
  Status DeleteTextObjects();
  Status DrawString(float x, float y, uint32_t colour, const char* text, int flags);

  const char* faceName() const { return faceName_.data(); }
  int height() const { return height_; }
  int flags() const { return flags_; }
  gfx::Device* device() const { return device_; }
  gfx::Texture* atlas() const { return atlas_.get(); }
  uint32_t atlasWidth() const { return atlasWidth_; }
  uint32_t atlasHeight() const { return atlasHeight_; }
  gfx::VertexBuffer* vertexBuffer() const { return vertices_.get(); }

  float textScale = 1.0f;
  // Characters 32..126: left, top, right, bottom in the atlas as fractions of its size.
  std::array<std::array<float, 4>, kGlyphCount> glyphRects{};

 private:
  Status RenderAtlas(const std::string& fontFile);

  std::array<char, 80> faceName_{};
  int height_ = 0;
  int flags_ = 0;
  gfx::Device* device_ = nullptr;
  gfx::TexturePtr atlas_;
  gfx::VertexBufferPtr vertices_;
  uint32_t atlasWidth_ = 0, atlasHeight_ = 0;
  uint32_t drawStates_ = 0;   // state block applied for drawing
  uint32_t savedStates_ = 0;  // the same states, captured from the caller and put back
};
