// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/text_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Draws text from a texture atlas of pre-rendered glyphs. CreateGlyphTexture picks an atlas size,
// finds a font file through fontconfig, renders the glyphs with FreeType and stores their texture
// rectangles in glyphRects. RestoreTextObjects then makes the vertex buffer and two state blocks,
// and DrawString turns characters into textured quads using all of these. The order is create,
// restore, draw, and on the way down InvalidateTextObjects before DeleteTextObjects. textScale
// links the two halves: glyphs are rendered smaller when the device limits the texture size, and
// drawing divides by it to regain the intended size.
constexpr uint32_t kVertexCapacity = 300;  // 50 characters of six vertices
constexpr uint32_t kVertexStride = 28;
constexpr uint32_t kScreenDpi = 96;

struct TextVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
// The buffer size and stream stride use the constant, so the struct must stay free of padding: 16
// bytes of position, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(TextVertex) == kVertexStride);

struct FtLibraryDone {
  void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FtFaceDone {
  void operator()(FT_Face f) const { FT_Done_Face(f); }
};
using FtLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, FtLibraryDone>;
using FtFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FtFaceDone>;

struct FcConfigDone {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct FcPatternDone {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FcConfigPtr = std::unique_ptr<FcConfig, FcConfigDone>;
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDone>;

// The states text is drawn with; recorded twice, once to apply and once to save the caller's.
void SetTextStates(gfx::Device* d, gfx::Texture* atlas) {
  using namespace gfx;
  // The atlas is recorded with the states, so blocks made for an old atlas have to be rebuilt
  // after a new one is created. Any state DrawString changes must also be set here if the caller's
  // value is to come back.
  d->SetTexture(0, atlas);
  d->SetRenderState(kRsAlphaBlendEnable, 1);
  d->SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  d->SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  // The alpha test drops fully transparent texels, so the empty parts of a cell write nothing.
  d->SetRenderState(kRsAlphaTestEnable, 1);
  d->SetRenderState(kRsAlphaRef, 0x08);
  d->SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
  d->SetRenderState(kRsFillMode, kFillSolid);
  d->SetRenderState(kRsCullMode, kCullCcw);
  d->SetRenderState(kRsZEnable, 0);
  d->SetRenderState(kRsStencilEnable, 0);
  d->SetRenderState(kRsClipping, 1);
  d->SetRenderState(kRsEdgeAntialias, 0);
  d->SetRenderState(kRsClipPlaneEnable, 0);
  d->SetRenderState(kRsVertexBlend, 0);
  d->SetRenderState(kRsIndexedVertexBlendEnable, 0);
  d->SetRenderState(kRsFogEnable, 0);
  d->SetTextureStageState(0, kTssColorOp, kTopModulate);
  d->SetTextureStageState(0, kTssColorArg1, kTaTexture);
  d->SetTextureStageState(0, kTssColorArg2, kTaDiffuse);
  d->SetTextureStageState(0, kTssAlphaOp, kTopModulate);
  d->SetTextureStageState(0, kTssAlphaArg1, kTaTexture);
  d->SetTextureStageState(0, kTssAlphaArg2, kTaDiffuse);
  d->SetTextureStageState(0, kTssMinFilter, kTexfPoint);
  d->SetTextureStageState(0, kTssMagFilter, kTexfPoint);
  d->SetTextureStageState(0, kTssMipFilter, kTexfNone);
  d->SetTextureStageState(0, kTssTexCoordIndex, 0);
  d->SetTextureStageState(0, kTssTextureTransformFlags, 0);
  d->SetTextureStageState(1, kTssColorOp, kTopDisable);
  d->SetTextureStageState(1, kTssAlphaOp, kTopDisable);
}

}  // namespace

AtlasSize ChooseAtlasSize(int height, uint32_t maxTextureWidth) {
  AtlasSize a;
  a.edge = height > 40 ? 1024 : height > 20 ? 512 : 256;
  // Height 24 asks for a 512 atlas; on a device limited to 256 the edge becomes 256 and textScale
  // 0.5.
  if (maxTextureWidth < a.edge) {
    a.textScale = float(maxTextureWidth) / float(a.edge);
    a.edge = maxTextureWidth;
  }
  return a;
}

int FontPixelHeight(int height, float textScale) {
  // Points to pixels at 96 dpi, with the scaled dpi cut to a whole number. Height 11 at scale 1
  // gives 11 * 96 = 1056, and (1056 + 36) / 72 = 15; height 24 at scale 0.5 uses 48 dpi and gives
  // 16.
  const int64_t dpi = int64_t(float(kScreenDpi) * textScale);
  const int64_t product = int64_t(height) * dpi;
  // MulDiv: rounded half away from zero.
  return int(product >= 0 ? (product + 36) / 72 : (product - 36) / 72);
}

// Fills rows from left to right with one empty pixel after each cell, so filtering does not pick
// up a neighbour. In a 256-wide atlas, cells 100 wide start at 0 and 101; the third would need 202
// + 101 = 303 and wraps to a new row. The row step uses the height of the wrapping cell, which
// suits cells of equal height, as RenderAtlas passes.
GlyphCells LayOutGlyphCells(const GlyphCells& extents, uint32_t atlasWidth) {
  GlyphCells cells = extents;
  uint32_t x = 0, y = 0;
  for (GlyphCell& c : cells) {
    if (x + c.width + 1 > atlasWidth) {
      x = 0;
      y += c.height + 1;
    }
    c.x = x;
    c.y = y;
    x += c.width + 1;
  }
  return cells;
}

std::string FindFontFile(const char* face, bool bold, bool italic) {
  // A configuration of its own each time, so the current font setup is what counts.
  FcConfigPtr config(FcInitLoadConfigAndFonts());
  if (!config) return {};
  FcPatternPtr pattern(FcPatternCreate());
  if (!pattern) return {};
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Both substitutions must run before the match: they apply the configured aliases and fill in
  // unset properties. The match is the nearest font, so a face that is not installed normally
  // yields a substitute rather than an empty path.
  FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcPatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
  if (!match) return {};
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  // The string belongs to the match pattern, so it is copied into the result before the pattern is
  // destroyed.
  return reinterpret_cast<const char*>(file);
}

std::future<void> LoadFontConfigurationAhead() {
  // The caller has to keep the future: one returned by std::async waits in its destructor, so
  // dropping it would make this call block.
  return std::async(std::launch::async, [] { FcInit(); });
}

CTextFont::CTextFont(const char* face, int height, int flags) : height_(height), flags_(flags) {
  // Copies at most one character less than the array holds, leaving the last element as
  // initialised; longer names are cut.
  std::strncpy(faceName_.data(), face, faceName_.size() - 1);
}

CTextFont::~CTextFont() = default;

Status CTextFont::CreateGlyphTexture(gfx::Device* device) {
  if (!device) return status::kInvalidCall;
  device_ = device;
  textScale = 1.0f;

  gfx::Caps caps;
  device_->GetDeviceCaps(&caps);
  const AtlasSize size = ChooseAtlasSize(height_, caps.maxTextureWidth);
  atlasWidth_ = atlasHeight_ = size.edge;
  textScale = size.textScale;

  atlas_.reset();
  // The managed pool lets the atlas survive a device reset, so only the objects from
  // RestoreTextObjects need rebuilding then.
  if (Status hr = device_->CreateTexture(atlasWidth_, atlasHeight_, 1, 0, gfx::kFormatA4R4G4B4,
                                         gfx::kPoolManaged, &atlas_);
      Failed(hr))
    return hr;

  const std::string file =
      FindFontFile(faceName_.data(), flags_ & font_flags::kBold, flags_ & font_flags::kItalic);
  const Status hr = file.empty() ? status::kFail : RenderAtlas(file);
  if (Failed(hr)) atlas_.reset();  // no half-made atlas to draw from
  return hr;
}

// Renders the glyphs white on black into a coverage image, as a text facility draws opaque
// text cell by cell, then packs the coverage into the atlas as alpha.
Status CTextFont::RenderAtlas(const std::string& fontFile) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) return status::kFail;
  // Declared before the face so that it is destroyed after it; releasing the library first would
  // free the face as well.
  FtLibrary library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) return status::kFail;
  FtFace face(rawFace);
  const int pixels = FontPixelHeight(height_, textScale);
  if (pixels <= 0 || FT_Set_Pixel_Sizes(face.get(), 0, FT_UInt(pixels)) != 0) return status::kFail;

  // FreeType metrics are in 1/64 pixel, hence the shifts by 6. The descender is negative below the
  // baseline, so it is negated to add to the height.
  const int ascent = int(face->size->metrics.ascender >> 6);
  const int cellHeight = ascent + int(-face->size->metrics.descender >> 6);
  GlyphCells cells;
  // The first pass only measures, since all cells must be placed before any glyph is drawn. Adding
  // 32 rounds the advance to the nearest pixel: 650 / 64 becomes 10. A glyph that fails to load
  // gets width 0 and does not stop the rest.
  for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
    const FT_UInt glyph = FT_Get_Char_Index(face.get(), FT_ULong(c));
    uint32_t advance = 0;
    if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_DEFAULT) == 0)
      advance = uint32_t(std::max<FT_Pos>(0, (face->glyph->advance.x + 32) >> 6));
    cells[c - kFirstGlyph] = {0, 0, advance, uint32_t(cellHeight)};
  }
  cells = LayOutGlyphCells(cells, atlasWidth_);

  const uint32_t w = atlasWidth_, h = atlasHeight_;
  std::vector<uint8_t> coverage(size_t(w) * h, 0);
  for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
    const GlyphCell& cell = cells[c - kFirstGlyph];
    // Opaque drawing: the cell's background first, which also clears a neighbour's overhang.
    for (uint32_t y = cell.y; y < std::min(h, cell.y + cell.height); ++y)
      for (uint32_t x = cell.x; x < std::min(w, cell.x + cell.width); ++x) coverage[y * w + x] = 0;
    const FT_UInt glyph = FT_Get_Char_Index(face.get(), FT_ULong(c));
    if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_RENDER) == 0) {
      const FT_Bitmap& bm = face->glyph->bitmap;
      const int left = int(cell.x) + face->glyph->bitmap_left;
      // bitmap_top is the distance from the baseline up to the bitmap's top row, so with ascent 15
      // and bitmap_top 11 the glyph starts 4 rows below the cell's top.
      const int top = int(cell.y) + ascent - face->glyph->bitmap_top;
      for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col) {
          const int x = left + int(col), y = top + int(row);
          // Glyphs may reach outside their cell, even past the atlas edge, so each pixel is
          // checked before it is written.
          if (x < 0 || y < 0 || x >= int(w) || y >= int(h)) continue;
          uint8_t& p = coverage[size_t(y) * w + x];
          // The larger value wins, so a faint edge does not weaken coverage already there.
          p = std::max(p, bm.buffer[row * bm.pitch + col]);
        }
    }
    glyphRects[c - kFirstGlyph] = {float(cell.x) / w, float(cell.y) / h,
                                   float(cell.x + cell.width) / w, float(cell.y + cell.height) / h};
  }

  gfx::LockedRect locked;
  if (Status hr = atlas_->LockRect(0, &locked, nullptr, 0); Failed(hr)) return hr;
  for (uint32_t y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<uint8_t*>(locked.bits) + size_t(y) * locked.pitch;
    for (uint32_t x = 0; x < w; ++x) {
      // Coverage is cut to four bits of alpha over white: 0x80 becomes 8 and the texel 0x8FFF.
      // Zero coverage gives 0x0000. The low byte is written first, and rows advance by the locked
      // pitch, which may exceed the width in bytes.
      const uint16_t a = coverage[size_t(y) * w + x] >> 4;
      const uint16_t texel = a > 0 ? uint16_t(a * 0x1000 + 0x0FFF) : 0;
      row[x * 2] = uint8_t(texel & 0xFF);
      row[x * 2 + 1] = uint8_t(texel >> 8);
    }
  }
  return atlas_->UnlockRect(0);
}

// Needs CreateGlyphTexture first, for the device and the atlas. Before calling it again, call
// InvalidateTextObjects, because the block tokens are overwritten.
Status CTextFont::RestoreTextObjects() {
  if (!device_) return status::kFail;
  if (Status hr = device_->CreateVertexBuffer(
          kVertexCapacity * kVertexStride, gfx::usage::kWriteOnly | gfx::usage::kDynamic,
          gfx::fvf::kScreenColorTextured, gfx::kPoolDefault, &vertices_);
      Failed(hr))
    return hr;
  for (uint32_t* token : {&savedStates_, &drawStates_}) {
    device_->BeginStateBlock();
    SetTextStates(device_, atlas_.get());
    if (Status hr = device_->EndStateBlock(token); Failed(hr)) return hr;
  }
  return status::kOk;
}

Status CTextFont::InvalidateTextObjects() {
  // The vertex buffer is in the default pool, which Direct3D requires to be released before a
  // reset.
  vertices_.reset();
  if (device_) {
    if (savedStates_) device_->DeleteStateBlock(savedStates_);
    if (drawStates_) device_->DeleteStateBlock(drawStates_);
  }
  savedStates_ = drawStates_ = 0;
  return status::kOk;
}

// Clears the device pointer that InvalidateTextObjects needs to delete the state blocks, so that
// call has to come first.
Status CTextFont::DeleteTextObjects() {
  atlas_.reset();
  device_ = nullptr;
  return status::kOk;
}

Status CTextFont::DrawString(float x, float y, uint32_t colour, const char* text, int flags) {
  if (!device_) return status::kFail;
  // Nothing to draw with until the objects are restored (or after a reset dropped them).
  if (!vertices_ || !drawStates_ || !savedStates_) return status::kFail;

  // Capturing refreshes the saved block with the caller's current values; applying it on each way
  // out from here puts them back, including the filters changed below.
  device_->CaptureStateBlock(savedStates_);
  device_->ApplyStateBlock(drawStates_);
  device_->SetVertexShader(gfx::fvf::kScreenColorTextured);
  device_->SetStreamSource(0, vertices_.get(), kVertexStride);
  if (flags & font_flags::kFilterLinear) {
    device_->SetTextureStageState(0, gfx::kTssMinFilter, gfx::kTexfLinear);
    device_->SetTextureStageState(0, gfx::kTssMagFilter, gfx::kTexfLinear);
  }

  uint8_t* bytes = nullptr;
  // Discarding gives fresh memory, so vertices of an earlier batch that is still being drawn are
  // not overwritten.
  Status hr = vertices_->Lock(0, 0, &bytes, gfx::lock::kDiscard);
  if (Failed(hr)) {
    device_->ApplyStateBlock(savedStates_);
    return hr;
  }
  auto* v = reinterpret_cast<TextVertex*>(bytes);
  const float startX = x;
  const float aw = float(atlasWidth_), ah = float(atlasHeight_);
  const auto& space = glyphRects[0];
  // One space-glyph height lower, in screen pixels like the glyphs themselves.
  const float lineHeight = (space[3] - space[1]) * ah / textScale;
  uint32_t triangles = 0;
  for (const char* p = text ? text : ""; *p; ++p) {
    // Unsigned, so bytes above 127 do not turn negative in the range test below. Characters
    // outside the glyph range are skipped without moving x.
    const auto c = static_cast<unsigned char>(*p);
    if (c == '\n') {
      x = startX;
      y += lineHeight;
      continue;
    }
    if (c < kFirstGlyph || c > kLastGlyph) continue;
    const auto& [l, t, r, b] = glyphRects[c - kFirstGlyph];
    // Dividing by textScale undoes the smaller rendering: a cell 5 texels wide at scale 0.5 covers
    // 10 screen pixels.
    const float w = (r - l) * aw / textScale;
    const float h = (b - t) * ah / textScale;
    // The half-pixel shift lines texels up with pixels, as Direct3D 8 and 9 place pixel centres on
    // whole coordinates. Both triangles wind clockwise on screen, so the counter-clockwise culling
    // set above keeps them.
    const float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x + w - 0.5f, y1 = y + h - 0.5f;
    *v++ = {x0, y1, 0.9f, 1.0f, colour, l, b};
    *v++ = {x0, y0, 0.9f, 1.0f, colour, l, t};
    *v++ = {x1, y1, 0.9f, 1.0f, colour, r, b};
    *v++ = {x1, y0, 0.9f, 1.0f, colour, r, t};
    *v++ = {x1, y1, 0.9f, 1.0f, colour, r, b};
    *v++ = {x0, y0, 0.9f, 1.0f, colour, l, t};
    triangles += 2;
    // Flushes as soon as another six vertices would not fit. After 49 characters 294 vertices are
    // used and one more fits; after 50 the buffer is full at 300 and is drawn.
    if (triangles * 3 > kVertexCapacity - 6) {
      vertices_->Unlock();
      device_->DrawPrimitive(gfx::kPtTriangleList, 0, triangles);
      triangles = 0;
      hr = vertices_->Lock(0, 0, &bytes, gfx::lock::kDiscard);
      if (Failed(hr)) {
        device_->ApplyStateBlock(savedStates_);
        return hr;
      }
      v = reinterpret_cast<TextVertex*>(bytes);
    }
    x += w;
  }
  vertices_->Unlock();
  // Draws the remainder; it is zero for empty or null text, or when the last character had just
  // caused a flush.
  if (triangles > 0) device_->DrawPrimitive(gfx::kPtTriangleList, 0, triangles);
  device_->ApplyStateBlock(savedStates_);
  return status::kOk;
}
