// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/generator/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace artgen {

namespace {

// Finds a font file by family and style, opens it with FreeType, and measures or draws UTF-8 text
// one glyph at a time. Open comes first, then SetPixelSize, since the size belongs to the opened
// face; without a face, measuring gives zeros and drawing does nothing. Measure and Draw walk the
// decoded code points with the same kerning and rounding, and DrawCentred relies on that agreement
// to place its text.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = c;
    if (c >= 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    }
    ++i;
    // Each following byte adds six bits. C3 A9 starts as 3, then (3 << 6) | 0x29 gives 0xE9. The
    // size check ends a sequence that the string cuts short.
    for (int k = 0; k < extra && i < s.size(); ++k, ++i)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

// Returns an empty string when the configuration cannot be loaded or no file is found. Fontconfig
// picks the closest font it has, so the result may belong to another family than the one asked
// for.
std::string ResolveFontPath(const std::string& family, const std::string& style) {
  std::string result;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return result;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  // Both substitutions must run before the match: they apply the configured aliases and fill in
  // the properties left unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &res);
  if (match) {
    FcChar8* file = nullptr;
    // file points into match, so the path is copied before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
      result = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return result;
}

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Impl() {
    // The face belongs to the library, so it has to go first.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Font::~Font() = default;

bool Font::Open(const std::string& family, const std::string& style) {
  path_ = ResolveFontPath(family, style);
  if (path_.empty()) return false;
  // The library is set up once and kept when another font is opened; only the face is replaced.
  if (!impl_->library && FT_Init_FreeType(&impl_->library) != 0) return false;
  if (impl_->face) {
    FT_Done_Face(impl_->face);
    impl_->face = nullptr;
  }
  if (FT_New_Face(impl_->library, path_.c_str(), 0, &impl_->face) != 0) {
    // Leaves no stale handle for IsOpen or the destructor to act on.
    impl_->face = nullptr;
    return false;
  }
  // Every successful Open resets the size to 12, so callers wanting another size set it
  // afterwards.
  SetPixelSize(12);
  return true;
}

bool Font::IsOpen() const {
  return impl_->face != nullptr;
}

void Font::SetPixelSize(int pixels) {
  if (impl_->face) FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixels));
}

TextMetrics Font::Measure(std::string_view utf8) const {
  TextMetrics m;
  if (!impl_->face) return m;
  FT_Face face = impl_->face;
  // FreeType gives these in 64ths of a pixel, with the descender negative: -192 >> 6 is -3, stored
  // as 3.
  m.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  m.descent = static_cast<int>(-(face->size->metrics.descender >> 6));
  FT_UInt previous = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    // Glyph 0 means the font lacks the character, so no kerning is applied next to it.
    if (previous && glyph && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &k);
      m.width += static_cast<int>(k.x >> 6);
    }
    // Adding 32 rounds to the nearest pixel: an advance of 480 (7.5 pixels) gives 512 >> 6 = 8.
    // Draw must round the same way or centred text drifts.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0)
      m.width += static_cast<int>((face->glyph->advance.x + 32) >> 6);
    previous = glyph;
  }
  return m;
}

int Font::Draw(Image& img, int x, int baselineY, std::string_view utf8, uint32_t colour,
               TextEdge edge, int threshold) const {
  if (!impl_->face) return 0;
  FT_Face face = impl_->face;
  const int startX = x;
  FT_UInt previous = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    if (previous && glyph && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &k);
      x += static_cast<int>(k.x >> 6);
    }
    previous = glyph;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int left = x + face->glyph->bitmap_left;
    // bitmap_top counts upwards from the baseline while image rows count downwards.
    const int top = baselineY - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        const int coverage = bm.buffer[row * bm.pitch + col];
        if (edge == TextEdge::Hard) {
          if (coverage >= threshold)
            img.Set(left + static_cast<int>(col), top + static_cast<int>(row), colour);
        } else if (coverage > 0) {
          // Scales the colour's own alpha by the coverage, rounded: alpha 255 at coverage 128
          // gives 128. A colour with zero alpha bits therefore shows nothing in smooth mode.
          const uint32_t a = ((colour >> 24) * static_cast<uint32_t>(coverage) + 127) / 255;
          BlendPixel(img, left + static_cast<int>(col), top + static_cast<int>(row),
                     (a << 24) | (colour & 0xFFFFFF));
        }
      }
    x += static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  return x - startX;
}

void Font::DrawCentred(Image& img, int x0, int y0, int x1, int y1, std::string_view utf8,
                       uint32_t colour, TextEdge edge) const {
  const TextMetrics m = Measure(utf8);
  if (!impl_->face) return;
  // Centre on the cap height rather than ascent+descent so capitals sit in the middle.
  const int capHeight = static_cast<int>((impl_->face->size->metrics.ascender >> 6) * 0.72);
  // Text wider than the box starts left of x0 and overhangs both sides.
  const int x = x0 + (x1 - x0 - m.width) / 2;
  // With an ascender of 12, capHeight is 8; in a box from 0 to 20 the baseline lands at 14, so
  // capitals fill rows 6 to 14 with equal space above and below.
  const int baseline = y0 + (y1 - y0 + capHeight) / 2;
  Draw(img, x, baseline, utf8, colour, edge);
}

}  // namespace artgen
