// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/platform/qt/qt_dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "shell/platform/overwrite_question.h"
#include "shell/platform/qt/dialog_flow.h"
#include "shell/platform/qt/dialog_units.h"

namespace platform::qt {

namespace {

// BaseUnitsFromFont divides by 26 and then by 2, so this must stay at 52 letters.
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Size of a dialog's icon control: the large icon size.
constexpr int kIconPixels = 32;
// The open and save dialogs hand back a path in a buffer of this many characters.
constexpr int kPathBufferChars = 260;
constexpr uint32_t kErrorBufferTooSmall = 0x3003;
constexpr uint32_t kErrorInvalidFileName = 0x3002;

// Red sits in the low byte and blue in the third: 0xFF8040 is red 0x40, green 0x80, blue 0xFF.
QColor ToQColor(ColorRef c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
ColorRef FromQColor(const QColor& c) {
  return static_cast<ColorRef>(c.red()) | (static_cast<ColorRef>(c.green()) << 8) |
         (static_cast<ColorRef>(c.blue()) << 16);
}

// Pads to eight digits, so 0xFF prints as 0x000000ff.
QString Hex(ColorRef c) {
  return QStringLiteral("0x%1").arg(c, 8, 16, QLatin1Char('0'));
}

// A centre on the screen's work area.
void CentreOnWorkArea(QWidget& widget) {
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the dialog keeps the position it has.
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  widget.move(area.center() - QPoint(widget.width() / 2, widget.height() / 2));
}

// The dialog shows its page whole; a page larger than the screen (a large font, a small
// screen) scrolls inside a dialog that fits, so that every text and button can be reached.
void FitPageOnScreen(QDialog& box, QWidget* page) {
  const QSize size = page->size();
  QScreen* screen = QGuiApplication::primaryScreen();
  // Room for the window manager's frame around the dialog.
  const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 48) : size;
  if (size.width() <= room.width() && size.height() <= room.height()) {
    box.setFixedSize(size);
    return;
  }
  auto* scroll = new QScrollArea(&box);  // owned by the dialog; takes the page
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(page);
  const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize shown(std::min(size.width() + bar, room.width()),
                    std::min(size.height() + bar, room.height()));
  box.setFixedSize(shown);
  scroll->setGeometry(0, 0, shown.width(), shown.height());
}

// Escape and the close box are the cancel request.
class TemplateDialog final : public QDialog {
 public:
  using QDialog::QDialog;
  // QDialog's own reject() would make exec() return 0; ending with kIdCancel lets the caller read
  // a dismissal like a press on a cancel button.
  void reject() override { done(kIdCancel); }
};

// A paragraph label's template statics, for the trace.
constexpr const char* kTemplateTexts = "wingloftTemplateTexts";

// After a dialog is on screen, report its texts and button centres in screen coordinates.
// items: the widget that holds the items, when not the dialog itself.
void TraceWhenShown(QDialog& dialog, const QString& what, QWidget* items = nullptr) {
  if (!TraceEnabled()) return;
  QTimer::singleShot(0, &dialog, [&dialog, what, items] {
    const QRect g = dialog.geometry();
    Trace(QStringLiteral("%1 shown title %2 client %3 %4 %5 %6")
              .arg(what, Quoted(dialog.windowTitle()))
              .arg(g.x())
              .arg(g.y())
              .arg(g.width())
              .arg(g.height()));
    for (QObject* child : (items ? items : &dialog)->children()) {
      if (auto* label = qobject_cast<QLabel*>(child)) {
        if (!label->pixmap().isNull())
          Trace(QStringLiteral("%1 icon %2x%3").arg(what).arg(label->width()).arg(label->height()));
        else if (const QVariant texts = label->property(kTemplateTexts); texts.isValid())
          for (const QString& text : texts.toStringList())
            Trace(QStringLiteral("%1 text %2").arg(what, Quoted(text)));
        else if (!label->text().isEmpty())
          Trace(QStringLiteral("%1 text %2").arg(what, Quoted(label->text())));
      } else if (auto* button = qobject_cast<QPushButton*>(child)) {
        const QPoint c = button->mapToGlobal(button->rect().center());
        Trace(QStringLiteral("%1 button %2 default %3 at %4 %5")
                  .arg(what, Quoted(button->text()))
                  .arg(button->isDefault() ? 1 : 0)
                  .arg(c.x())
                  .arg(c.y()));
        // After the dialog's own handlers: what the press did is done when this is traced.
        QObject::connect(button, &QPushButton::clicked, &dialog, [what, button] {
          Trace(QStringLiteral("%1 clicked %2").arg(what, Quoted(button->text())));
        });
      }
    }
  });
}

// Example: "*.txt;*.*" becomes "*.txt *". Empty parts, as from a trailing ';', are dropped.
QString QtPattern(const std::string& pattern) {
  // "*.*" means every file here, with or without a dot; lists use ';'.
  QString p = QString::fromStdString(pattern);
  p.replace(QLatin1Char(';'), QLatin1Char(' '));
  QStringList parts = p.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (QString& part : parts)
    if (part == QLatin1String("*.*")) part = QStringLiteral("*");
  return parts.join(QLatin1Char(' '));
}

}  // namespace

// The variable is read on the first call and the answer kept, so changing it later has no effect.
// Unset, empty or starting with '0' means off.
bool TraceEnabled() {
  static const bool enabled = [] {
    const char* v = std::getenv("WINGLOFT_QT_TRACE");
    return v && *v && *v != '0';
  }();
  return enabled;
}

namespace {
// Installed on the application object, it sees the events of all objects in the main thread, so it
// also catches windows that Qt opens by itself.
class ActivationTracer final : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) {
      auto* widget = qobject_cast<QWidget*>(object);
      // Child widgets receive WindowActivate along with their window; only the window itself is
      // reported.
      if (widget && widget->isWindow())
        Trace(QStringLiteral("activated %1 %2")
                  .arg(QString::fromLatin1(widget->metaObject()->className()),
                       Quoted(widget->windowTitle())));
    }
    // Returning false lets the event travel on, so tracing does not change behaviour.
    return false;
  }
};
}  // namespace

void TraceWindowActivation() {
  // The filter hangs on the application object, so a call made before that exists does nothing.
  if (!TraceEnabled() || !QCoreApplication::instance()) return;
  auto* tracer = new ActivationTracer(QCoreApplication::instance());  // owned by the app
  QCoreApplication::instance()->installEventFilter(tracer);
}

void Trace(const QString& line) {
  if (!TraceEnabled()) return;
  std::fprintf(stderr, "qt-trace: %s\n", line.toUtf8().constData());
  // A test reading stderr gets the line at once, even while the program then blocks in a modal
  // loop.
  std::fflush(stderr);
}

QString Quoted(const QString& text) {
  QString t = text;
  // Backslashes go first; done later, this would double the ones that the other replacements
  // insert.
  t.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  t.replace(QLatin1Char('"'), QLatin1String("\\\""));
  t.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  t.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

int RunMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  uint32_t flags) {
  QMessageBox box(owner);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(text));
  switch (flags & mb::kIconMask) {
    case mb::kIconError:
      box.setIcon(QMessageBox::Critical);
      break;
    case mb::kIconQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case mb::kIconWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case mb::kIconInformation:
      box.setIcon(QMessageBox::Information);
      break;
  }
  if ((flags & mb::kButtonMask) == mb::kOkCancel) {
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
  } else if ((flags & mb::kButtonMask) == mb::kYesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
  } else if ((flags & mb::kButtonMask) == mb::kSaveDiscardCancel) {
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Mnemonics, so that Alt+S and Alt+D answer from the keyboard.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
  } else {
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
  }
  // Without an owner the box blocks the whole program, like a task-modal box.
  if (!owner) box.setWindowModality(Qt::ApplicationModal);
  Trace(QStringLiteral("messagebox caption %1 text %2 flags 0x%3")
            .arg(Quoted(box.windowTitle()), Quoted(box.text()))
            .arg(flags, 0, 16));
  TraceWhenShown(box, QStringLiteral("messagebox"));
  const int button = box.exec();
  const int result = button == QMessageBox::Cancel                                 ? kIdCancel
                     : button == QMessageBox::Yes || button == QMessageBox::Save   ? kIdYes
                     : button == QMessageBox::No || button == QMessageBox::Discard ? kIdNo
                                                                                   : kIdOk;
  Trace(QStringLiteral("messagebox result %1").arg(result));
  return result;
}

int RunTemplateDialog(const DialogTemplate& dialog, QWidget* owner, const QPixmap& icon) {
  TemplateDialog box(owner);
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  box.setWindowTitle(QString::fromStdString(dialog.title));
  QFont font;
  font.setFamilies({QString::fromStdString(dialog.fontFace),
                    QString::fromStdString(FallbackFontFamily(dialog.fontFace))});
  font.setPointSize(dialog.fontPoints);
  box.setFont(font);
  const QFontMetrics metrics(font);
  const DialogBaseUnits base =
      BaseUnitsFromFont(metrics.horizontalAdvance(QLatin1String(kAlphabet)), metrics.height());
  const Rect client = DialogUnitsToPixels(base, 0, 0, dialog.width, dialog.height);
  std::vector<Rect> rects;
  for (const DialogItem& item : dialog.items)
    rects.push_back(DialogUnitsToPixels(base, item.x, item.y, item.width, item.height));
  // The statics as prose: measured as the labels will wrap them.
  QLabel measure;
  measure.setFont(font);
  measure.setTextFormat(Qt::PlainText);
  measure.setWordWrap(true);
  const FlowedDialog flow = FlowStatics(
      dialog.items, rects,
      [&measure](const std::string& text, int width) {
        measure.setText(QString::fromStdString(text));
        return measure.heightForWidth(width);
      },
      metrics.height() / 2);
  // The items lie on one page, the size of the dialog's client area.
  auto* page = new QWidget(&box);  // owned by the dialog
  page->setFixedSize(client.Width(), client.Height() + flow.extraHeight);

  for (const TextBlock& block : flow.blocks) {
    auto* label = new QLabel(page);
    label->setTextFormat(Qt::PlainText);
    label->setText(QString::fromStdString(block.text));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(block.rect.left, block.rect.top, block.rect.Width(), block.rect.Height());
    // The trace names the template's texts one by one, as they are in the template.
    QStringList texts;
    for (size_t i : block.items) texts << QString::fromStdString(dialog.items[i].text);
    label->setProperty(kTemplateTexts, texts);
  }
  QPushButton* defaultButton = nullptr;
  size_t other = 0;
  for (const DialogItem& item : dialog.items) {
    if (item.kind == DialogItemKind::Static) continue;
    const Rect r = flow.others[other++];
    switch (item.kind) {
      case DialogItemKind::Icon: {
        auto* label = new QLabel(page);
        label->setPixmap(
            icon.scaled(kIconPixels, kIconPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        label->setGeometry(r.left, r.top, kIconPixels, kIconPixels);
        break;
      }
      case DialogItemKind::Static:
        break;
      case DialogItemKind::DefaultButton:
      case DialogItemKind::Button: {
        auto* button = new QPushButton(QString::fromStdString(item.text), page);
        button->setGeometry(r.left, r.top, r.Width(), r.Height());
        const bool isDefault = item.kind == DialogItemKind::DefaultButton;
        button->setAutoDefault(false);
        button->setDefault(isDefault);
        if (isDefault) defaultButton = button;
        const int id = item.id;
        QObject::connect(button, &QPushButton::clicked, &box, [&box, id] { box.done(id); });
        break;
      }
    }
  }
  FitPageOnScreen(box, page);
  if (defaultButton) defaultButton->setFocus();
  CentreOnWorkArea(box);
  const QString what = QStringLiteral("dialog %1").arg(dialog.id);
  Trace(QStringLiteral("%1 font %2 %3pt base units %4 %5")
            .arg(what, Quoted(QFontInfo(font).family()))
            .arg(dialog.fontPoints)
            .arg(base.x)
            .arg(base.y));
  TraceWhenShown(box, what, page);
  const int result = box.exec();
  Trace(QStringLiteral("%1 result %2").arg(what).arg(result));
  return result;
}

// Needs a valid colour pointer, which holds the initial colour and receives the choice; the custom
// colours may be null.
bool RunColorDialog(QWidget* owner, ColorRef* color, std::array<ColorRef, 16>* customColors) {
  // The dialog reads its custom colours when it is built, so load them first.
  const int count = std::min<int>(QColorDialog::customCount(), 16);
  if (customColors)
    for (int i = 0; i < count; ++i) QColorDialog::setCustomColor(i, ToQColor((*customColors)[i]));
  QColorDialog dialog(owner);
  // The slots loaded above belong to Qt's own dialog, so that one is used instead of the
  // platform's.
  dialog.setOptions(QColorDialog::DontUseNativeDialog);
  dialog.setCurrentColor(ToQColor(*color));
  Trace(QStringLiteral("colordialog initial %1").arg(Hex(*color)));
  TraceWhenShown(dialog, QStringLiteral("colordialog"));
  const bool confirmed = dialog.exec() == QDialog::Accepted;
  // Custom colours are copied back even after a cancel, so edits to them survive; the chosen
  // colour changes only on confirmation.
  if (customColors)
    for (int i = 0; i < count; ++i) (*customColors)[i] = FromQColor(QColorDialog::customColor(i));
  if (confirmed) *color = FromQColor(dialog.selectedColor());
  Trace(QStringLiteral("colordialog result %1 colour %2").arg(confirmed ? 1 : 0).arg(Hex(*color)));
  return confirmed;
}

namespace {
// Qt's own dialog reads a double quote in the typed name as its list-of-files syntax and would
// choose some other file without a word; such a name is refused, as the file system dialogs
// of other platforms refuse it, and the dialog stays open. The question before replacing a
// file is ours, so that it can name the file a link leads to.
class FileNameDialog final : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  bool confirmOverwrite = false;
  void accept() override {
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit && edit->text().contains(QLatin1Char('"'))) {
      QMessageBox::warning(this, windowTitle(),
                           edit->text() + QStringLiteral("\nThe file name is not valid."));
      return;
    }
    if (confirmOverwrite && !selectedFiles().isEmpty()) {
      const QFileInfo chosen(selectedFiles().front());
      if (chosen.isSymLink() || (chosen.exists() && !chosen.isDir())) {
        const std::string path = chosen.absoluteFilePath().toStdString();
        QMessageBox box(QMessageBox::Warning, windowTitle(),
                        QString::fromStdString(OverwriteQuestion(path)),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        TraceWhenShown(box, QStringLiteral("overwrite"));
        if (box.exec() != QMessageBox::Yes) return;
      }
    }
    QFileDialog::accept();
  }
};
}  // namespace

FileDialogResult RunFileDialog(QWidget* owner, const FileDialogRequest& request, bool save) {
  FileNameDialog dialog(owner, QString::fromStdString(request.title), QDir::currentPath());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The filters show their own description; the pattern Qt matches goes in a hidden group.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList filters;
  for (const auto& [description, pattern] : request.filters)
    filters << QString::fromStdString(description) + QStringLiteral(" (") + QtPattern(pattern) +
                   QLatin1Char(')');
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
  }
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.confirmOverwrite = request.confirmOverwrite;
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  Trace(QStringLiteral("filedialog %1 title %2 filters %3")
            .arg(save ? QStringLiteral("save") : QStringLiteral("open"),
                 Quoted(dialog.windowTitle()), Quoted(filters.join(QLatin1Char('|')))));
  TraceWhenShown(dialog, QStringLiteral("filedialog"));

  FileDialogResult result;
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    result.outcome = FileDialogResult::Outcome::Cancelled;
    return result;
  }
  const QFileInfo chosen(dialog.selectedFiles().front());
  const QString path = QDir::toNativeSeparators(chosen.absoluteFilePath());
  if (path.toUtf8().size() >= kPathBufferChars) {
    result.outcome = FileDialogResult::Outcome::Error;
    result.errorCode = kErrorBufferTooSmall;
    return result;
  }
  if (!chosen.absoluteDir().exists()) {
    result.outcome = FileDialogResult::Outcome::Error;
    result.errorCode = kErrorInvalidFileName;
    return result;
  }
  result.outcome = FileDialogResult::Outcome::Chosen;
  result.path = path.toStdString();
  result.fileTitle = chosen.fileName().toStdString();
  return result;
}

}  // namespace platform::qt
