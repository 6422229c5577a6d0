// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own frames through the OpenGL backend on EGL (no display): both planes from
// the embedded meshes in their default paint, and the canopy's colour blend. Each test writes
// a PNG of what it checked next to the test binary.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/graphics/gl/gl_backend.h"
#include "tests/app/app_fixture.h"
#include "tests/support/test_devices.h"

namespace {

constexpr uint32_t kViewBlue = 0x5070A8;

class ProgramRender : public AppFixture {
 protected:
  std::vector<uint32_t> pixels;
  uint32_t width = 0, height = 0;

  void SetUp() override {
    createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    ASSERT_EQ(CreateApp(), status::kOk);
    // The 3D view of plane 1, past the welcome screen.
    app->introPending = 0;
    app->modes.welcomeOn = 0;
    app->modes.designShopOn = 0;
    app->modes.viewButtonsOn = 0;
    app->modes.currentPlane = 1;
  }

  void Draw(const char* png) {
    ASSERT_EQ(app->DrawFrame(), status::kOk);
    ASSERT_EQ(app->device->ReadBackBuffer(&pixels, &width, &height), status::kOk);
    test_devices::DumpPng(app->device.get(), png);
  }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[y * width + x] & 0xFFFFFF; }
  static bool Red(uint32_t c) {
    return ((c >> 16) & 0xFF) > 150 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
  }
  // Pixels of a column range that show something other than the clear colour, and the red
  // ones among them.
  std::pair<int, int> Covered(uint32_t x0, uint32_t x1) const {
    int covered = 0, red = 0;
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = x0; x < x1; ++x) {
        if (At(x, y) == kViewBlue) continue;
        ++covered;
        red += Red(At(x, y));
      }
    return {covered, red};
  }
};

TEST_F(ProgramRender, BothPlanesInTheirDefaultPaintSideBySide) {
  app->HandleMessage(app->window, platform::msg::kCommand, 40032, 0);  // side by side
  ASSERT_EQ(app->modes.sideBySideOn, 1);
  ASSERT_EQ(app->AdvanceFrame(), status::kOk);
  Draw("program_render_side_by_side.png");
  // Each half holds one plane, red and white like the Cap 232's default scheme.
  const auto [left, leftRed] = Covered(0, width / 2);
  const auto [right, rightRed] = Covered(width / 2, width);
  EXPECT_GT(left, 2000);
  EXPECT_GT(right, 2000);
  EXPECT_GT(leftRed, 200);
  EXPECT_GT(rightRed, 200);
}

TEST_F(ProgramRender, PilotShowsThroughATransparentCanopyOnly) {
  ASSERT_EQ(app->AdvanceFrame(), status::kOk);
  app->view.canopyOpaque = 0;
  Draw("program_render_canopy_transparent.png");
  const std::vector<uint32_t> transparent = pixels;
  app->view.canopyOpaque = 1;
  Draw("program_render_canopy_opaque.png");
  const std::vector<uint32_t> opaque = pixels;

  // The same frames without the pilot.
  app->PartMesh(1, PartKind::PILOT)->Destroy();
  app->view.canopyOpaque = 0;
  Draw("program_render_canopy_no_pilot.png");
  const std::vector<uint32_t> transparentNoPilot = pixels;
  app->view.canopyOpaque = 1;
  Draw("program_render_canopy_opaque_no_pilot.png");
  const std::vector<uint32_t> opaqueNoPilot = pixels;

  int pilotSeen = 0, canopyDiffers = 0;
  for (size_t i = 0; i < pixels.size(); ++i) {
    pilotSeen += (transparent[i] & 0xFFFFFF) != (transparentNoPilot[i] & 0xFFFFFF);
    canopyDiffers += (transparent[i] & 0xFFFFFF) != (opaque[i] & 0xFFFFFF);
  }
  EXPECT_GT(pilotSeen, 30) << "the pilot does not show through the transparent canopy";
  EXPECT_GT(canopyDiffers, pilotSeen);
  EXPECT_EQ(opaque, opaqueNoPilot) << "the pilot shows through the opaque canopy";
}

}  // namespace
