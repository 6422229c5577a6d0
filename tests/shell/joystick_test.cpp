// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's joystick glue on the headless window system, the recording device and the
// scripted joystick: opening at start-up, the 33 ms timer that polls it during flight, a lost
// device, a read failure, and the dead-zone mapping.
#include "shell/input/joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/app_shell.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/input/scripted_joystick.h"
#include "shell/platform/headless/headless_window_system.h"

namespace {

using platform::HeadlessWindowSystem;
namespace msg = platform::msg;

class JoystickShell : public CAppShell {
 public:
  struct Applied {
    double x, y;
  };
  std::vector<Applied> applied;
  void ApplyJoystick() override { applied.push_back({joystickX, joystickY}); }
};

struct JoystickFixture : ::testing::Test {
  HeadlessWindowSystem ws;
  input::ScriptedJoystick joystick;
  JoystickShell shell;

  Status Create() {
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.joystick = &joystick;
    mi.createGraphics = [] { return gfx::recording::CreateGraphicsSystem({}); };
    return shell.Create(mi);
  }
  // Lets the virtual clock run to the next timer tick and dispatches it; false when no
  // timer message came.
  bool Tick() {
    const std::optional<uint32_t> wait = ws.MillisecondsToNextTimer();
    if (!wait) return false;
    ws.AdvanceClock(*wait / 1000.0);
    platform::Message m;
    while (ws.PeekMessage(&m, true)) {
      if (m.message == msg::kTimer) {
        EXPECT_EQ(m.wParam, 0u);
        ws.DispatchMessage(m);
        return true;
      }
      ws.DispatchMessage(m);
    }
    return false;
  }
};

TEST_F(JoystickFixture, OpenedAtStartAndPolledEvery33MsDuringFlightOnly) {
  ASSERT_EQ(Create(), status::kOk);
  EXPECT_EQ(shell.joystickEnabled, 1);
  EXPECT_TRUE(joystick.IsOpen());
  EXPECT_EQ(ws.MillisecondsToNextTimer(), std::optional<uint32_t>(33));

  joystick.SetAxes(0, 65535);
  ASSERT_TRUE(Tick());  // not flying: the timer ticks, nothing is read
  EXPECT_EQ(joystick.polls(), 0);
  EXPECT_TRUE(shell.applied.empty());

  shell.flightSimOn = 1;
  ASSERT_TRUE(Tick());
  ASSERT_EQ(shell.applied.size(), 1u);
  EXPECT_DOUBLE_EQ(shell.applied[0].x, (3276.0 - 32767.0) / 65535.0);
  EXPECT_DOUBLE_EQ(shell.applied[0].y, (65535.0 - 3277.0 - 32767.0) / 65535.0);

  joystick.SetAxes(32767, 30000);  // centred: inside the dead zone on both axes
  ASSERT_TRUE(Tick());
  ASSERT_EQ(shell.applied.size(), 2u);
  EXPECT_EQ(shell.applied[1].x, 0.0);
  EXPECT_EQ(shell.applied[1].y, 0.0);
  EXPECT_TRUE(ws.boxes().empty());
}

// The program starts its joystick layer after the first frame, not before it.
TEST_F(JoystickFixture, MadeAfterTheFirstFrameWhenTheProgramAsksForThat) {
  ModuleInstance mi;
  mi.windowSystem = &ws;
  mi.createGraphics = [] { return gfx::recording::CreateGraphicsSystem({}); };
  int made = 0;
  mi.startJoystick = [&] {
    ++made;
    return &joystick;
  };
  ASSERT_EQ(shell.Create(mi), status::kOk);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(joystick.IsOpen());
  EXPECT_EQ(ws.MillisecondsToNextTimer(), std::nullopt);

  ws.AdvanceClock(0.02);
  ASSERT_EQ(shell.RenderOneFrame(), status::kOk);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(joystick.IsOpen());
  EXPECT_EQ(ws.MillisecondsToNextTimer(), std::optional<uint32_t>(33));
  ws.AdvanceClock(0.02);
  ASSERT_EQ(shell.RenderOneFrame(), status::kOk);
  EXPECT_EQ(made, 1);  // once
  shell.flightSimOn = 1;
  joystick.SetAxes(0, 65535);
  ASSERT_TRUE(Tick());
  EXPECT_EQ(shell.applied.size(), 1u);
}

TEST_F(JoystickFixture, AReadFailureStopsTheTimerReleasesAndTellsOnce) {
  ASSERT_EQ(Create(), status::kOk);
  shell.flightSimOn = 1;
  joystick.SetReadFailure(true);
  ASSERT_TRUE(Tick());
  EXPECT_TRUE(shell.applied.empty());
  EXPECT_EQ(shell.joystickEnabled, 0);
  EXPECT_FALSE(joystick.IsOpen());
  EXPECT_EQ(ws.MillisecondsToNextTimer(), std::nullopt);  // timer 0 is gone
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].text, "Error Reading Input State. The joystick is disabled.");
  EXPECT_EQ(ws.boxes()[0].caption, "Hangarhue");
  EXPECT_EQ(ws.boxes()[0].owner, platform::WindowHandle::None);
  EXPECT_EQ(ws.boxes()[0].flags & platform::mb::kIconMask, platform::mb::kIconError);
  EXPECT_EQ(ws.boxes()[0].flags & platform::mb::kButtonMask, platform::mb::kOk);

  // A stray tick after that reads nothing and shows nothing.
  shell.HandleMessage(shell.window, msg::kTimer, 0, 0);
  EXPECT_EQ(ws.boxes().size(), 1u);
}

TEST_F(JoystickFixture, AThrottleLeverIsReadOnlyFromADeviceThatHasOne) {
  ASSERT_EQ(Create(), status::kOk);
  shell.flightSimOn = 1;
  ASSERT_TRUE(Tick());
  EXPECT_EQ(shell.joystickThrottle, -1);  // a plain stick: the speed level stays the throttle
  for (const auto& [raw, want] : {std::pair{0, 1.0}, {65535, 0.0}, {16384, 0.75}}) {
    joystick.SetThrottle(raw);
    ASSERT_TRUE(Tick());
    EXPECT_NEAR(shell.joystickThrottle, want, 1e-4) << raw;
  }
}

TEST_F(JoystickFixture, AnUnpluggedDeviceKeepsTheLastValuesUntilItIsBack) {
  ASSERT_EQ(Create(), status::kOk);
  shell.flightSimOn = 1;
  joystick.SetAxes(0, 32767);
  ASSERT_TRUE(Tick());
  const double leftX = shell.applied.back().x;
  EXPECT_LT(leftX, 0.0);

  joystick.SetAttached(false);
  joystick.SetAxes(65535, 65535);
  const int acquiresBefore = joystick.acquires();
  ASSERT_TRUE(Tick());
  ASSERT_TRUE(Tick());
  // Each tick tries a bounded number of times and goes on with the previous values.
  EXPECT_GT(joystick.acquires(), acquiresBefore);
  EXPECT_LE(joystick.acquires() - acquiresBefore, 2 * 3);
  ASSERT_EQ(shell.applied.size(), 3u);
  EXPECT_EQ(shell.applied[2].x, leftX);
  EXPECT_EQ(shell.joystickEnabled, 1);
  EXPECT_TRUE(ws.boxes().empty());

  joystick.SetAttached(true);
  ASSERT_TRUE(Tick());  // re-acquired on this tick, read on the next
  ASSERT_TRUE(Tick());
  EXPECT_GT(shell.applied.back().x, 0.4);
}

TEST_F(JoystickFixture, ActivationReacquiresAndClosingReleases) {
  ASSERT_EQ(Create(), status::kOk);
  const int before = joystick.acquires();
  shell.HandleMessage(shell.window, msg::kActivate, platform::activation::kInactive, 0);
  EXPECT_EQ(joystick.acquires(), before);
  shell.HandleMessage(shell.window, msg::kActivate, platform::activation::kActive, 0);
  EXPECT_EQ(joystick.acquires(), before + 1);

  ws.SendMessage(shell.window, msg::kClose, 0, 0);
  EXPECT_FALSE(joystick.IsOpen());
  EXPECT_EQ(joystick.closes(), 1);
}

TEST_F(JoystickFixture, NoDeviceAttachedIsSilent) {
  joystick.SetAttached(false);
  ASSERT_EQ(Create(), status::kOk);
  EXPECT_EQ(shell.joystickEnabled, 0);
  EXPECT_EQ(ws.MillisecondsToNextTimer(), std::nullopt);
  EXPECT_TRUE(ws.boxes().empty());
  shell.flightSimOn = 1;
  shell.HandleMessage(shell.window, msg::kTimer, 0, 0);
  EXPECT_EQ(joystick.polls(), 0);
  EXPECT_TRUE(shell.applied.empty());
}

TEST(JoystickAxisValue, DeadZoneAndEnds) {
  struct Case {
    int32_t raw;
    double value;
  } cases[] = {
      {29491, 0.0},
      {32767, 0.0},
      {36044, 0.0},
      {29490, (29490.0 + 3276.0 - 32767.0) / 65535.0},
      {36045, (36045.0 - 3277.0 - 32767.0) / 65535.0},
      {0, -29491.0 / 65535.0},
      {65535, 29491.0 / 65535.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(input::JoystickAxisValue(c.raw), c.value) << c.raw;
}

}  // namespace
