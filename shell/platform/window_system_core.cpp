// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/window_system_core.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "shell/platform/data_folder.h"

namespace platform {

namespace fs = std::filesystem;

// Keeps the window system's state in memory: a message queue, tables of classes, windows, menus,
// timers and module cursors, and the capture, focus and cursor fields. Posted messages and input
// wait in the queue until PeekMessage takes them and DispatchMessage passes them to the class
// procedure through SendMessage, which calls it directly. DefWindowProc supplies the fallback for
// set-cursor and close requests. A class must be registered before CreateWindow can use it, and
// most other calls look their handle up first and return a neutral value for an unknown one.
// Backends join in through the virtual On... hooks and the geometry methods.
WindowSystemCore::WindowSystemCore() = default;
WindowSystemCore::~WindowSystemCore() = default;

// --- Queue ------------------------------------------------------------------------------------

bool WindowSystemCore::PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                                   intptr_t lParam) {
  // A message for no window is accepted, though DispatchMessage will later drop it; only a handle
  // that names no live window is refused.
  if (window != WindowHandle::None && !IsWindow(window)) {
    lastError_ = error::kInvalidWindowHandle;
    return false;
  }
  queue_.push_back(Message{window, message, wParam, lParam, 0});
  return true;
}

// Runs the window procedure before returning, without touching the queue. An unknown window or a
// class without a procedure yields 0, which is also how messages still queued for a destroyed
// window fade out on dispatch.
intptr_t WindowSystemCore::SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
  const WindowClass* cls = ClassOf(window);
  if (!cls || !cls->procedure) return 0;
  // Copy: the procedure may destroy the window and with it the class lookup.
  WindowProc procedure = cls->procedure;
  return procedure(window, message, wParam, lParam);
}

// Looks at three sources in a fixed order: queued messages, then the quit flag, then due timers.
// With remove false nothing is consumed, so the next call can report the same message again. When
// it returns false, out has not been written.
bool WindowSystemCore::PeekMessage(Message* out, bool remove) {
  if (!queue_.empty()) {
    *out = queue_.front();
    if (remove) {
      // Popped before the set-cursor request is sent, so a procedure that peeks or posts from
      // inside that call does not meet the same move again.
      queue_.pop_front();
      // The cursor is asked for as the move is taken, not as it arrives: a button-down still in
      // the queue may capture the mouse first.
      if (out->message == msg::kMouseMove && capture_ == WindowHandle::None)
        SendMessage(out->window, msg::kSetCursor, static_cast<uintptr_t>(out->window),
                    MakeLong(hit::kClient, static_cast<int>(msg::kMouseMove)));
    }
    return true;
  }
  // Quit is a flag rather than a queue entry, so messages posted even after PostQuitMessage are
  // still delivered ahead of it. Taking it clears the flag, so one request gives one quit message.
  if (quitPosted_) {
    *out = Message{WindowHandle::None, msg::kQuit, static_cast<uintptr_t>(quitCode_), 0, 0};
    if (remove) quitPosted_ = false;
    return true;
  }
  return TakeDueTimer(out, remove);
}

void WindowSystemCore::PostQuitMessage(int exitCode) {
  quitPosted_ = true;
  quitCode_ = exitCode;
}

// Sends the command to the given window, which need not be the one the key message was for. The
// first matching entry wins. Command 40006 (0x9C46) arrives as wParam 0x19C46: the command in the
// low word, 1 in the high word. True means the key has been used up as a command.
bool WindowSystemCore::TranslateAccelerator(WindowHandle window, const AcceleratorTable* table,
                                            const Message& message) {
  if (!table || message.message != msg::kKeyDown || !IsWindow(window)) return false;
  // SHIFT, CTRL and ALT must be held exactly as the entry says: a plain key's entry takes no
  // key with a modifier held.
  const uint32_t held =
      message.modifiers & (modifier::kShift | modifier::kControl | modifier::kAlt);
  for (const Accelerator& a : table->entries) {
    if (a.virtualKey == static_cast<int>(message.wParam) && a.modifiers == held) {
      // High word 1 marks a command that came from an accelerator.
      SendMessage(window, msg::kCommand, (1u << 16) | static_cast<uint16_t>(a.command), 0);
      return true;
    }
  }
  return false;
}

// Letter key codes equal the ASCII capitals, so 'A' without SHIFT becomes 65 - 65 + 97 = 97, 'a'.
// CTRL or ALT suppresses every character, and a digit of the main row with SHIFT held gives 0,
// because the shifted symbol depends on the keyboard layout.
int CharacterOfKey(int key, uint32_t modifiers) {
  const bool shift = modifiers & modifier::kShift;
  if (modifiers & (modifier::kControl | modifier::kAlt)) return 0;
  if (key >= 'A' && key <= 'Z') return shift ? key : key - 'A' + 'a';
  if (key >= '0' && key <= '9' && !shift) return key;
  if (key >= vk::kNumpad0 && key <= vk::kNumpad0 + 9) return '0' + (key - vk::kNumpad0);
  switch (key) {
    case vk::kSpace:
    case vk::kReturn:
    case vk::kEscape:
    case vk::kBack:
    case vk::kTab:
      return key;
    case vk::kAdd:
      return '+';
    case vk::kSubtract:
      return '-';
    case vk::kMultiply:
      return '*';
    case vk::kDivide:
      return '/';
    case vk::kDecimal:
      return '.';
  }
  return 0;
}

// Call it after the key-down has been removed from the queue. The character goes to the front, so
// it is the next message taken: with a key-up already waiting, the order becomes character,
// key-up. Pushing it to the back would let later input overtake it.
bool WindowSystemCore::TranslateMessage(const Message& message) {
  if (message.message != msg::kKeyDown) return false;
  const int c = CharacterOfKey(static_cast<int>(message.wParam), message.modifiers);
  if (c == 0) return false;
  queue_.push_front(Message{message.window, msg::kChar, static_cast<uintptr_t>(c), message.lParam,
                            message.modifiers});
  return true;
}

intptr_t WindowSystemCore::DispatchMessage(const Message& message) {
  if (message.window == WindowHandle::None) return 0;
  return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

// A procedure that wants to refuse or confirm a close must handle kClose itself, since passing it
// on here destroys the window at once. For set-cursor, 1 reports that a cursor was set and 0 that
// the window has none.
intptr_t WindowSystemCore::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t,
                                         intptr_t lParam) {
  // Unanswered, the set-cursor request shows the class cursor.
  if (message == msg::kSetCursor && LowWord(static_cast<uintptr_t>(lParam)) == hit::kClient) {
    const WindowData* w = FindWindow(window);
    if (w && w->classCursor != CursorHandle::None) {
      SetCursor(w->classCursor);
      return 1;
    }
    return 0;
  }
  if (message == msg::kClose) DestroyWindow(window);
  return 0;
}

// The stored cursor position changes when the event is posted, not when it is taken. With the
// client origin at (100, 50), client point (10, 20) moves the cursor to (110, 70), while lParam
// still carries (10, 20).
void WindowSystemCore::PostMouseInput(WindowHandle window, uint32_t message, Point client,
                                      uintptr_t state, uint32_t modifiers) {
  const Point origin = ClientOrigin(window);
  cursorPos_ = Point{origin.x + client.x, origin.y + client.y};
  PostInput(Message{window, message, state, MakeLong(client.x, client.y), modifiers});
}

// --- Windows ----------------------------------------------------------------------------------

bool WindowSystemCore::RegisterWindowClass(const WindowClass& windowClass,
                                           const ResourceModule* module) {
  // An empty or already registered name is refused, leaving the earlier registration as it was.
  // The class is copied but the module is kept as a pointer, so the module must outlive its use
  // through ClassModule.
  if (windowClass.name.empty() || classes_.count(windowClass.name)) return false;
  classes_[windowClass.name] = ClassData{windowClass, module};
  return true;
}

Rect WindowSystemCore::ClientRectForWindow(const Rect& windowRect, uint32_t windowStyle,
                                           bool hasMenu) const {
  // The inverse of AdjustWindowRect: shrink by what the frame adds to an empty client.
  const Rect frame = AdjustWindowRect(Rect{0, 0, 0, 0}, windowStyle, hasMenu);
  // If the frame around an empty client measures 8 by 27, a 200 by 100 window has a client of 192
  // by 73. A window smaller than its frame gets 0 rather than a negative size.
  const int w = windowRect.Width() - frame.Width();
  const int h = windowRect.Height() - frame.Height();
  return Rect{0, 0, w > 0 ? w : 0, h > 0 ? h : 0};
}

WindowHandle WindowSystemCore::CreateWindow(const std::string& className, const std::string& title,
                                            uint32_t windowStyle, int x, int y, int width,
                                            int height, MenuHandle menu) {
  auto cls = classes_.find(className);
  if (cls == classes_.end()) {
    lastError_ = error::kInvalidWindowHandle;
    return WindowHandle::None;
  }
  // Handles count upward and are not reused, so a stale handle cannot come to mean a later window.
  const WindowHandle handle = static_cast<WindowHandle>(nextWindow_++);
  WindowData data;
  data.className = className;
  data.title = title;
  data.style = windowStyle;
  data.windowRect = Rect{x, y, x + width, y + height};
  data.clientRect = ClientRectForWindow(data.windowRect, windowStyle, menu != MenuHandle::None);
  data.menu = menu;
  data.visible = windowStyle & style::kVisible;
  // The cursor is copied into the window, so SetClassCursor changes this one window and not others
  // of the same class.
  data.classCursor = cls->second.windowClass.cursor;
  windows_[handle] = data;
  // The record is stored before the hook runs, so a backend can look the handle up, and the
  // reference it receives is to the stored record rather than the local copy.
  OnWindowCreated(handle, windows_[handle]);
  return handle;
}

bool WindowSystemCore::DestroyWindow(WindowHandle window) {
  if (!IsWindow(window)) return false;
  // Sent while the window is still registered, so its procedure can still be found and can query
  // the window.
  SendMessage(window, msg::kDestroy, 0, 0);
  // Timers are keyed by window and id, so all those of this window go here; any left behind would
  // keep producing messages for a dead handle.
  for (auto it = timers_.begin(); it != timers_.end();)
    it = it->first.first == window ? timers_.erase(it) : std::next(it);
  if (capture_ == window) capture_ = WindowHandle::None;
  if (focus_ == window) focus_ = WindowHandle::None;
  // The hook comes before the erase, so the backend can still read the window's data. The window's
  // menu is not destroyed with it and lives until DestroyMenu.
  OnWindowDestroyed(window);
  windows_.erase(window);
  return true;
}

bool WindowSystemCore::IsWindow(WindowHandle window) const {
  return windows_.count(window) > 0;
}

bool WindowSystemCore::SetWindowText(WindowHandle window, const std::string& text) {
  WindowData* w = FindWindow(window);
  if (!w) return false;
  w->title = text;
  OnWindowTextChanged(window, text);
  return true;
}

std::string WindowSystemCore::GetWindowText(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  return w ? w->title : std::string();
}

uint32_t WindowSystemCore::GetWindowStyle(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  return w ? w->style : 0;
}

Rect WindowSystemCore::GetWindowRect(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  return w ? w->windowRect : Rect{};
}

Rect WindowSystemCore::GetClientRect(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  return w ? w->clientRect : Rect{};
}

bool WindowSystemCore::SetWindowPos(WindowHandle window, const Rect& windowRect) {
  WindowData* w = FindWindow(window);
  if (!w) return false;
  w->windowRect = windowRect;
  // The client size is stored, not computed on reading, so it has to be refreshed whenever the
  // window rectangle changes.
  w->clientRect = ClientRectForWindow(windowRect, w->style, w->menu != MenuHandle::None);
  return true;
}

// Returns the previous visibility, not success; false can mean either a hidden window or an
// unknown one.
bool WindowSystemCore::ShowWindow(WindowHandle window, bool show) {
  WindowData* w = FindWindow(window);
  if (!w) return false;
  const bool was = w->visible;
  w->visible = show;
  return was;
}

void WindowSystemCore::SetClassCursor(WindowHandle window, CursorHandle cursor) {
  if (WindowData* w = FindWindow(window)) w->classCursor = cursor;
}

WindowHandle WindowSystemCore::GetFocus() const {
  return focus_;
}

NativeSurface* WindowSystemCore::GetNativeSurface(WindowHandle) {
  return nullptr;
}

// The pointer leads into the map's own node, so it survives the creation of other windows but not
// the destruction of this one. Look it up again after any call that may run a window procedure.
WindowSystemCore::WindowData* WindowSystemCore::FindWindow(WindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

const WindowSystemCore::WindowData* WindowSystemCore::FindWindow(WindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

// Resolves the class by name on each call, so the result is null once the window is gone.
const WindowSystem::WindowClass* WindowSystemCore::ClassOf(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  if (!w) return nullptr;
  auto it = classes_.find(w->className);
  return it == classes_.end() ? nullptr : &it->second.windowClass;
}

const ResourceModule* WindowSystemCore::ClassModule(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  if (!w) return nullptr;
  auto it = classes_.find(w->className);
  return it == classes_.end() ? nullptr : it->second.module;
}

// --- Menus and accelerators -------------------------------------------------------------------

namespace {
// Walks popups recursively and enters each command as unchecked. Items with command 0 get no
// entry, and items sharing a command share one check state.
void CollectCommands(const std::vector<MenuItem>& items, std::map<int, bool>& out) {
  for (const MenuItem& item : items) {
    if (item.command != 0) out[item.command] = false;
    CollectCommands(item.popup, out);
  }
}
}  // namespace

MenuHandle WindowSystemCore::LoadMenu(const ResourceModule& module, int id) {
  const MenuTemplate* source = module.FindMenu(id);
  if (!source) {
    lastError_ = error::kResourceNameNotFound;
    return MenuHandle::None;
  }
  // Each load gets its own handle and check marks, so two menus from one template are ticked
  // independently. The template itself is only pointed to and must outlive the menu.
  const MenuHandle handle = static_cast<MenuHandle>(nextMenu_++);
  MenuData data;
  data.source = source;
  CollectCommands(source->popups, data.checked);
  menus_[handle] = std::move(data);
  return handle;
}

MenuHandle WindowSystemCore::GetMenu(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  return w ? w->menu : MenuHandle::None;
}

bool WindowSystemCore::DestroyMenu(MenuHandle menu) {
  if (!menus_.erase(menu)) return false;
  // Windows that used the menu are detached, so GetMenu does not return a dead handle.
  for (auto& [handle, w] : windows_)
    if (w.menu == menu) w.menu = MenuHandle::None;
  return true;
}

// Returns the earlier state. An empty result means the menu or command is unknown, which is
// distinct from false for an item that was unchecked.
std::optional<bool> WindowSystemCore::CheckMenuItem(MenuHandle menu, int command, bool checked) {
  auto m = menus_.find(menu);
  if (m == menus_.end()) return std::nullopt;
  auto item = m->second.checked.find(command);
  if (item == m->second.checked.end()) return std::nullopt;
  const bool previous = item->second;
  item->second = checked;
  return previous;
}

std::optional<bool> WindowSystemCore::IsMenuItemChecked(MenuHandle menu, int command) const {
  auto m = menus_.find(menu);
  if (m == menus_.end()) return std::nullopt;
  auto item = m->second.checked.find(command);
  if (item == m->second.checked.end()) return std::nullopt;
  return item->second;
}

const MenuTemplate* WindowSystemCore::MenuTemplateOf(MenuHandle menu) const {
  auto m = menus_.find(menu);
  return m == menus_.end() ? nullptr : m->second.source;
}

const AcceleratorTable* WindowSystemCore::LoadAccelerators(const ResourceModule& module, int id) {
  const AcceleratorTable* table = module.FindAccelerators(id);
  if (!table) lastError_ = error::kResourceNameNotFound;
  return table;
}

// --- Timers -----------------------------------------------------------------------------------

bool WindowSystemCore::SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) {
  if (!IsWindow(window)) return false;
  // Setting a timer that already exists replaces its period and restarts its wait from now.
  timers_[{window, id}] = TimerData{periodMs, TickCountMs() + periodMs};
  return true;
}

bool WindowSystemCore::KillTimer(WindowHandle window, uintptr_t id) {
  return timers_.erase({window, id}) > 0;
}

bool WindowSystemCore::TakeDueTimer(Message* out, bool remove) {
  const uint32_t now = TickCountMs();
  for (auto& [key, timer] : timers_) {
    // The signed difference keeps the test right when the 32-bit tick count wraps, as long as
    // times lie less than 2^31 ms apart. With now 0xFFFFFFF0 and due 0x10 the difference is -32,
    // so the timer is not due yet. Among several due timers the lowest window and id key comes
    // first. A timer with period 100 due at 1000 but taken at 1350 is next due at 1450.
    if (static_cast<int32_t>(now - timer.dueMs) >= 0) {
      *out = Message{key.first, msg::kTimer, key.second, 0, 0};
      // Like the platform, a late timer produces one message, not a burst.
      if (remove) timer.dueMs = now + timer.periodMs;
      return true;
    }
  }
  return false;
}

std::optional<uint32_t> WindowSystemCore::MillisecondsToNextTimer() const {
  if (timers_.empty()) return std::nullopt;
  const uint32_t now = TickCountMs();
  int64_t best = INT64_MAX;
  for (const auto& [key, timer] : timers_) {
    // An overdue timer gives a negative wait, which ends up as 0 below: waits of -20 and 50 return
    // 0.
    const int64_t wait = static_cast<int32_t>(timer.dueMs - now);
    if (wait < best) best = wait;
  }
  return static_cast<uint32_t>(best > 0 ? best : 0);
}

// --- Cursors and capture ----------------------------------------------------------------------

CursorHandle WindowSystemCore::LoadCursor(SystemCursor cursor) {
  return cursor == SystemCursor::Arrow ? kArrowCursorHandle : kWaitCursorHandle;
}

CursorHandle WindowSystemCore::LoadCursor(const ResourceModule& module, int id) {
  const CursorImage* picture = module.FindCursor(id);
  if (!picture) {
    lastError_ = error::kResourceNameNotFound;
    return CursorHandle::None;
  }
  // Module cursor handles start at 16, clear of the system handles 1 and 2, which therefore have
  // no entry in moduleCursors_.
  const CursorHandle handle = static_cast<CursorHandle>(nextCursor_++);
  moduleCursors_[handle] = picture;
  return handle;
}

const CursorImage* WindowSystemCore::CursorPicture(CursorHandle cursor) const {
  auto it = moduleCursors_.find(cursor);
  return it == moduleCursors_.end() ? nullptr : it->second;
}

CursorHandle WindowSystemCore::SetCursor(CursorHandle cursor) {
  const CursorHandle previous = cursor_;
  cursor_ = cursor;
  // Setting the same cursor again does not notify the backend; window procedures may ask for it on
  // every mouse move.
  if (previous != cursor) OnCursorChanged();
  return previous;
}

int WindowSystemCore::ShowCursor(bool show) {
  // A running count, not a flag: two hides need two shows to return to the starting value.
  cursorCounter_ += show ? 1 : -1;
  OnCursorChanged();
  return cursorCounter_;
}

Point WindowSystemCore::ClientOrigin(WindowHandle window) const {
  const WindowData* w = FindWindow(window);
  if (!w) return Point{};
  const Rect frame = AdjustWindowRect(Rect{0, 0, 0, 0}, w->style, w->menu != MenuHandle::None);
  // The frame of an empty client reaches to negative coordinates, so subtracting moves inward: a
  // window at left 100 with frame.left -4 has its client start at 104.
  return Point{w->windowRect.left - frame.left, w->windowRect.top - frame.top};
}

Point WindowSystemCore::ScreenToClient(WindowHandle window, Point screen) const {
  const Point origin = ClientOrigin(window);
  return Point{screen.x - origin.x, screen.y - origin.y};
}

WindowHandle WindowSystemCore::SetCapture(WindowHandle window) {
  const WindowHandle previous = capture_;
  // An unknown window ends the current capture instead of leaving it in place.
  capture_ = IsWindow(window) ? window : WindowHandle::None;
  return previous;
}

bool WindowSystemCore::ReleaseCapture() {
  capture_ = WindowHandle::None;
  return true;
}

// --- System -----------------------------------------------------------------------------------

std::string WindowSystemCore::MediaFolder() const {
  return DataFolder();
}

std::string WindowSystemCore::GetCurrentDirectory() const {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : cwd.string();
}

bool WindowSystemCore::SetCurrentDirectory(const std::string& path) {
  // The error_code overload reports failure without throwing; whatever the cause, callers see
  // kFileNotFound.
  std::error_code ec;
  fs::current_path(path, ec);
  if (ec) lastError_ = error::kFileNotFound;
  return !ec;
}

}  // namespace platform
