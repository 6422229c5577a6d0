// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend's insides, shared by its source files (one per job: windows, input, menus,
// modal boxes). Qt-facing; only the backend includes this.
#pragma once

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "shell/platform/qt/key_map.h"
#include "shell/platform/qt/qt_dialogs.h"
#include "shell/platform/qt/qt_window_system.h"

namespace platform {

inline uint32_t ModifiersOf(Qt::KeyboardModifiers m) {
  uint32_t bits = 0;
  if (m & Qt::ShiftModifier) bits |= modifier::kShift;
  if (m & Qt::ControlModifier) bits |= modifier::kControl;
  if (m & Qt::AltModifier) bits |= modifier::kAlt;
  return bits;
}

inline uintptr_t MouseStateOf(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  uintptr_t state = 0;
  if (b & Qt::LeftButton) state |= mouse_state::kLeft;
  if (b & Qt::RightButton) state |= mouse_state::kRight;
  if (b & Qt::MiddleButton) state |= mouse_state::kMiddle;
  if (m & Qt::ShiftModifier) state |= mouse_state::kShift;
  if (m & Qt::ControlModifier) state |= mouse_state::kControl;
  return state;
}

inline QImage ToQImage(const ArgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return {};
  // 0xAARRGGBB words are exactly QImage's ARGB32 layout.
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                image.width * 4, QImage::Format_ARGB32)
      .copy();
}

inline QIcon ToQIcon(const IconImage& icon) {
  QIcon result;
  for (const ArgbImage& size : icon.sizes) {
    const QImage image = ToQImage(size);
    if (!image.isNull()) result.addPixmap(QPixmap::fromImage(image));
  }
  return result;
}

inline QSurfaceFormat GlFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  // The program's device draws straight into the window with a 16-bit depth buffer (D16, the
  // first depth format it takes); a device that asks for more bits or for stencil draws off
  // screen and copies its frames in.
  f.setDepthBufferSize(16);
  f.setStencilBufferSize(0);
  f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  f.setSwapInterval(1);
  return f;
}

struct NativeWindow;

// What the Qt objects of a window report back to the backend.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual void Key(NativeWindow& w, QKeyEvent* e, bool down) = 0;
  virtual void Mouse(NativeWindow& w, QMouseEvent* e, uint32_t message) = 0;
  virtual void Wheel(NativeWindow& w, QWheelEvent* e) = 0;
  virtual void Exposed(NativeWindow& w) = 0;
  virtual void Resized(NativeWindow& w, bool spontaneous) = 0;
  virtual void Moved(NativeWindow& w, bool spontaneous) = 0;
  virtual void StateChanged(NativeWindow& w) = 0;
  virtual void ActivationChanged(NativeWindow& w) = 0;
  virtual void CloseRequested(NativeWindow& w) = 0;
  // Qt event handlers of ours running now; a destroyed window is freed only at depth 0.
  int depth = 0;
};

struct HandlerScope {
  explicit HandlerScope(WindowEvents& e) : events(e) { ++events.depth; }
  ~HandlerScope() { --events.depth; }
  WindowEvents& events;
};

// The client area: an OpenGL window embedded below the menu bar. It takes the mouse; the keys
// go to the main window, which keeps the focus (should the surface get it, keys go the same way).
class SurfaceWindow final : public QWindow {
 public:
  SurfaceWindow(NativeWindow& w, WindowEvents& events) : window_(w), events_(events) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(GlFormat());
  }

 protected:
  void exposeEvent(QExposeEvent*) override {
    HandlerScope scope(events_);
    if (isExposed()) events_.Exposed(window_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    HandlerScope scope(events_);
    events_.Key(window_, e, true);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    HandlerScope scope(events_);
    events_.Key(window_, e, false);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    HandlerScope scope(events_);
    events_.Mouse(window_, e, msg::kMouseMove);
  }
  void mousePressEvent(QMouseEvent* e) override {
    HandlerScope scope(events_);
    if (e->button() == Qt::LeftButton) events_.Mouse(window_, e, msg::kLButtonDown);
    if (e->button() == Qt::RightButton) events_.Mouse(window_, e, msg::kRButtonDown);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    HandlerScope scope(events_);
    if (e->button() == Qt::LeftButton) events_.Mouse(window_, e, msg::kLButtonUp);
    if (e->button() == Qt::RightButton) events_.Mouse(window_, e, msg::kRButtonUp);
  }
  // A QWindow gets the second press of a double click as a press as well; the window class
  // asks for no double-click messages, so the extra event is dropped.
  void mouseDoubleClickEvent(QMouseEvent*) override {}
  void wheelEvent(QWheelEvent* e) override {
    HandlerScope scope(events_);
    events_.Wheel(window_, e);
  }

 private:
  NativeWindow& window_;
  WindowEvents& events_;
};

class MainWidget final : public QMainWindow {
 public:
  MainWidget(NativeWindow& w, WindowEvents& events) : window_(w), events_(events) {}

 protected:
  // The close box asks the program; only DestroyWindow closes the window.
  void closeEvent(QCloseEvent* e) override {
    HandlerScope scope(events_);
    e->ignore();
    events_.CloseRequested(window_);
  }
  void resizeEvent(QResizeEvent* e) override {
    HandlerScope scope(events_);
    QMainWindow::resizeEvent(e);
    events_.Resized(window_, e->spontaneous());
  }
  void moveEvent(QMoveEvent* e) override {
    HandlerScope scope(events_);
    QMainWindow::moveEvent(e);
    events_.Moved(window_, e->spontaneous());
  }
  void changeEvent(QEvent* e) override {
    HandlerScope scope(events_);
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) events_.StateChanged(window_);
    if (e->type() == QEvent::ActivationChange) events_.ActivationChanged(window_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    HandlerScope scope(events_);
    events_.Key(window_, e, true);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    HandlerScope scope(events_);
    events_.Key(window_, e, false);
  }
  // Tab is a key for the program, not focus navigation.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  NativeWindow& window_;
  WindowEvents& events_;
};

class GlSurface final : public NativeSurface {
 public:
  GlSurface(QOpenGLContext& context, SurfaceWindow& window, bool& presented)
      : context_(context), window_(window), presented_(presented) {}
  bool MakeCurrent() override { return context_.makeCurrent(&window_); }
  void DoneCurrent() override { context_.doneCurrent(); }
  void SwapBuffers() override {
    presented_ = true;
    // Swapping an unmapped window is undefined in Qt; the next paint request presents again.
    if (window_.isExposed()) context_.swapBuffers(&window_);
  }
  void* GetProcAddress(const char* name) override {
    return reinterpret_cast<void*>(context_.getProcAddress(name));
  }
  int PixelWidth() const override {
    return static_cast<int>(std::lround(window_.width() * window_.devicePixelRatio()));
  }
  int PixelHeight() const override {
    return static_cast<int>(std::lround(window_.height() * window_.devicePixelRatio()));
  }

 private:
  QOpenGLContext& context_;
  SurfaceWindow& window_;
  bool& presented_;
};

struct NativeWindow {
  WindowHandle handle = WindowHandle::None;
  std::unique_ptr<MainWidget> widget;
  SurfaceWindow* surface = nullptr;  // owned by its container
  QWidget* container = nullptr;      // owned by widget
  QMenuBar* menuBar = nullptr;       // owned by widget
  std::map<int, QAction*> actions;   // by command
  std::unique_ptr<QOpenGLContext> context;
  std::unique_ptr<GlSurface> gl;
  QTimer sizeMoveQuiet;
  uint32_t background = 0x00FFFFFF;
  bool destroying = false;
  bool everExposed = false;
  bool presented = false;  // the program has swapped buffers at least once
  bool inSizeMove = false;
  bool active = false;
  bool grabbed = false;  // the mouse is grabbed for SetCapture
  Qt::WindowStates state = Qt::WindowNoState;
  QSize expectedSize;  // a size asked for by the program: its resize is not the user's
  QPoint expectedPos;
  bool expectingMove = false;
  QPoint exposedAt;                // the client's top-left when first shown
  bool awaitingPlacement = false;  // the window manager's placing move may still come
};

struct QtWindowSystem::Impl final : WindowEvents {
  Impl(QtWindowSystem& o, int argc, char** argv);
  ~Impl() override;
  NativeWindow* Find(WindowHandle handle) const;
  int MenuHeight(const NativeWindow& w) const;
  Rect ClientRect(const NativeWindow& w) const;
  Rect OuterRect(const NativeWindow& w) const;
  static QMargins FrameOf(const NativeWindow& w);
  void SyncRects(NativeWindow& w);
  intptr_t Send(const NativeWindow& w, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
  void SendSize(NativeWindow& w, uintptr_t kind);
  // Hands Qt's pending events to the windows; frees destroyed windows outside handlers.
  void Pump();

  // --- Events from the Qt objects (input in qt_input.cpp) -----------------------------------
  void Key(NativeWindow& w, QKeyEvent* e, bool down) override;
  void FlushRelease();
  void Mouse(NativeWindow& w, QMouseEvent* e, uint32_t message) override;
  void Wheel(NativeWindow& w, QWheelEvent* e) override;
  void Exposed(NativeWindow& w) override;
  void Resized(NativeWindow& w, bool spontaneous) override;
  void Moved(NativeWindow& w, bool spontaneous) override;
  void StateChanged(NativeWindow& w) override;
  void ActivationChanged(NativeWindow& w) override;
  void CloseRequested(NativeWindow& w) override;

  // --- A new window (qt_window_system.cpp) -------------------------------------------------
  NativeWindow& AddWindow(WindowHandle handle, const WindowData& data);
  void AddMenuBar(NativeWindow& w, MenuHandle menu);
  void EmbedSurface(NativeWindow& w);
  // Places the window and applies the program's size limits; false when the program destroyed
  // the window while it was asked for them.
  bool PlaceWindow(NativeWindow& w, WindowData& data);

  // --- Sizing, frames, painting --------------------------------------------------------------
  // The display reports no start or end of an interactive resize or move, so a burst of
  // unrequested geometry changes stands for one, and a quiet spell ends it.
  void SizeMoveActivity(NativeWindow& w);
  void EndSizeMove(NativeWindow& w);
  void FirstExposure(NativeWindow& w);
  void NoteFrame(NativeWindow& w);
  bool EnsureContext(NativeWindow& w);
  // Until the program presents its first frame the client shows the class background.
  void ClearToBackground(NativeWindow& w);

  // --- Menus (qt_menus.cpp) -----------------------------------------------------------------
  void BuildMenu(NativeWindow& w, QWidget* parent, const std::vector<MenuItem>& items);
  void MenuShown(NativeWindow& w, QMenu* menu);
  void MenuHidden(NativeWindow& w);
  // Sent before any message is handed out, so a chosen command arrives after the menu loop.
  void FlushMenuExit();
  // The window system's menu bar leaves its keyboard mode when a menu closes and hands the
  // keys back; Qt's keeps them, and letters then open menus by their mnemonics.
  void ReturnKeysFromMenuBar(NativeWindow& w);
  void InstallMenuBarKeys(NativeWindow& w);
  // A key the menu bar has while no menu is open: true when it is one of the run loop's
  // accelerators, which come before the menu bar's letters.
  bool TakeAcceleratorFromMenuBar(NativeWindow& w, QKeyEvent* e);
  bool IsAccelerator(uintptr_t key, uint32_t modifiers) const;

  // --- Cursors (qt_input.cpp) ---------------------------------------------------------------
  QCursor CursorFor(CursorHandle handle);
  void ApplyCursor();

  // --- Modal boxes (qt_modal.cpp) ------------------------------------------------------------
  QPixmap ProgramIcon(WindowHandle preferred) const;
  // A closed modal box hands the activation back to its owner (or, without one, to our main
  // window), as the window system does; a window manager would, but none may be running.
  void Reactivate(WindowHandle preferred);
  // The window system hands pending paints to the windows inside a modal loop; here exposures
  // are delivered at once, often just before the command that opens the box has paused the
  // program. Asking again once the box is up lets a paused window show its last frame instead
  // of what a closed menu left on screen.
  void RepaintForModal();
  QWidget* OwnerWidget(WindowHandle owner) const;

  QtWindowSystem& owner;
  int argCount;
  std::vector<std::string> args;
  std::vector<char*> argPointers;
  std::unique_ptr<QApplication> app;
  std::unique_ptr<QTimer> wake;  // wakes the wait in GetMessage when a window timer is due
  struct PendingRelease {
    bool valid = false;
    int qtKey = 0;
    quint64 timestamp = 0;
    Message message;
  };
  static constexpr int kReleaseHoldMs = 30;
  PendingRelease pendingRelease;
  std::unique_ptr<QTimer> releaseHold;
  std::map<WindowHandle, std::unique_ptr<NativeWindow>> windows;
  // Destroyed windows wait here until no Qt handler of theirs is on the stack.
  std::vector<std::unique_ptr<NativeWindow>> graveyard;
  QMargins frame;  // the window manager's frame as last seen (none until a window shows)
  bool frameNoted = false;
  int menuRowHeight = 0;
  int openMenus = 0;
  bool exitMenuPending = false;
  WindowHandle exitMenuWindow = WindowHandle::None;
  std::map<CursorHandle, QCursor> cursors;
  const AcceleratorTable* accelerators = nullptr;  // the run loop's, once it translated a key
  std::chrono::steady_clock::time_point start;
};

}  // namespace platform
