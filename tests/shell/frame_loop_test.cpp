// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shell/app_shell.h"
#include "shell/frame_clock.h"
#include "shell/platform/data_folder.h"
#include "shell/platform/headless/headless_window_system.h"
#include "shell/window_placement.h"
#include "tests/support/scratch_folder.h"

namespace {

using platform::HeadlessWindowSystem;

// Checks how the shell keeps frame time, places and limits its main window, answers window
// messages, finds media files and reports start-up failures. A headless window system stands in
// for the desktop: tests advance its clock by hand, send messages straight to the shell, then read
// back the shell's fields or the boxes and dialogs the window system recorded. Tests of the shell
// share a fixture that connects the two. Two tests also change process-wide state, the working
// folder and an environment variable, and put it back before they end.
TEST(FrameClock, RunningTimeExcludesStoppedTime) {
  HeadlessWindowSystem ws;
  FrameClock clock(&ws);
  ws.AdvanceClock(5.0);  // the counter's absolute value is not the running time
  clock.Query(ClockQuery::Start);
  ws.AdvanceClock(1.0);
  EXPECT_NEAR(clock.Query(ClockQuery::Running), 1.0, 1e-9);
  EXPECT_NEAR(clock.Query(ClockQuery::Elapsed), 1.0, 1e-9);

  clock.Query(ClockQuery::Stop);
  ws.AdvanceClock(3.0);
  EXPECT_NEAR(clock.Query(ClockQuery::Running), 1.0, 1e-9);  // stands still while stopped
  EXPECT_EQ(clock.Query(ClockQuery::Elapsed), 0.0);
  // The advances so far add up to 5 + 1 + 3 = 9 s, so the expected 10 includes 1 s already on the
  // counter when the test began.
  EXPECT_NEAR(clock.Query(ClockQuery::Absolute), 10.0, 1e-9);  // absolute reads the counter
  // If this stop replaced the first stop time, the next start would leave out only the last 1 s
  // instead of all 4, and the running time below would come to 4.5 instead of 1.5.
  clock.Query(ClockQuery::Stop);                               // a second stop changes nothing
  ws.AdvanceClock(1.0);

  clock.Query(ClockQuery::Start);
  ws.AdvanceClock(0.5);
  EXPECT_NEAR(clock.Query(ClockQuery::Running), 1.5, 1e-9);
  // Elapsed time is counted from the restart here, not from the last query made before it, so the
  // stopped second is left out.
  EXPECT_NEAR(clock.Query(ClockQuery::Elapsed), 0.5, 1e-9);
  EXPECT_EQ(clock.Query(ClockQuery::Elapsed), 0.0);  // nothing since the last query

  // A start while running (sizing ended during a pause) must not make time jump.
  clock.Query(ClockQuery::Start);
  EXPECT_NEAR(clock.Query(ClockQuery::Running), 1.5, 1e-9);
}

TEST(FrameClock, FallsBackToTheMillisecondClock) {
  HeadlessWindowSystem ws;
  ws.SetPerformanceCounterAvailable(false);
  FrameClock clock(&ws);
  clock.Query(ClockQuery::Start);
  // A quarter second is 250 whole milliseconds, so the coarser clock loses nothing to rounding and
  // the tight tolerance still holds.
  ws.AdvanceClock(0.25);
  EXPECT_NEAR(clock.Query(ClockQuery::Running), 0.25, 1e-9);
}

TEST(WindowPlacement, CentredOnLargeDesktopsWholeDesktopOtherwise) {
  HeadlessWindowSystem ws;
  const uint32_t style = platform::style::kCaption | platform::style::kThickFrame;
  auto grow = [&](platform::Rect r) { return ws.AdjustWindowRect(r, style, true); };
  // Growing an empty rectangle leaves just what the frame adds on each axis, so the sizes below
  // need no fixed border widths.
  const platform::Rect frame = grow(platform::Rect{0, 0, 0, 0});

  WindowPlacement big = PlaceMainWindow({0, 0, 1152, 864}, grow);
  // Half the desktop width less 585: 576 - 585 = -9. A negative left edge is accepted and not
  // clamped to 0.
  EXPECT_EQ(big.x, -9);
  EXPECT_EQ(big.y, 28);
  EXPECT_EQ(big.width, 1150 + frame.Width());
  EXPECT_EQ(big.height, 738 + frame.Height() - 26);

  WindowPlacement short_desktop = PlaceMainWindow({0, 0, 1280, 780}, grow);
  EXPECT_EQ(short_desktop.x, 640 - 585);
  // The vertical offset depends on the desktop height: 384 is taken from the middle here, but 404
  // on the 864-line desktop above (432 - 404 = 28).
  EXPECT_EQ(short_desktop.y, 390 - 384);

  WindowPlacement small = PlaceMainWindow({0, 0, 1024, 768}, grow);
  EXPECT_EQ(small.x, 0);
  EXPECT_EQ(small.y, 0);
  EXPECT_EQ(small.width, 1024);
  // The full width is used, but 26 is held back from the height: 768 - 26 = 742.
  EXPECT_EQ(small.height, 742);
}

struct ShellLoop : ::testing::Test {
  // Declared before the shell, which keeps a pointer to it, so it is destroyed after the shell.
  HeadlessWindowSystem ws;
  CAppShell shell;
  void SetUp() override { shell.instance.windowSystem = &ws; }
};

TEST_F(ShellLoop, NestedPausesKeepTheClockStoppedUntilTheLastResume) {
  shell.FrameClock(ClockQuery::Start);
  shell.Pause(true);
  shell.Pause(true);
  shell.Pause(false);
  // Two pauses and one resume leave one pause open, so frames stay held.
  EXPECT_EQ(shell.frameReady, 0);
  EXPECT_TRUE(shell.FrameClockStopped());
  ws.AdvanceClock(2.0);
  shell.Pause(false);
  EXPECT_EQ(shell.frameReady, 1);
  EXPECT_FALSE(shell.FrameClockStopped());
  // The 2 s passed while a pause was still open, so none of it counts as running time.
  EXPECT_NEAR(shell.FrameClock(ClockQuery::Running), 0.0, 1e-9);
}

TEST_F(ShellLoop, FindMediaFile) {
  namespace fs = std::filesystem;
  const test_support::ScratchFolder scratch("wingloft-media");
  const fs::path dir = scratch.path();
  ASSERT_FALSE(dir.empty());
  fs::create_directories(dir / "media");
  const fs::path oldCwd = fs::current_path();
  // The working folder belongs to the whole process. Only EXPECT checks follow, so a failure still
  // reaches the line that restores it, and that happens before the scratch folder goes out of
  // scope.
  fs::current_path(dir);
  std::ofstream("here.bmp") << "x";
  std::ofstream(dir / "media" / "there.bmp") << "x";
  ws.SetMediaFolder((dir / "media").string() + "/");

  std::string dest;
  EXPECT_EQ(shell.FindMediaFile(&dest, "here.bmp"), status::kOk);
  // A hit in the working folder returns the name as given, so the result is relative and holds
  // only while that folder stays current.
  EXPECT_EQ(dest, "here.bmp");
  EXPECT_EQ(shell.FindMediaFile(&dest, "there.bmp"), status::kOk);
  EXPECT_EQ(dest, (dir / "media" / "there.bmp").string());
  EXPECT_TRUE(Failed(shell.FindMediaFile(&dest, "nowhere.bmp")));
  // A failed search still writes the bare name to the output.
  EXPECT_EQ(dest, "nowhere.bmp");
  EXPECT_EQ(shell.FindMediaFile(nullptr, "here.bmp"), status::kInvalidArgument);
  EXPECT_EQ(shell.FindMediaFile(&dest, nullptr), status::kInvalidArgument);

  ws.SetMediaFolder("");
  EXPECT_TRUE(Failed(shell.FindMediaFile(&dest, "there.bmp")));
  EXPECT_EQ(dest, "there.bmp");
  fs::current_path(oldCwd);
}

TEST_F(ShellLoop, MinMaxTrackingSizes) {
  shell.desktopRect = {0, 0, 1152, 864};
  platform::MinMaxInfo info;
  shell.HandleMessage(platform::WindowHandle::None, platform::msg::kGetMinMaxInfo, 0,
                      reinterpret_cast<intptr_t>(&info));
  EXPECT_EQ(info.minTrackX, 100);
  EXPECT_EQ(info.minTrackY, 100);
  EXPECT_EQ(info.maxTrackX, 1152);
  // The height limit is the desktop's less 26: 864 - 26 = 838. The width has no such deduction.
  EXPECT_EQ(info.maxTrackY, 838);
  EXPECT_EQ(info.maxSizeY, 838);
}

TEST_F(ShellLoop, TheSmallestWindowHoldsTheLeastClientAreaCappedToTheDesktop) {
  shell.windowStyle = platform::style::kCaption | platform::style::kThickFrame;
  shell.minClientWidth = 800;
  shell.minClientHeight = 601;
  const platform::Rect frame = ws.AdjustWindowRect({0, 0, 800, 601}, shell.windowStyle, false);
  struct Case {
    platform::Rect desktop;
    int x, y;
  } cases[] = {
      {{0, 0, 1280, 1024}, frame.Width(), frame.Height()},
      // A small desktop caps it: the window still fits on the screen.
      {{0, 0, 640, 480}, 640, 480 - 26},
  };
  for (const Case& c : cases) {
    shell.desktopRect = c.desktop;
    // A new structure for each case keeps one case's answers from passing for the next.
    platform::MinMaxInfo info;
    shell.HandleMessage(platform::WindowHandle::None, platform::msg::kGetMinMaxInfo, 0,
                        reinterpret_cast<intptr_t>(&info));
    EXPECT_EQ(info.minTrackX, c.x) << c.desktop.right;
    EXPECT_EQ(info.minTrackY, c.y) << c.desktop.right;
  }
}

TEST_F(ShellLoop, SizeFocusAndMenuLoopMessages) {
  using namespace platform;
  shell.HandleMessage(WindowHandle::None, msg::kSize, size_kind::kMinimized, 0);
  EXPECT_EQ(shell.appActive, 0);
  // Active again first, so the 0 after the next message can only come from that message.
  shell.HandleMessage(WindowHandle::None, msg::kSize, size_kind::kRestored, 0);
  EXPECT_EQ(shell.appActive, 1);
  shell.HandleMessage(WindowHandle::None, msg::kSize, size_kind::kMaxHide, 0);
  EXPECT_EQ(shell.appActive, 0);
  shell.HandleMessage(WindowHandle::None, msg::kSetFocus, 0, 0);
  EXPECT_EQ(shell.frameReady, 1);
  shell.HandleMessage(WindowHandle::None, msg::kKillFocus, 0, 0);
  EXPECT_EQ(shell.frameReady, 0);
  // The clock must be running for the menu loop to have something to stop.
  shell.FrameClock(ClockQuery::Start);
  shell.HandleMessage(WindowHandle::None, msg::kEnterMenuLoop, 0, 0);
  EXPECT_TRUE(shell.FrameClockStopped());
  shell.HandleMessage(WindowHandle::None, msg::kExitMenuLoop, 0, 0);
  EXPECT_FALSE(shell.FrameClockStopped());
  EXPECT_EQ(shell.HandleMessage(WindowHandle::None, msg::kPowerBroadcast, power::kQuerySuspend, 0),
            1);
}

TEST_F(ShellLoop, AboutIsRefusedWhileFramesAreHeld) {
  using namespace platform;
  // With the application active, the held frames alone account for the refusal.
  shell.appActive = 1;
  shell.frameReady = 0;  // e.g. the Control Panel is shown
  EXPECT_EQ(shell.HandleMessage(WindowHandle::None, msg::kCommand, 40009, 0), 0);
  EXPECT_TRUE(ws.dialogs().empty());
}

TEST_F(ShellLoop, CreateWithoutAGraphicsSystemShowsOneFatalBoxAndNoWindow) {
  ModuleInstance mi;
  mi.windowSystem = &ws;
  mi.createGraphics = [] { return gfx::GraphicsSystemPtr(); };
  EXPECT_EQ(shell.Create(mi), status::kNoDirect3D);
  // ASSERT, because the next lines index the first box.
  ASSERT_EQ(ws.boxes().size(), 1u);
  EXPECT_EQ(ws.boxes()[0].caption, "Wingloft");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the text free.
  EXPECT_EQ(ws.boxes()[0].text.rfind("Could not initialize Direct3D.", 0), 0u);
  EXPECT_EQ(shell.window, platform::WindowHandle::None);
}

}  // namespace

namespace {

// Without a data folder the note lists every place the program looked, and how to name one.
TEST(DataFileNote, ListsTheFoldersSearchedAndTheVariable) {
  const char* saved = std::getenv("WINGLOFT_DATA_DIR");
  // Copied before the variable is changed, since setenv may invalidate the pointer from getenv.
  // After that the pointer serves only to tell unset from empty.
  const std::string keep = saved ? saved : "";
  ::setenv("WINGLOFT_DATA_DIR", "/nowhere/data", 1);
  EXPECT_EQ(platform::DataFileNote("bkgimg.bmp", "", "/home/pilot", ""),
            "'bkgimg.bmp' was not found in:\n"
            "    /home/pilot (the working folder)\n"
            "    /nowhere/data (WINGLOFT_DATA_DIR) (not there)\n"
            "Set WINGLOFT_DATA_DIR to the folder that holds the program's data files and start it "
            "again.");
  if (saved)
    ::setenv("WINGLOFT_DATA_DIR", keep.c_str(), 1);
  else
    ::unsetenv("WINGLOFT_DATA_DIR");
  // Without the variable: the installed folder beside the binary, then a build tree's.
  const std::vector<std::string> candidates = platform::DataFolderCandidates();
  // ASSERT, because calling front() on an empty vector is undefined.
  ASSERT_FALSE(candidates.empty());
  EXPECT_NE(candidates.front().find("share/wingloft"), std::string::npos);
  // A file that is there but broken is named where it is.
  EXPECT_EQ(
      platform::DataFileNote("required.bmp", "/data/required.bmp", "/w", "/data/").substr(0, 59),
      "'/data/required.bmp' is not a picture the program can read.");
}

}  // namespace
