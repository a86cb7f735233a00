#include "qt_adapters/qt_user_interface.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

namespace noxa {
namespace {

// The dialog flag that asks before an existing file is replaced.
constexpr unsigned kOverwritePrompt = 0x2;

// Without a window manager nobody hands the keyboard back to the owner when
// a modal window closes, and the main window's keys would stop working.
void ReturnFocusTo(QWidget* owner) {
  if (owner != nullptr && owner->isVisible()) owner->activateWindow();
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Runs a file dialog configured from `request`, starting in `folder` when one
// is given; empty unless it ends with OK.
std::optional<QString> RunFileDialog(QWidget* owner, const FileDialogRequest& request, QFileDialog::AcceptMode mode,
                                     const QString& folder) {
  QFileDialog dialog(owner);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The filter texts are shown as written: they carry their patterns already.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setAcceptMode(mode);
  const bool saving = mode == QFileDialog::AcceptSave;
  dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & kOverwritePrompt) == 0);
  const QStringList filters = QtFileFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
  }
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  if (!request.initialName.empty()) dialog.selectFile(QString::fromStdString(request.initialName));
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  ReturnFocusTo(owner);
  if (!chosen) return std::nullopt;
  return dialog.selectedFiles().first();
}

std::string LocalPath(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace

void ReturnFocusAfterModal(QWidget* owner) { ReturnFocusTo(owner); }

void ShowQtMessageBox(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) {
  QMessageBox box(QtIcon(icon), caption, text, QMessageBox::Ok, owner);
  box.exec();
  ReturnFocusTo(owner);
}

QStringList QtFileFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
    if (!patterns.isEmpty()) filters.append(parts[i] + QStringLiteral(" (") + patterns + u')');
  }
  return filters;
}

void QtUserInterface::MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) {
  QWidget* modal = QApplication::activeModalWidget();
  const QString shownCaption = QString::fromStdString(caption.empty() ? std::string(kApplicationName) : caption);
  dialogs_.messageBox(modal != nullptr ? modal : owner_.data(), QString::fromStdString(text), shownCaption, icon);
}

std::optional<ChosenFile> QtUserInterface::OpenFileDialog(const FileDialogRequest& request) {
  const std::optional<QString> path = RunFileDialog(owner_, request, QFileDialog::AcceptOpen, dialogFolder_);
  if (!path) return std::nullopt;
  const QFileInfo info(*path);
  dialogFolder_ = info.absolutePath();
  return ChosenFile{LocalPath(info.absoluteFilePath()), LocalPath(info.completeBaseName()), LocalPath(info.suffix())};
}

std::optional<std::string> QtUserInterface::SaveFileDialog(const FileDialogRequest& request) {
  const std::optional<QString> path = RunFileDialog(owner_, request, QFileDialog::AcceptSave, dialogFolder_);
  if (!path) return std::nullopt;
  dialogFolder_ = QFileInfo(*path).absolutePath();
  return LocalPath(QFileInfo(*path).absoluteFilePath());
}

int QtUserInterface::GotoFrameDialog(int currentFrame, int lastFrame) {
  if (!dialogs_.gotoFrame) return currentFrame;
  const int chosen = dialogs_.gotoFrame(owner_, *this, currentFrame, lastFrame);
  ReturnFocusTo(owner_);
  return chosen;
}

void QtUserInterface::RequestRepaint() {
  if (owner_ == nullptr) return;
  // On X11 painting a main window at once leaves the widgets inside it as
  // they were, and the one that shows the picture is its central widget.
  // Only it shows the viewer's state: marking the whole window dirty as well
  // would repaint the menu bar, toolbar and status bar with every frame.
  auto* frame = qobject_cast<QMainWindow*>(owner_.data());
  QWidget* client = frame && frame->centralWidget() ? frame->centralWidget() : owner_.data();
  client->repaint();
}

}  // namespace noxa
