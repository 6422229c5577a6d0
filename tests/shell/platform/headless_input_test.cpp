// SPDX-License-Identifier: GPL-3.0-or-later
// The headless window system delivers input as the Qt backend does: input posted, window
// events sent, the set-cursor request as each uncaptured move is taken from the queue with the
// cursor already at the move's point, and the class cursor when the program leaves the request
// alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/platform/headless/headless_window_system.h"

namespace platform {
namespace {

constexpr uint32_t kStyle = style::kPopup | style::kVisible | style::kCaption | style::kSysMenu |
                            style::kThickFrame | style::kMinimizeBox;

struct Seen {
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
  Point cursorInClient;  // where the cursor was when the message was handled
  bool dispatched;       // came through the queue rather than at once
};

class HeadlessInput : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowSystem::WindowClass cls;
    cls.name = "D3D Window";
    cls.cursor = ws.LoadCursor(SystemCursor::Wait);
    cls.procedure = [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
      seen.push_back(Seen{m, wp, lp, ws.ScreenToClient(w, ws.GetCursorPos()), dispatching});
      if (m == msg::kSetCursor && answerSetCursor) return 1;
      return ws.DefWindowProc(w, m, wp, lp);
    };
    ASSERT_TRUE(ws.RegisterWindowClass(cls, nullptr));
    window = ws.CreateWindow("D3D Window", "Test", kStyle, 30, 40, 400, 300, MenuHandle::None);
    ASSERT_NE(window, WindowHandle::None);
  }
  // Dispatches everything queued.
  void Pump() {
    Message m;
    while (ws.PeekMessage(&m, true)) {
      dispatching = true;
      ws.DispatchMessage(m);
      dispatching = false;
    }
  }
  std::vector<uint32_t> Messages() const {
    std::vector<uint32_t> out;
    for (const Seen& s : seen) out.push_back(s.message);
    return out;
  }

  HeadlessWindowSystem ws;
  WindowHandle window = WindowHandle::None;
  std::vector<Seen> seen;
  bool dispatching = false;
  bool answerSetCursor = false;
};

TEST_F(HeadlessInput, SetCursorComesFirstWithTheRealPositionAndTheMoveIsPosted) {
  answerSetCursor = true;
  ws.PostMouse(window, msg::kMouseMove, 120, 45);
  EXPECT_TRUE(seen.empty());
  // Taking the move sends the request before the move is dispatched.
  Message taken;
  ASSERT_TRUE(ws.PeekMessage(&taken, true));
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].message, msg::kSetCursor);
  EXPECT_FALSE(seen[0].dispatched);
  EXPECT_EQ(seen[0].wParam, static_cast<uintptr_t>(window));
  EXPECT_EQ(LowWord(static_cast<uintptr_t>(seen[0].lParam)), hit::kClient);
  EXPECT_EQ(HighWord(static_cast<uintptr_t>(seen[0].lParam)), msg::kMouseMove);
  EXPECT_EQ(seen[0].cursorInClient, (Point{120, 45}));
  dispatching = true;
  ws.DispatchMessage(taken);
  dispatching = false;
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].message, msg::kMouseMove);
  EXPECT_TRUE(seen[1].dispatched);
  EXPECT_EQ(seen[1].lParam, MakeLong(120, 45));

  // Presses do not ask for a cursor; SHIFT shows in the state as in the modifiers.
  seen.clear();
  ws.PostMouse(window, msg::kLButtonDown, 5, 6, mouse_state::kLeft, modifier::kShift);
  EXPECT_TRUE(seen.empty());
  Message m;
  ASSERT_TRUE(ws.PeekMessage(&m, true));
  EXPECT_EQ(m.wParam, mouse_state::kLeft | mouse_state::kShift);
  EXPECT_EQ(m.modifiers, modifier::kShift);
  EXPECT_EQ(ws.ScreenToClient(window, ws.GetCursorPos()), (Point{5, 6}));
}

TEST_F(HeadlessInput, NoSetCursorWhileCaptured) {
  ws.SetCapture(window);
  ws.PostMouse(window, msg::kMouseMove, 10, -40, mouse_state::kLeft);
  Pump();
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kMouseMove}));
  EXPECT_EQ(seen[0].lParam, MakeLong(10, -40));
  ws.ReleaseCapture();
  seen.clear();
  ws.PostMouse(window, msg::kMouseMove, 10, 40);
  Pump();
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kSetCursor, msg::kMouseMove}));
}

TEST_F(HeadlessInput, APressStillQueuedCapturesBeforeTheMoveBehindIt) {
  // The program captures on the press; a move that arrived before the press was handled is
  // still a captured move.
  const auto proc = [this](WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
    seen.push_back(Seen{m, wp, lp, Point{}, dispatching});
    if (m == msg::kLButtonDown) ws.SetCapture(w);
    return ws.DefWindowProc(w, m, wp, lp);
  };
  WindowSystem::WindowClass cls;
  cls.name = "Capturing";
  cls.procedure = proc;
  ASSERT_TRUE(ws.RegisterWindowClass(cls, nullptr));
  const WindowHandle capturing =
      ws.CreateWindow("Capturing", "Drag", kStyle, 30, 40, 400, 300, MenuHandle::None);
  seen.clear();
  ws.PostMouse(capturing, msg::kLButtonDown, 100, 50, mouse_state::kLeft);
  ws.PostMouse(capturing, msg::kMouseMove, 100, -40, mouse_state::kLeft);
  Pump();
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{msg::kLButtonDown, msg::kMouseMove}));
}

TEST_F(HeadlessInput, AnUnansweredSetCursorShowsTheClassCursor) {
  ws.SetCursor(ws.LoadCursor(SystemCursor::Arrow));
  ws.PostMouse(window, msg::kMouseMove, 1, 1);
  Pump();
  EXPECT_EQ(ws.currentCursor(), ws.LoadCursor(SystemCursor::Wait));
}

TEST_F(HeadlessInput, KeysArePostedWithTheRealBackendsParameters) {
  ws.PostKey(window, 'X', true);
  ws.PostKey(window, 'X', true, 0, true);
  ws.PostKey(window, 'X', false);
  EXPECT_TRUE(seen.empty());
  Pump();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].lParam, 1);
  EXPECT_EQ(seen[1].lParam, 1 | (intptr_t{1} << 30));
  EXPECT_EQ(seen[2].lParam, 1 | (intptr_t{1} << 30) | (intptr_t{1} << 31));
  EXPECT_EQ(seen[2].message, msg::kKeyUp);
}

TEST_F(HeadlessInput, WindowEventsAreSentAtOnce) {
  ws.Activate(window, true);
  EXPECT_EQ(ws.GetFocus(), window);
  ws.Minimize(window);
  ws.Restore(window);
  ws.Activate(window, false);
  ws.DragResize(window, Rect{30, 40, 500, 400});
  ws.PostWheel(window, 120, 7, 8);
  EXPECT_EQ(Messages(), (std::vector<uint32_t>{
                            msg::kActivate, msg::kSetFocus, msg::kSize, msg::kSize, msg::kActivate,
                            msg::kKillFocus, msg::kEnterSizeMove, msg::kSize, msg::kExitSizeMove}));
  for (const Seen& s : seen) EXPECT_FALSE(s.dispatched);
  EXPECT_EQ(seen[2].wParam, size_kind::kMinimized);
  EXPECT_EQ(seen[3].lParam, MakeLong(400 - 4 - 4, 300 - 4 - 4 - 19));
  EXPECT_EQ(seen[7].lParam, MakeLong(470 - 4 - 4, 360 - 4 - 4 - 19));
  EXPECT_EQ(ws.GetFocus(), WindowHandle::None);

  // The wheel is input: posted, its point on the screen.
  seen.clear();
  Pump();
  ASSERT_EQ(Messages(), (std::vector<uint32_t>{msg::kMouseWheel}));
  EXPECT_EQ(HighWord(seen[0].wParam), 120);
  const Point origin = {30 + 4, 40 + 4 + 19};
  EXPECT_EQ(seen[0].lParam, MakeLong(origin.x + 7, origin.y + 8));

  ws.ClickCloseBox(window);  // left to default handling, the window goes
  EXPECT_FALSE(ws.IsWindow(window));
}

}  // namespace
}  // namespace platform
