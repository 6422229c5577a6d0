// SPDX-License-Identifier: GPL-3.0-or-later
// The strip, the title bar and the Control Panel drawn through the OpenGL backend on EGL
// surfaceless: each button's art lands unscaled on the pixels its hit rectangle covers.
#include <gtest/gtest.h>

#include "shell/graphics/gl/gl_backend.h"
#include "tests/app/app_fixture.h"
#include "tests/support/test_devices.h"
#include "view/view_layout.h"

namespace {

constexpr uint32_t kClear = 0xFF102030;

class ViewRender : public AppFixture {
 protected:
  void SetUp() override {
    createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    ASSERT_EQ(CreateApp(), status::kOk);
    ASSERT_TRUE(app->art.sprite);
    ASSERT_NO_FATAL_FAILURE(LoadViewArt());
    w = W();
    h = H();
  }

  void Read(const char* png) {
    ASSERT_EQ(app->device->ReadBackBuffer(&pixels, &pw, &ph), status::kOk);
    ASSERT_EQ(int(pw), w);
    test_devices::DumpPng(device(), png);
  }
  uint32_t Pixel(int x, int y) const { return pixels[size_t(y) * pw + x] | 0xFF000000; }

  // Every pixel of the rectangle shows the bitmap drawn at `at`, texel for texel.
  void ExpectArt(const common::ScreenRect& r, int bitmap, view::Point at, const char* name) {
    const gfx::Texture* t = app->UiTexture(bitmap);
    int inked = 0, wrong = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const uint32_t texel = t->PixelArgb(x - at.x, y - at.y);
        if (texel >> 24 == 0) continue;  // transparent: the clear colour shows
        ++inked;
        wrong += Pixel(x, y) != (texel | 0xFF000000);
      }
    EXPECT_GT(inked, 0) << name << ": no art under the hit rectangle";
    EXPECT_EQ(wrong, 0) << name;
  }

  std::vector<uint32_t> pixels;
  uint32_t pw = 0, ph = 0;
  int w = 0, h = 0;
};

TEST_F(ViewRender, TheStripsButtonsAreDrawnUnderTheirHitRectangles) {
  app->modes.currentPlane = 2;
  app->device->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, kClear, 1.0f, 0);
  ASSERT_EQ(app->device->BeginScene(), status::kOk);
  ASSERT_EQ(app->DrawViewButtons(), status::kOk);
  app->device->EndScene();
  Read("view_strip.png");
  const view::Point stripAt{w + view::kStripAt.x, h + view::kStripAt.y};
  for (const view::StripButton& b : view::kStripButtons) {
    // The underbar lies over the strip below P2, so leave P2's lower rows to it.
    common::ScreenRect r = view::StripArea(b.area, w, h);
    if (b.action == view::StripAction::Plane2) r.bottom = h - 33;
    ExpectArt(r, view::kStripBitmap, stripAt, b.name);
  }
  // Right of the strip the scene shows through.
  EXPECT_EQ(Pixel(w - 20, h - 50), kClear);
  // The title bar runs across the top.
  EXPECT_NE(Pixel(5, 5), kClear);
  EXPECT_NE(Pixel(w - 5, 5), kClear);
}

TEST_F(ViewRender, ThePanelsItemsAreDrawnUnderTheirHitRectangles) {
  app->mouse.mouseX = app->mouse.mouseY = 0;
  const view::Point o = view::PanelOrigin(w, h);
  // The selection frame overlaps its button's edge: look at each button while another is framed.
  for (int shop : {1, 0}) {
    app->modes.designShopOn = shop;
    app->modes.paintBoothOn = !shop;
    app->device->Clear(gfx::clear::kTarget | gfx::clear::kZBuffer, kClear, 1.0f, 0);
    ASSERT_EQ(app->device->BeginScene(), status::kOk);
    ASSERT_EQ(app->RenderControlPanel(), status::kOk);
    Read(shop ? "control_panel.png" : "control_panel_booth.png");
    for (const view::PanelItem& item : view::kPanelItems) {
      const bool framed =
          item.action == (shop ? view::PanelAction::Workshop : view::PanelAction::PaintBooth);
      if (!framed) ExpectArt(item.area.Moved(o.x, o.y), view::kPanelBitmap, o, item.name);
    }
  }
}

}  // namespace
