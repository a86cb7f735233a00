#pragma once
// The window's export runs noxatool on the file on show, so that both write
// the very same files: export (PNG or TGA files), sheet or anim, as the
// Export dialog chose. A set with changes not saved is exported as edited:
// noxatool reads a copy of it as a save would write it, named as the file.
// noxatool runs as a process of its own, so that an encoder that fails or
// hangs never takes the window with it, and the window stays free to use
// meanwhile. A progress box follows noxatool's progress lines and can cancel
// it; where a file of other bytes is in the way (one edited since the last
// export), the window asks before replacing it.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;
class QWidget;

namespace noxa {
class UserInterface;
}

namespace noxa::shell {

// A copy noxatool reads in place of the file on show (the set with its
// changes, as a save would write it): its folder, removed when the run
// ends, and the two names, so that what noxatool says names the file.
struct ExportedCopy {
  std::shared_ptr<QTemporaryDir> folder;
  QString copy;  // the copy's path, as the arguments give it
  QString file;  // the file on show it stands for
};

// $NOXA_NOXATOOL when set, else the noxatool beside the running program,
// else the one on the PATH.
QString NoxatoolPath();

// One run of noxatool, perhaps followed by its re-run with --overwrite. The
// outcome (what was written, what went wrong in noxatool's words, or that
// the user cancelled) is shown through `ui`; the object then deletes itself.
class WindowExport : public QObject {
  Q_OBJECT

 public:
  // `arguments` as ExportDlg::Arguments gives them: the command, the file,
  // -o and the options; `rewordings` as ExportDlg::Rewordings gives them,
  // so that the outcome says what noxatool warns of in the dialog's words.
  WindowExport(QWidget* parent, UserInterface& ui, const QStringList& arguments,
               const QList<QPair<QString, QString>>& rewordings = {}, ExportedCopy copy = {});
  // A run still going when the window closes is interrupted as Cancel does,
  // so that it leaves no file half-written.
  ~WindowExport() override;

  QProgressDialog* Progress() const { return progress_; }

 signals:
  // After the outcome was shown.
  void Done();

 private:
  void Start();
  void Cancel();
  void Interrupt();
  void ReadProgress();
  void OnFinished(int exitCode, QProcess::ExitStatus status);
  QString Written(const QString& out) const;
  void Finish(const QString& message, bool problem);

  QWidget* parent_;
  UserInterface& ui_;
  QStringList arguments_;
  QList<QPair<QString, QString>> rewordings_;
  ExportedCopy copy_;
  QString command_;  // noxatool's subcommand
  QString output_;   // the folder or file after -o
  QProcess* process_ = nullptr;
  QPointer<QProgressDialog> progress_;
  QString err_;          // standard error so far, its progress lines left out
  QString partialLine_;  // a line of standard error not yet ended
  bool cancelled_ = false;
  bool interruptSent_ = false;
};

// Starts the export and returns at once; the run is a child of `parent`.
WindowExport* RunWindowExport(QWidget* parent, UserInterface& ui, const QStringList& arguments,
                              const QList<QPair<QString, QString>>& rewordings = {}, ExportedCopy copy = {});

}  // namespace noxa::shell
