// SPDX-License-Identifier: GPL-3.0-or-later
// Window resizes on the OpenGL backend (EGL, no display): each interactive resize resets the
// device through the shell's own path, and the next frame's background covers the new back
// buffer with no GL error. WINGLOFT_ROBUST_RESIZES sets the count (100), WINGLOFT_ROBUST_SEED
// the sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "shell/graphics/gl/gl_backend.h"
#include "tests/app/running_app_fixture.h"
#include "tests/support/test_devices.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

constexpr uint32_t kViewClear = 0x5070A8;

class RobustResize : public RunningAppFixture {
 protected:
  void SetUp() override {
    createGraphics = [] { return gfx::gl::CreateGraphicsSystem(); };
    ws.secondsPerPeek = 0.005;
  }
};

TEST_F(RobustResize, EveryResizeResetsTheDeviceAndTheBackgroundFillsTheNewSize) {
  const int count = EnvInt("WINGLOFT_ROBUST_RESIZES", 100);
  const unsigned seed = unsigned(EnvInt("WINGLOFT_ROBUST_SEED", 1));
  SCOPED_TRACE("seed " + std::to_string(seed));
  StartRunning();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(gfx::gl::RendererName(*app->device).empty());
  // The 3D view with the background image on.
  app->modes.designShopOn = 0;
  app->modes.viewButtonsOn = 0;
  ASSERT_EQ(app->modes.backgroundAvailable, 1);
  Command(40007);
  ASSERT_EQ(app->modes.backgroundOn, 1);

  std::mt19937 random(seed);
  std::uniform_int_distribution<int> width(100, 1300), height(100, 900);
  const platform::Rect frame = ws.AdjustWindowRect({0, 0, 0, 0}, app->windowStyle, true);
  ::testing::internal::CaptureStderr();
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE("resize " + std::to_string(i));
    // Now and then the same size again, which must not reset.
    const platform::Rect before = ws.GetClientRect(app->window);
    const int w = i % 10 == 9 ? before.Width() : width(random);
    const int h = i % 10 == 9 ? before.Height() : height(random);
    const platform::Rect place = ws.GetWindowRect(app->window);
    ws.DragResize(app->window, {place.left, place.top, place.left + w + frame.Width(),
                                place.top + h + frame.Height()});
    Pump();
    ASSERT_EQ(app->frameReady, 1);
    ASSERT_EQ(app->backBufferDesc.width, uint32_t(w));
    ASSERT_EQ(app->backBufferDesc.height, uint32_t(h));
    ws.AdvanceClock(0.02);
    ASSERT_EQ(app->RenderOneFrame(), status::kOk);

    test_devices::Frame f;
    ASSERT_EQ(test_devices::ReadFrame(*app->device, &f), status::kOk);
    ASSERT_EQ(f.width, uint32_t(w));
    ASSERT_EQ(f.height, uint32_t(h));
    // The quad reaches every edge: no pixel of the clear colour on the border rows and columns.
    int uncovered = 0;
    for (uint32_t x = 0; x < f.width; ++x)
      uncovered +=
          (f.At(x, 0) & 0xFFFFFF) == kViewClear || (f.At(x, f.height - 1) & 0xFFFFFF) == kViewClear;
    for (uint32_t y = 0; y < f.height; ++y)
      uncovered +=
          (f.At(0, y) & 0xFFFFFF) == kViewClear || (f.At(f.width - 1, y) & 0xFFFFFF) == kViewClear;
    ASSERT_EQ(uncovered, 0) << w << " x " << h;
  }
  const std::string reported = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(reported.find("Wingloft GL:"), std::string::npos) << reported;
  EXPECT_TRUE(ws.boxes().empty());
}

}  // namespace
