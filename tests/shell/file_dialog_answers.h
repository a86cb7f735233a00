#pragma once
// Answers the next Qt file dialog as a user would, from inside its own event
// loop: notes the folder it starts in, then picks a file or cancels.

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>

namespace noxa::testing {

struct FileDialogSeen {
  QString startFolder;
  bool shown = false;
};

// Call before the command that runs the dialog. An empty `choice` cancels.
inline void AnswerNextFileDialog(FileDialogSeen& seen, const QString& choice) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, &seen, choice] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    timer->stop();
    timer->deleteLater();
    seen.shown = true;
    seen.startFolder = dialog->directory().absolutePath();
    if (choice.isEmpty()) {
      dialog->reject();
      return;
    }
    // The dialog ignores selectFile() while its name field has the focus, as
    // it has in a Save dialog, so the name is typed there as a user would.
    dialog->setDirectory(QFileInfo(choice).absolutePath());
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      name->setText(QFileInfo(choice).fileName());
    } else {
      dialog->selectFile(choice);
    }
    static_cast<QDialog*>(dialog)->accept();  // public there, protected in QFileDialog
  });
  timer->start();
}

}  // namespace noxa::testing
