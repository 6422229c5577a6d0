// SPDX-License-Identifier: GPL-3.0-or-later
// Real flight in the real loop on the headless clock: the flight model is stepped by the
// program's fixed motion steps, so the same seconds give the same flight, bit for bit, however
// fast frames are drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "common/ids.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;

class RealFlightLoop : public RunningAppFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRunning());
    ws.PostKey(app->window, 'D', true);  // to View Model
    Pump();
    ws.PostMessage(app->window, msg::kCommand, command::kFlightSimulator, 0);
    ws.PostMessage(app->window, msg::kCommand, command::kRealFlight, 0);
    Pump();
    ASSERT_EQ(app->flightSimOn, 1);
    ASSERT_EQ(app->view.realFlightOn, 1);
    app->view.speedLevel = 10;  // full throttle
  }

  // Back on the runway (Escape), then a take-off run of `seconds` at `fps`.
  gfx::Matrix FlyFrom(int fps, double seconds) {
    ws.PostKey(app->window, vk::kEscape, true);
    Pump();
    FramesAt(60, 0.5);  // standing: nothing moves
    ws.PostKey(app->window, vk::kSpace, true);
    ws.PostKey(app->window, vk::kSpace, false);
    Pump();
    EXPECT_EQ(app->view.flying, 1);
    FramesAt(fps, seconds);
    return app->view.fuselageWorld;
  }
};

TEST_F(RealFlightLoop, SameTimeSameFlightBitForBitAtAnyFrameRate) {
  const gfx::Matrix at60 = FlyFrom(60, 6.0);
  EXPECT_GT(at60.m[3][1], 5.0f) << "the plane did not climb away";
  for (int fps : {30, 240, 45}) EXPECT_EQ(FlyFrom(fps, 6.0), at60) << fps << " fps";
}

}  // namespace
