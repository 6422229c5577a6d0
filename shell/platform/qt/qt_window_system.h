// SPDX-License-Identifier: GPL-3.0-or-later
// The real window system: Qt 6 widgets behind the Win32-shaped layer. No Qt type appears
// here, so the program's entry routine can create it without seeing Qt.
#pragma once

#include <memory>
#include <string>

#include "shell/platform/window_system_core.h"

namespace platform {

class QtWindowSystem final : public WindowSystemCore {
 public:
  // True when a display can be opened (an X or Wayland display, or a Qt platform chosen
  // through QT_QPA_PLATFORM); without one Qt would abort the process.
  static bool DisplayAvailable();
  // Sets what the window system reads from the environment; call it before any other thread
  // starts (the constructor calls it too).
  static void PrepareEnvironment();

  // Opens the display. argv[0] names the program; Qt reads its own options from the rest.
  QtWindowSystem(int argc, char** argv);
  ~QtWindowSystem() override;
  QtWindowSystem(const QtWindowSystem&) = delete;
  QtWindowSystem& operator=(const QtWindowSystem&) = delete;

  bool PeekMessage(Message* out, bool remove) override;
  bool GetMessage(Message* out) override;
  bool TranslateAccelerator(WindowHandle window, const AcceleratorTable* table,
                            const Message& message) override;
  bool WaitMessage(uint32_t timeoutMs) override;
  void Sleep(uint32_t ms) override;
  intptr_t DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                         intptr_t lParam) override;

  Rect GetDesktopRect() const override;
  Rect AdjustWindowRect(Rect client, uint32_t windowStyle, bool hasMenu) const override;
  Rect GetWindowRect(WindowHandle window) const override;
  Rect GetClientRect(WindowHandle window) const override;
  bool SetWindowPos(WindowHandle window, const Rect& windowRect) override;
  bool ShowWindow(WindowHandle window, bool show) override;
  NativeSurface* GetNativeSurface(WindowHandle window) override;

  bool DestroyMenu(MenuHandle menu) override;
  std::optional<bool> CheckMenuItem(MenuHandle menu, int command, bool checked) override;

  WindowHandle SetCapture(WindowHandle window) override;
  bool ReleaseCapture() override;

  int MessageBox(WindowHandle owner, const std::string& text, const char* caption,
                 uint32_t flags) override;
  int DialogBox(const ResourceModule& module, int templateId, WindowHandle owner) override;
  bool ChooseColor(WindowHandle owner, ColorRef* color,
                   std::array<ColorRef, 16>* customColors) override;
  FileDialogResult GetOpenFileName(const FileDialogRequest& request) override;
  FileDialogResult GetSaveFileName(const FileDialogRequest& request) override;

  bool QueryPerformanceFrequency(int64_t* ticksPerSecond) const override;
  bool QueryPerformanceCounter(int64_t* ticks) const override;
  uint32_t TickCountMs() const override;

  // Interactive sizing has no begin/end from the display: a burst of resizes or moves that
  // nobody asked for opens it, and this much quiet time closes it.
  static constexpr int kSizeMoveQuietMs = 250;

 protected:
  void OnWindowCreated(WindowHandle handle, WindowData& data) override;
  void OnWindowDestroyed(WindowHandle handle) override;
  void OnWindowTextChanged(WindowHandle handle, const std::string& text) override;
  void OnCursorChanged() override;
  Point ClientOrigin(WindowHandle window) const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
