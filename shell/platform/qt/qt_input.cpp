// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend's input: keys (auto-repeat as repeated downs), the mouse with its set-cursor
// request, the wheel, cursors and capture.
#include "shell/platform/qt/qt_window_impl.h"

namespace platform {

using qt::Quoted;
using qt::Trace;

// Turns Qt key, mouse and wheel events into the program's messages, and keeps the cursor and the
// mouse grab in step with the core's state. Key does not post a release at once: it keeps it in
// pendingRelease and starts releaseHold. A press of the same key with the same timestamp then
// cancels the release and goes out as a repeat. Other input that gets as far as posting calls
// FlushRelease first, so the program receives messages in the order they happened.
void QtWindowSystem::Impl::Key(NativeWindow& w, QKeyEvent* e, bool down) {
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
  // Bits 0-15 hold the count 1, bits 16-23 the scan code, bit 30 "was down before" and bit 31
  // "going up". Scan code 0x1E gives 0x001E0001 for a first press, 0x401E0001 for a repeat and
  // 0xC01E0001 for a release.
  intptr_t lParam = 1 | static_cast<intptr_t>((e->nativeScanCode() & 0xFF) << 16);
  if (repeat) lParam |= intptr_t{1} << 30;
  if (!down) lParam |= (intptr_t{1} << 30) | (intptr_t{1} << 31);
  const Message m{w.handle, down ? msg::kKeyDown : msg::kKeyUp, static_cast<uintptr_t>(key), lParam,
                  ModifiersOf(e->modifiers())};
  if (!down) {
    pendingRelease = PendingRelease{true, e->key(), e->timestamp(), m};
    releaseHold->start(kReleaseHoldMs);
    return;
  }
  owner.PostInput(m);
}

void QtWindowSystem::Impl::FlushRelease() {
  if (!pendingRelease.valid) return;
  pendingRelease.valid = false;
  releaseHold->stop();
  // The window can be destroyed while its release is held; the release is then dropped.
  if (owner.IsWindow(pendingRelease.message.window)) owner.PostInput(pendingRelease.message);
}

void QtWindowSystem::Impl::Mouse(NativeWindow& w, QMouseEvent* e, uint32_t message) {
  if (w.destroying) return;
  FlushRelease();
  const QPoint p = e->position().toPoint();
  owner.PostMouseInput(w.handle, message, Point{p.x(), p.y()},
                       MouseStateOf(e->buttons(), e->modifiers()), ModifiersOf(e->modifiers()));
}

void QtWindowSystem::Impl::Wheel(NativeWindow& w, QWheelEvent* e) {
  if (w.destroying) return;
  FlushRelease();
  const int delta = e->angleDelta().y();
  // A purely horizontal turn has no vertical delta and posts nothing.
  if (delta == 0) return;
  // Screen coordinates, unlike Mouse, which posts positions relative to the window.
  const QPoint g = e->globalPosition().toPoint();
  // The cast to 16 bits keeps a negative delta out of the higher bits: -120 becomes 0xFF88, so the
  // upper word is 0xFF88 and the lower holds the button state.
  const uintptr_t wParam = (static_cast<uintptr_t>(static_cast<uint16_t>(delta)) << 16) |
                           MouseStateOf(e->buttons(), e->modifiers());
  owner.PostInput(Message{w.handle, msg::kMouseWheel, wParam, MakeLong(g.x(), g.y()),
                          ModifiersOf(e->modifiers())});
}

QCursor QtWindowSystem::Impl::CursorFor(CursorHandle handle) {
  // A negative counter hides the cursor whatever handle is set.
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

void QtWindowSystem::Impl::ApplyCursor() {
  const QCursor cursor = CursorFor(owner.currentCursor());
  for (auto& [handle, w] : windows)
    if (w->surface) w->surface->setCursor(cursor);
}

void QtWindowSystem::OnCursorChanged() {
  impl_->ApplyCursor();
}

WindowHandle QtWindowSystem::SetCapture(WindowHandle window) {
  const WindowHandle previous = WindowSystemCore::SetCapture(window);
  // Capturing the same window again keeps its grab.
  if (NativeWindow* old = impl_->Find(previous); old && old->grabbed && previous != window) {
    old->surface->setMouseGrabEnabled(false);
    old->grabbed = false;
  }
  // grabbed records whether Qt granted the grab, so a refused one is tried again at the next call.
  if (NativeWindow* w = impl_->Find(window); w && !w->grabbed)
    w->grabbed = w->surface->setMouseGrabEnabled(true);
  return previous;
}

bool QtWindowSystem::ReleaseCapture() {
  // Looked up first, while the core still names the capture window.
  if (NativeWindow* w = impl_->Find(captureWindow()); w && w->grabbed) {
    w->surface->setMouseGrabEnabled(false);
    w->grabbed = false;
  }
  return WindowSystemCore::ReleaseCapture();
}

}  // namespace platform
