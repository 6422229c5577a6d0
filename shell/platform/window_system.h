// SPDX-License-Identifier: GPL-3.0-or-later
// The window-system layer: a small Win32-shaped API, only as wide as the program needs.
// Two backends implement it: qt/ (the real window) and headless/ (tests).
//
// Semantics both backends keep:
// - one message queue; input (keys, mouse) is posted, size/activation/focus/paint/close are
//   sent (the window procedure runs at once);
// - accelerators are translated by the caller's run loop, never by the backend;
// - menu commands are posted; opening/closing a menu sends the menu-loop messages;
// - before each mouse move over the client area the set-cursor request is sent (first
//   parameter the window, second the client hit code and the mouse-move message), with the
//   cursor position already at the move's point; none while the mouse is captured. Left to
//   default handling it shows the class cursor.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/platform/resource_types.h"

namespace platform {

enum class WindowHandle : uintptr_t { None = 0 };
enum class MenuHandle : uintptr_t { None = 0 };
enum class CursorHandle : uintptr_t { None = 0 };

using ColorRef = uint32_t;  // 0x00BBGGRR

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// Message identifiers.
namespace msg {
constexpr uint32_t kNull = 0x0000;
constexpr uint32_t kCreate = 0x0001;
constexpr uint32_t kDestroy = 0x0002;
constexpr uint32_t kSize = 0x0005;
constexpr uint32_t kActivate = 0x0006;
constexpr uint32_t kSetFocus = 0x0007;
constexpr uint32_t kKillFocus = 0x0008;
constexpr uint32_t kPaint = 0x000F;
constexpr uint32_t kClose = 0x0010;
constexpr uint32_t kQuit = 0x0012;
constexpr uint32_t kSetCursor = 0x0020;
constexpr uint32_t kGetMinMaxInfo = 0x0024;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr uint32_t kCommand = 0x0111;
constexpr uint32_t kTimer = 0x0113;
constexpr uint32_t kMouseMove = 0x0200;
constexpr uint32_t kLButtonDown = 0x0201;
constexpr uint32_t kLButtonUp = 0x0202;
constexpr uint32_t kRButtonDown = 0x0204;
constexpr uint32_t kRButtonUp = 0x0205;
constexpr uint32_t kMouseWheel = 0x020A;
constexpr uint32_t kEnterMenuLoop = 0x0211;
constexpr uint32_t kExitMenuLoop = 0x0212;
constexpr uint32_t kPowerBroadcast = 0x0218;
constexpr uint32_t kEnterSizeMove = 0x0231;
constexpr uint32_t kExitSizeMove = 0x0232;
}  // namespace msg

// Hit-test codes: the low word of kSetCursor's second parameter.
namespace hit {
constexpr int kClient = 1;
}  // namespace hit

// First parameter of kSize.
namespace size_kind {
constexpr uintptr_t kRestored = 0;
constexpr uintptr_t kMinimized = 1;
constexpr uintptr_t kMaximized = 2;
constexpr uintptr_t kMaxShow = 3;
constexpr uintptr_t kMaxHide = 4;
}  // namespace size_kind

// First parameter of kActivate (low 16 bits).
namespace activation {
constexpr uintptr_t kInactive = 0;
constexpr uintptr_t kActive = 1;
constexpr uintptr_t kClickActive = 2;
}  // namespace activation

// First parameter of kPowerBroadcast.
namespace power {
constexpr uintptr_t kQuerySuspend = 0x0000;
constexpr uintptr_t kResumeSuspend = 0x0007;
}  // namespace power

// Mouse button state bits in the first parameter of mouse messages.
namespace mouse_state {
constexpr uintptr_t kLeft = 0x0001;
constexpr uintptr_t kRight = 0x0002;
constexpr uintptr_t kShift = 0x0004;
constexpr uintptr_t kControl = 0x0008;
constexpr uintptr_t kMiddle = 0x0010;
}  // namespace mouse_state

// Virtual-key codes.
namespace vk {
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kMenu = 18;  // Alt
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPrior = 33;
constexpr int kNext = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr int kNumpad0 = 0x60;
constexpr int kNumpad1 = 0x61;
constexpr int kNumpad2 = 0x62;
constexpr int kMultiply = 0x6A;
constexpr int kAdd = 0x6B;
constexpr int kSubtract = 0x6D;
constexpr int kDecimal = 0x6E;
constexpr int kDivide = 0x6F;
constexpr int kF1 = 0x70;
constexpr int kF2 = 0x71;
constexpr int kF3 = 0x72;
constexpr int kF4 = 0x73;
constexpr int kF5 = 0x74;
constexpr int kF6 = 0x75;
constexpr int kF7 = 0x76;
constexpr int kF8 = 0x77;
constexpr int kF9 = 0x78;
constexpr int kF10 = 0x79;
constexpr int kF11 = 0x7A;
constexpr int kF12 = 0x7B;
}  // namespace vk

// Modifier keys held when a message was generated (accelerators need plain keys).
namespace modifier {
constexpr uint32_t kShift = 1;
constexpr uint32_t kControl = 2;
constexpr uint32_t kAlt = 4;
}  // namespace modifier

struct Message {
  WindowHandle window = WindowHandle::None;
  uint32_t message = msg::kNull;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t modifiers = 0;  // modifier:: bits at the time of the event
};

constexpr uint16_t LowWord(uintptr_t v) {
  return static_cast<uint16_t>(v & 0xFFFF);
}
constexpr uint16_t HighWord(uintptr_t v) {
  return static_cast<uint16_t>((v >> 16) & 0xFFFF);
}
// A mouse message's point: client coordinates, negative left of or above a window that has
// captured the mouse.
constexpr int PointX(intptr_t lParam) {
  return static_cast<int16_t>(LowWord(static_cast<uintptr_t>(lParam)));
}
constexpr int PointY(intptr_t lParam) {
  return static_cast<int16_t>(HighWord(static_cast<uintptr_t>(lParam)));
}
constexpr intptr_t MakeLong(int low, int high) {
  return static_cast<intptr_t>((static_cast<uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<uint32_t>(low & 0xFFFF));
}

// Returned from kGetMinMaxInfo's second parameter (a MinMaxInfo*).
struct MinMaxInfo {
  int maxSizeX = 0, maxSizeY = 0;
  int maxPositionX = 0, maxPositionY = 0;
  int minTrackX = 0, minTrackY = 0;
  int maxTrackX = 0, maxTrackY = 0;
};

using WindowProc = std::function<intptr_t(WindowHandle, uint32_t, uintptr_t, intptr_t)>;

// Window styles.
namespace style {
constexpr uint32_t kPopup = 0x80000000u;
constexpr uint32_t kVisible = 0x10000000u;
constexpr uint32_t kCaption = 0x00C00000u;
constexpr uint32_t kSysMenu = 0x00080000u;
constexpr uint32_t kThickFrame = 0x00040000u;
constexpr uint32_t kMinimizeBox = 0x00020000u;
constexpr uint32_t kMaximizeBox = 0x00010000u;
}  // namespace style

enum class SystemCursor { Arrow, Wait };

// Message box flags and results.
namespace mb {
constexpr uint32_t kOk = 0x00;
constexpr uint32_t kOkCancel = 0x01;
constexpr uint32_t kYesNo = 0x04;
// Save, Discard and Cancel buttons: kIdYes, kIdNo or kIdCancel.
constexpr uint32_t kSaveDiscardCancel = 0x0C;
constexpr uint32_t kIconError = 0x10;
constexpr uint32_t kIconQuestion = 0x20;
constexpr uint32_t kIconWarning = 0x30;
constexpr uint32_t kIconInformation = 0x40;
constexpr uint32_t kButtonMask = 0x0F;
constexpr uint32_t kIconMask = 0xF0;
}  // namespace mb
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

// The caption a message box gets when the caller gives none.
inline constexpr const char* kDefaultMessageBoxCaption = "Error";

struct FileDialogRequest {
  WindowHandle owner = WindowHandle::None;
  std::string title;
  // Pairs of (description, pattern), the first selected.
  std::vector<std::pair<std::string, std::string>> filters;
  std::string defaultExtension;   // without the dot; appended when the name has none
  bool mustExist = false;         // open: the file and its folder must exist
  bool confirmOverwrite = false;  // save: ask before replacing a file
  // A text field under the file's name when the label is set (a size to write the file at);
  // its text comes back in FileDialogResult::field.
  std::string fieldLabel;
  std::string fieldValue;
};

struct FileDialogResult {
  enum class Outcome { Chosen, Cancelled, Error };
  Outcome outcome = Outcome::Cancelled;
  std::string path;        // full path of the chosen file
  std::string fileTitle;   // the name without its folder
  uint32_t errorCode = 0;  // for Outcome::Error
  std::string field;       // the extra field's text, when the request had one
};

// Last-error numbers.
namespace error {
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kInvalidWindowHandle = 1400;
constexpr uint32_t kResourceNameNotFound = 1814;
constexpr uint32_t kResourceTypeNotFound = 1813;
}  // namespace error

// A drawable the graphics layer can render into and present (the window's GL surface).
class NativeSurface {
 public:
  virtual ~NativeSurface() = default;
  virtual bool MakeCurrent() = 0;
  virtual void DoneCurrent() = 0;
  virtual void SwapBuffers() = 0;
  virtual void* GetProcAddress(const char* name) = 0;
  virtual int PixelWidth() const = 0;
  virtual int PixelHeight() const = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // --- Messages and the queue -------------------------------------------------------------
  virtual bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                           intptr_t lParam) = 0;
  // Runs the window procedure at once and returns its result.
  virtual intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) = 0;
  // Takes (or only looks at) the next message without waiting.
  virtual bool PeekMessage(Message* out, bool remove) = 0;
  // Waits for the next message; false when it is the quit message.
  virtual bool GetMessage(Message* out) = 0;
  // Sleeps until a message is queued (true) or timeoutMs has passed (false); nothing is taken.
  // kWaitForever waits for a message only.
  static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
  virtual bool WaitMessage(uint32_t timeoutMs) = 0;
  // Sleeps without looking at the queue.
  virtual void Sleep(uint32_t ms) = 0;
  virtual void PostQuitMessage(int exitCode) = 0;
  // A plain key-down that matches the table sends its command; true when it did.
  virtual bool TranslateAccelerator(WindowHandle window, const AcceleratorTable* table,
                                    const Message& message) = 0;
  // A key-down of a character key posts a character message.
  virtual bool TranslateMessage(const Message& message) = 0;
  virtual intptr_t DispatchMessage(const Message& message) = 0;
  virtual intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) = 0;

  // --- Windows ----------------------------------------------------------------------------
  struct WindowClass {
    std::string name;
    WindowProc procedure;
    int iconId = 0;
    CursorHandle cursor = CursorHandle::None;
    uint32_t background = 0x00FFFFFF;  // colour reference
  };
  virtual bool RegisterWindowClass(const WindowClass& windowClass,
                                   const ResourceModule* module) = 0;
  virtual WindowHandle CreateWindow(const std::string& className, const std::string& title,
                                    uint32_t windowStyle, int x, int y, int width, int height,
                                    MenuHandle menu) = 0;
  virtual bool DestroyWindow(WindowHandle window) = 0;
  virtual bool IsWindow(WindowHandle window) const = 0;
  virtual bool SetWindowText(WindowHandle window, const std::string& text) = 0;
  virtual std::string GetWindowText(WindowHandle window) const = 0;
  virtual uint32_t GetWindowStyle(WindowHandle window) const = 0;
  virtual Rect GetWindowRect(WindowHandle window) const = 0;
  virtual Rect GetClientRect(WindowHandle window) const = 0;
  virtual Rect GetDesktopRect() const = 0;
  // The window rectangle whose client area is `client` for the style (and a menu row).
  virtual Rect AdjustWindowRect(Rect client, uint32_t windowStyle, bool hasMenu) const = 0;
  virtual bool SetWindowPos(WindowHandle window, const Rect& windowRect) = 0;
  virtual bool ShowWindow(WindowHandle window, bool show) = 0;
  virtual void SetClassCursor(WindowHandle window, CursorHandle cursor) = 0;
  virtual WindowHandle GetFocus() const = 0;
  virtual NativeSurface* GetNativeSurface(WindowHandle window) = 0;

  // --- Menus and accelerators -------------------------------------------------------------
  virtual MenuHandle LoadMenu(const ResourceModule& module, int id) = 0;
  virtual MenuHandle GetMenu(WindowHandle window) const = 0;
  virtual bool DestroyMenu(MenuHandle menu) = 0;
  // Returns the previous state (true = checked), or nullopt when the item does not exist.
  virtual std::optional<bool> CheckMenuItem(MenuHandle menu, int command, bool checked) = 0;
  virtual std::optional<bool> IsMenuItemChecked(MenuHandle menu, int command) const = 0;
  virtual const AcceleratorTable* LoadAccelerators(const ResourceModule& module, int id) = 0;

  // --- Timers -----------------------------------------------------------------------------
  virtual bool SetTimer(WindowHandle window, uintptr_t id, uint32_t periodMs) = 0;
  virtual bool KillTimer(WindowHandle window, uintptr_t id) = 0;

  // --- Cursors and capture ----------------------------------------------------------------
  virtual CursorHandle LoadCursor(SystemCursor cursor) = 0;
  // None (and the last error set) when the module has no such cursor.
  virtual CursorHandle LoadCursor(const ResourceModule& module, int id) = 0;
  virtual CursorHandle SetCursor(CursorHandle cursor) = 0;
  // Shows (+1) or hides (-1) the cursor; returns the new display counter. Visible while >= 0.
  virtual int ShowCursor(bool show) = 0;
  // The cursor position in screen coordinates, and a screen point in a window's client
  // coordinates.
  virtual Point GetCursorPos() const = 0;
  virtual Point ScreenToClient(WindowHandle window, Point screen) const = 0;
  virtual WindowHandle SetCapture(WindowHandle window) = 0;
  virtual bool ReleaseCapture() = 0;

  // --- Modal boxes and dialogs ------------------------------------------------------------
  // caption nullptr: kDefaultMessageBoxCaption.
  virtual int MessageBox(WindowHandle owner, const std::string& text, const char* caption,
                         uint32_t flags) = 0;
  // Shows a dialog template modally; returns the id of the button that closed it.
  virtual int DialogBox(const ResourceModule& module, int templateId, WindowHandle owner) = 0;
  // True when the user confirmed; then *color holds the choice. customColors are read and
  // updated either way the user leaves the dialog.
  virtual bool ChooseColor(WindowHandle owner, ColorRef* color,
                           std::array<ColorRef, 16>* customColors) = 0;
  virtual FileDialogResult GetOpenFileName(const FileDialogRequest& request) = 0;
  virtual FileDialogResult GetSaveFileName(const FileDialogRequest& request) = 0;

  // --- System -----------------------------------------------------------------------------
  // The media folder setting (the program's data folder); empty when none is set.
  virtual std::string MediaFolder() const = 0;
  virtual std::string GetCurrentDirectory() const = 0;
  virtual bool SetCurrentDirectory(const std::string& path) = 0;
  virtual bool QueryPerformanceFrequency(int64_t* ticksPerSecond) const = 0;
  virtual bool QueryPerformanceCounter(int64_t* ticks) const = 0;
  virtual uint32_t TickCountMs() const = 0;
  virtual uint32_t GetLastError() const = 0;
  virtual void SetLastError(uint32_t error) = 0;
};

}  // namespace platform
