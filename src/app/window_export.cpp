#include "app/window_export.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <cstring>

#include "ports/user_interface.h"

namespace noxa::shell {
namespace {

constexpr const char* kCaption = "Export";

// The files noxatool names as left as they were, one a line after its
// heading.
QStringList LeftFiles(const QString& out) {
  QStringList left;
  bool listing = false;
  for (const QString& line : out.split('\n')) {
    if (line.contains(QStringLiteral("left as"))) listing = true;
    else if (listing && line.startsWith(QStringLiteral("  "))) left << line.trimmed();
  }
  return left;
}

bool AskToReplace(QWidget* parent, const QStringList& left) {
  const QString text = QStringLiteral("%1 file%2 in the folder hold%3 other bytes than this export writes, "
                                      "perhaps edited since the last export:\n\n%4\n\nReplace %5?")
                           .arg(left.size())
                           .arg(left.size() == 1 ? "" : "s")
                           .arg(left.size() == 1 ? "s" : "")
                           .arg(left.mid(0, 10).join('\n') + (left.size() > 10 ? "\n..." : ""))
                           .arg(left.size() == 1 ? "it" : "them");
  return QMessageBox::question(parent, QString::fromLatin1(kCaption), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

QString WithoutToolName(const QString& line) {
  const QString prefix = QStringLiteral("noxatool export: ");
  return line.startsWith(prefix) ? line.mid(prefix.size()) : line;
}

QString SummaryOf(const QString& out) {
  for (const QString& line : out.split('\n')) {
    if (line.startsWith(QStringLiteral("noxatool export: ")) && !line.contains(QStringLiteral("left as"))) {
      return WithoutToolName(line);
    }
  }
  return out.trimmed();
}

}  // namespace

QString NoxatoolPath() {
  const QString given = qEnvironmentVariable("NOXA_NOXATOOL");
  if (!given.isEmpty()) return given;
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("noxatool"));
  return QFileInfo(beside).isExecutable() ? beside : QStringLiteral("noxatool");
}

WindowExport::WindowExport(QWidget* parent, UserInterface& ui, const QString& file, const QStringList& options)
    : QObject(parent), parent_(parent), ui_(ui), arguments_(QStringList{QStringLiteral("export"), file} + options) {
  // noxatool prints no progress of its own unless on a terminal, and one
  // file's frames are few enough that a busy bar naming it says all there is.
  progress_ = new QProgressDialog(QStringLiteral("Exporting %1...").arg(QFileInfo(file).fileName()),
                                  QStringLiteral("Cancel"), 0, 0, parent);
  progress_->setWindowTitle(QString::fromLatin1(kCaption));
  // The window stays in use while the frames are written.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setMinimumDuration(500);
  connect(progress_, &QProgressDialog::canceled, this, &WindowExport::Cancel);
  Start(arguments_);
}

WindowExport::~WindowExport() {
  if (process_ && process_->state() != QProcess::NotRunning) {
    process_->disconnect(this);
    Interrupt();
    process_->waitForFinished(30000);
  }
  delete progress_.data();
}

void WindowExport::Start(const QStringList& arguments) {
  if (process_) process_->deleteLater();
  process_ = new QProcess(this);
  connect(process_, &QProcess::finished, this, &WindowExport::OnFinished);
  connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      Finish(QStringLiteral("noxatool could not be started: ") + process_->errorString(), true);
    }
  });
  // A cancel that came before the process had begun is carried out once it
  // has a process id to signal.
  connect(process_, &QProcess::started, this, [this] {
    if (cancelled_) Interrupt();
  });
  process_->start(NoxatoolPath(), arguments);
}

void WindowExport::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  progress_->setLabelText(QStringLiteral("Cancelling: the frame in hand is finished first..."));
  // Disabled, not removed: the button may be what is calling.
  if (auto* button = progress_->findChild<QPushButton*>()) button->setEnabled(false);
  progress_->show();
  if (process_ && process_->state() == QProcess::Running) Interrupt();
}

// SIGINT, as Ctrl+C: noxatool finishes the frame in hand, which takes its
// name only when whole, and begins no other. Sent once, since a second one
// ends it at once.
void WindowExport::Interrupt() {
  if (interruptSent_ || process_->processId() <= 0) return;
  interruptSent_ = true;
  ::kill(pid_t(process_->processId()), SIGINT);
}

void WindowExport::OnFinished(int exitCode, QProcess::ExitStatus status) {
  const QString out = QString::fromUtf8(process_->readAllStandardOutput());
  const QString err = QString::fromUtf8(process_->readAllStandardError()).trimmed();
  const bool exited = status == QProcess::NormalExit;
  if (cancelled_) {
    if (exited && exitCode == 0) {
      Finish(QStringLiteral("The export had ended before it could be cancelled: ") + SummaryOf(out), false);
      return;
    }
    // noxatool says how far it got; a process ended before it could listen
    // for Ctrl+C had written nothing.
    QString said;
    for (const QString& line : err.split('\n')) {
      if (line.contains(QStringLiteral("interrupted"))) said = WithoutToolName(line);
    }
    Finish(QStringLiteral("The export was cancelled") + (said.isEmpty() ? QStringLiteral(".") : ": " + said + '.'),
           false);
    return;
  }
  const QStringList left = LeftFiles(out);
  const bool asked = arguments_.contains(QStringLiteral("--overwrite"));
  if (exited && exitCode == 1 && err.isEmpty() && !left.isEmpty() && !asked) {
    progress_->hide();
    if (!AskToReplace(parent_, left)) {
      Finish(SummaryOf(out) + "; " + QString::number(left.size()) + " left as they were.", false);
      return;
    }
    arguments_ << QStringLiteral("--overwrite");
    progress_->show();
    Start(arguments_);
    return;
  }
  if (!exited) {
    Finish(QStringLiteral("noxatool ended unexpectedly.") + (err.isEmpty() ? QString() : "\n\n" + err), true);
  } else if (exitCode != 0) {
    Finish(err.isEmpty() ? out.trimmed() : err, true);
  } else {
    Finish(SummaryOf(out), false);
  }
}

void WindowExport::Finish(const QString& message, bool problem) {
  if (progress_) progress_->hide();
  ui_.MessageBox(message.toStdString(), kCaption, problem ? MessageIcon::Exclamation : MessageIcon::None);
  emit Done();
  deleteLater();
}

WindowExport* RunWindowExport(QWidget* parent, UserInterface& ui, const QString& file, const QStringList& options) {
  return new WindowExport(parent, ui, file, options);
}

}  // namespace noxa::shell
