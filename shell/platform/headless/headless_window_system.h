// SPDX-License-Identifier: GPL-3.0-or-later
// The window system without a display, for tests: a virtual clock, scripted answers to
// message boxes and dialogs, and a record of every box and dialog shown.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/platform/window_system_core.h"

namespace platform {

class HeadlessWindowSystem : public WindowSystemCore {
 public:
  struct ShownBox {
    WindowHandle owner;
    std::string text;
    std::string caption;  // the default caption when the caller gave none
    uint32_t flags;
    int result;
  };
  struct ShownDialog {
    int templateId;
    WindowHandle owner;
    int result;
  };
  struct ColorAnswer {
    bool confirmed = false;
    ColorRef color = 0;
    std::array<ColorRef, 16> customColors{};
    bool changeCustomColors = false;
  };
  struct FileRequestRecord {
    bool save;
    FileDialogRequest request;
  };

  HeadlessWindowSystem();

  bool GetMessage(Message* out) override;
  // Time passes at once: the clock skips to the timeout or the next timer, whichever is first.
  bool WaitMessage(uint32_t timeoutMs) override;
  void Sleep(uint32_t ms) override { AdvanceClock(ms / 1000.0); }
  Rect GetDesktopRect() const override { return desktop_; }
  Rect AdjustWindowRect(Rect client, uint32_t windowStyle, bool hasMenu) const override;
  int MessageBox(WindowHandle owner, const std::string& text, const char* caption,
                 uint32_t flags) override;
  int DialogBox(const ResourceModule& module, int templateId, WindowHandle owner) override;
  bool ChooseColor(WindowHandle owner, ColorRef* color,
                   std::array<ColorRef, 16>* customColors) override;
  FileDialogResult GetOpenFileName(const FileDialogRequest& request) override;
  FileDialogResult GetSaveFileName(const FileDialogRequest& request) override;
  std::string MediaFolder() const override;
  bool QueryPerformanceFrequency(int64_t* ticksPerSecond) const override;
  bool QueryPerformanceCounter(int64_t* ticks) const override;
  uint32_t TickCountMs() const override;

  // --- Script ------------------------------------------------------------------------------
  void SetDesktopRect(const Rect& r) { desktop_ = r; }
  void AdvanceClock(double seconds) { clockMicros_ += static_cast<int64_t>(seconds * 1e6); }
  void SetPerformanceCounterAvailable(bool available) { counterAvailable_ = available; }
  void SetMediaFolder(std::string folder) { mediaFolder_ = std::move(folder); }
  void SetFocusWindow(WindowHandle window) { focus_ = window; }
  // Answers for the next boxes, dialogs and file dialogs; without one, OK / cancel.
  void QueueBoxAnswer(int result) { boxAnswers_.push_back(result); }
  void ClearBoxAnswers() { boxAnswers_.clear(); }
  void QueueDialogAnswer(int result) { dialogAnswers_.push_back(result); }
  void QueueColorAnswer(const ColorAnswer& answer) { colorAnswers_.push_back(answer); }
  void QueueFileAnswer(const FileDialogResult& answer) { fileAnswers_.push_back(answer); }
  // Runs while a message box or dialog is up (before it is answered), so a test can look at
  // the program's state during the modal loop.
  void SetWhileModal(std::function<void()> hook) { whileModal_ = std::move(hook); }
  // Input as the real backend delivers it: posted, keys with the same second parameter
  // (repeat count 1, previous-state and release bits), a mouse event at a client point with
  // the set-cursor request before a move (none while captured), SHIFT and CTRL in the mouse
  // state as well as in the modifiers.
  void PostKey(WindowHandle window, int virtualKey, bool down, uint32_t modifiers = 0,
               bool repeat = false);
  void PostMouse(WindowHandle window, uint32_t message, int x, int y, uintptr_t buttons = 0,
                 uint32_t modifiers = 0);
  // The wheel: delta in the high word of the first parameter, the point in screen coordinates.
  void PostWheel(WindowHandle window, int delta, int x, int y, uint32_t modifiers = 0);
  // What the window system sends when the user acts on the window itself.
  void Activate(WindowHandle window, bool active);  // activation, then focus gained / lost
  void Minimize(WindowHandle window);
  void Restore(WindowHandle window);
  void ClickCloseBox(WindowHandle window);
  // The window (or part of it) needs painting again, e.g. uncovered.
  void Expose(WindowHandle window);
  // An interactive resize: sizing begins, the new size, sizing ends.
  void DragResize(WindowHandle window, const Rect& windowRect);

  // --- Record ------------------------------------------------------------------------------
  const std::vector<ShownBox>& boxes() const { return boxes_; }
  const std::vector<ShownDialog>& dialogs() const { return dialogs_; }
  const std::vector<FileRequestRecord>& fileRequests() const { return fileRequests_; }
  int colorDialogsShown() const { return colorDialogsShown_; }
  // Set when GetMessage found nothing to deliver, not even a timer, and gave up.
  bool starved() const { return starved_; }

 private:
  FileDialogResult AnswerFile(bool save, const FileDialogRequest& request);

  Rect desktop_{0, 0, 1152, 864};
  int64_t clockMicros_ = 1'000'000;
  bool counterAvailable_ = true;
  std::string mediaFolder_;
  std::deque<int> boxAnswers_;
  std::deque<int> dialogAnswers_;
  std::deque<ColorAnswer> colorAnswers_;
  std::deque<FileDialogResult> fileAnswers_;
  std::vector<ShownBox> boxes_;
  std::vector<ShownDialog> dialogs_;
  std::vector<FileRequestRecord> fileRequests_;
  int colorDialogsShown_ = 0;
  bool starved_ = false;
  std::function<void()> whileModal_;
};

}  // namespace platform
