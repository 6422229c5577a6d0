// SPDX-License-Identifier: GPL-3.0-or-later
// The real loop on the headless clock: frames only when something changed or moves, paced to
// the refresh, and motion that covers the same ground in the same time at any frame rate (the
// Real flight model too, bit for bit).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "aircraft/catalogue.h"
#include "common/ids.h"
#include "tests/app/running_app_fixture.h"

namespace {

namespace msg = platform::msg;
namespace vk = platform::vk;

// A timer that only wakes the loop: the headless clock skips ahead to it while the loop
// sleeps, so time passes even when nothing else can happen.
constexpr uintptr_t kWakeTimer = 77;

class QuietLoop : public RunningAppFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRunning());
    ASSERT_TRUE(ws.SetTimer(app->window, kWakeTimer, 250));
    FramesOver(1.0);  // whatever start-up left to draw
  }

  double Now() { return app->FrameClock(ClockQuery::Absolute); }

  // Runs the loop for `seconds` of the headless clock; the frames drawn meanwhile.
  int FramesOver(double seconds) {
    const int before = app->framesDrawn();
    const double until = Now() + seconds;
    bool quit = false;
    ws.onPeek = [&] {
      if (!quit && Now() >= until) {
        quit = true;
        ws.PostQuitMessage(0);
      }
    };
    app->Run();
    ws.onPeek = nullptr;
    return app->framesDrawn() - before;
  }

  void Command(int id) {
    ws.PostMessage(app->window, msg::kCommand, static_cast<uintptr_t>(id), 0);
  }
};

TEST_F(QuietLoop, NothingChangesNothingIsDrawn) {
  EXPECT_EQ(FramesOver(10.0), 0);
}

// Each kind of change draws once (a frame or two), and then the loop sleeps again.
TEST_F(QuietLoop, EachChangeDrawsAndThenTheLoopSleeps) {
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"mouse move", [&] { ws.PostMouse(app->window, msg::kMouseMove, 300, 300); }},
      {"key", [&] { ws.PostKey(app->window, 'X', true); }},
      {"command", [&] { Command(command::kBackground); }},
      {"expose", [&] { ws.Expose(app->window); }},
      {"resize",
       [&] {
         platform::Rect r = ws.GetWindowRect(app->window);
         r.right -= 120;
         ws.DragResize(app->window, r);
       }},
      {"model change", [&] { Command(ModelsMenuCommand(2).value); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    const int drawn = FramesOver(1.0);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 3);
    EXPECT_EQ(FramesOver(5.0), 0);
  }
}

TEST_F(QuietLoop, WhileSomethingMovesFramesComeAtTheRefreshRate) {
  ws.PostKey(app->window, 'D', true);  // to View Model
  FramesOver(1.0);
  Command(command::kRotate);  // auto-rotate
  FramesOver(0.1);
  ASSERT_EQ(app->modes.autoRotateOn, 1);
  const int drawn = FramesOver(2.0);
  EXPECT_GE(drawn, 118);
  EXPECT_LE(drawn, 122);  // never faster than 60 a second
  Command(command::kRotate);
  FramesOver(0.5);
  EXPECT_EQ(FramesOver(5.0), 0);

  // A held arrow key turns the plane until it is let go.
  ws.PostKey(app->window, vk::kLeft, true);
  EXPECT_GE(FramesOver(1.0), 58);
  ws.PostKey(app->window, vk::kLeft, false);
  FramesOver(0.5);
  EXPECT_EQ(FramesOver(5.0), 0);
}

TEST_F(QuietLoop, TheFrameRateReadoutIsRedrawnOnceASecond) {
  ws.PostKey(app->window, vk::kF12, false);  // F12 shows it on release
  FramesOver(0.5);
  const int drawn = FramesOver(10.0);
  EXPECT_GE(drawn, 9);
  EXPECT_LE(drawn, 11);
}

// The simulator on, for flights of set seconds at set frame rates.
class Flight : public RunningAppFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartRunning());
    ws.PostKey(app->window, 'D', true);  // to View Model
    Pump();
    ws.PostMessage(app->window, msg::kCommand, command::kFlightSimulator, 0);
    Pump();
    ASSERT_EQ(app->flightSimOn, 1);
  }

  // From the start (Escape puts the plane back), a flight of `seconds` at `fps`.
  gfx::Vec3 FlyFrom(int fps, double seconds) {
    ws.PostKey(app->window, vk::kEscape, true);
    Pump();
    FramesAt(60, 0.5);  // parked: nothing moves
    const gfx::Vec3 start = app->view.plane2Position();
    ws.PostKey(app->window, vk::kSpace, true);
    ws.PostKey(app->window, vk::kSpace, false);
    Pump();
    EXPECT_EQ(app->view.flying, 1);
    FramesAt(fps, seconds);
    const gfx::Vec3 end = app->view.plane2Position();
    EXPECT_GT(std::fabs(end.z - start.z) + std::fabs(end.y - start.y), 0.5f) << fps << " fps";
    return end;
  }
};

TEST_F(Flight, SameTimeSameGroundAtAnyFrameRate) {
  const gfx::Vec3 at60 = FlyFrom(60, 3.0);
  for (int fps : {30, 240, 60, 45}) {
    const gfx::Vec3 p = FlyFrom(fps, 3.0);
    // One step more or less would be a flight step's length away (0.06 and more).
    EXPECT_NEAR(p.x, at60.x, 1e-3) << fps << " fps";
    EXPECT_NEAR(p.y, at60.y, 1e-3) << fps << " fps";
    EXPECT_NEAR(p.z, at60.z, 1e-3) << fps << " fps";
  }
}

// Real flight on, full throttle: the flight model takes its steps from the same motion steps.
class RealFlightLoop : public Flight {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Flight::SetUp());
    ws.PostMessage(app->window, msg::kCommand, command::kRealFlight, 0);
    Pump();
    ASSERT_EQ(app->view.realFlightOn, 1);
    app->view.speedLevel = 10;
  }

  // Back on the runway (Escape), then a take-off run: where plane 1's fuselage is drawn.
  gfx::Matrix RunFrom(int fps, double seconds) {
    FlyFrom(fps, seconds);
    return app->view.fuselageWorld;
  }
};

TEST_F(RealFlightLoop, SameTimeSameFlightBitForBitAtAnyFrameRate) {
  const gfx::Matrix at60 = RunFrom(60, 6.0);
  EXPECT_GT(at60.m[3][1], 5.0f) << "the plane did not climb away";
  for (int fps : {30, 240, 45}) EXPECT_EQ(RunFrom(fps, 6.0), at60) << fps << " fps";
}

}  // namespace
