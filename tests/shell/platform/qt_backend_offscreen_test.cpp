// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend in process, on Qt's offscreen platform (no display needed): the queue and
// its wait, window geometry, menus and the close request.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/program_resources.h"
#include "common/ids.h"
#include "shell/platform/qt/qt_window_system.h"

namespace platform {
namespace {

constexpr uint32_t kStyle = style::kPopup | style::kVisible | style::kCaption | style::kSysMenu |
                            style::kThickFrame | style::kMinimizeBox;

class QtOffscreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }

  void SetUp() override {
    static char name[] = "qt_backend_offscreen_test";
    static char* argv[] = {name, nullptr};
    ws = std::make_unique<QtWindowSystem>(1, argv);
    WindowSystem::WindowClass cls;
    cls.name = "D3D Window";
    cls.procedure = [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
      received.push_back(m);
      if (m == msg::kGetMinMaxInfo) {
        auto* info = reinterpret_cast<MinMaxInfo*>(lp);
        info->minTrackX = info->minTrackY = 100;
        return 0;
      }
      if (m == msg::kClose) {
        ws->DestroyWindow(w);
        ws->PostQuitMessage(7);
        return 0;
      }
      return ws->DefWindowProc(w, m, wp, lp);
    };
    ASSERT_TRUE(ws->RegisterWindowClass(cls, &resources));
    menu = ws->LoadMenu(resources, resource_id::kMainMenu);
    const Rect r = ws->AdjustWindowRect(Rect{0, 0, 640, 480}, kStyle, true);
    window = ws->CreateWindow("D3D Window", "Test", kStyle, 10, 20, r.Width(), r.Height(), menu);
    ASSERT_NE(window, WindowHandle::None);
  }

  int Count(uint32_t m) const {
    int n = 0;
    for (uint32_t r : received) n += r == m;
    return n;
  }

  ProgramResources resources;
  std::unique_ptr<QtWindowSystem> ws;
  std::vector<uint32_t> received;
  MenuHandle menu = MenuHandle::None;
  WindowHandle window = WindowHandle::None;
};

TEST_F(QtOffscreenTest, ClientAreaIsWhatAdjustWindowRectWasAskedFor) {
  EXPECT_EQ(ws->GetClientRect(window), (Rect{0, 0, 640, 480}));
  EXPECT_EQ(Count(msg::kGetMinMaxInfo), 1);
  // A new outer rectangle from the program resizes the client by the same amounts.
  const Rect outer = ws->GetWindowRect(window);
  ASSERT_TRUE(
      ws->SetWindowPos(window, Rect{outer.left, outer.top, outer.right + 100, outer.bottom + 50}));
  EXPECT_EQ(ws->GetClientRect(window), (Rect{0, 0, 740, 530}));
  // Below the program's minimum tracking size the window does not go.
  ASSERT_TRUE(
      ws->SetWindowPos(window, Rect{outer.left, outer.top, outer.left + 20, outer.top + 20}));
  EXPECT_GE(ws->GetWindowRect(window).Width(), 100);
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

TEST_F(QtOffscreenTest, GetMessageSleepsUntilTheTimerIsDue) {
  ASSERT_TRUE(ws->SetTimer(window, 0, 50));
  Message m;
  // Drain what creating the window queued, then wait for the tick.
  while (ws->PeekMessage(&m, true)) {
  }
  const auto start = std::chrono::steady_clock::now();
  // The calling thread's CPU time: other threads of the process (Qt's, the GL driver's) are
  // not the wait under test.
  const double cpuStart = ThreadCpuSeconds();
  do {
    ASSERT_TRUE(ws->GetMessage(&m));
  } while (m.message != msg::kTimer);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ThreadCpuSeconds() - cpuStart;
  EXPECT_EQ(m.window, window);
  EXPECT_EQ(m.wParam, 0u);
  EXPECT_GE(waited, 0.030);
  EXPECT_LT(waited, 1.0);
  // Waiting is sleeping: a busy wait would use about as much CPU time as it waited.
  EXPECT_LT(cpu, waited / 2);
}

// The Qt action of a menu item, found by its popup and item texts on the window's menu bar.
QAction* FindMenuAction(const QString& popup, const QString& item) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* main = qobject_cast<QMainWindow*>(top);
    if (!main || !main->menuBar()) continue;
    for (QAction* title : main->menuBar()->actions()) {
      if (title->text() != popup || !title->menu()) continue;
      for (QAction* a : title->menu()->actions())
        if (a->text() == item) return a;
    }
  }
  return nullptr;
}

TEST_F(QtOffscreenTest, CheckMarksShowOnTheQtMenu) {
  QAction* cap = FindMenuAction("M&odels", "&Cap 232");
  QAction* lowWing = FindMenuAction("M&odels", "&Low Wing");
  ASSERT_NE(cap, nullptr);
  ASSERT_NE(lowWing, nullptr);
  EXPECT_FALSE(cap->isChecked());
  EXPECT_EQ(ws->CheckMenuItem(menu, 40064, true), std::optional<bool>(false));
  EXPECT_TRUE(cap->isCheckable());
  EXPECT_TRUE(cap->isChecked());
  EXPECT_FALSE(lowWing->isChecked());
  // Choosing the item does not toggle the mark: the program owns it.
  cap->trigger();
  EXPECT_TRUE(cap->isChecked());
  Message m;
  bool posted = false;
  while (ws->PeekMessage(&m, true))
    posted |= m.message == msg::kCommand && LowWord(m.wParam) == 40064;
  EXPECT_TRUE(posted);
  EXPECT_EQ(ws->CheckMenuItem(menu, 40064, false), std::optional<bool>(true));
  EXPECT_FALSE(cap->isChecked());
  EXPECT_EQ(ws->CheckMenuItem(menu, 12345, true), std::nullopt);
}

TEST_F(QtOffscreenTest, CloseRequestDestroyingTheWindowEndsTheLoopCleanly) {
  ws->SendMessage(window, msg::kClose, 0, 0);
  EXPECT_FALSE(ws->IsWindow(window));
  EXPECT_EQ(Count(msg::kDestroy), 1);
  Message m;
  // The destroyed Qt window is freed on the next pump, outside any handler.
  EXPECT_FALSE(ws->GetMessage(&m));
  EXPECT_EQ(m.message, msg::kQuit);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_EQ(ws->GetNativeSurface(window), nullptr);
}

}  // namespace
}  // namespace platform
