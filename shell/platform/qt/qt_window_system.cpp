#include "shell/platform/qt/qt_window_system.h"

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
#include <map>
#include <vector>

#include "shell/platform/qt/key_map.h"
#include "shell/platform/qt/qt_dialogs.h"

namespace platform {

namespace {

using qt::Quoted;
using qt::Trace;

uint32_t ModifiersOf(Qt::KeyboardModifiers m) {
  uint32_t bits = 0;
  if (m & Qt::ShiftModifier) bits |= modifier::kShift;
  if (m & Qt::ControlModifier) bits |= modifier::kControl;
  if (m & Qt::AltModifier) bits |= modifier::kAlt;
  return bits;
}

uintptr_t MouseStateOf(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  uintptr_t state = 0;
  if (b & Qt::LeftButton) state |= mouse_state::kLeft;
  if (b & Qt::RightButton) state |= mouse_state::kRight;
  if (b & Qt::MiddleButton) state |= mouse_state::kMiddle;
  if (m & Qt::ShiftModifier) state |= mouse_state::kShift;
  if (m & Qt::ControlModifier) state |= mouse_state::kControl;
  return state;
}

QImage ToQImage(const ArgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return {};
  // 0xAARRGGBB words are exactly QImage's ARGB32 layout.
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                image.width * 4, QImage::Format_ARGB32)
      .copy();
}

QIcon ToQIcon(const IconImage& icon) {
  QIcon result;
  for (const ArgbImage& size : icon.sizes) {
    const QImage image = ToQImage(size);
    if (!image.isNull()) result.addPixmap(QPixmap::fromImage(image));
  }
  return result;
}

QSurfaceFormat GlFormat() {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setVersion(3, 3);
  f.setProfile(QSurfaceFormat::CoreProfile);
  f.setDepthBufferSize(24);
  f.setStencilBufferSize(8);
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

// The client area: an OpenGL window embedded below the menu bar. It takes the mouse and,
// while it has the focus, the keyboard.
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
};

}  // namespace

struct QtWindowSystem::Impl final : WindowEvents {
  explicit Impl(QtWindowSystem& o, int argc, char** argv) : owner(o), argCount(argc) {
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
    if (args.empty()) args.emplace_back("wingloft");
    argCount = static_cast<int>(args.size());
    for (std::string& a : args) argPointers.push_back(a.data());
    argPointers.push_back(nullptr);
    // The graphics layer also makes EGL contexts current on this thread (surfaceless ones for
    // probing and off-screen work); one thread can hold a context of one GL API at a time, so
    // the window's context must be EGL too, not GLX.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
      qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
    // Embedding the GL window must not turn its siblings into native windows.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    app = std::make_unique<QApplication>(argCount, argPointers.data());
    QApplication::setQuitOnLastWindowClosed(false);
    wake = std::make_unique<QTimer>();
    wake->setSingleShot(true);
    wake->setTimerType(Qt::PreciseTimer);
    releaseHold = std::make_unique<QTimer>();
    releaseHold->setSingleShot(true);
    QObject::connect(releaseHold.get(), &QTimer::timeout, [this] { FlushRelease(); });
    QMenuBar probe;
    probe.addMenu(QStringLiteral("&File"));
    menuRowHeight = probe.sizeHint().height();
    start = std::chrono::steady_clock::now();
  }

  ~Impl() override {
    for (auto& [handle, w] : windows) w->destroying = true;
    graveyard.clear();
    windows.clear();
    releaseHold.reset();
    wake.reset();
    app.reset();
  }

  NativeWindow* Find(WindowHandle handle) const {
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second.get();
  }

  int MenuHeight(const NativeWindow& w) const {
    if (!w.menuBar || w.menuBar->isHidden()) return 0;
    const int h = w.menuBar->heightForWidth(w.widget->width());
    return h > 0 ? h : w.menuBar->sizeHint().height();
  }

  Rect ClientRect(const NativeWindow& w) const {
    const int height = w.widget->height() - MenuHeight(w);
    return Rect{0, 0, w.widget->width(), std::max(0, height)};
  }

  Rect OuterRect(const NativeWindow& w) const {
    const QRect g = w.widget->geometry();
    const QMargins m = w.everExposed ? FrameOf(w) : frame;
    return Rect{g.left() - m.left(), g.top() - m.top(), g.right() + 1 + m.right(),
                g.bottom() + 1 + m.bottom()};
  }

  static QMargins FrameOf(const NativeWindow& w) {
    const QRect g = w.widget->geometry();
    const QRect f = w.widget->frameGeometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                    f.bottom() - g.bottom());
  }

  void SyncRects(NativeWindow& w) {
    if (WindowData* d = owner.FindWindow(w.handle)) {
      d->windowRect = OuterRect(w);
      d->clientRect = ClientRect(w);
    }
  }

  intptr_t Send(const NativeWindow& w, uint32_t message, uintptr_t wParam = 0,
                intptr_t lParam = 0) {
    if (w.destroying) return 0;
    return owner.SendMessage(w.handle, message, wParam, lParam);
  }

  void SendSize(NativeWindow& w, uintptr_t kind) {
    const Rect c = kind == size_kind::kMinimized ? Rect{} : ClientRect(w);
    Send(w, msg::kSize, kind, MakeLong(c.Width(), c.Height()));
  }

  // --- Events from the Qt objects ------------------------------------------------------------

  void Key(NativeWindow& w, QKeyEvent* e, bool down) override {
    if (w.destroying) return;
    // X11 reports auto-repeat as release/press pairs; the program sees repeated downs only.
    if (!down && e->isAutoRepeat()) return;
    const int key = qt::VirtualKeyFromQtKey(e->key(), e->modifiers() & Qt::KeypadModifier);
    if (key == 0) return;
    bool repeat = down && e->isAutoRepeat();
    // Qt marks a pair only when both halves are already read; a release held back briefly
    // catches the pairs it misses under load (both halves carry the same server time).
    if (pendingRelease.valid) {
      if (down && pendingRelease.qtKey == e->key() && pendingRelease.timestamp == e->timestamp()) {
        pendingRelease.valid = false;
        releaseHold->stop();
        repeat = true;
      } else {
        FlushRelease();
      }
    }
    intptr_t lParam = 1 | static_cast<intptr_t>((e->nativeScanCode() & 0xFF) << 16);
    if (repeat) lParam |= intptr_t{1} << 30;
    if (!down) lParam |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
    const Message m{w.handle, down ? msg::kKeyDown : msg::kKeyUp, static_cast<uintptr_t>(key),
                    lParam, ModifiersOf(e->modifiers())};
    if (!down) {
      pendingRelease = PendingRelease{true, e->key(), e->timestamp(), m};
      releaseHold->start(kReleaseHoldMs);
      return;
    }
    owner.PostInput(m);
  }

  void FlushRelease() {
    if (!pendingRelease.valid) return;
    pendingRelease.valid = false;
    releaseHold->stop();
    if (owner.IsWindow(pendingRelease.message.window)) owner.PostInput(pendingRelease.message);
  }

  void Mouse(NativeWindow& w, QMouseEvent* e, uint32_t message) override {
    if (w.destroying) return;
    FlushRelease();
    const QPoint p = e->position().toPoint();
    owner.PostMouseInput(w.handle, message, Point{p.x(), p.y()},
                         MouseStateOf(e->buttons(), e->modifiers()), ModifiersOf(e->modifiers()));
  }

  void Wheel(NativeWindow& w, QWheelEvent* e) override {
    if (w.destroying) return;
    FlushRelease();
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    const QPoint g = e->globalPosition().toPoint();
    const uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) |
                             MouseStateOf(e->buttons(), e->modifiers());
    owner.PostInput(Message{w.handle, msg::kMouseWheel, wParam, MakeLong(g.x(), g.y()),
                            ModifiersOf(e->modifiers())});
  }

  void Exposed(NativeWindow& w) override {
    if (w.destroying) return;
    if (!w.everExposed) FirstExposure(w);
    if (!w.presented) ClearToBackground(w);
    Send(w, msg::kPaint);
  }

  void Resized(NativeWindow& w, bool spontaneous) override {
    if (w.destroying) return;
    SyncRects(w);
    if (w.state & Qt::WindowMinimized) return;
    const bool asked = w.expectedSize.isValid() && w.widget->size() == w.expectedSize;
    if (asked) w.expectedSize = QSize();
    if (spontaneous && !asked && w.everExposed) SizeMoveActivity(w);
    SendSize(w, (w.state & Qt::WindowMaximized) ? size_kind::kMaximized : size_kind::kRestored);
  }

  void Moved(NativeWindow& w, bool spontaneous) override {
    if (w.destroying) return;
    SyncRects(w);
    if (qt::TraceEnabled() && w.everExposed) {
      const QPoint origin = w.container->mapToGlobal(QPoint(0, 0));
      Trace(QStringLiteral("window %1 moved client origin %2 %3")
                .arg(static_cast<qulonglong>(w.handle))
                .arg(origin.x())
                .arg(origin.y()));
    }
    const bool asked = w.expectingMove && w.widget->pos() == w.expectedPos;
    if (asked) w.expectingMove = false;
    if (spontaneous && !asked && w.everExposed && !(w.state & Qt::WindowMinimized))
      SizeMoveActivity(w);
  }

  void StateChanged(NativeWindow& w) override {
    if (w.destroying) return;
    const Qt::WindowStates s = w.widget->windowState();
    if (s == w.state) return;
    w.state = s;
    SyncRects(w);
    if (s & Qt::WindowMinimized)
      SendSize(w, size_kind::kMinimized);
    else if (s & Qt::WindowMaximized)
      SendSize(w, size_kind::kMaximized);
    else
      SendSize(w, size_kind::kRestored);
  }

  void ActivationChanged(NativeWindow& w) override {
    if (w.destroying) return;
    const bool active = w.widget->isActiveWindow();
    if (active == w.active) return;
    w.active = active;
    Send(w, msg::kActivate, active ? activation::kActive : activation::kInactive, 0);
    if (active) {
      owner.focus_ = w.handle;
      Send(w, msg::kSetFocus);
      if (w.container) w.container->setFocus();
    } else {
      if (owner.focus_ == w.handle) owner.focus_ = WindowHandle::None;
      Send(w, msg::kKillFocus);
    }
  }

  void CloseRequested(NativeWindow& w) override { Send(w, msg::kClose); }

  // --- Sizing, frames, painting --------------------------------------------------------------

  // The display reports no start or end of an interactive resize or move, so a burst of
  // unrequested geometry changes stands for one, and a quiet spell ends it.
  void SizeMoveActivity(NativeWindow& w) {
    if (!w.inSizeMove) {
      w.inSizeMove = true;
      Send(w, msg::kEnterSizeMove);
    }
    w.sizeMoveQuiet.start(kSizeMoveQuietMs);
  }

  void EndSizeMove(NativeWindow& w) {
    if (!w.inSizeMove) return;
    w.inSizeMove = false;
    SyncRects(w);
    Send(w, msg::kExitSizeMove);
  }

  void FirstExposure(NativeWindow& w) {
    w.everExposed = true;
    // Now the window manager's frame is known. The window keeps the client size the program
    // asked for (its back buffer matches it); later rectangles use the real frame.
    const QMargins real = FrameOf(w);
    frame = real;
    SyncRects(w);
    if (qt::TraceEnabled()) {
      const QPoint origin = w.container->mapToGlobal(QPoint(0, 0));
      const Rect c = ClientRect(w);
      Trace(QStringLiteral("window %1 title %2 client origin %3 %4 size %5 %6 frame %7 %8 %9 %10")
                .arg(static_cast<qulonglong>(w.handle))
                .arg(Quoted(w.widget->windowTitle()))
                .arg(origin.x())
                .arg(origin.y())
                .arg(c.Width())
                .arg(c.Height())
                .arg(real.left())
                .arg(real.top())
                .arg(real.right())
                .arg(real.bottom()));
      if (w.menuBar) {
        for (QAction* a : w.menuBar->actions()) {
          const QRect r = w.menuBar->actionGeometry(a);
          const QPoint g = w.menuBar->mapToGlobal(r.topLeft());
          Trace(QStringLiteral("menubar %1 at %2 %3 %4 %5")
                    .arg(Quoted(a->text()))
                    .arg(g.x())
                    .arg(g.y())
                    .arg(r.width())
                    .arg(r.height()));
        }
      }
    }
  }

  bool EnsureContext(NativeWindow& w) {
    if (w.context) return true;
    if (!w.surface->handle()) w.surface->create();
    auto context = std::make_unique<QOpenGLContext>();
    // The requested format: a created surface reports only what its config has, no profile.
    context->setFormat(GlFormat());
    if (!context->create()) {
      Trace(QStringLiteral("gl context creation failed"));
      return false;
    }
    const QSurfaceFormat f = context->format();
    Trace(QStringLiteral("gl context %1.%2 %3")
              .arg(f.majorVersion())
              .arg(f.minorVersion())
              .arg(f.profile() == QSurfaceFormat::CoreProfile ? QStringLiteral("core")
                                                              : QStringLiteral("compatibility")));
    w.context = std::move(context);
    w.gl = std::make_unique<GlSurface>(*w.context, *w.surface, w.presented);
    return true;
  }

  // Until the program presents its first frame the client shows the class background.
  void ClearToBackground(NativeWindow& w) {
    if (!EnsureContext(w)) return;
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    if (!w.context->makeCurrent(w.surface)) return;
    QOpenGLFunctions* gl = w.context->functions();
    GLfloat saved[4] = {0, 0, 0, 0};
    gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
    gl->glClearColor((w.background & 0xFF) / 255.0f, ((w.background >> 8) & 0xFF) / 255.0f,
                     ((w.background >> 16) & 0xFF) / 255.0f, 1.0f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glClearColor(saved[0], saved[1], saved[2], saved[3]);
    w.context->swapBuffers(w.surface);
    if (previous && previous != w.context.get())
      previous->makeCurrent(previousSurface);
    else if (!previous)
      w.context->doneCurrent();
  }

  // --- Menus ---------------------------------------------------------------------------------

  void BuildMenu(NativeWindow& w, QWidget* parent, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
      const QString text = QString::fromStdString(item.text);
      if (!item.popup.empty()) {
        QMenu* menu = nullptr;
        if (auto* bar = qobject_cast<QMenuBar*>(parent))
          menu = bar->addMenu(text);
        else
          menu = static_cast<QMenu*>(parent)->addMenu(text);
        const WindowHandle handle = w.handle;
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, handle, menu] {
          if (NativeWindow* nw = Find(handle)) MenuShown(*nw, menu);
        });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [this, handle] {
          if (NativeWindow* nw = Find(handle)) MenuHidden(*nw);
        });
        BuildMenu(w, menu, item.popup);
        continue;
      }
      // The text after the tab is shown as the key; the run loop translates accelerators,
      // so no Qt shortcut is registered.
      QAction* action = static_cast<QMenu*>(parent)->addAction(text);
      const WindowHandle handle = w.handle;
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, action, [this, handle, command, action] {
        // The program owns the check marks; undo Qt's own toggle.
        const MenuHandle menu = owner.GetMenu(handle);
        if (action->isCheckable())
          action->setChecked(owner.IsMenuItemChecked(menu, command).value_or(false));
        Trace(QStringLiteral("menu command %1").arg(command));
        owner.PostMessage(handle, msg::kCommand, static_cast<uint16_t>(command), 0);
      });
      w.actions[command] = action;
    }
  }

  void MenuShown(NativeWindow& w, QMenu* menu) {
    if (qt::TraceEnabled()) {
      QStringList texts;
      for (QAction* a : menu->actions()) texts << Quoted(a->text());
      Trace(QStringLiteral("popup %1 items %2").arg(Quoted(menu->title()), texts.join(' ')));
    }
    if (openMenus++ > 0) return;
    // Moving from one popup to the next is one menu loop.
    if (exitMenuPending && exitMenuWindow == w.handle) {
      exitMenuPending = false;
      return;
    }
    Send(w, msg::kEnterMenuLoop);
  }

  void MenuHidden(NativeWindow& w) {
    if (openMenus > 0) --openMenus;
    if (openMenus > 0) return;
    exitMenuPending = true;
    exitMenuWindow = w.handle;
    QTimer::singleShot(0, app.get(), [this] { FlushMenuExit(); });
  }

  // Sent before any message is handed out, so a chosen command arrives after the menu loop.
  void FlushMenuExit() {
    if (!exitMenuPending || openMenus > 0) return;
    exitMenuPending = false;
    if (NativeWindow* w = Find(exitMenuWindow)) Send(*w, msg::kExitMenuLoop);
  }

  void Pump() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FlushMenuExit();
    if (depth == 0) graveyard.clear();
  }

  // --- Cursors -------------------------------------------------------------------------------

  QCursor CursorFor(CursorHandle handle) {
    if (owner.cursorCounter() < 0) return QCursor(Qt::BlankCursor);
    if (handle == kArrowCursorHandle) return QCursor(Qt::ArrowCursor);
    if (handle == kWaitCursorHandle) return QCursor(Qt::WaitCursor);
    auto cached = cursors.find(handle);
    if (cached != cursors.end()) return cached->second;
    if (const CursorImage* picture = owner.CursorPicture(handle)) {
      const QImage image = ToQImage(picture->image);
      if (!image.isNull()) {
        QCursor cursor(QPixmap::fromImage(image), picture->hotX, picture->hotY);
        cursors.emplace(handle, cursor);
        return cursor;
      }
    }
    // No cursor set: none is shown, as the window system does.
    return QCursor(Qt::BlankCursor);
  }

  void ApplyCursor() {
    const QCursor cursor = CursorFor(owner.currentCursor());
    for (auto& [handle, w] : windows)
      if (w->surface) w->surface->setCursor(cursor);
  }

  QPixmap ProgramIcon(WindowHandle preferred) const {
    auto iconOf = [this](WindowHandle h) -> QPixmap {
      const WindowClass* cls = owner.ClassOf(h);
      const ResourceModule* module = owner.ClassModule(h);
      if (!cls || !module || cls->iconId == 0) return {};
      const IconImage* icon = module->FindIcon(cls->iconId);
      if (!icon) return {};
      return ToQIcon(*icon).pixmap(32, 32);
    };
    QPixmap pixmap = iconOf(preferred);
    for (auto it = windows.begin(); pixmap.isNull() && it != windows.end(); ++it)
      pixmap = iconOf(it->first);
    if (pixmap.isNull())
      pixmap = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
    return pixmap;
  }

  // A closed modal box hands the activation back to its owner (or, without one, to our main
  // window), as the window system does; a window manager would, but none may be running.
  void Reactivate(WindowHandle preferred) {
    NativeWindow* w = Find(preferred);
    if (!w && !windows.empty()) w = windows.begin()->second.get();
    if (w && !w->destroying && w->widget->isVisible()) w->widget->activateWindow();
  }

  // The window system hands pending paints to the windows inside a modal loop; here exposures
  // are delivered at once, often just before the command that opens the box has paused the
  // program. Asking again once the box is up lets a paused window show its last frame instead
  // of what a closed menu left on screen.
  void RepaintForModal() {
    for (auto& [handle, w] : windows)
      if (!w->destroying && w->everExposed) Send(*w, msg::kPaint);
  }

  QWidget* OwnerWidget(WindowHandle owner) const {
    NativeWindow* w = Find(owner);
    return w && !w->destroying ? w->widget.get() : nullptr;
  }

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
  int menuRowHeight = 0;
  int openMenus = 0;
  bool exitMenuPending = false;
  WindowHandle exitMenuWindow = WindowHandle::None;
  std::map<CursorHandle, QCursor> cursors;
  std::chrono::steady_clock::time_point start;
};

// --- Construction ------------------------------------------------------------------------------

bool QtWindowSystem::DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

QtWindowSystem::QtWindowSystem(int argc, char** argv)
    : impl_(std::make_unique<Impl>(*this, argc, argv)) {}

QtWindowSystem::~QtWindowSystem() = default;

// --- Queue -------------------------------------------------------------------------------------

bool QtWindowSystem::PeekMessage(Message* out, bool remove) {
  impl_->Pump();
  return WindowSystemCore::PeekMessage(out, remove);
}

bool QtWindowSystem::GetMessage(Message* out) {
  for (;;) {
    if (PeekMessage(out, true)) return out->message != msg::kQuit;
    // Sleep in Qt's event wait; a due window timer ends the wait through the wake timer.
    if (const std::optional<uint32_t> wait = MillisecondsToNextTimer())
      impl_->wake->start(static_cast<int>(std::max<uint32_t>(1, *wait)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    impl_->wake->stop();
  }
}

intptr_t QtWindowSystem::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
  return WindowSystemCore::DefWindowProc(window, message, wParam, lParam);
}

Point QtWindowSystem::ClientOrigin(WindowHandle window) const {
  const NativeWindow* w = impl_->Find(window);
  if (!w || !w->container) return WindowSystemCore::ClientOrigin(window);
  const QPoint origin = w->container->mapToGlobal(QPoint(0, 0));
  return Point{origin.x(), origin.y()};
}

// --- Windows -----------------------------------------------------------------------------------

void QtWindowSystem::OnWindowCreated(WindowHandle handle, WindowData& data) {
  Impl& impl = *impl_;
  auto owned = std::make_unique<NativeWindow>();
  NativeWindow& w = *owned;
  w.handle = handle;
  w.widget = std::make_unique<MainWidget>(w, impl);
  if (const WindowClass* cls = ClassOf(handle)) w.background = cls->background;
  impl.windows[handle] = std::move(owned);

  QMainWindow& widget = *w.widget;
  widget.setWindowTitle(QString::fromStdString(data.title));
  Qt::WindowFlags flags = Qt::Window;
  if (data.style & style::kCaption) {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (data.style & style::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (data.style & style::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (data.style & style::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  widget.setWindowFlags(flags);
  QObject::connect(&w.sizeMoveQuiet, &QTimer::timeout, &widget, [&impl, handle] {
    if (NativeWindow* nw = impl.Find(handle)) impl.EndSizeMove(*nw);
  });
  w.sizeMoveQuiet.setSingleShot(true);

  if (const WindowClass* cls = ClassOf(handle); cls && cls->iconId != 0) {
    if (const ResourceModule* module = ClassModule(handle))
      if (const IconImage* icon = module->FindIcon(cls->iconId))
        widget.setWindowIcon(ToQIcon(*icon));
  }

  if (data.menu != MenuHandle::None) {
    if (const MenuTemplate* source = MenuTemplateOf(data.menu)) {
      w.menuBar = new QMenuBar(&widget);  // owned by the window
      impl.BuildMenu(w, w.menuBar, source->popups);
      widget.setMenuBar(w.menuBar);
    }
  }

  w.surface = new SurfaceWindow(w, impl);
  w.container = QWidget::createWindowContainer(w.surface, &widget);  // takes the surface
  w.container->setFocusPolicy(Qt::StrongFocus);
  QPalette palette = widget.palette();
  const QColor background(w.background & 0xFF, (w.background >> 8) & 0xFF,
                          (w.background >> 16) & 0xFF);
  palette.setColor(QPalette::Window, background);
  w.container->setAutoFillBackground(true);
  w.container->setPalette(palette);
  widget.setCentralWidget(w.container);

  // Geometry: the program gives the outer rectangle, Qt sizes the inside of the frame.
  const QMargins m = impl.frame;
  const QSize size(std::max(1, data.windowRect.Width() - m.left() - m.right()),
                   std::max(1, data.windowRect.Height() - m.top() - m.bottom()));
  widget.move(data.windowRect.left, data.windowRect.top);
  widget.resize(size);

  // The program's limits on the tracking size, asked once at creation.
  const Rect desktop = GetDesktopRect();
  MinMaxInfo info;
  info.maxSizeX = desktop.Width() + m.left() + m.right();
  info.maxSizeY = desktop.Height() + m.top() + m.bottom();
  info.maxPositionX = -m.left();
  info.maxPositionY = -m.top();
  info.minTrackX = m.left() + m.right() + 32;
  info.minTrackY = m.top() + m.bottom() + impl.menuRowHeight;
  info.maxTrackX = info.maxSizeX;
  info.maxTrackY = info.maxSizeY;
  SendMessage(handle, msg::kGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info));
  if (!IsWindow(handle)) return;
  widget.setMinimumSize(std::max(1, info.minTrackX - m.left() - m.right()),
                        std::max(1, info.minTrackY - m.top() - m.bottom()));
  if (info.maxTrackX > 0 && info.maxTrackY > 0)
    widget.setMaximumSize(std::max(1, info.maxTrackX - m.left() - m.right()),
                          std::max(1, info.maxTrackY - m.top() - m.bottom()));
  if (!(data.style & style::kThickFrame)) widget.setFixedSize(widget.size());

  data.windowRect = impl.OuterRect(w);
  data.clientRect = impl.ClientRect(w);
  if (data.visible) {
    widget.show();
    widget.activateWindow();
    widget.raise();
  }
}

void QtWindowSystem::OnWindowDestroyed(WindowHandle handle) {
  Impl& impl = *impl_;
  auto it = impl.windows.find(handle);
  if (it == impl.windows.end()) return;
  std::unique_ptr<NativeWindow> w = std::move(it->second);
  impl.windows.erase(it);
  w->destroying = true;
  w->sizeMoveQuiet.stop();
  if (w->context && QOpenGLContext::currentContext() == w->context.get()) w->context->doneCurrent();
  if (w->grabbed) w->surface->setMouseGrabEnabled(false);
  w->widget->hide();
  if (impl.exitMenuWindow == handle) impl.exitMenuPending = false;
  // Its close box or a menu handler may be on the stack right now.
  impl.graveyard.push_back(std::move(w));
}

void QtWindowSystem::OnWindowTextChanged(WindowHandle handle, const std::string& text) {
  if (NativeWindow* w = impl_->Find(handle))
    w->widget->setWindowTitle(QString::fromStdString(text));
}

void QtWindowSystem::OnCursorChanged() {
  impl_->ApplyCursor();
}

Rect QtWindowSystem::GetDesktopRect() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return Rect{};
  const QRect g = screen->geometry();
  return Rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

Rect QtWindowSystem::AdjustWindowRect(Rect r, uint32_t windowStyle, bool hasMenu) const {
  if (windowStyle & (style::kCaption | style::kThickFrame)) {
    const QMargins& m = impl_->frame;
    r.left -= m.left();
    r.top -= m.top();
    r.right += m.right();
    r.bottom += m.bottom();
  }
  if (hasMenu) r.top -= impl_->menuRowHeight;
  return r;
}

Rect QtWindowSystem::GetWindowRect(WindowHandle window) const {
  const NativeWindow* w = impl_->Find(window);
  return w ? impl_->OuterRect(*w) : WindowSystemCore::GetWindowRect(window);
}

Rect QtWindowSystem::GetClientRect(WindowHandle window) const {
  const NativeWindow* w = impl_->Find(window);
  return w ? impl_->ClientRect(*w) : WindowSystemCore::GetClientRect(window);
}

bool QtWindowSystem::SetWindowPos(WindowHandle window, const Rect& outer) {
  if (!WindowSystemCore::SetWindowPos(window, outer)) return false;
  NativeWindow* w = impl_->Find(window);
  if (!w) return true;
  const QMargins m = w->everExposed ? Impl::FrameOf(*w) : impl_->frame;
  const QSize size(std::max(1, outer.Width() - m.left() - m.right()),
                   std::max(1, outer.Height() - m.top() - m.bottom()));
  w->expectedSize = size == w->widget->size() ? QSize() : size;
  w->expectedPos = QPoint(outer.left, outer.top);
  w->expectingMove = w->widget->pos() != w->expectedPos;
  w->widget->move(outer.left, outer.top);
  w->widget->resize(size);
  impl_->SyncRects(*w);
  return true;
}

bool QtWindowSystem::ShowWindow(WindowHandle window, bool show) {
  const bool was = WindowSystemCore::ShowWindow(window, show);
  if (NativeWindow* w = impl_->Find(window)) {
    w->widget->setVisible(show);
    if (show) {
      w->widget->activateWindow();
      w->widget->raise();
    }
  }
  return was;
}

NativeSurface* QtWindowSystem::GetNativeSurface(WindowHandle window) {
  NativeWindow* w = impl_->Find(window);
  if (!w || !impl_->EnsureContext(*w)) return nullptr;
  return w->gl.get();
}

// --- Menus -------------------------------------------------------------------------------------

bool QtWindowSystem::DestroyMenu(MenuHandle menu) {
  for (auto& [handle, w] : impl_->windows) {
    if (GetMenu(handle) == menu && w->menuBar) {
      w->menuBar->setEnabled(false);
      w->actions.clear();
    }
  }
  return WindowSystemCore::DestroyMenu(menu);
}

std::optional<bool> QtWindowSystem::CheckMenuItem(MenuHandle menu, int command, bool checked) {
  const std::optional<bool> previous = WindowSystemCore::CheckMenuItem(menu, command, checked);
  if (!previous) return previous;
  for (auto& [handle, w] : impl_->windows) {
    if (GetMenu(handle) != menu) continue;
    auto action = w->actions.find(command);
    if (action == w->actions.end()) continue;
    // Only a checked item shows a mark; an unchecked one shows nothing, not an empty box.
    action->second->setCheckable(checked);
    action->second->setChecked(checked);
  }
  return previous;
}

// --- Capture -----------------------------------------------------------------------------------

WindowHandle QtWindowSystem::SetCapture(WindowHandle window) {
  const WindowHandle previous = WindowSystemCore::SetCapture(window);
  if (NativeWindow* old = impl_->Find(previous); old && old->grabbed && previous != window) {
    old->surface->setMouseGrabEnabled(false);
    old->grabbed = false;
  }
  if (NativeWindow* w = impl_->Find(window); w && !w->grabbed)
    w->grabbed = w->surface->setMouseGrabEnabled(true);
  return previous;
}

bool QtWindowSystem::ReleaseCapture() {
  if (NativeWindow* w = impl_->Find(captureWindow()); w && w->grabbed) {
    w->surface->setMouseGrabEnabled(false);
    w->grabbed = false;
  }
  return WindowSystemCore::ReleaseCapture();
}

// --- Boxes and dialogs -------------------------------------------------------------------------

int QtWindowSystem::MessageBox(WindowHandle owner, const std::string& text, const char* caption,
                               uint32_t flags) {
  impl_->RepaintForModal();
  const int result = qt::RunMessageBox(impl_->OwnerWidget(owner), text,
                                       caption ? caption : kDefaultMessageBoxCaption, flags);
  impl_->Reactivate(owner);
  return result;
}

int QtWindowSystem::DialogBox(const ResourceModule& module, int templateId, WindowHandle owner) {
  const DialogTemplate* dialog = module.FindDialog(templateId);
  if (!dialog) {
    SetLastError(error::kResourceNameNotFound);
    return -1;
  }
  impl_->RepaintForModal();
  const int result =
      qt::RunTemplateDialog(*dialog, impl_->OwnerWidget(owner), impl_->ProgramIcon(owner));
  impl_->Reactivate(owner);
  return result;
}

bool QtWindowSystem::ChooseColor(WindowHandle owner, ColorRef* color,
                                 std::array<ColorRef, 16>* customColors) {
  if (!color) return false;
  impl_->RepaintForModal();
  const bool confirmed = qt::RunColorDialog(impl_->OwnerWidget(owner), color, customColors);
  impl_->Reactivate(owner);
  return confirmed;
}

FileDialogResult QtWindowSystem::GetOpenFileName(const FileDialogRequest& request) {
  impl_->RepaintForModal();
  FileDialogResult result = qt::RunFileDialog(impl_->OwnerWidget(request.owner), request, false);
  impl_->Reactivate(request.owner);
  if (result.outcome == FileDialogResult::Outcome::Chosen)
    SetCurrentDirectory(std::filesystem::path(result.path).parent_path().string());
  return result;
}

FileDialogResult QtWindowSystem::GetSaveFileName(const FileDialogRequest& request) {
  impl_->RepaintForModal();
  FileDialogResult result = qt::RunFileDialog(impl_->OwnerWidget(request.owner), request, true);
  impl_->Reactivate(request.owner);
  if (result.outcome == FileDialogResult::Outcome::Chosen)
    SetCurrentDirectory(std::filesystem::path(result.path).parent_path().string());
  return result;
}

// --- Clock -------------------------------------------------------------------------------------

bool QtWindowSystem::QueryPerformanceFrequency(int64_t* ticksPerSecond) const {
  *ticksPerSecond = 1'000'000'000;
  return true;
}

bool QtWindowSystem::QueryPerformanceCounter(int64_t* ticks) const {
  *ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count();
  return true;
}

uint32_t QtWindowSystem::TickCountMs() const {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - impl_->start)
                                   .count());
}

}  // namespace platform
