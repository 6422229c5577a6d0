// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend's menus: the menu bar built from the template, menu-loop messages, check marks.
#include "shell/platform/qt/qt_window_impl.h"

namespace platform {

using qt::Quoted;
using qt::Trace;

namespace {
// Builds a window's menus from its items and reports their use to the program: a chosen item is
// posted as kCommand, and opening and closing popups is sent as one pair of menu-loop messages.
// openMenus counts the open popups. When it falls to zero the exit is only marked pending, and
// FlushMenuExit sends it later unless another popup of that window has opened. BuildMenu also
// fills the window's actions map, through which CheckMenuItem finds the Qt action of a command. A
// key filter on the menu bar hands accelerators back to the window.
class MenuBarKeys final : public QObject {
 public:
  MenuBarKeys(QObject* parent, std::function<bool(QKeyEvent*)> take)
      : QObject(parent), take_(std::move(take)) {}
  // Returning true keeps the event from the menu bar; this happens only for a key press that take_
  // accepts.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) return false;
    return take_(key);
  }

 private:
  std::function<bool(QKeyEvent*)> take_;
};
}  // namespace

void QtWindowSystem::Impl::InstallMenuBarKeys(NativeWindow& w) {
  const WindowHandle handle = w.handle;
  // The lambda keeps the handle, not the reference, and looks the window up at each key press. The
  // filter is a child of the menu bar and is deleted with it.
  w.menuBar->installEventFilter(new MenuBarKeys(w.menuBar, [this, handle](QKeyEvent* e) {
    NativeWindow* nw = Find(handle);
    return nw && TakeAcceleratorFromMenuBar(*nw, e);
  }));
}

void QtWindowSystem::Impl::ReturnKeysFromMenuBar(NativeWindow& w) {
  if (!w.menuBar || w.destroying) return;
  // Losing the focus ends the menu bar's keyboard mode.
  if (QApplication::focusWidget() == w.menuBar) w.widget->setFocus(Qt::OtherFocusReason);
}

bool QtWindowSystem::Impl::IsAccelerator(uintptr_t key, uint32_t modifiers) const {
  // As the translation matches: the key with exactly the modifiers its entry names.
  const uint32_t held = modifiers & (modifier::kShift | modifier::kControl | modifier::kAlt);
  if (!accelerators || key == 0) return false;
  // The modifiers must be equal, not merely included: Ctrl+Shift+S does not match an entry for
  // Ctrl+S.
  return std::any_of(accelerators->entries.begin(), accelerators->entries.end(),
                     [key, held](const Accelerator& a) {
                       return a.virtualKey == static_cast<int>(key) && a.modifiers == held;
                     });
}

bool QtWindowSystem::Impl::TakeAcceleratorFromMenuBar(NativeWindow& w, QKeyEvent* e) {
  // While a popup is open, its keys stay with the menu.
  if (openMenus > 0 || w.destroying) return false;
  const int key = qt::VirtualKeyFromQtKey(e->key(), e->modifiers() & Qt::KeypadModifier);
  if (!IsAccelerator(static_cast<uintptr_t>(key), ModifiersOf(e->modifiers()))) return false;
  // The focus goes back before the press is passed on, so that the keys that follow reach the
  // window as well.
  ReturnKeysFromMenuBar(w);
  Key(w, e, true);
  return true;
}

// Calls itself for each popup, with the new QMenu as parent. An item without a popup must have a
// QMenu as parent, since the cast is unchecked; items directly on the bar therefore need a popup.
void QtWindowSystem::Impl::BuildMenu(NativeWindow& w, QWidget* parent,
                                     const std::vector<MenuItem>& items) {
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
      // Qt has already toggled a checkable action when triggered arrives. setChecked does not emit
      // triggered, so restoring the mark posts no second command.
      if (action->isCheckable())
        action->setChecked(owner.IsMenuItemChecked(menu, command).value_or(false));
      Trace(QStringLiteral("menu command %1").arg(command));
      owner.PostMessage(handle, msg::kCommand, static_cast<uint16_t>(command), 0);
    });
    // Keyed by command: if two items share one, the later replaces the earlier, and CheckMenuItem
    // reaches only that one.
    w.actions[command] = action;
  }
}

void QtWindowSystem::Impl::MenuShown(NativeWindow& w, QMenu* menu) {
  if (qt::TraceEnabled()) {
    QStringList texts;
    for (QAction* a : menu->actions()) texts << Quoted(a->text());
    Trace(QStringLiteral("popup %1 items %2").arg(Quoted(menu->title()), texts.join(' ')));
    // Once placed on screen: each item's rectangle in screen coordinates and its mark.
    QTimer::singleShot(0, menu, [menu] {
      // The popup may have closed again before the timer fires.
      if (!menu->isVisible()) return;
      for (QAction* a : menu->actions()) {
        const QRect r = menu->actionGeometry(a);
        const QPoint g = menu->mapToGlobal(r.topLeft());
        Trace(QStringLiteral("popup %1 item %2 at %3 %4 %5 %6 checked %7")
                  .arg(Quoted(menu->title()), Quoted(a->text()))
                  .arg(g.x())
                  .arg(g.y())
                  .arg(r.width())
                  .arg(r.height())
                  .arg(a->isChecked() ? 1 : 0));
      }
    });
  }
  // Only the first open popup can start a loop; submenus just raise the count. In a move along the
  // bar, if the new popup shows first the count goes 1, 2, 1 and never reaches zero. If the old
  // one hides first it goes 1, 0, 1, and the pending exit is cancelled below.
  if (openMenus++ > 0) return;
  // Moving from one popup to the next is one menu loop.
  if (exitMenuPending && exitMenuWindow == w.handle) {
    exitMenuPending = false;
    return;
  }
  Send(w, msg::kEnterMenuLoop);
}

void QtWindowSystem::Impl::MenuHidden(NativeWindow& w) {
  if (openMenus > 0) --openMenus;
  if (openMenus > 0) return;
  exitMenuPending = true;
  exitMenuWindow = w.handle;
  // The zero timer fires only after control returns to the event loop, which gives a neighbouring
  // popup time to open.
  QTimer::singleShot(0, app.get(), [this] { FlushMenuExit(); });
}

void QtWindowSystem::Impl::FlushMenuExit() {
  // The timer is not stopped when an exit is cancelled, so a late call must do nothing.
  if (!exitMenuPending || openMenus > 0) return;
  exitMenuPending = false;
  NativeWindow* w = Find(exitMenuWindow);
  if (!w) return;
  // The window has the keyboard back before the program handles kExitMenuLoop.
  ReturnKeysFromMenuBar(*w);
  Trace(QStringLiteral("menu loop ended"));
  Send(*w, msg::kExitMenuLoop);
}

bool QtWindowSystem::DestroyMenu(MenuHandle menu) {
  for (auto& [handle, w] : impl_->windows) {
    // Runs before the core destroys the menu, while GetMenu can still match it to its windows.
    if (GetMenu(handle) == menu && w->menuBar) {
      w->menuBar->setEnabled(false);
      // CheckMenuItem then finds no action for this window.
      w->actions.clear();
    }
  }
  return WindowSystemCore::DestroyMenu(menu);
}

std::optional<bool> QtWindowSystem::CheckMenuItem(MenuHandle menu, int command, bool checked) {
  const std::optional<bool> previous = WindowSystemCore::CheckMenuItem(menu, command, checked);
  // An empty result from the core means there is nothing to mirror, so the Qt actions stay as they
  // are.
  if (!previous) return previous;
  for (auto& [handle, w] : impl_->windows) {
    // Several windows can use the same menu, so the search goes on after a match.
    if (GetMenu(handle) != menu) continue;
    auto action = w->actions.find(command);
    if (action == w->actions.end()) continue;
    // Only a checked item shows a mark; an unchecked one shows nothing, not an empty box.
    action->second->setCheckable(checked);
    action->second->setChecked(checked);
  }
  return previous;
}

}  // namespace platform
