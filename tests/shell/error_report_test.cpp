// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/error_report.h"

#include <gtest/gtest.h>

#include "shell/app_shell.h"
#include "shell/platform/headless/headless_window_system.h"

namespace {

// Checks how an error code and a report kind become the text of a message box, and what the report
// does to the window. The first test calls ReportText directly on a table of codes; the others go
// through ReportError on a shell wired to a headless window system, which records the boxes shown.
// Kind 1 adds the ending below and closes the window, while kind 2 only adds the rasterizer
// notice.
constexpr const char* kFatal = "\n\nHangarhue will now end.";
constexpr const char* kReference =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
    "Direct3D feature set, but runs very slowly.";

TEST(ErrorReport, TextsOfEveryCode) {
  // Texts must match byte for byte, so tabs, trailing spaces and line breaks count. The last three
  // rows, 0 among them, expect the general text shared by codes without their own.
  const std::pair<Status, const char*> cases[] = {
      {MakeStatus(0x82000001),
       "Could not initialize Direct3D. You may\nwant to check that DirectX is correctly\n"
       "installed on your system. This program\nrequires DirectX 8.0 or higher.\n \n "},
      {MakeStatus(0x82000003), "Could not find any compatible Direct3D\ndevices."},
      {MakeStatus(0x82000004),
       "This program cannot run in a desktop      \nwindow with the current display settings. "
       "\nPlease change your desktop settings to    \na 16- or 32-bit display mode and re-start "
       "\nthis program."},
      {MakeStatus(0x82000005),
       "\t DIRECT3D INITIALIZATION FAILED.  \n\nNo hardware-accelerated Direct3D Graphics "
       "Adapters were found.  \nThis program requires a DirectX 8.0+ compatible Graphics Adapter "
       "\nwith 3D hardware acceleration. Without it, PELK will not run.\n"},
      {MakeStatus(0x8200000B), "Could not load required bitmap files."},
      {MakeStatus(0x8200000C), "Could not reset the Direct3D device."},
      {MakeStatus(0x8007000E), "Not enough memory."},
      {MakeStatus(0x8876017C), "Not enough video memory."},
      {MakeStatus(0x80004005), "This program has encountered an error.\n "},
      {MakeStatus(0x82000002), "This program has encountered an error.\n "},
      {0, "This program has encountered an error.\n "},
  };
  for (auto [code, text] : cases) {
    SCOPED_TRACE(static_cast<uint32_t>(code));
    EXPECT_EQ(ReportText(code, 0), text);
    EXPECT_EQ(ReportText(code, 1), std::string(text) + kFatal);
    EXPECT_EQ(ReportText(code, 2), std::string(text) + kReference);
    // Kinds other than 1 and 2 add nothing, so 7 gives the same text as 0.
    EXPECT_EQ(ReportText(code, 7), text);
  }
}

// Members are destroyed in reverse order, so declaring ws before shell keeps the pointer set in
// SetUp valid for the shell's whole life.
struct ShellFixture : ::testing::Test {
  platform::HeadlessWindowSystem ws;
  CAppShell shell;
  std::vector<uint32_t> received;
  void SetUp() override { shell.instance.windowSystem = &ws; }
  platform::WindowHandle MakeWindow() {
    platform::WindowSystem::WindowClass cls;
    cls.name = "D3D Window";
    cls.procedure = [this](platform::WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
      // Recorded before the default handling, so messages that handling sends in turn come later
      // in the list.
      received.push_back(m);
      return ws.DefWindowProc(w, m, wp, lp);
    };
    ws.RegisterWindowClass(cls, nullptr);
    return ws.CreateWindow("D3D Window", "Wingloft", 0, 0, 0, 100, 100, platform::MenuHandle::None);
  }
};

TEST_F(ShellFixture, FatalReportShowsOneWarningBoxAndClosesTheWindow) {
  shell.window = MakeWindow();
  EXPECT_EQ(shell.ReportError(status::kResetFailed, 1), status::kResetFailed);
  ASSERT_EQ(ws.boxes().size(), 1u);
  const auto& box = ws.boxes()[0];
  EXPECT_EQ(box.text, std::string("Could not reset the Direct3D device.") + kFatal);
  EXPECT_EQ(box.caption, "Wingloft");
  EXPECT_EQ(box.owner, platform::WindowHandle::None);
  EXPECT_EQ(box.flags, platform::mb::kOk | platform::mb::kIconWarning);
  // Calling front() on an empty vector is undefined, so this must end the test first.
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front(), platform::msg::kClose);
}

TEST_F(ShellFixture, WarningAndPlainReportsLeaveTheWindowAlone) {
  shell.window = MakeWindow();
  EXPECT_EQ(shell.ReportError(status::kOutOfMemory, 2), status::kOutOfMemory);
  EXPECT_EQ(shell.ReportError(status::kFail, 3), status::kFail);
  ASSERT_EQ(ws.boxes().size(), 2u);
  EXPECT_EQ(ws.boxes()[0].text, std::string("Not enough memory.") + kReference);
  EXPECT_EQ(ws.boxes()[1].text, "This program has encountered an error.\n ");
  // The list is not cleared after MakeWindow, so this also requires that creating the window sends
  // the procedure nothing.
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(ws.IsWindow(shell.window));
}

TEST_F(ShellFixture, FatalReportWithoutAWindowOnlyShowsTheBox) {
  EXPECT_EQ(shell.ReportError(status::kNoDirect3D, 1), status::kNoDirect3D);
  ASSERT_EQ(ws.boxes().size(), 1u);
  // The caption matches the one shown with a window open, so it cannot depend on a window's title.
  EXPECT_EQ(ws.boxes()[0].caption, "Wingloft");
}

}  // namespace
