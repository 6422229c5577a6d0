// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the window system both backends share: the message queue, window and class
// bookkeeping, dispatch, accelerator and key translation, menus as data, timers, cursor
// state and capture. A backend adds the display: waiting, geometry, boxes and dialogs.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shell/platform/window_system.h"

namespace platform {

class WindowSystemCore : public WindowSystem {
 public:
  WindowSystemCore();
  ~WindowSystemCore() override;

  bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam) override;
  intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                       intptr_t lParam) override;
  bool PeekMessage(Message* out, bool remove) override;
  void PostQuitMessage(int exitCode) override;
  bool TranslateAccelerator(WindowHandle window, const AcceleratorTable* table,
                            const Message& message) override;
  bool TranslateMessage(const Message& message) override;
  intptr_t DispatchMessage(const Message& message) override;
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override;

  bool RegisterWindowClass(const WindowClass& windowClass, const ResourceModule* module) override;
  WindowHandle CreateWindow(const std::string& className, const std::string& title,
                            uint32_t windowStyle, int x, int y, int width, int height,
                            MenuHandle menu) override;
  bool DestroyWindow(WindowHandle window) override;
  bool IsWindow(WindowHandle window) const override;
  bool SetWindowText(WindowHandle window, const std::string& text) override;
  std::string GetWindowText(WindowHandle window) const override;
  uint32_t GetWindowStyle(WindowHandle window) const override;
  Rect GetWindowRect(WindowHandle window) const override;
  Rect GetClientRect(WindowHandle window) const override;
  bool SetWindowPos(WindowHandle window, const Rect& windowRect) override;
  bool ShowWindow(WindowHandle window, bool show) override;
  void SetClassCursor(WindowHandle window, CursorHandle cursor) override;
  WindowHandle GetFocus() const override;
  NativeSurface* GetNativeSurface(WindowHandle window) override;

  MenuHandle LoadMenu(const ResourceModule& module, int id) override;
  MenuHandle GetMenu(WindowHandle window) const override;
  bool DestroyMenu(MenuHandle menu) override;
  std::optional<bool> CheckMenuItem(MenuHandle menu, int command, bool checked) override;
  std::optional<bool> IsMenuItemChecked(MenuHandle menu, int command) const override;
  const AcceleratorTable* LoadAccelerators(const ResourceModule& module, int id) override;

  bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) override;
  bool KillTimer(WindowHandle window, uintptr_t id) override;

  CursorHandle LoadCursor(SystemCursor cursor) override;
  CursorHandle LoadCursor(const ResourceModule& module, int id) override;
  CursorHandle SetCursor(CursorHandle cursor) override;
  int ShowCursor(bool show) override;
  Point GetCursorPos() const override { return cursorPos_; }
  Point ScreenToClient(WindowHandle window, Point screen) const override;
  WindowHandle SetCapture(WindowHandle window) override;
  bool ReleaseCapture() override;

  std::string MediaFolder() const override;
  std::string GetCurrentDirectory() const override;
  bool SetCurrentDirectory(const std::string& path) override;
  uint32_t GetLastError() const override { return lastError_; }
  void SetLastError(uint32_t error) override { lastError_ = error; }

  // --- For backends and tests --------------------------------------------------------------
  // Queues an input event with the modifier state it was generated with.
  void PostInput(const Message& message) { queue_.push_back(message); }
  // A mouse event at a client point, by the rules both backends keep: the cursor moves there,
  // a move over an uncaptured window sends the set-cursor request first, then the event is
  // posted.
  void PostMouseInput(WindowHandle window, uint32_t message, Point client, uintptr_t state,
                      uint32_t modifiers);
  CursorHandle currentCursor() const { return cursor_; }
  int cursorCounter() const { return cursorCounter_; }
  WindowHandle captureWindow() const { return capture_; }
  bool quitPosted() const { return quitPosted_; }
  int quitCode() const { return quitCode_; }
  // The cursor picture of a handle loaded from a module (nullptr for system cursors).
  const CursorImage* CursorPicture(CursorHandle cursor) const;
  // The menu's template, for a backend that builds native menus from it.
  const MenuTemplate* MenuTemplateOf(MenuHandle menu) const;
  const WindowClass* ClassOf(WindowHandle window) const;
  const ResourceModule* ClassModule(WindowHandle window) const;
  size_t QueuedMessageCount() const { return queue_.size(); }
  // The timer message that is due now, if any (Win32 generates them only on an empty queue).
  bool TakeDueTimer(Message* out, bool remove);
  // Milliseconds until the next timer is due, or nullopt without timers.
  std::optional<uint32_t> MillisecondsToNextTimer() const;

 protected:
  struct WindowData {
    std::string className;
    std::string title;
    uint32_t style = 0;
    Rect windowRect;
    Rect clientRect;  // in client coordinates: (0, 0) to size
    MenuHandle menu = MenuHandle::None;
    bool visible = false;
    CursorHandle classCursor = CursorHandle::None;
  };
  WindowData* FindWindow(WindowHandle window);
  const WindowData* FindWindow(WindowHandle window) const;
  // The client rectangle of a window rectangle; backends with real frames override.
  virtual Rect ClientRectForWindow(const Rect& windowRect, uint32_t windowStyle,
                                   bool hasMenu) const;
  // Called when a window is created or destroyed so a backend can add the real window.
  virtual void OnWindowCreated(WindowHandle, WindowData&) {}
  virtual void OnWindowDestroyed(WindowHandle) {}
  virtual void OnWindowTextChanged(WindowHandle, const std::string&) {}
  virtual void OnCursorChanged() {}
  // Where a window's client area starts on the screen.
  virtual Point ClientOrigin(WindowHandle window) const;
  WindowHandle focus_ = WindowHandle::None;

 private:
  struct ClassData {
    WindowClass windowClass;
    const ResourceModule* module = nullptr;
  };
  struct MenuData {
    const MenuTemplate* source = nullptr;
    std::map<int, bool> checked;  // by command
  };
  struct TimerData {
    uint32_t periodMs = 0;
    uint32_t dueMs = 0;
  };

  std::deque<Message> queue_;
  bool quitPosted_ = false;
  int quitCode_ = 0;
  std::map<std::string, ClassData> classes_;
  std::map<WindowHandle, WindowData> windows_;
  uintptr_t nextWindow_ = 1;
  std::map<MenuHandle, MenuData> menus_;
  uintptr_t nextMenu_ = 1;
  std::map<std::pair<WindowHandle, uintptr_t>, TimerData> timers_;
  std::map<CursorHandle, const CursorImage*> moduleCursors_;
  uintptr_t nextCursor_ = 16;
  CursorHandle cursor_ = CursorHandle::None;
  int cursorCounter_ = 0;
  WindowHandle capture_ = WindowHandle::None;
  Point cursorPos_;
  uint32_t lastError_ = 0;
};

// Handles of the two system cursors.
constexpr CursorHandle kArrowCursorHandle = static_cast<CursorHandle>(1);
constexpr CursorHandle kWaitCursorHandle = static_cast<CursorHandle>(2);

// The character a key-down produces, or 0 when it produces none.
int CharacterOfKey(int virtualKey, uint32_t modifiers);

}  // namespace platform
