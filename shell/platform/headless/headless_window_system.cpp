// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/headless/headless_window_system.h"

#include <algorithm>

namespace platform {

namespace {
// A fixed frame so window arithmetic is exact in tests: 4-pixel borders, a 19-pixel caption
// and a 19-pixel menu row.
constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr int kMenuRow = 19;
}  // namespace

HeadlessWindowSystem::HeadlessWindowSystem() = default;

// Takes the next message off the queue, moving the virtual clock to the next timer whenever the
// queue is empty, so timers fire without real waiting. False means quit, whether posted or made up
// below.
bool HeadlessWindowSystem::GetMessage(Message* out) {
  while (true) {
    if (PeekMessage(out, true)) return out->message != msg::kQuit;
    // Nothing queued: the only thing that can still happen is a timer, so skip ahead to it.
    std::optional<uint32_t> wait = MillisecondsToNextTimer();
    // With no timer either, the loop would never end. The made-up quit message lets the caller's
    // message loop finish, and starved_ tells a test that this was not a real quit.
    if (!wait) {
      starved_ = true;
      *out = Message{WindowHandle::None, msg::kQuit, 0, 0, 0};
      return false;
    }
    // The timer wait is in milliseconds and AdvanceClock takes seconds: 250 becomes 0.25, which
    // adds 250,000 microseconds.
    AdvanceClock(*wait / 1000.0);
  }
}

bool HeadlessWindowSystem::WaitMessage(uint32_t timeoutMs) {
  // The deadline is in clock microseconds: at clock 1,000,000 a timeout of 50 gives 1,050,000.
  // Waiting forever maps to INT64_MAX, which also stands for "no timer" below, so the two compare
  // directly.
  const int64_t deadline =
      timeoutMs == kWaitForever ? INT64_MAX : clockMicros_ + int64_t(timeoutMs) * 1000;
  Message m;
  while (true) {
    // Passing false leaves the message queued for a later GetMessage.
    if (PeekMessage(&m, false)) return true;
    const std::optional<uint32_t> timer = MillisecondsToNextTimer();
    const int64_t timerAt = timer ? clockMicros_ + int64_t(*timer) * 1000 : INT64_MAX;
    // On a tie the deadline wins: the call returns false although a timer is due at that same
    // instant.
    if (timerAt >= deadline) {
      if (deadline == INT64_MAX) {
        starved_ = true;  // nothing can ever arrive
        return false;
      }
      clockMicros_ = std::max(clockMicros_, deadline);
      return false;
    }
    // Jump to the timer and go round again, so that PeekMessage can find its message. The max
    // keeps the clock from running backwards.
    clockMicros_ = std::max(clockMicros_, timerAt);
  }
}

// Grows a client rectangle to the whole window's. With a caption and a menu, (0, 0, 640, 480)
// becomes (-4, -42, 644, 484): the top moves by 4 + 19 + 19.
Rect HeadlessWindowSystem::AdjustWindowRect(Rect r, uint32_t windowStyle, bool hasMenu) const {
  const bool framed = windowStyle & (style::kCaption | style::kThickFrame);
  if (framed) {
    r.left -= kBorder;
    r.right += kBorder;
    r.bottom += kBorder;
    r.top -= kBorder;
  }
  if (windowStyle & style::kCaption) r.top -= kCaption;
  if (hasMenu) r.top -= kMenuRow;
  return r;
}

int HeadlessWindowSystem::MessageBox(WindowHandle owner, const std::string& text,
                                     const char* caption, uint32_t flags) {
  // The hook runs before the answer is taken, so it can still queue the answer for this very box.
  // The box is recorded last, so the hook does not yet see it in boxes().
  if (whileModal_) whileModal_();
  int result = kIdOk;
  if (!boxAnswers_.empty()) {
    result = boxAnswers_.front();
    boxAnswers_.pop_front();
  }
  boxes_.push_back(
      ShownBox{owner, text, caption ? caption : kDefaultMessageBoxCaption, flags, result});
  return result;
}

int HeadlessWindowSystem::DialogBox(const ResourceModule& module, int templateId,
                                    WindowHandle owner) {
  // A missing template fails before the hook runs: no answer is used up and nothing is recorded.
  if (!module.FindDialog(templateId)) {
    SetLastError(error::kResourceNameNotFound);
    return -1;
  }
  if (whileModal_) whileModal_();
  int result = kIdOk;
  if (!dialogAnswers_.empty()) {
    result = dialogAnswers_.front();
    dialogAnswers_.pop_front();
  }
  dialogs_.push_back(ShownDialog{templateId, owner, result});
  return result;
}

bool HeadlessWindowSystem::ChooseColor(WindowHandle, ColorRef* color,
                                       std::array<ColorRef, 16>* customColors) {
  // Counted before the hook, so the hook already sees this dialog in the count.
  ++colorDialogsShown_;
  if (whileModal_) whileModal_();
  if (colorAnswers_.empty()) return false;
  const ColorAnswer answer = colorAnswers_.front();
  colorAnswers_.pop_front();
  // Custom colors are handed back even when the answer is a cancel; the chosen color is written
  // only on confirmation.
  if (answer.changeCustomColors && customColors) *customColors = answer.customColors;
  if (answer.confirmed) *color = answer.color;
  return answer.confirmed;
}

FileDialogResult HeadlessWindowSystem::AnswerFile(bool save, const FileDialogRequest& request) {
  // Recorded before the hook, which can therefore inspect the request while the dialog is up.
  fileRequests_.push_back(FileRequestRecord{save, request});
  if (whileModal_) whileModal_();
  if (fileAnswers_.empty()) return FileDialogResult{};
  FileDialogResult answer = fileAnswers_.front();
  fileAnswers_.pop_front();
  return answer;
}

FileDialogResult HeadlessWindowSystem::GetOpenFileName(const FileDialogRequest& request) {
  return AnswerFile(false, request);
}

FileDialogResult HeadlessWindowSystem::GetSaveFileName(const FileDialogRequest& request) {
  return AnswerFile(true, request);
}

std::string HeadlessWindowSystem::MediaFolder() const {
  return mediaFolder_;
}

bool HeadlessWindowSystem::QueryPerformanceFrequency(int64_t* ticksPerSecond) const {
  // When the counter is switched off, the output is left untouched; callers must check the result.
  if (!counterAvailable_) return false;
  *ticksPerSecond = 1'000'000;
  return true;
}

bool HeadlessWindowSystem::QueryPerformanceCounter(int64_t* ticks) const {
  if (!counterAvailable_) return false;
  *ticks = clockMicros_;
  return true;
}

uint32_t HeadlessWindowSystem::TickCountMs() const {
  // The clock starts at 1,000,000 microseconds, so the first tick count is 1000. The cast wraps
  // after 2^32 milliseconds, about 49.7 days of virtual time.
  return static_cast<uint32_t>(clockMicros_ / 1000);
}

void HeadlessWindowSystem::PostKey(WindowHandle window, int virtualKey, bool down,
                                   uint32_t modifiers, bool repeat) {
  // Bit 30 says the key was already down, bit 31 that it is being released. A first press gives
  // 0x1, a repeat 0x40000001 and a release 0xC0000001; `repeat` has no effect on a release.
  intptr_t lParam = 1;
  if (repeat && down) lParam |= intptr_t{1} << 30;
  if (!down) lParam |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
  PostInput(Message{window, down ? msg::kKeyDown : msg::kKeyUp, static_cast<uintptr_t>(virtualKey),
                    lParam, modifiers});
}

void HeadlessWindowSystem::PostMouse(WindowHandle window, uint32_t message, int x, int y,
                                     uintptr_t buttons, uint32_t modifiers) {
  uintptr_t state = buttons;
  if (modifiers & modifier::kShift) state |= mouse_state::kShift;
  if (modifiers & modifier::kControl) state |= mouse_state::kControl;
  PostMouseInput(window, message, Point{x, y}, state, modifiers);
}

void HeadlessWindowSystem::PostWheel(WindowHandle window, int delta, int x, int y,
                                     uint32_t modifiers) {
  uintptr_t state = 0;
  if (modifiers & modifier::kShift) state |= mouse_state::kShift;
  if (modifiers & modifier::kControl) state |= mouse_state::kControl;
  const Point origin = ClientOrigin(window);
  // The cast to 16 bits keeps a negative delta from spreading its sign over the higher bits: -120
  // becomes 0xFF88, so the parameter is 0xFF880000 plus the key state.
  const uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) | state;
  PostInput(
      Message{window, msg::kMouseWheel, wParam, MakeLong(origin.x + x, origin.y + y), modifiers});
}

void HeadlessWindowSystem::Activate(WindowHandle window, bool active) {
  if (!IsWindow(window)) return;
  SendMessage(window, msg::kActivate, active ? activation::kActive : activation::kInactive, 0);
  if (active) {
    // Set before the message goes out, so that its handler already finds this window in focus.
    focus_ = window;
    SendMessage(window, msg::kSetFocus, 0, 0);
  } else {
    // The activation handler may have moved the focus to another window; that choice is kept.
    if (focus_ == window) focus_ = WindowHandle::None;
    SendMessage(window, msg::kKillFocus, 0, 0);
  }
}

// Sends only the message and changes no rectangle here, which is why Restore can read the size
// back from the window.
void HeadlessWindowSystem::Minimize(WindowHandle window) {
  SendMessage(window, msg::kSize, size_kind::kMinimized, 0);
}

void HeadlessWindowSystem::Restore(WindowHandle window) {
  const Rect c = GetClientRect(window);
  SendMessage(window, msg::kSize, size_kind::kRestored, MakeLong(c.Width(), c.Height()));
}

void HeadlessWindowSystem::ClickCloseBox(WindowHandle window) {
  SendMessage(window, msg::kClose, 0, 0);
}

void HeadlessWindowSystem::Expose(WindowHandle window) {
  SendMessage(window, msg::kPaint, 0, 0);
}

void HeadlessWindowSystem::DragResize(WindowHandle window, const Rect& windowRect) {
  if (!IsWindow(window)) return;
  SendMessage(window, msg::kEnterSizeMove, 0, 0);
  SetWindowPos(window, windowRect);
  // Must follow SetWindowPos, because Restore reports the client size it reads at that moment.
  Restore(window);
  SendMessage(window, msg::kExitSizeMove, 0, 0);
}

}  // namespace platform
