// SPDX-License-Identifier: GPL-3.0-or-later
// Modal boxes and dialogs of the Qt backend (Qt-facing; only the backend includes this).
#pragma once

#include <QPixmap>
#include <QString>
#include <array>
#include <string>

#include "shell/platform/window_system.h"

class QWidget;

namespace platform::qt {

// Diagnostics for end-to-end tests: with WINGLOFT_QT_TRACE set, the backend reports what it
// put on screen (menu bar items, dialog texts, button positions) on stderr.
bool TraceEnabled();
void Trace(const QString& line);
QString Quoted(const QString& text);
// With tracing on, reports each top-level window (ours or one Qt opens itself, such as a file
// dialog's question) when it becomes the active window: the point from which keys reach it.
void TraceWindowActivation();

int RunMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t flags);
int RunTemplateDialog(const DialogTemplate& dialog, QWidget* owner, const QPixmap& icon);
bool RunColorDialog(QWidget* owner, ColorRef* color, std::array<ColorRef, 16>* customColors);
FileDialogResult RunFileDialog(QWidget* owner, const FileDialogRequest& request, bool save);

}  // namespace platform::qt
