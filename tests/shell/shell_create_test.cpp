// SPDX-License-Identifier: GPL-3.0-or-later
// The shell created on the headless window system and the recording device: the start-up
// sequence, the frame sequence, resizing, closing and the frame-rate label.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "shell/app_shell.h"
#include "shell/error_report.h"
#include "shell/graphics/recording/recording_backend.h"
#include "shell/platform/headless/headless_window_system.h"
#include "tests/support/empty_module.h"

namespace {

using platform::HeadlessWindowSystem;
namespace msg = platform::msg;

// Counts the hooks the shell calls.
class CountingShell : public CAppShell {
 public:
  int advances = 0, draws = 0, restores = 0, volatileReleases = 0, intros = 0;
  std::function<void()> whileDrawing;  // once, inside the next DrawFrame
  Status AdvanceFrame() override {
    ++advances;
    return status::kOk;
  }
  Status DrawFrame() override {
    ++draws;
    if (auto hook = std::move(whileDrawing)) {
      whileDrawing = nullptr;
      hook();
    }
    return status::kOk;
  }
  Status RestoreViewObjects() override {
    ++restores;
    return status::kOk;
  }
  Status ReleaseVolatileResources() override {
    ++volatileReleases;
    return status::kOk;
  }
  void PlayIntro() override { ++intros; }
};

// A module with a one-item menu 141 and an About dialog 145.
class TestResources : public test_support::EmptyModule {
 public:
  const platform::MenuTemplate* FindMenu(int id) const override {
    return id == 141 ? &menu_ : nullptr;
  }
  const platform::DialogTemplate* FindDialog(int id) const override {
    return id == 145 ? &about_ : nullptr;
  }

 private:
  platform::MenuTemplate menu_{141, {{"&File", 0, {{"E&xit", 40006, {}}}}}};
  platform::DialogTemplate about_{145, "Wingloft", "MS Sans Serif", 8, 250, 121, {}};
};

struct CreatedShell : ::testing::Test {
  HeadlessWindowSystem ws;
  TestResources resources;
  CountingShell shell;
  std::shared_ptr<gfx::recording::Log> log;

  void SetUp() override {
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = [this] {
      return gfx::recording::CreateGraphicsSystem(gfx::recording::Options{}, &log);
    };
    ASSERT_EQ(shell.Create(mi), status::kOk);
  }
};

TEST_F(CreatedShell, CreateOpensTheWindowAndTheDevice) {
  EXPECT_TRUE(ws.IsWindow(shell.window));
  EXPECT_EQ(ws.GetWindowText(shell.window), "Wingloft");
  EXPECT_EQ(shell.focusWindow, shell.window);
  EXPECT_EQ(shell.appActive, 1);
  EXPECT_EQ(shell.frameReady, 1);
  EXPECT_EQ(shell.windowed, 1);
  ASSERT_NE(shell.device, nullptr);
  // The 1152 x 864 desktop gives the 1150 x 738 client area less the 26-pixel trim.
  EXPECT_EQ(shell.clientRect.Width(), 1150);
  EXPECT_EQ(shell.clientRect.Height(), 738 - 26);
  EXPECT_EQ(shell.backBufferDesc.width, 1150u);
  EXPECT_EQ(shell.restores, 1);
  // No joystick here: start-up goes on without one and without the timer.
  EXPECT_EQ(shell.joystickEnabled, 0);
  EXPECT_TRUE(ws.boxes().empty());
}

TEST_F(CreatedShell, AFrameWithNoElapsedTimeIsSkipped) {
  ws.AdvanceClock(0.02);
  EXPECT_EQ(shell.RenderOneFrame(), status::kOk);
  EXPECT_EQ(shell.draws, 1);
  EXPECT_EQ(log->presents, 1);
  EXPECT_NEAR(shell.frameDelta, 0.02, 1e-6);
  EXPECT_EQ(shell.intros, 1);  // introPending stays set until the app clears it

  EXPECT_EQ(shell.RenderOneFrame(), status::kOk);  // the clock has not moved
  EXPECT_EQ(shell.advances, 1);
  EXPECT_EQ(shell.draws, 1);
  EXPECT_EQ(log->presents, 1);
}

TEST_F(CreatedShell, FrameRateLabel) {
  for (int i = 0; i < 30; ++i) {
    ws.AdvanceClock(0.05);
    shell.RenderOneFrame();
  }
  const std::string label = shell.frameRateLabel.data();
  EXPECT_TRUE(std::regex_match(label, std::regex(R"(\d+\.\d\d fps \(1150x712x32\) \(D\w+\))")))
      << label;
  EXPECT_NEAR(shell.framesPerSecond, 20.0, 0.5);
}

TEST_F(CreatedShell, WaitingForAppTimeNeverHangs) {
  ws.AdvanceClock(0.1);
  // Paced to the refresh: the headless clock moves only as the shell sleeps between frames,
  // from the first frame at 0.1 s to 1.5 s of running time.
  EXPECT_EQ(shell.RenderFramesFor(1.5), status::kOk);
  const int paced = shell.draws;
  EXPECT_NEAR(paced, 1 + (1.5 - 0.1) * 60, 1);
  shell.Pause(true);
  EXPECT_EQ(shell.RenderFramesFor(1.5), status::kOk);  // the frame clock is stopped
  EXPECT_EQ(shell.draws, paced);
}

TEST_F(CreatedShell, ResizingToTheSameClientSizeDoesNotReset) {
  const int resetsBefore = log->resets;
  shell.HandleMessage(shell.window, msg::kEnterSizeMove, 0, 0);
  shell.HandleMessage(shell.window, msg::kExitSizeMove, 0, 0);
  EXPECT_EQ(log->resets, resetsBefore);
  EXPECT_EQ(shell.volatileReleases, 0);

  platform::Rect r = ws.GetWindowRect(shell.window);
  r.right -= 100;
  r.bottom -= 50;
  ws.SetWindowPos(shell.window, r);
  shell.HandleMessage(shell.window, msg::kEnterSizeMove, 0, 0);
  shell.HandleMessage(shell.window, msg::kExitSizeMove, 0, 0);
  EXPECT_EQ(log->resets, resetsBefore + 1);
  EXPECT_EQ(shell.volatileReleases, 1);
  EXPECT_EQ(shell.restores, 2);
  EXPECT_EQ(shell.backBufferDesc.width, 1050u);
  EXPECT_EQ(shell.backBufferDesc.height, 662u);
  EXPECT_EQ(shell.frameReady, 1);
}

TEST_F(CreatedShell, AFailedResetAfterResizingIsFatal) {
  log->resetResult = status::kOutOfVideoMemory;
  platform::Rect r = ws.GetWindowRect(shell.window);
  r.right -= 100;
  ws.SetWindowPos(shell.window, r);
  shell.HandleMessage(shell.window, msg::kEnterSizeMove, 0, 0);
  EXPECT_EQ(shell.HandleMessage(shell.window, msg::kExitSizeMove, 0, 0), 0);
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].text, "Could not reset the Direct3D device.\n\nHangarhue will now end.");
  EXPECT_EQ(ws.boxes()[0].caption, "Wingloft");
  // The close request has released everything and asked the loop to end.
  EXPECT_FALSE(ws.IsWindow(shell.window));
  EXPECT_EQ(shell.device, nullptr);
  EXPECT_TRUE(ws.quitPosted());
}

// The loop sleeps while frames are held; what lets them run again from a sent message must
// leave something in the queue to wake it.
TEST_F(CreatedShell, ARestoreOrTheFocusComingBackWakesTheWaitingLoop) {
  const auto queuedNulls = [&] {
    int n = 0;
    platform::Message m;
    while (ws.PeekMessage(&m, true))
      if (m.message == msg::kNull && m.window == shell.window) ++n;
    return n;
  };
  queuedNulls();
  ws.Minimize(shell.window);
  EXPECT_EQ(shell.appActive, 0);
  EXPECT_EQ(queuedNulls(), 0);
  ws.Restore(shell.window);
  EXPECT_EQ(shell.appActive, 1);
  EXPECT_EQ(queuedNulls(), 1);

  ws.Activate(shell.window, false);
  EXPECT_EQ(shell.frameReady, 0);
  EXPECT_EQ(queuedNulls(), 0);
  ws.Activate(shell.window, true);
  EXPECT_EQ(shell.frameReady, 1);
  EXPECT_EQ(queuedNulls(), 1);

  // Already running: nothing to wake.
  ws.Activate(shell.window, true);
  EXPECT_EQ(queuedNulls(), 0);
}

TEST_F(CreatedShell, ExitCommandClosesAndRunReturnsZero) {
  ws.PostMessage(shell.window, msg::kCommand, 40006, 0);
  EXPECT_EQ(shell.Run(), 0);
  EXPECT_FALSE(ws.IsWindow(shell.window));
  EXPECT_EQ(shell.device, nullptr);
  EXPECT_EQ(shell.graphics, nullptr);
  EXPECT_EQ(shell.appActive, 0);
  EXPECT_FALSE(ws.starved());
}

TEST_F(CreatedShell, AboutBoxPausesTheClock) {
  ws.AdvanceClock(1.0);
  const double before = shell.FrameClock(ClockQuery::Running);
  int frameReadyDuring = -1;
  bool stoppedDuring = false;
  ws.SetWhileModal([&] {
    frameReadyDuring = shell.frameReady;
    stoppedDuring = shell.FrameClockStopped();
    ws.AdvanceClock(5.0);  // the user reads the box for a while
  });
  shell.HandleMessage(shell.window, msg::kCommand, 40009, 0);
  ASSERT_EQ(ws.dialogs().size(), 1u);
  EXPECT_EQ(ws.dialogs()[0].templateId, 145);
  EXPECT_EQ(frameReadyDuring, 0);
  EXPECT_TRUE(stoppedDuring);
  // Afterwards frames go on, and the time the box was up is not running time.
  EXPECT_EQ(shell.frameReady, 1);
  EXPECT_FALSE(shell.FrameClockStopped());
  EXPECT_NEAR(shell.FrameClock(ClockQuery::Running), before, 1e-9);
}

// A paint request while frames are held (a box up between frames) shows the last frame again:
// presented again when the device keeps it, drawn again when it went with the swap. Inside a
// frame (a box that frame opened), or while the program is not active, a gone frame is not
// drawn again.
TEST(ShellRepaint, TheLastFrameIsShownAgainUnderABox) {
  for (const bool keeps : {true, false}) {
    SCOPED_TRACE(keeps ? "kept frame" : "frame gone with the swap");
    HeadlessWindowSystem ws;
    TestResources resources;
    CountingShell shell;
    std::shared_ptr<gfx::recording::Log> log;
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.resources = &resources;
    mi.createGraphics = [&] {
      gfx::recording::Options options;
      options.keepsFrame = keeps;
      return gfx::recording::CreateGraphicsSystem(options, &log);
    };
    ASSERT_EQ(shell.Create(mi), status::kOk);
    ASSERT_EQ(shell.device->KeepsFrame(), keeps);
    // Before the first frame there is nothing to show.
    ws.Expose(shell.window);
    EXPECT_EQ(log->presents, 0);
    EXPECT_EQ(shell.draws, 0);
    ws.AdvanceClock(0.02);
    ASSERT_EQ(shell.RenderOneFrame(), status::kOk);
    ASSERT_EQ(shell.draws, 1);
    ASSERT_EQ(log->presents, 1);

    // The About box, and the window uncovered twice while it is up.
    ws.SetWhileModal([&] {
      ws.Expose(shell.window);
      ws.Expose(shell.window);
    });
    shell.HandleMessage(shell.window, msg::kCommand, 40009, 0);
    ASSERT_EQ(ws.dialogs().size(), 1u);
    EXPECT_EQ(log->presents, 3);
    EXPECT_EQ(shell.draws, keeps ? 1 : 3);
    EXPECT_EQ(shell.framesDrawn(), 1);  // no new frame: the same one again
    EXPECT_EQ(shell.advances, 1);

    // A paused box opened by a frame's drawing, uncovered while up.
    ws.AdvanceClock(0.02);
    shell.whileDrawing = [&] {
      shell.Pause(true);
      ws.Expose(shell.window);
      shell.Pause(false);
    };
    ASSERT_EQ(shell.RenderOneFrame(), status::kOk);
    EXPECT_EQ(shell.draws, keeps ? 2 : 4);
    EXPECT_EQ(log->presents, keeps ? 5 : 4);

    // Held and not active (a plane being rebuilt): nothing is drawn.
    shell.Pause(true);
    shell.appActive = 0;
    ws.Expose(shell.window);
    EXPECT_EQ(shell.draws, keeps ? 2 : 4);
    EXPECT_EQ(log->presents, keeps ? 6 : 4);
  }
}

// Start-up failures end Create after one fatal box and leave no window behind.
TEST(CreateFailure, ReferenceOnlyMachineAndNoDevices) {
  struct Case {
    const char* name;
    void (*change)(gfx::SystemReport&);
    Status expected;
  } cases[] = {
      {"only the reference device can render into a window",
       [](gfx::SystemReport& r) {
         for (auto& t : r.adapters[0].deviceTypes)
           if (t.type == gfx::kDeviceHardware) t.caps.caps2 = 0;
       },
       status::kNoHardwareDevice},
      {"no adapter", [](gfx::SystemReport& r) { r.adapters.clear(); },
       status::kNoCompatibleDevices},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessWindowSystem ws;
    CountingShell shell;
    ModuleInstance mi;
    mi.windowSystem = &ws;
    mi.createGraphics = [&c] {
      gfx::recording::Options options;
      c.change(options.report);
      return gfx::recording::CreateGraphicsSystem(options);
    };
    EXPECT_EQ(shell.Create(mi), c.expected);
    ASSERT_EQ(ws.boxes().size(), 1u);
    EXPECT_EQ(ws.boxes()[0].text, ReportText(c.expected, report_kind::kFatal));
    EXPECT_EQ(ws.boxes()[0].caption, "Wingloft");
    EXPECT_EQ(shell.window, platform::WindowHandle::None);
    EXPECT_EQ(shell.graphics, nullptr);
  }
}

}  // namespace
