// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen font on the recording device: the atlas, the glyph layout, the text states and
// the quads a string becomes.
#include "shell/text_font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shell/graphics/recording/recording_backend.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

// Checks the on-screen font against a recording device, which keeps each draw call with its
// vertices and device state instead of rasterising it. The first tests exercise the free functions
// that choose the atlas size, lay out the cells and find a font file. The fixture then makes an
// atlas, restores the drawing objects and clears the log, so that a test sees what its own calls
// add. Recorded bytes are turned back into TextVertex values and compared with positions worked
// out from the font's glyph rectangles. The last test repeats the set-up on a device with a small
// texture limit.
struct TextVertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
  bool operator==(const TextVertex&) const = default;
};
// Seven four-byte fields with no padding. Vertices copies raw bytes into this layout, so padding
// or a reordered field would garble the values.
static_assert(sizeof(TextVertex) == 28);

// Copies the bytes instead of casting the pointer, so the recorded buffer needs no particular
// alignment.
std::vector<TextVertex> Vertices(const recording::DrawRecord& d) {
  std::vector<TextVertex> out(d.vertices.size() / sizeof(TextVertex));
  std::memcpy(out.data(), d.vertices.data(), out.size() * sizeof(TextVertex));
  return out;
}

TEST(TextFontRules, AtlasSizeFollowsTheHeightAndTheDeviceLimit) {
  // Heights up to 20 take a 256 edge, up to 40 a 512 edge, and 41 takes 1024. When the device
  // limit is smaller, the edge is cut to it and the scale is the ratio: height 41 with a limit of
  // 512 gives 512 / 1024 = 0.5.
  struct Case {
    int height;
    uint32_t maxWidth;
    uint32_t edge;
    float scale;
  } cases[] = {
      {12, 4096, 256, 1.0f},  {20, 4096, 256, 1.0f},  {21, 4096, 512, 1.0f}, {40, 4096, 512, 1.0f},
      {41, 4096, 1024, 1.0f}, {41, 1024, 1024, 1.0f}, {41, 512, 512, 0.5f},  {12, 128, 128, 0.5f},
  };
  for (const Case& c : cases) {
    const AtlasSize a = ChooseAtlasSize(c.height, c.maxWidth);
    EXPECT_EQ(a.edge, c.edge) << c.height << " " << c.maxWidth;
    EXPECT_EQ(a.textScale, c.scale) << c.height << " " << c.maxWidth;
  }
  // 12 points at 96 dpi is a 16-pixel em; a halved atlas halves the dpi first.
  EXPECT_EQ(FontPixelHeight(12, 1.0f), 16);
  EXPECT_EQ(FontPixelHeight(12, 0.5f), 8);
  EXPECT_EQ(FontPixelHeight(10, 1.0f), 13);  // 13.33 rounds down
  EXPECT_EQ(FontPixelHeight(11, 1.0f), 15);  // 14.67 rounds up
}

TEST(TextFontRules, CellsWrapWhenTheNextOneAndItsGapWouldNotFit) {
  GlyphCells extents;
  for (auto& e : extents) e = {0, 0, 10, 7};
  // One narrower cell shows that the pen advances by each cell's own width and not by a fixed
  // step.
  extents[3].width = 8;
  const GlyphCells cells = LayOutGlyphCells(extents, 50);
  // 10+1, 10+1, 10+1, 8+1 = 42; the fifth would need 42 + 10 + 1 = 53 > 50.
  const uint32_t xs[] = {0, 11, 22, 33, 0, 11};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(cells[i].x, xs[i]) << i;
    // The second row starts one gap below the first: 7 + 1 = 8.
    EXPECT_EQ(cells[i].y, i < 4 ? 0u : 8u) << i;
    EXPECT_EQ(cells[i].width, extents[i].width);
  }
  // Exactly filling the row with the gap still fits: 49 + 1 = 50.
  for (auto& e : extents) e = {0, 0, 49, 5};
  const GlyphCells tight = LayOutGlyphCells(extents, 50);
  EXPECT_EQ(tight[0].y, 0u);
  EXPECT_EQ(tight[1].x, 0u);
  // The second cell would start at 50, the very edge, so it wraps to y = 5 + 1 = 6.
  EXPECT_EQ(tight[1].y, 6u);
}

TEST(TextFontRules, ArialBoldResolvesToTheMetricCompatibleFace) {
  const std::string bold = FindFontFile("Arial", true, false);
  // Needs Liberation Sans on the machine that runs the test. The dot ends the style name, so a
  // BoldItalic file does not match, while the file extension is left open.
  EXPECT_NE(bold.find("LiberationSans-Bold."), std::string::npos) << bold;
  const std::string regular = FindFontFile("Arial", false, false);
  EXPECT_NE(regular.find("LiberationSans-Regular."), std::string::npos) << regular;
}

// A font setup with no fonts at all: the atlas cannot be made and nothing is left behind.
TEST(TextFontRules, NoFaceFailsTheAtlas) {
  namespace fs = std::filesystem;
  const test_support::ScratchFolder scratch("wingloft-no-fonts");
  const fs::path dir = scratch.path();
  ASSERT_FALSE(dir.empty());
  fs::create_directories(dir / "cache");
  const fs::path conf = dir / "fonts.conf";
  // The setup lists a cache folder but no font folders, so there is no face to find. The temporary
  // stream is closed at the end of the statement, which puts the whole file on disk before the
  // lookup reads it.
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>"
                      << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  const char* old = std::getenv("FONTCONFIG_FILE");
  // Copied at once, because setenv may invalidate the text that getenv returned.
  const std::string saved = old ? old : "";
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  // When the whole suite runs in one process, faces have been looked up before this, so the empty
  // result also needs the lookup to take up the changed variable.
  EXPECT_EQ(FindFontFile("Arial", true, false), "");

  GraphicsSystemPtr system;
  DevicePtr device;
  ASSERT_EQ(test_devices::MakeRecordingDevice(&system, &device, nullptr,
                                              test_devices::Windowed({.depth = false})),
            status::kOk);
  CTextFont font("Arial", 12, font_flags::kBold);
  EXPECT_EQ(font.CreateGlyphTexture(device.get()), status::kFail);
  EXPECT_EQ(font.atlas(), nullptr);

  // The old pointer is tested for null but not read, since its text may be gone. A variable that
  // was not set is removed again instead of being left empty. Later tests need the normal setup to
  // find their face.
  if (old)
    setenv("FONTCONFIG_FILE", saved.c_str(), 1);
  else
    unsetenv("FONTCONFIG_FILE");
}

class TextFont : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_devices::MakeRecordingDevice(&system_, &device_, &log_), status::kOk);
    ASSERT_EQ(font_.CreateGlyphTexture(device_.get()), status::kOk);
    ASSERT_EQ(font_.RestoreTextObjects(), status::kOk);
    // Drops what the set-up recorded. Without this, the state blocks made for the fixture's own
    // font would be added to the counts that tests expect of a second font.
    log_->Clear();
  }

  // The vertices of every draw of one string, in drawing order.
  std::vector<TextVertex> Draw(float x, float y, const char* text, int flags = 0) {
    // After this call the log holds the draws of this string alone, which lets tests look at
    // log_->draws once Draw returns. It also means that a reference into the earlier draws must
    // not be kept across a call.
    log_->Clear();
    device_->BeginScene();
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(font_.DrawString(x, y, 0xFFFFFF00, text, flags), status::kOk);
    device_->EndScene();
    std::vector<TextVertex> all;
    for (const auto& d : log_->draws) {
      auto v = Vertices(d);
      all.insert(all.end(), v.begin(), v.end());
    }
    return all;
  }

  // Screen width and height of a glyph.
  float W(char c) const {
    // A rectangle is left, top, right, bottom as fractions of the atlas, indexed from the space
    // character, so c must be at least 32. The result is in atlas texels, which equal screen
    // pixels here because the text scale is 1.
    const auto& r = font_.glyphRects[c - 32];
    return (r[2] - r[0]) * font_.atlasWidth();
  }
  float H(char c) const {
    const auto& r = font_.glyphRects[c - 32];
    return (r[3] - r[1]) * font_.atlasHeight();
  }

  GraphicsSystemPtr system_;
  std::shared_ptr<recording::Log> log_;
  DevicePtr device_;
  CTextFont font_{"Arial", 12, font_flags::kBold};
};

TEST_F(TextFont, AtlasHoldsEveryPrintableGlyphInItsOwnCell) {
  EXPECT_EQ(font_.textScale, 1.0f);
  ASSERT_NE(font_.atlas(), nullptr);
  SurfaceDesc desc;
  font_.atlas()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.width, 256u);
  EXPECT_EQ(desc.height, 256u);
  EXPECT_EQ(desc.format, kFormatA4R4G4B4);
  EXPECT_EQ(desc.pool, uint32_t(kPoolManaged));
  EXPECT_EQ(font_.atlas()->GetLevelCount(), 1u);

  // Texels are white with some alpha, or fully clear.
  const TextureLevel& level = font_.atlas()->level(0);
  // A texel is 16 bits, so a row of 256 takes 512 bytes. Rows are copied one by one because the
  // level's pitch may be larger than that.
  std::vector<uint16_t> texels(256 * 256);
  for (uint32_t y = 0; y < 256; ++y)
    std::memcpy(&texels[y * 256], level.bytes.data() + y * level.pitch, 512);
  // The low twelve bits are the colour and the top four the alpha. 0xFFFF and 0x1FFF pass, while
  // 0x0FFF, white with no alpha, does not: a clear texel must be exactly zero.
  for (uint16_t t : texels) ASSERT_TRUE(t == 0 || ((t & 0x0FFF) == 0x0FFF && t >= 0x1000)) << t;

  // Cells in character order, one texel apart, all of the line height, inside the atlas.
  const float lineHeight = H(' ');
  EXPECT_GE(lineHeight, 16.0f);
  EXPECT_LE(lineHeight, 20.0f);
  int rows = 1;
  // Counts the texels in a glyph's cell that are not clear.
  auto inkIn = [&](int c) {
    const auto& r = font_.glyphRects[c - 32];
    int ink = 0;
    for (uint32_t y = uint32_t(r[1] * 256); y < uint32_t(r[3] * 256); ++y)
      for (uint32_t x = uint32_t(r[0] * 256); x < uint32_t(r[2] * 256); ++x)
        ink += texels[y * 256 + x] != 0;
    return ink;
  };
  // Starts after the space because each cell is compared with the one before it; the space gives
  // the line height and is checked for ink separately.
  for (int c = 33; c <= 126; ++c) {
    const auto& prev = font_.glyphRects[c - 33];
    const auto& r = font_.glyphRects[c - 32];
    EXPECT_EQ(H(char(c)), lineHeight);
    EXPECT_GT(W(char(c)), 0.0f) << c;
    EXPECT_LE(r[2], 1.0f);
    EXPECT_LE(r[3], 1.0f);
    if (r[1] == prev[1]) {
      // Exact comparison works because a whole texel position divided by 256 has an exact float
      // value.
      EXPECT_EQ(r[0] * 256, prev[2] * 256 + 1) << c;
    } else {
      ++rows;
      EXPECT_EQ(r[0], 0.0f) << c;
      EXPECT_EQ(r[1] * 256, prev[1] * 256 + lineHeight + 1) << c;
      // The same rule as in the layout test: a cell needs its width and one texel of gap. If the
      // previous cell ended at 250, the next would start at 251, and a width of 5 would need 251 +
      // 5 + 1 = 257, so it wraps.
      EXPECT_GT(prev[2] * 256 + 1 + W(char(c)) + 1, 256.0f) << c;  // it did not fit
    }
    EXPECT_GT(inkIn(c), 0) << c;
  }
  EXPECT_EQ(inkIn(' '), 0);
  EXPECT_GE(rows, 3);
  // Bold wide letters are wider than narrow ones.
  EXPECT_GT(W('W'), W('i') * 2);
}

TEST_F(TextFont, RestoreMakesTheVertexBufferAndTwoStateBlocks) {
  CTextFont font("Arial", 12, font_flags::kBold);
  ASSERT_EQ(font.CreateGlyphTexture(device_.get()), status::kOk);
  ASSERT_EQ(font.RestoreTextObjects(), status::kOk);
  const VertexBuffer* vb = font.vertexBuffer();
  ASSERT_NE(vb, nullptr);
  // Room for one batch: 50 characters of 6 vertices at 28 bytes each, 50 * 6 * 28 = 8400.
  EXPECT_EQ(vb->length(), 8400u);
  EXPECT_EQ(vb->usage(), usage::kDynamic | usage::kWriteOnly);
  EXPECT_EQ(vb->pool(), kPoolDefault);
  EXPECT_EQ(log_->Count("EndStateBlock"), 2);

  // Invalidating gives up the buffer and the state blocks but keeps the atlas, which is in the
  // managed pool. That is why a restore alone is enough to draw again further down. In Direct3D,
  // default-pool resources have to be released before a device reset.
  EXPECT_EQ(font.InvalidateTextObjects(), status::kOk);
  EXPECT_EQ(font.vertexBuffer(), nullptr);
  EXPECT_EQ(log_->Count("DeleteStateBlock"), 2);
  EXPECT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, "A", 0), status::kFail);
  EXPECT_TRUE(log_->draws.empty());
  // Restored again, it draws again.
  ASSERT_EQ(font.RestoreTextObjects(), status::kOk);
  device_->BeginScene();
  EXPECT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, "A", 0), status::kOk);
  EXPECT_EQ(log_->draws.size(), 1u);

  font.InvalidateTextObjects();
  EXPECT_EQ(font.DeleteTextObjects(), status::kOk);
  EXPECT_EQ(font.device(), nullptr);
  EXPECT_EQ(font.atlas(), nullptr);
  // The successful draw above is still in the log and would hide whether the next call draws
  // something.
  log_->Clear();
  EXPECT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, "A", 0), status::kFail);
  EXPECT_TRUE(log_->draws.empty());
}

TEST_F(TextFont, WithoutADeviceNothingIsDrawn) {
  CTextFont font("Arial", 12, font_flags::kBold);
  EXPECT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, "A", 0), status::kFail);
  EXPECT_EQ(font.RestoreTextObjects(), status::kFail);
  // With nothing to release this still succeeds, so it can be called on a font that never got a
  // device.
  EXPECT_EQ(font.InvalidateTextObjects(), status::kOk);
  EXPECT_TRUE(log_->draws.empty());
}

TEST_F(TextFont, DrawsWithTheTextStatesAndPutsTheCallersBack) {
  // These values differ from those the text needs, so a state that the font forgets to set, or to
  // put back, shows up below.
  device_->SetRenderState(kRsZEnable, 1);
  device_->SetRenderState(kRsAlphaBlendEnable, 0);
  device_->SetRenderState(kRsCullMode, kCullNone);
  device_->SetRenderState(kRsFogEnable, 1);
  device_->SetTextureStageState(0, kTssMinFilter, kTexfLinear);
  device_->SetTextureStageState(1, kTssColorOp, kTopModulate);
  // A copy taken by value, so it keeps the caller's states while the device's own change.
  const DeviceState before = device_->state();

  // The second pass runs on the same device, so it also starts from what the first one put back.
  for (int flags : {0, font_flags::kFilterLinear}) {
    SCOPED_TRACE(flags);
    Draw(4, 4, "Hi", flags);
    ASSERT_EQ(log_->draws.size(), 1u);
    const recording::DrawRecord& d = log_->draws[0];
    EXPECT_EQ(d.format, fvf::kScreenColorTextured);
    EXPECT_EQ(d.stride, 28u);
    EXPECT_EQ(d.type, kPtTriangleList);
    // Two characters, two triangles each.
    EXPECT_EQ(d.primitiveCount, 4u);
    EXPECT_EQ(d.state.textures[0].get(), font_.atlas());
    const auto& rs = d.state.renderStates;
    // With an opaque colour, the alpha test at 8 drops clear texels but keeps the faintest ink,
    // since the lowest non-zero 4-bit alpha expands to 255 / 15 = 17.
    const std::pair<RenderState, uint32_t> states[] = {
        {kRsAlphaBlendEnable, 1},
        {kRsSrcBlend, kBlendSrcAlpha},
        {kRsDestBlend, kBlendInvSrcAlpha},
        {kRsAlphaTestEnable, 1},
        {kRsAlphaRef, 8},
        {kRsAlphaFunc, kCmpGreaterEqual},
        {kRsFillMode, kFillSolid},
        {kRsCullMode, kCullCcw},
        {kRsZEnable, 0},
        {kRsStencilEnable, 0},
        {kRsClipping, 1},
        {kRsEdgeAntialias, 0},
        {kRsClipPlaneEnable, 0},
        {kRsVertexBlend, 0},
        {kRsIndexedVertexBlendEnable, 0},
        {kRsFogEnable, 0},
    };
    for (auto [state, value] : states) EXPECT_EQ(rs[state], value) << state;
    const auto& s0 = d.state.stageStates[0];
    const uint32_t filter = flags ? kTexfLinear : kTexfPoint;
    const std::pair<TextureStageState, uint32_t> stage0[] = {
        {kTssColorOp, kTopModulate}, {kTssColorArg1, kTaTexture},    {kTssColorArg2, kTaDiffuse},
        {kTssAlphaOp, kTopModulate}, {kTssAlphaArg1, kTaTexture},    {kTssAlphaArg2, kTaDiffuse},
        {kTssMinFilter, filter},     {kTssMagFilter, filter},        {kTssMipFilter, kTexfNone},
        {kTssTexCoordIndex, 0},      {kTssTextureTransformFlags, 0},
    };
    for (auto [state, value] : stage0) EXPECT_EQ(s0[state], value) << state;
    // Turning stage 1 off ends the texture chain, so the caller's modulate there has no effect on
    // the text.
    EXPECT_EQ(d.state.stageStates[1][kTssColorOp], kTopDisable);
    EXPECT_EQ(d.state.stageStates[1][kTssAlphaOp], kTopDisable);

    EXPECT_EQ(device_->state().renderStates, before.renderStates);
    EXPECT_EQ(device_->state().stageStates, before.stageStates);
    EXPECT_EQ(device_->state().textures[0], before.textures[0]);
  }
}

TEST_F(TextFont, GlyphQuadsAbutAndSitHalfAPixelUpAndLeft) {
  const auto v = Draw(10, 20, "AB");
  ASSERT_EQ(v.size(), 12u);
  const auto& a = font_.glyphRects['A' - 32];
  const auto& b = font_.glyphRects['B' - 32];
  const float wa = W('A'), wb = W('B'), h = H('A');
  // Each glyph is two triangles: bottom left, top left, bottom right, then top right, bottom
  // right, top left. Both run clockwise on screen, so culling counter-clockwise faces keeps them.
  // Direct3D of this style puts pixel centres at whole coordinates, so the left edge at 10 - 0.5 =
  // 9.5 lines texel centres up with pixel centres. B starts exactly where A ends; the gap between
  // atlas cells does not reach the screen.
  const TextVertex want[12] = {
      {9.5f, 19.5f + h, 0.9f, 1, 0xFFFFFF00, a[0], a[3]},
      {9.5f, 19.5f, 0.9f, 1, 0xFFFFFF00, a[0], a[1]},
      {9.5f + wa, 19.5f + h, 0.9f, 1, 0xFFFFFF00, a[2], a[3]},
      {9.5f + wa, 19.5f, 0.9f, 1, 0xFFFFFF00, a[2], a[1]},
      {9.5f + wa, 19.5f + h, 0.9f, 1, 0xFFFFFF00, a[2], a[3]},
      {9.5f, 19.5f, 0.9f, 1, 0xFFFFFF00, a[0], a[1]},
      {9.5f + wa, 19.5f + h, 0.9f, 1, 0xFFFFFF00, b[0], b[3]},
      {9.5f + wa, 19.5f, 0.9f, 1, 0xFFFFFF00, b[0], b[1]},
      {9.5f + wa + wb, 19.5f + h, 0.9f, 1, 0xFFFFFF00, b[2], b[3]},
      {9.5f + wa + wb, 19.5f, 0.9f, 1, 0xFFFFFF00, b[2], b[1]},
      {9.5f + wa + wb, 19.5f + h, 0.9f, 1, 0xFFFFFF00, b[2], b[3]},
      {9.5f + wa, 19.5f, 0.9f, 1, 0xFFFFFF00, b[0], b[1]},
  };
  for (int i = 0; i < 12; ++i) EXPECT_EQ(v[i], want[i]) << i;
}

TEST_F(TextFont, LongStringsDrawInBatchesOfFiftyCharacters) {
  std::string text;
  // Codes run from 33 to 122, with no control characters or newlines, so each of the 120
  // characters yields a quad: 50 + 50 + 20, or 100, 100 and 40 triangles.
  for (int i = 0; i < 120; ++i) text += char('!' + i % 90);
  const auto all = Draw(3, 7, text.c_str());
  ASSERT_EQ(log_->draws.size(), 3u);
  EXPECT_EQ(log_->draws[0].primitiveCount, 100u);
  EXPECT_EQ(log_->draws[1].primitiveCount, 100u);
  EXPECT_EQ(log_->draws[2].primitiveCount, 40u);
  for (const auto& d : log_->draws) EXPECT_EQ(d.state.textures[0].get(), font_.atlas());

  // The same quads as the three pieces drawn one after the other at their own positions.
  std::vector<TextVertex> pieces;
  // Carries the pen across the pieces as DrawString does across its batches, so a batch that lost
  // or restarted the position would break the comparison.
  float x = 3;
  for (int start : {0, 50, 100}) {
    const std::string piece = text.substr(start, 50);
    const auto v = Draw(x, 7, piece.c_str());
    EXPECT_EQ(log_->draws.size(), 1u);
    pieces.insert(pieces.end(), v.begin(), v.end());
    for (char c : piece) x += W(c);
  }
  EXPECT_EQ(all, pieces);

  // Exactly fifty characters fill one batch and leave none over.
  Draw(0, 0, text.substr(0, 50).c_str());
  // The batch becomes full on the last character; a second record here would mean an empty draw
  // was sent after it.
  EXPECT_EQ(log_->draws.size(), 1u);
}

TEST_F(TextFont, NewlineStartsALowerLineAtTheStartingX) {
  const auto v = Draw(10, 20, "AB\nC");
  ASSERT_EQ(v.size(), 18u);
  const auto c = Draw(10, 20 + H(' '), "C");
  // Skips the 12 vertices of A and B; what is left must match C drawn alone one line lower.
  EXPECT_EQ(std::vector<TextVertex>(v.begin() + 12, v.end()), c);
  EXPECT_EQ(v[13].x, 9.5f);
  EXPECT_EQ(v[13].y, 19.5f + H(' '));

  // Newlines move the pen but make no quads, and the call still succeeds without sending an empty
  // batch.
  Draw(10, 20, "\n\n");
  EXPECT_TRUE(log_->draws.empty());
}

TEST_F(TextFont, ControlAndHighBytesDrawNothingAndDoNotAdvance) {
  const auto plain = Draw(5, 5, "AB");
  // The literal is split because a hex escape takes in as many hex digits as follow, and A and B
  // are hex digits: "\x01A" would be a single escape. Where char is signed, bytes from 0x80 up are
  // negative, so they have to be rejected before they can index the glyph table.
  const auto skipped = Draw(5, 5,
                            "\x01"
                            "A\t\x7f\x80\xe9\xff"
                            "B\x1f");
  EXPECT_EQ(skipped, plain);
  Draw(5, 5, "\x7f\x80\xff\x05");
  EXPECT_TRUE(log_->draws.empty());
  Draw(5, 5, "");
  EXPECT_TRUE(log_->draws.empty());
}

// A device whose textures cannot be 256 wide gets a smaller atlas; on screen the glyphs keep
// their size, and so do the lines.
TEST(TextFontSmallDevice, ShrunkAtlasKeepsTheScreenSize) {
  // Lowers the limit for each device type of the first adapter. With height 12 and a limit of 128,
  // this is the 128 and 0.5 row of the size table above.
  recording::Options options;
  for (auto& t : options.report.adapters[0].deviceTypes)
    t.caps.maxTextureWidth = t.caps.maxTextureHeight = 128;
  std::shared_ptr<recording::Log> log;
  GraphicsSystemPtr system;
  DevicePtr device;
  ASSERT_EQ(test_devices::MakeRecordingDevice(&system, &device, &log,
                                              test_devices::Windowed({.depth = false}), options),
            status::kOk);
  CTextFont font("Arial", 12, font_flags::kBold);
  ASSERT_EQ(font.CreateGlyphTexture(device.get()), status::kOk);
  EXPECT_EQ(font.atlasWidth(), 128u);
  EXPECT_EQ(font.textScale, 0.5f);
  ASSERT_EQ(font.RestoreTextObjects(), status::kOk);
  device->BeginScene();
  // A space has no ink but still gets a quad, so two spaces on two lines give 12 vertices in one
  // draw.
  ASSERT_EQ(font.DrawString(0, 0, 0xFFFFFFFF, " \n ", 0), status::kOk);
  ASSERT_EQ(log->draws.size(), 1u);
  const auto v = Vertices(log->draws[0]);
  const auto& space = font.glyphRects[0];
  // The atlas cell is half size, and dividing by the scale brings back the screen size: a cell 9
  // texels high would cover 18 pixels. Vertices 1 and 7 are the top left corners of the two quads.
  const float screenHeight = (space[3] - space[1]) * 128 / 0.5f;
  EXPECT_EQ(v[0].y - v[1].y, screenHeight);  // the first quad's height
  EXPECT_EQ(v[7].y, v[1].y + screenHeight);  // the second line starts just below it
}

}  // namespace
