// SPDX-License-Identifier: GPL-3.0-or-later
// The booth's image drawn by the OpenGL backend (EGL, no display): texel for pixel at its
// corner, whatever the image holds.
#include <gtest/gtest.h>

#include "shell/graphics/gl/gl_backend.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/test_devices.h"

namespace {

class BoothRender : public PaintFixture {
 protected:
  void SetUp() override {
    createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    ASSERT_NO_FATAL_FAILURE(Start());
    app->modes.paintBoothOn = 1;
  }

  // Draws the panel on black and checks every pixel of the image area against the surface.
  void ExpectImageExact(int surface) {
    app->paint.currentSurface = surface;
    // One-pixel checks over the loaded image: a half-texel slip or any blending shows.
    gfx::Texture* image = Paint(1, surface);
    const int size = SurfaceSize(surface).value;
    for (int y = 0; y < size; y += 3)
      for (int x = (y / 3) % 2; x < size; x += 2)
        Put(image, x, y, 0xFF000000u | uint32_t(x * 977 + y * 131));
    ASSERT_EQ(device()->BeginScene(), status::kOk);
    device()->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(app->DrawPaintBooth(), status::kOk);
    device()->EndScene();
    test_devices::Frame frame;
    ASSERT_EQ(test_devices::ReadFrame(*device(), &frame), status::kOk);
    ASSERT_EQ(int(frame.width), W());
    // With an odd height the corner lies on a half pixel; the first row whose centre the
    // image covers is the next one.
    const int left = W() - 300, top = (H() + 1) / 2 - 160;
    int wrong = 0;
    for (int y = -1; y <= size; ++y)
      for (int x = -1; x <= size; ++x) {
        const uint32_t got = frame.At(uint32_t(left + x), uint32_t(top + y)) & 0xFFFFFF;
        const bool inside = x >= 0 && y >= 0 && x < size && y < size;
        // Outside: the black clear (nothing of the booth lies right next to the image).
        const uint32_t want = inside ? At(image, x, y) & 0xFFFFFF : 0;
        if (got != want && ++wrong <= 5)
          ADD_FAILURE() << "surface " << surface << " pixel " << x << "," << y << ": " << std::hex
                        << got << " want " << want;
      }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(BoothRender, TheImageIsDrawnTexelForPixelAtItsCorner) {
  ASSERT_NO_FATAL_FAILURE(Resize(800, 600));
  ExpectImageExact(FSE);
  ExpectImageExact(LST);
  ASSERT_NO_FATAL_FAILURE(Resize(801, 601));
  ExpectImageExact(RWB);
}

}  // namespace
