#pragma once
// Answers the next Qt file dialog as a user would, from inside its own event
// loop: notes the folder it starts in, then picks a file or cancels.

#include <QApplication>
#include <QFileDialog>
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
    dialog->selectFile(choice);
    static_cast<QDialog*>(dialog)->accept();  // public there, protected in QFileDialog
  });
  timer->start();
}

}  // namespace noxa::testing
