// SPDX-License-Identifier: GPL-3.0-or-later
// The Design Workshop screen rendered through the OpenGL backend (EGL, no display): the art
// and the values land on their pixels. WINGLOFT_TEST_PNG_DIR keeps a picture of each state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "shell/graphics/gl/gl_backend.h"
#include "tests/app/app_fixture.h"
#include "tests/support/test_devices.h"

namespace {

class WorkshopRender : public AppFixture {
 protected:
  void SetUp() override {
    createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    ASSERT_EQ(CreateApp(), status::kOk);
    for (int slot = 0; slot < kSpriteTextureCount; ++slot)
      if (!app->art.spriteTexture[slot]) {
        ASSERT_EQ(LoadBitmap(kSpriteTextureIds[slot], &app->art.spriteTexture[slot]), status::kOk);
      }
    if (!app->textFont->atlas()) {
      ASSERT_EQ(app->textFont->CreateGlyphTexture(device()), status::kOk);
      ASSERT_EQ(app->textFont->RestoreTextObjects(), status::kOk);
    }
    if (!app->art.sprite) {
      ASSERT_EQ(gfx::D3DXCreateSprite(device(), &app->art.sprite), status::kOk);
    }
    app->modes.designShopOn = 1;
  }

  // Renders one frame and returns its pixels (0xAARRGGBB, rows from the top).
  std::vector<uint32_t> Render(const char* name) {
    EXPECT_EQ(app->RenderDesignShop(), status::kOk);
    test_devices::DumpPng(device(), std::string(name) + ".png");
    test_devices::Frame frame;
    EXPECT_EQ(test_devices::ReadFrame(*device(), &frame), status::kOk);
    width = int(frame.width);
    height = int(frame.height);
    return frame.pixels;
  }
  uint32_t At(const std::vector<uint32_t>& p, int x, int y) const {
    return p[size_t(y) * width + x] & 0xFFFFFF;
  }
  // How many pixels of a rectangle have about this colour.
  int CountNear(const std::vector<uint32_t>& p, int x0, int y0, int x1, int y1,
                uint32_t colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t c = At(p, x, y);
        bool near = true;
        for (int shift : {0, 8, 16})
          near = near && std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) < 40;
        n += near;
      }
    return n;
  }
  int width = 0, height = 0;
};

TEST_F(WorkshopRender, BaseModelScreenShowsThePanelsOnTheBackground) {
  const std::vector<uint32_t> p = Render("workshop_base_model");
  ASSERT_GE(height, 600);
  const int v = width / 2;
  // Nothing is drawn at the bottom left: the clear colour.
  EXPECT_EQ(At(p, 5, height - 5), 0x9090A0u);
  // The title bar spans the width, the panels and buttons cover their places.
  EXPECT_NE(At(p, width - 3, 10), 0x9090A0u);
  EXPECT_NE(At(p, v - 340 + 4, 124), 0x9090A0u);   // fuselage Replace radio
  EXPECT_NE(At(p, v + 250 + 28, 470), 0x9090A0u);  // Help
  EXPECT_NE(At(p, v + 230 + 64, 548 - (height < 650 ? 25 : 0)), 0x9090A0u);  // Next Step
}

TEST_F(WorkshopRender, SizePanelPrintsTheValuesInTheirBoxes) {
  app->workshop.sizeWingOn() = 1;
  app->design.partSizeChange[3] = 2.4999988f;     // Width 50
  app->design.partSizeChange[4] = -0.950000167f;  // Height -19
  const std::vector<uint32_t> p = Render("workshop_size_panel");
  const int v = width / 2, o = height < 650 ? 25 : 0;
  // Value text in its colour, inside the boxes right of w + 16.
  EXPECT_GT(CountNear(p, v + 14, 130 - o, v + 50, 148 - o, 0x004080), 8);  // Width
  EXPECT_GT(CountNear(p, v + 14, 220 - o, v + 50, 238 - o, 0x004080), 8);  // Height
  // The group's name in its own colour.
  EXPECT_GT(CountNear(p, v - 22, 92 - o, v + 30, 110 - o, 0xA03000), 8);
}

// Two-digit negative values start further left and still sit in their boxes.
TEST_F(WorkshopRender, PositionPanelKeepsNegativeValuesInTheirBoxes) {
  app->workshop.positionStabOn() = 1;
  app->design.partPositionChange[4] = 0.5f;   // 10 steps back: shown -10
  app->design.partPositionChange[5] = -0.5f;  // 10 steps lower: shown -10
  const std::vector<uint32_t> p = Render("workshop_position_panel");
  const int v = width / 2, o = height < 650 ? 25 : 0;
  for (int row : {130, 175}) {
    EXPECT_GT(CountNear(p, v + 11, row - o, v + 50, row - o + 18, 0x004080), 8) << row;
    // The box's white field begins left of the text; nothing of the text spills left of it.
    EXPECT_EQ(CountNear(p, v, row - o, v + 11, row - o + 18, 0x004080), 0) << row;
  }
}

}  // namespace
