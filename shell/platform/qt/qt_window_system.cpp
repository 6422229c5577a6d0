// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend: construction, the queue, windows and their geometry, the clock.
#include <cstdio>

#include "shell/platform/qt/qt_window_impl.h"

#include <thread>

namespace platform {

namespace {

// Qt ends a start it cannot make (no display reachable, no platform plugin) with a fatal
// message and abort(); the program ends with its message and status 1 instead of a core.
void EndOnFatal(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // While installed, this prints every Qt message, not just fatal ones; the lesser ones return and
  // the start goes on.
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "wingloft: the window system could not be started.\n");
    // Qt calls the handler before it aborts, so leaving here forestalls the abort. _Exit also
    // skips destructors and exit handlers, which would meet a half-built application.
    std::_Exit(1);
  }
}

}  // namespace

using qt::Quoted;
using qt::Trace;

// The order matters: arguments and environment first, then QApplication, then the timers and the
// probe widget, which need a living application.
QtWindowSystem::Impl::Impl(QtWindowSystem& o, int argc, char** argv) : owner(o), argCount(argc) {
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  // QApplication needs at least one argument, the program name.
  if (args.empty()) args.emplace_back("wingloft");
  argCount = static_cast<int>(args.size());
  // The pointers are taken only once args is complete. A later emplace_back could move the strings
  // and leave the pointers dangling. QApplication keeps using the count and the array, which is
  // why all three are members.
  for (std::string& a : args) argPointers.push_back(a.data());
  argPointers.push_back(nullptr);
  // Must come before QApplication, which reads the environment while it loads its platform plugin.
  QtWindowSystem::PrepareEnvironment();
  // Embedding the GL window must not turn its siblings into native windows.
  QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
  qInstallMessageHandler(EndOnFatal);
  app = std::make_unique<QApplication>(argCount, argPointers.data());
  // The handler covers the start only; null puts Qt's default back, so a later fatal message is
  // not reported as a failed start.
  qInstallMessageHandler(nullptr);
  QGuiApplication::setDesktopFileName(QStringLiteral(WINGLOFT_APP_ID));
  // The run loop ends on kQuit in GetMessage, so Qt must not quit by itself when the last window
  // closes.
  QApplication::setQuitOnLastWindowClosed(false);
  qt::TraceWindowActivation();
  wake = std::make_unique<QTimer>();
  wake->setSingleShot(true);
  // A coarse timer, Qt's default, may fire some percent early or late, which would shift the
  // window timers that this one wakes the loop for.
  wake->setTimerType(Qt::PreciseTimer);
  releaseHold = std::make_unique<QTimer>();
  releaseHold->setSingleShot(true);
  QObject::connect(releaseHold.get(), &QTimer::timeout, [this] { FlushRelease(); });
  // A throwaway menu bar gives the height of one menu row before any window exists.
  // AdjustWindowRect and the default minimum size rely on it.
  QMenuBar probe;
  probe.addMenu(QStringLiteral("&File"));
  menuRowHeight = probe.sizeHint().height();
  start = std::chrono::steady_clock::now();
}

QtWindowSystem::Impl::~Impl() {
  // Marking all windows first makes Send return 0, so events that Qt raises while the widgets die
  // no longer reach the program. Widgets and timers must be gone before the application is, hence
  // app.reset() last.
  for (auto& [handle, w] : windows) w->destroying = true;
  graveyard.clear();
  windows.clear();
  releaseHold.reset();
  wake.reset();
  app.reset();
}

NativeWindow* QtWindowSystem::Impl::Find(WindowHandle handle) const {
  auto it = windows.find(handle);
  return it == windows.end() ? nullptr : it->second.get();
}

// A menu bar in a narrow window wraps onto more rows, so the height is asked for the current
// width. Where the layout gives no such height, the size hint serves.
int QtWindowSystem::Impl::MenuHeight(const NativeWindow& w) const {
  if (!w.menuBar || w.menuBar->isHidden()) return 0;
  const int h = w.menuBar->heightForWidth(w.widget->width());
  return h > 0 ? h : w.menuBar->sizeHint().height();
}

// The widget's size includes the menu bar: 640 by 480 with a 20 pixel bar gives a client of 640 by
// 460. A window shorter than its menu gets height 0, not a negative one.
Rect QtWindowSystem::Impl::ClientRect(const NativeWindow& w) const {
  const int height = w.widget->height() - MenuHeight(w);
  return Rect{0, 0, w.widget->width(), std::max(0, height)};
}

Rect QtWindowSystem::Impl::OuterRect(const NativeWindow& w) const {
  const QRect g = w.widget->geometry();
  // Before the first exposure the window's own frame is unknown, so the one last seen on any
  // window stands in.
  const QMargins m = w.everExposed ? FrameOf(w) : frame;
  // QRect's right() and bottom() name the last pixel inside, while Rect's edges lie one past it. A
  // widget at left 100, 640 wide, has right() 739; with a right margin of 4 the outer edge is 744.
  return Rect{g.left() - m.left(), g.top() - m.top(), g.right() + 1 + m.right(),
              g.bottom() + 1 + m.bottom()};
}

QMargins QtWindowSystem::Impl::FrameOf(const NativeWindow& w) {
  const QRect g = w.widget->geometry();
  const QRect f = w.widget->frameGeometry();
  return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                  f.bottom() - g.bottom());
}

// Copies the widget's geometry into the core's record of the window. It runs before the size and
// move messages go out, so a handler that reads the record sees the new values.
void QtWindowSystem::Impl::SyncRects(NativeWindow& w) {
  if (WindowData* d = owner.FindWindow(w.handle)) {
    d->windowRect = OuterRect(w);
    d->clientRect = ClientRect(w);
  }
}

intptr_t QtWindowSystem::Impl::Send(const NativeWindow& w, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam) {
  // Every message to the program from these events passes here, so a window being destroyed gets
  // none.
  if (w.destroying) return 0;
  return owner.SendMessage(w.handle, message, wParam, lParam);
}

void QtWindowSystem::Impl::SendSize(NativeWindow& w, uintptr_t kind) {
  // A minimized window reports a client of 0 by 0, whatever size its widget still has.
  const Rect c = kind == size_kind::kMinimized ? Rect{} : ClientRect(w);
  Send(w, msg::kSize, kind, MakeLong(c.Width(), c.Height()));
}

void QtWindowSystem::Impl::Exposed(NativeWindow& w) {
  if (w.destroying) return;
  // The order counts: frame and rectangles are settled first, then the background is cleared, and
  // the paint request comes last so that the program draws over the background.
  if (!w.everExposed) FirstExposure(w);
  if (!w.presented) ClearToBackground(w);
  Send(w, msg::kPaint);
}

void QtWindowSystem::Impl::Resized(NativeWindow& w, bool spontaneous) {
  if (w.destroying) return;
  SyncRects(w);
  NoteFrame(w);
  // The minimized size message comes from StateChanged; a resize in that state would send a second
  // one with a wrong kind.
  if (w.state & Qt::WindowMinimized) return;
  // A default QSize is invalid and means that nothing is expected. A match uses the expectation
  // up, so a later resize to the same size counts as the user's.
  const bool asked = w.expectedSize.isValid() && w.widget->size() == w.expectedSize;
  if (asked) w.expectedSize = QSize();
  // Comes before SendSize so that the program hears kEnterSizeMove ahead of the first kSize of the
  // burst.
  if (spontaneous && !asked && w.everExposed) SizeMoveActivity(w);
  SendSize(w, (w.state & Qt::WindowMaximized) ? size_kind::kMaximized : size_kind::kRestored);
}

void QtWindowSystem::Impl::Moved(NativeWindow& w, bool spontaneous) {
  if (w.destroying) return;
  SyncRects(w);
  NoteFrame(w);
  if (qt::TraceEnabled() && w.everExposed) {
    const QPoint origin = w.container->mapToGlobal(QPoint(0, 0));
    Trace(QStringLiteral("window %1 moved client origin %2 %3")
              .arg(static_cast<qulonglong>(w.handle))
              .arg(origin.x())
              .arg(origin.y()));
  }
  // pos() includes the frame, as the coordinates given to move() do, so the two compare directly.
  const bool asked = w.expectingMove && w.widget->pos() == w.expectedPos;
  if (asked) w.expectingMove = false;
  // A window manager puts its frame where the window was asked to be, which moves the client
  // by the frame's top-left once: that move is nobody's drag.
  const QPoint client = w.widget->geometry().topLeft();
  // With a frame of 4 left and 24 top, a client first seen at 100,100 that turns up at 104,124 was
  // placed, not dragged. NoteFrame above has already refreshed the frame for this test.
  const bool placing =
      w.awaitingPlacement && client - w.exposedAt == QPoint(frame.left(), frame.top());
  // Only the first move after the exposure can be the placing one, whether it matched or not.
  w.awaitingPlacement = false;
  if (spontaneous && !asked && !placing && w.everExposed && !(w.state & Qt::WindowMinimized))
    SizeMoveActivity(w);
}

void QtWindowSystem::Impl::StateChanged(NativeWindow& w) {
  if (w.destroying) return;
  const Qt::WindowStates s = w.widget->windowState();
  // Qt may announce a change that leaves the state as it was; the program hears of real changes
  // only. Storing the state before sending lets Resized see the new one.
  if (s == w.state) return;
  w.state = s;
  SyncRects(w);
  // The states are flags, and a minimized window may keep its maximized flag, so minimized is
  // tested first.
  if (s & Qt::WindowMinimized)
    SendSize(w, size_kind::kMinimized);
  else if (s & Qt::WindowMaximized)
    SendSize(w, size_kind::kMaximized);
  else
    SendSize(w, size_kind::kRestored);
}

void QtWindowSystem::Impl::ActivationChanged(NativeWindow& w) {
  if (w.destroying) return;
  const bool active = w.widget->isActiveWindow();
  if (active == w.active) return;
  // Stored before sending, so a nested activation change raised by the program's handler is
  // compared with the new value.
  w.active = active;
  Send(w, msg::kActivate, active ? activation::kActive : activation::kInactive, 0);
  if (active) {
    owner.focus_ = w.handle;
    Send(w, msg::kSetFocus);
  } else {
    // Another window may have taken the focus already; only this window's own claim is cleared.
    if (owner.focus_ == w.handle) owner.focus_ = WindowHandle::None;
    Send(w, msg::kKillFocus);
  }
}

void QtWindowSystem::Impl::CloseRequested(NativeWindow& w) {
  // The widget has ignored the close event, so the window stays until the program destroys it in
  // answer.
  Send(w, msg::kClose);
}

void QtWindowSystem::Impl::SizeMoveActivity(NativeWindow& w) {
  // Only the first change of a burst sends kEnterSizeMove; each further one just restarts the
  // quiet timer and so puts off the end.
  if (!w.inSizeMove) {
    w.inSizeMove = true;
    Send(w, msg::kEnterSizeMove);
  }
  w.sizeMoveQuiet.start(kSizeMoveQuietMs);
}

void QtWindowSystem::Impl::EndSizeMove(NativeWindow& w) {
  if (!w.inSizeMove) return;
  // Cleared before sending, so a geometry change made by the handler can open a new burst.
  w.inSizeMove = false;
  SyncRects(w);
  Send(w, msg::kExitSizeMove);
}

void QtWindowSystem::Impl::NoteFrame(NativeWindow& w) {
  // A window manager may add its frame after the first exposure (its extents come in their own
  // property change); the next window is sized with the frame last seen.
  if (!w.everExposed) return;
  const QMargins real = FrameOf(w);
  // frameNoted tells a frame really seen to be zero from one not seen yet, since both hold zero
  // margins.
  if (frameNoted && real == frame) return;
  frame = real;
  frameNoted = true;
  if (qt::TraceEnabled())
    Trace(QStringLiteral("window %1 frame %2 %3 %4 %5")
              .arg(static_cast<qulonglong>(w.handle))
              .arg(real.left())
              .arg(real.top())
              .arg(real.right())
              .arg(real.bottom()));
}

void QtWindowSystem::Impl::FirstExposure(NativeWindow& w) {
  // Set before SyncRects, because OuterRect uses the window's real frame only once this flag is
  // up.
  w.everExposed = true;
  // Now the window manager's frame is known. The window keeps the client size the program
  // asked for (its back buffer matches it); later rectangles use the real frame.
  const QMargins real = FrameOf(w);
  frame = real;
  frameNoted = true;
  // The starting point from which Moved recognizes the window manager's one placing move.
  w.exposedAt = w.widget->geometry().topLeft();
  w.awaitingPlacement = true;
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
    // Traces each menu title's place in screen coordinates, which are known only now that the
    // window is laid out.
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

// Creates the context on first need, either for a background clear or for GetNativeSurface. After
// a failure w.context stays empty, so the next call tries again.
bool QtWindowSystem::Impl::EnsureContext(NativeWindow& w) {
  if (w.context) return true;
  // The surface needs its native window before a context can be made current on it.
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
  // The GlSurface holds references to this context, the surface and the presented flag, so it must
  // not outlive the window.
  w.gl = std::make_unique<GlSurface>(*w.context, *w.surface, w.presented);
  return true;
}

void QtWindowSystem::Impl::ClearToBackground(NativeWindow& w) {
  if (!EnsureContext(w)) return;
  // An exposure can arrive while the program has a context current. That context and its surface
  // are remembered and put back at the end.
  QOpenGLContext* previous = QOpenGLContext::currentContext();
  QSurface* previousSurface = previous ? previous->surface() : nullptr;
  if (!w.context->makeCurrent(w.surface)) return;
  QOpenGLFunctions* gl = w.context->functions();
  GLfloat saved[4] = {0, 0, 0, 0};
  // The program draws with this same context, so its clear colour has to survive this call.
  gl->glGetFloatv(GL_COLOR_CLEAR_VALUE, saved);
  // The background keeps red in its lowest byte: 0x00FF8000 becomes red 0, green 128/255 or about
  // 0.5, and blue 1.
  gl->glClearColor((w.background & 0xFF) / 255.0f, ((w.background >> 8) & 0xFF) / 255.0f,
                   ((w.background >> 16) & 0xFF) / 255.0f, 1.0f);
  gl->glClear(GL_COLOR_BUFFER_BIT);
  gl->glClearColor(saved[0], saved[1], saved[2], saved[3]);
  // Swaps on the context itself, not through GlSurface, which would set presented and make this
  // look like the program's first frame.
  w.context->swapBuffers(w.surface);
  // If the window's own context was current before, it simply stays current; if none was, none is
  // left current.
  if (previous && previous != w.context.get())
    previous->makeCurrent(previousSurface);
  else if (!previous)
    w.context->doneCurrent();
}

void QtWindowSystem::Impl::Pump() {
  // Handles what is pending and returns without waiting; the blocking waits are in GetMessage and
  // WaitMessage.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  FlushMenuExit();
  // depth is above 0 when the program runs a message loop from inside one of our event handlers.
  // Freeing a window then could pull the object out from under that handler.
  if (depth == 0) graveyard.clear();
}

// --- Construction ------------------------------------------------------------------------------

void QtWindowSystem::PrepareEnvironment() {
  // The graphics layer also makes EGL contexts current on this thread (surfaceless ones for
  // probing and off-screen work); one thread can hold a context of one GL API at a time, so
  // the window's context must be EGL too, not GLX.
  if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
    qputenv("QT_XCB_GL_INTEGRATION", "xcb_egl");
}

// Tells only whether a variable is set and not empty, not whether the display answers.
// QT_QPA_PLATFORM counts too, since it may name a platform that needs no display server.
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
  // Qt's events are turned into messages first, so the core's queue is up to date when it is
  // searched.
  impl_->Pump();
  return WindowSystemCore::PeekMessage(out, remove);
}

bool QtWindowSystem::GetMessage(Message* out) {
  for (;;) {
    // kQuit is taken from the queue and handed out like any message, but the result is false,
    // which ends the caller's loop.
    if (PeekMessage(out, true)) return out->message != msg::kQuit;
    // Sleep in Qt's event wait; a due window timer ends the wait through the wake timer.
    if (const std::optional<uint32_t> wait = MillisecondsToNextTimer())
      impl_->wake->start(static_cast<int>(std::max<uint32_t>(1, *wait)));
    // With no window timer running, the wake timer stays off and only a Qt event ends this wait.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Stopped after each wait so that an old deadline cannot cut a later one short.
    impl_->wake->stop();
  }
}

bool QtWindowSystem::TranslateAccelerator(WindowHandle window, const AcceleratorTable* table,
                                          const Message& message) {
  // The loop's table: keys the menu bar would take in its keyboard mode go to it first.
  if (table) impl_->accelerators = table;
  // Traced before the command runs: it may open a modal box.
  if (qt::TraceEnabled() && message.message == msg::kKeyDown && IsWindow(window) &&
      impl_->IsAccelerator(message.wParam, message.modifiers))
    Trace(QStringLiteral("accelerator key 0x%1").arg(message.wParam, 2, 16, QChar('0')));
  return WindowSystemCore::TranslateAccelerator(window, table, message);
}

// Waits for a message but leaves it in the queue. It returns true when one is there and false when
// the time is up.
bool QtWindowSystem::WaitMessage(uint32_t timeoutMs) {
  const bool endless = timeoutMs == kWaitForever;
  const uint32_t start = TickCountMs();
  Message m;
  for (;;) {
    if (PeekMessage(&m, false)) return true;
    // The signed difference survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms, so a
    // timeout of 100 has 68 left.
    int64_t wait = endless ? INT64_MAX : int64_t(timeoutMs) - int32_t(TickCountMs() - start);
    // Tested after the peek, so a timeout of 0 still checks the queue once.
    if (wait <= 0) return false;
    if (const std::optional<uint32_t> timer = MillisecondsToNextTimer())
      wait = std::min<int64_t>(wait, *timer);
    // An endless wait without a window timer needs no wake-up. Otherwise at least 1 ms is set, and
    // when a window timer comes due first, the loop goes round and waits for the rest.
    if (wait != INT64_MAX) impl_->wake->start(static_cast<int>(std::max<int64_t>(1, wait)));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    impl_->wake->stop();
  }
}

void QtWindowSystem::Sleep(uint32_t ms) {
  // Blocks the whole thread; no Qt events are handled until it returns.
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

intptr_t QtWindowSystem::DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
  return WindowSystemCore::DefWindowProc(window, message, wParam, lParam);
}

Point QtWindowSystem::ClientOrigin(WindowHandle window) const {
  const NativeWindow* w = impl_->Find(window);
  // The container already sits below the menu bar, so its corner is the client's origin. A window
  // without one is left to the core.
  if (!w || !w->container) return WindowSystemCore::ClientOrigin(window);
  const QPoint origin = w->container->mapToGlobal(QPoint(0, 0));
  return Point{origin.x(), origin.y()};
}

// --- Windows -----------------------------------------------------------------------------------

// A new window in four steps: the top-level widget with its frame and icon, its menu bar, the
// GL surface as its client area, then its place and the program's limits on its size.
void QtWindowSystem::OnWindowCreated(WindowHandle handle, WindowData& data) {
  Impl& impl = *impl_;
  NativeWindow& w = impl.AddWindow(handle, data);
  if (data.menu != MenuHandle::None) impl.AddMenuBar(w, data.menu);
  impl.EmbedSurface(w);
  // On false, w may no longer be used, not even to show it.
  if (!impl.PlaceWindow(w, data)) return;  // the program destroyed it meanwhile
  if (data.visible) {
    QMainWindow& widget = *w.widget;
    widget.show();
    widget.activateWindow();
    widget.raise();
    // The main widget takes the keyboard focus itself, because the container refuses it.
    widget.setFocus(Qt::ActiveWindowFocusReason);
  }
}

NativeWindow& QtWindowSystem::Impl::AddWindow(WindowHandle handle, const WindowData& data) {
  auto owned = std::make_unique<NativeWindow>();
  NativeWindow& w = *owned;
  w.handle = handle;
  // The widget keeps a reference to the NativeWindow. That stays valid when the pointer moves into
  // the map, since the object itself does not move.
  w.widget = std::make_unique<MainWidget>(w, *this);
  const WindowClass* cls = owner.ClassOf(handle);
  if (cls) w.background = cls->background;
  windows[handle] = std::move(owned);

  QMainWindow& widget = *w.widget;
  widget.setWindowTitle(QString::fromStdString(data.title));
  Qt::WindowFlags flags = Qt::Window;
  if (data.style & style::kCaption) {
    // CustomizeWindowHint turns off Qt's default buttons, so the title bar carries only those the
    // style bits below add.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (data.style & style::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (data.style & style::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (data.style & style::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  widget.setWindowFlags(flags);
  // The timer captures the handle, not the window, and looks it up when it fires, so a window
  // destroyed meanwhile is skipped. With the widget as context, the connection also ends when the
  // widget does.
  QObject::connect(&w.sizeMoveQuiet, &QTimer::timeout, &widget, [this, handle] {
    if (NativeWindow* nw = Find(handle)) EndSizeMove(*nw);
  });
  w.sizeMoveQuiet.setSingleShot(true);

  if (cls && cls->iconId != 0)
    if (const ResourceModule* module = owner.ClassModule(handle))
      if (const IconImage* icon = module->FindIcon(cls->iconId))
        widget.setWindowIcon(ToQIcon(*icon));
  return w;
}

void QtWindowSystem::Impl::AddMenuBar(NativeWindow& w, MenuHandle menu) {
  const MenuTemplate* source = owner.MenuTemplateOf(menu);
  // An unknown menu leaves menuBar null, and MenuHeight then counts 0 for it.
  if (!source) return;
  w.menuBar = new QMenuBar(w.widget.get());  // owned by the window
  BuildMenu(w, w.menuBar, source->popups);
  InstallMenuBarKeys(w);
  w.widget->setMenuBar(w.menuBar);
}

void QtWindowSystem::Impl::EmbedSurface(NativeWindow& w) {
  QMainWindow& widget = *w.widget;
  w.surface = new SurfaceWindow(w, *this);
  w.container = QWidget::createWindowContainer(w.surface, &widget);  // takes the surface
  // The keys stay with the main window (it hands them on as the surface would). A focused
  // container would move the X focus into its own window, and Qt, seeing the main window lose
  // it, reports the program inactive when the focus-in comes late (a slow frame), so the
  // program took a loss of focus nobody made.
  w.container->setFocusPolicy(Qt::NoFocus);
  // The main window is the focus widget, so the menu bar has it to hand the keys back to.
  widget.setFocusPolicy(Qt::StrongFocus);
  QPalette palette = widget.palette();
  const QColor background(w.background & 0xFF, (w.background >> 8) & 0xFF,
                          (w.background >> 16) & 0xFF);
  // The container is painted in the class background, with the same byte order as
  // ClearToBackground, so both show one colour.
  palette.setColor(QPalette::Window, background);
  w.container->setAutoFillBackground(true);
  w.container->setPalette(palette);
  widget.setCentralWidget(w.container);
}

bool QtWindowSystem::Impl::PlaceWindow(NativeWindow& w, WindowData& data) {
  QMainWindow& widget = *w.widget;
  const WindowHandle handle = w.handle;
  // Geometry: the program gives the outer rectangle, Qt sizes the inside of the frame.
  const QMargins m = frame;
  // An outer size of 640 by 480 with margins of 4 at the left, right and bottom and 24 at the top
  // leaves 632 by 452 for the widget, menu bar included. Qt gets at least 1 by 1.
  const QSize size(std::max(1, data.windowRect.Width() - m.left() - m.right()),
                   std::max(1, data.windowRect.Height() - m.top() - m.bottom()));
  widget.move(data.windowRect.left, data.windowRect.top);
  widget.resize(size);

  // The program's limits on the tracking size, asked once at creation.
  const Rect desktop = owner.GetDesktopRect();
  MinMaxInfo info;
  // The defaults describe a maximized window whose frame lies off screen: on a desktop 1920 wide
  // with side margins of 4, that is 1928 wide at position -4.
  info.maxSizeX = desktop.Width() + m.left() + m.right();
  info.maxSizeY = desktop.Height() + m.top() + m.bottom();
  info.maxPositionX = -m.left();
  info.maxPositionY = -m.top();
  info.minTrackX = m.left() + m.right() + 32;
  info.minTrackY = m.top() + m.bottom() + menuRowHeight;
  info.maxTrackX = info.maxSizeX;
  info.maxTrackY = info.maxSizeY;
  // The program edits info in place through the pointer in lParam, which is valid only during this
  // call.
  owner.SendMessage(handle, msg::kGetMinMaxInfo, 0, reinterpret_cast<intptr_t>(&info));
  // Checked through the handle before the widget is touched again, since the program may have
  // destroyed the window in its handler.
  if (!owner.IsWindow(handle)) return false;
  // The program's limits are outer sizes, Qt's are inner ones, so the frame comes off both. A
  // maximum that is not positive is not applied.
  widget.setMinimumSize(std::max(1, info.minTrackX - m.left() - m.right()),
                        std::max(1, info.minTrackY - m.top() - m.bottom()));
  if (info.maxTrackX > 0 && info.maxTrackY > 0)
    widget.setMaximumSize(std::max(1, info.maxTrackX - m.left() - m.right()),
                          std::max(1, info.maxTrackY - m.top() - m.bottom()));
  // Without a sizing border the window is pinned to its present size, which the limits above may
  // already have changed.
  if (!(data.style & style::kThickFrame)) widget.setFixedSize(widget.size());

  // Read back from the widget, because the limits may have altered the size the program asked for.
  data.windowRect = OuterRect(w);
  data.clientRect = ClientRect(w);
  return true;
}

void QtWindowSystem::OnWindowDestroyed(WindowHandle handle) {
  Impl& impl = *impl_;
  auto it = impl.windows.find(handle);
  if (it == impl.windows.end()) return;
  // Taken out of the map first, so Find no longer knows the handle while the rest is undone and
  // late events cannot reach the window by it.
  std::unique_ptr<NativeWindow> w = std::move(it->second);
  impl.windows.erase(it);
  w->destroying = true;
  w->sizeMoveQuiet.stop();
  // The context is released now, since it may be freed only later, when the graveyard is cleared.
  if (w->context && QOpenGLContext::currentContext() == w->context.get()) w->context->doneCurrent();
  if (w->grabbed) w->surface->setMouseGrabEnabled(false);
  w->widget->hide();
  // A menu-exit message still owed to this window is dropped with it.
  if (impl.exitMenuWindow == handle) impl.exitMenuPending = false;
  // Its close box or a menu handler may be on the stack right now.
  impl.graveyard.push_back(std::move(w));
}

void QtWindowSystem::OnWindowTextChanged(WindowHandle handle, const std::string& text) {
  if (NativeWindow* w = impl_->Find(handle))
    w->widget->setWindowTitle(QString::fromStdString(text));
}

Rect QtWindowSystem::GetDesktopRect() const {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return Rect{};
  const QRect g = screen->geometry();
  // One is added because QRect's right and bottom edges lie inside the rectangle.
  return Rect{g.left(), g.top(), g.right() + 1, g.bottom() + 1};
}

Rect QtWindowSystem::AdjustWindowRect(Rect r, uint32_t windowStyle, bool hasMenu) const {
  if (windowStyle & (style::kCaption | style::kThickFrame)) {
    // Uses the frame last seen, which is zero until a window has shown. With margins of 4 and a
    // top of 24, a client of 0,0,640,480 becomes -4,-24,644,484.
    const QMargins& m = impl_->frame;
    r.left -= m.left();
    r.top -= m.top();
    r.right += m.right();
    r.bottom += m.bottom();
  }
  // Counts one menu row, even though a narrow window may wrap its menu onto more.
  if (hasMenu) r.top -= impl_->menuRowHeight;
  return r;
}

Rect QtWindowSystem::GetWindowRect(WindowHandle window) const {
  const NativeWindow* w = impl_->Find(window);
  // Taken live from the widget; the core answers for handles that have no native window.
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
  // Takes the frame off the outer size with the same choice of margins as OuterRect, so that
  // reading the rectangle back agrees.
  const QMargins m = w->everExposed ? Impl::FrameOf(*w) : impl_->frame;
  const QSize size(std::max(1, outer.Width() - m.left() - m.right()),
                   std::max(1, outer.Height() - m.top() - m.bottom()));
  // The expectations are set before the widget changes, since its events may arrive during the
  // calls. An unchanged size or position brings no event, so nothing is expected; a stale
  // expectation could hide a later move by the user.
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
      // Only showing activates and raises the window; hiding leaves the activation to the window
      // system.
      w->widget->activateWindow();
      w->widget->raise();
    }
  }
  return was;
}

NativeSurface* QtWindowSystem::GetNativeSurface(WindowHandle window) {
  NativeWindow* w = impl_->Find(window);
  if (!w || !impl_->EnsureContext(*w)) return nullptr;
  // The window keeps ownership, so the pointer is good only as long as the window is. Null means
  // an unknown window or a failed context.
  return w->gl.get();
}

// --- Menus -------------------------------------------------------------------------------------

// --- Capture -----------------------------------------------------------------------------------

// --- Boxes and dialogs -------------------------------------------------------------------------

// --- Clock -------------------------------------------------------------------------------------

bool QtWindowSystem::QueryPerformanceFrequency(int64_t* ticksPerSecond) const {
  *ticksPerSecond = 1'000'000'000;
  return true;
}

// Counts in nanoseconds to match the frequency of 1,000,000,000: a difference of 2,500,000 ticks
// is 2.5 ms. The steady clock never runs backwards when the system time is changed.
bool QtWindowSystem::QueryPerformanceCounter(int64_t* ticks) const {
  *ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count();
  return true;
}

uint32_t QtWindowSystem::TickCountMs() const {
  // Milliseconds since the backend was built, cut to 32 bits, so the count wraps after about 49.7
  // days. Compare two values by their difference, as WaitMessage does.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - impl_->start)
                                   .count());
}

}  // namespace platform
