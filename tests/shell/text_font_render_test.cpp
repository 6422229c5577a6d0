// SPDX-License-Identifier: GPL-3.0-or-later
// The on-screen font through the OpenGL backend on an EGL surfaceless context: a string lands
// texel for texel where its glyph quads say, blended by the atlas alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "shell/text_font.h"
#include "tests/support/test_devices.h"

namespace {

using namespace gfx;

// Draws two lines of text through an OpenGL device, reads the frame back and compares it pixel by
// pixel with an image built on the CPU from the font's own atlas and glyph rectangles. The fixture
// creates the device and the font and opens the scene, and the test ends the scene before it reads
// the frame. The suite runs once for each of two device types.
constexpr uint32_t kW = 200, kH = 56;

class TextRender : public ::testing::TestWithParam<DeviceType> {
 protected:
  void SetUp() override {
    ASSERT_EQ(test_devices::MakeEglDevice(kW, kH, GetParam(), &system_, &device_), status::kOk)
        << "EGL surfaceless OpenGL 3.3 device";
    // The atlas comes first because it ties the font to the device; restoring a font that has no
    // device fails.
    ASSERT_EQ(font_.CreateGlyphTexture(device_.get()), status::kOk);
    ASSERT_EQ(font_.RestoreTextObjects(), status::kOk);
    ASSERT_EQ(device_->BeginScene(), status::kOk);
  }

  // Alpha of an atlas texel, 0..255.
  uint32_t AtlasAlpha(uint32_t x, uint32_t y) const { return font_.atlas()->PixelArgb(x, y) >> 24; }

  // Members are destroyed in reverse order, so the font goes before the device and the device
  // before the system.
  GraphicsSystemPtr system_;
  DevicePtr device_;
  CTextFont font_{"Arial", 12, font_flags::kBold};
};

TEST_P(TextRender, GlyphsLandOnTheirPixelsWithTheAtlasCoverage) {
  constexpr uint32_t kBackground = 0x000040, kColour = 0xFFFFFF00;
  device_->Clear(clear::kTarget | clear::kZBuffer, 0xFF000000 | kBackground, 1.0f, 0);
  device_->SetRenderState(kRsZEnable, 1);  // text must draw whatever the depth test says
  // The string given to DrawString below, split at its newline; the two must stay the same.
  const char* lines[] = {"Wingloft 1.3", "Ag_|~@"};
  const int x0 = 7, y0 = 3;
  ASSERT_EQ(font_.DrawString(float(x0), float(y0), kColour, "Wingloft 1.3\nAg_|~@", 0),
            status::kOk);
  device_->EndScene();
  test_devices::Frame frame;
  ASSERT_EQ(test_devices::ReadFrame(*device_, &frame), status::kOk);
  ASSERT_EQ(frame.width, kW);
  test_devices::DumpPng(device_.get(), "text_render.png");

  // The expected frame from the atlas: each glyph cell copied 1:1 to its quad.
  std::vector<uint32_t> alpha(kW * kH, 0);
  // Glyph rectangles are fractions of the atlas, so sizes are scaled back to texels and rounded to
  // drop float error.
  const uint32_t lineHeight = uint32_t(
      std::lround((font_.glyphRects[0][3] - font_.glyphRects[0][1]) * font_.atlasHeight()));
  int inked = 0;
  for (int line = 0; line < 2; ++line) {
    uint32_t x = x0;
    const uint32_t y = y0 + line * lineHeight;
    for (const char* p = lines[line]; *p; ++p) {
      const auto& r = font_.glyphRects[*p - 32];
      const uint32_t ax = uint32_t(std::lround(r[0] * font_.atlasWidth()));
      const uint32_t ay = uint32_t(std::lround(r[1] * font_.atlasHeight()));
      const uint32_t cw = uint32_t(std::lround((r[2] - r[0]) * font_.atlasWidth()));
      for (uint32_t j = 0; j < lineHeight; ++j)
        for (uint32_t i = 0; i < cw; ++i) {
          alpha[(y + j) * kW + x + i] = AtlasAlpha(ax + i, ay + j);
          inked += alpha[(y + j) * kW + x + i] != 0;
        }
      x += cw;
    }
  }
  // Guards against an empty atlas, which would make the expected frame plain background and let a
  // blank result pass.
  ASSERT_GT(inked, 200);
  for (uint32_t y = 0; y < kH; ++y)
    for (uint32_t x = 0; x < kW; ++x) {
      const uint32_t a = alpha[y * kW + x];
      // Source-alpha blending of yellow over dark blue, with 127 added to round to nearest. Alpha
      // 136 gives red and green 136 and blue (64 * 119 + 127) / 255 = 30.
      const uint32_t want[3] = {(0xFF * a + 127) / 255, (0xFF * a + 127) / 255,
                                (0x40 * (255 - a) + 127) / 255};
      const uint32_t got = frame.At(x, y);
      const uint32_t have[3] = {(got >> 16) & 255, (got >> 8) & 255, got & 255};
      for (int c = 0; c < 3; ++c)
        ASSERT_LE(std::abs(int(have[c]) - int(want[c])), 2)
            << x << "," << y << " channel " << c << " alpha " << a << " got " << std::hex << got;
    }
}

INSTANTIATE_TEST_SUITE_P(BothDevices, TextRender,
                         ::testing::Values(kDeviceHardware, kDeviceReference),
                         [](const auto& info) {
                           return info.param == kDeviceHardware ? "Hardware" : "Reference";
                         });

}  // namespace
