#pragma once
// The window's export runs noxatool export on the file on show, so that both
// write the very same files. It runs beside the window, which stays free to
// use, with a progress box that can cancel it; where a file of other bytes is
// in the way (a frame edited since the last export), the window asks before
// replacing it.

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

class QWidget;

namespace noxa {
class UserInterface;
}

namespace noxa::shell {

// $NOXA_NOXATOOL when set, else the noxatool beside the running program,
// else the one on the PATH.
QString NoxatoolPath();

// One run of noxatool export, perhaps followed by its re-run with
// --overwrite. The outcome (noxatool's summary, what went wrong, or that the
// user cancelled) is shown through `ui`; the object then deletes itself.
class WindowExport : public QObject {
  Q_OBJECT

 public:
  // `options` as ExportDlg::Arguments gives them.
  WindowExport(QWidget* parent, UserInterface& ui, const QString& file, const QStringList& options);
  // A run still going when the window closes is interrupted as Cancel does,
  // so that it leaves no file half-written.
  ~WindowExport() override;

  QProgressDialog* Progress() const { return progress_; }

 signals:
  // After the outcome was shown.
  void Done();

 private:
  void Start(const QStringList& arguments);
  void Cancel();
  void Interrupt();
  void OnFinished(int exitCode, QProcess::ExitStatus status);
  void Finish(const QString& message, bool problem);

  QWidget* parent_;
  UserInterface& ui_;
  QStringList arguments_;
  QProcess* process_ = nullptr;
  QPointer<QProgressDialog> progress_;
  bool cancelled_ = false;
  bool interruptSent_ = false;
};

// Starts the export and returns at once; the run is a child of `parent`.
WindowExport* RunWindowExport(QWidget* parent, UserInterface& ui, const QString& file, const QStringList& options);

}  // namespace noxa::shell
