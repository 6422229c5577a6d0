// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt backend's modal boxes and dialogs, and the activation and repaint around them.
#include "shell/platform/qt/qt_window_impl.h"

namespace platform {

using qt::Quoted;
using qt::Trace;

// Tries the preferred window's class icon, then the other windows in handle order, and stops at
// the first pixmap that isn't null. If no class gives one, the style's information icon stands in.
QPixmap QtWindowSystem::Impl::ProgramIcon(WindowHandle preferred) const {
  auto iconOf = [this](WindowHandle h) -> QPixmap {
    const WindowClass* cls = owner.ClassOf(h);
    const ResourceModule* module = owner.ClassModule(h);
    if (!cls || !module || cls->iconId == 0) return {};
    const IconImage* icon = module->FindIcon(cls->iconId);
    if (!icon) return {};
    // ToQIcon leaves out sizes whose pixel data is too short. An icon with no usable size gives a
    // null pixmap here, so the search moves on to the next window.
    return ToQIcon(*icon).pixmap(32, 32);
  };
  QPixmap pixmap = iconOf(preferred);
  for (auto it = windows.begin(); pixmap.isNull() && it != windows.end(); ++it)
    pixmap = iconOf(it->first);
  if (pixmap.isNull())
    pixmap = QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32);
  return pixmap;
}

void QtWindowSystem::Impl::Reactivate(WindowHandle preferred) {
  NativeWindow* w = Find(preferred);
  // An unknown or already destroyed owner falls back to the window with the lowest handle.
  if (!w && !windows.empty()) w = windows.begin()->second.get();
  if (w && !w->destroying && w->widget->isVisible()) w->widget->activateWindow();
}

void QtWindowSystem::Impl::RepaintForModal() {
  // A window that was never exposed has not been through FirstExposure, so it gets no paint
  // request.
  for (auto& [handle, w] : windows)
    if (!w->destroying && w->everExposed) Send(*w, msg::kPaint);
}

// Null for an unknown handle or a window being destroyed; the box then runs without a parent
// widget.
QWidget* QtWindowSystem::Impl::OwnerWidget(WindowHandle owner) const {
  NativeWindow* w = Find(owner);
  return w && !w->destroying ? w->widget.get() : nullptr;
}

int QtWindowSystem::MessageBox(WindowHandle owner, const std::string& text, const char* caption,
                               uint32_t flags) {
  impl_->RepaintForModal();
  const int result = qt::RunMessageBox(impl_->OwnerWidget(owner), text,
                                       caption ? caption : kDefaultMessageBoxCaption, flags);
  // The owner goes in by handle and is looked up again, because the program may have destroyed it
  // while the box was open.
  impl_->Reactivate(owner);
  return result;
}

int QtWindowSystem::DialogBox(const ResourceModule& module, int templateId, WindowHandle owner) {
  const DialogTemplate* dialog = module.FindDialog(templateId);
  // A missing template fails before any paint or activation, with -1 and the last error set.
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
  // The colour is both input and result, so without one the dialog never opens.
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
  // A chosen file makes its folder the current directory: /data/maps/one.map sets /data/maps. Any
  // other outcome leaves the directory alone.
  if (result.outcome == FileDialogResult::Outcome::Chosen)
    SetCurrentDirectory(std::filesystem::path(result.path).parent_path().string());
  return result;
}

FileDialogResult QtWindowSystem::GetSaveFileName(const FileDialogRequest& request) {
  impl_->RepaintForModal();
  FileDialogResult result = qt::RunFileDialog(impl_->OwnerWidget(request.owner), request, true);
  impl_->Reactivate(request.owner);
  // Saving moves the current directory just as opening does, and again only for a chosen path.
  if (result.outcome == FileDialogResult::Outcome::Chosen)
    SetCurrentDirectory(std::filesystem::path(result.path).parent_path().string());
  return result;
}

}  // namespace platform
