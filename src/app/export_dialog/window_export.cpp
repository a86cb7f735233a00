#include "app/export_dialog/window_export.h"

#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "app/export_dialog/noxatool_output.h"
#include "ports/user_interface.h"

namespace noxa::shell {
namespace {

constexpr const char* kCaption = "Export";

// The first few of the files, one a line.
QString NamedFiles(const QStringList& files) {
  return files.mid(0, 10).join('\n') + (files.size() > 10 ? "\n..." : "");
}

// A map of another sheet (its file and whose map it is) is told apart from
// a file edited since the last export. `nothingWritten`: the command writes
// all its files or none (sheet, anim), so it has written none yet.
bool AskToReplace(QWidget* parent, QStringList left, const std::vector<std::pair<QString, QString>>& otherMaps,
                  bool nothingWritten) {
  const qsizetype count = left.size();
  QString text;
  for (const auto& [map, sheet] : otherMaps) left.removeAll(map);
  if (!left.isEmpty()) {
    text = QStringLiteral(
               "%1 file%2 hold%3 other bytes than this export writes, perhaps edited since the last "
               "export:\n\n%4")
               .arg(left.size())
               .arg(left.size() == 1 ? "" : "s")
               .arg(left.size() == 1 ? "s" : "")
               .arg(NamedFiles(left));
  }
  for (const auto& [map, sheet] : otherMaps) {
    text += QStringLiteral(
                "%1%2 is the map of %3, another sheet of the same name: replacing it leaves %3 without "
                "its map (another File name keeps both).")
                .arg(text.isEmpty() ? "" : "\n\n", map, sheet);
  }
  if (nothingWritten) text += QStringLiteral("\n\nNothing of this export has been written yet.");
  text += QStringLiteral("\n\nReplace %1?").arg(count == 1 ? "it" : "them");
  return QMessageBox::question(parent, QString::fromLatin1(kCaption), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

QString ValueAfter(const QStringList& arguments, const QString& option) {
  const qsizetype at = arguments.indexOf(option);
  return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
}

// A sheet's map is its name with .json for its extension.
QString MapBeside(const QString& sheet) {
  const QFileInfo file(sheet);
  return QDir(file.path()).filePath(file.completeBaseName() + QStringLiteral(".json"));
}

}  // namespace

QString NoxatoolPath() {
  const QString given = qEnvironmentVariable("NOXA_NOXATOOL");
  if (!given.isEmpty()) return given;
  const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("noxatool"));
  return QFileInfo(beside).isExecutable() ? beside : QStringLiteral("noxatool");
}

WindowExport::WindowExport(QWidget* parent, UserInterface& ui, const QStringList& arguments,
                           const QList<QPair<QString, QString>>& rewordings, ExportedCopy copy)
    : QObject(parent),
      parent_(parent),
      ui_(ui),
      arguments_(arguments + QStringList{QStringLiteral("--progress")}),
      rewordings_(rewordings),
      copy_(std::move(copy)),
      command_(arguments.value(0)),
      output_(ValueAfter(arguments, QStringLiteral("-o"))) {
  // Busy until noxatool's first progress line tells how many frames there are.
  progress_ = new QProgressDialog(QStringLiteral("Exporting %1...").arg(QFileInfo(arguments.value(1)).fileName()),
                                  QStringLiteral("Cancel"), 0, 0, parent);
  progress_->setWindowTitle(QString::fromLatin1(kCaption));
  // The window stays in use while the frames are written.
  progress_->setWindowModality(Qt::NonModal);
  progress_->setAutoClose(false);
  progress_->setAutoReset(false);
  progress_->setMinimumDuration(500);
  connect(progress_, &QProgressDialog::canceled, this, &WindowExport::Cancel);
  Start();
}

WindowExport::~WindowExport() {
  if (process_ && process_->state() != QProcess::NotRunning) {
    process_->disconnect(this);
    Interrupt();
    process_->waitForFinished(30000);
  }
  delete progress_.data();
}

void WindowExport::Start() {
  if (process_) process_->deleteLater();
  err_.clear();
  partialLine_.clear();
  process_ = new QProcess(this);
  connect(process_, &QProcess::readyReadStandardError, this, &WindowExport::ReadProgress);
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
  process_->start(NoxatoolPath(), arguments_);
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

// SIGINT, as Ctrl+C: noxatool finishes the frame in hand and begins no
// other, leaving no file that looks whole when it is not. Sent once, since a
// second one ends it at once.
void WindowExport::Interrupt() {
  if (interruptSent_ || process_->processId() <= 0) return;
  interruptSent_ = true;
  ::kill(pid_t(process_->processId()), SIGINT);
}

// Progress lines move the bar; every other line is kept for the outcome.
void WindowExport::ReadProgress() {
  partialLine_ += QString::fromUtf8(process_->readAllStandardError());
  const qsizetype end = partialLine_.lastIndexOf('\n');
  if (end < 0) return;
  const QStringList lines = partialLine_.left(end).split('\n');
  partialLine_.remove(0, end + 1);
  for (const QString& line : lines) {
    const std::optional<ToolProgress> progress = ProgressOf(line);
    if (!progress) {
      err_ += line + '\n';
    } else if (progress->total > 0 && progress_ && !cancelled_) {
      progress_->setMaximum(progress->total);
      progress_->setValue(progress->done);
      progress_->setLabelText(QStringLiteral("Exporting %1: frame %2 of %3...")
                                  .arg(QFileInfo(arguments_.value(1)).fileName())
                                  .arg(progress->done)
                                  .arg(progress->total));
    }
  }
}

// What was written and where, in noxatool's words where it has some, and
// its warnings, in the dialog's words where the dialog had some for them.
QString WindowExport::Written(const QString& out) const {
  QString written;
  if (command_ == QLatin1String("export")) {
    // export writes into a folder named after the file, inside -o.
    const QString folder = QDir(output_).filePath(QFileInfo(arguments_.value(1)).fileName());
    const QString summary = ExportSummary(out);
    written = QStringLiteral("Written into %1:\n%2").arg(folder, summary.isEmpty() ? out.trimmed() : summary);
  } else if (command_ == QLatin1String("sheet")) {
    written = QFileInfo::exists(output_)
                  ? QStringLiteral("Written: %1 and its map %2").arg(output_, MapBeside(output_))
                  : QStringLiteral("Written: %1 and the sheets it names").arg(MapBeside(output_));
  } else {
    written = QStringLiteral("Written: ") + output_;
  }
  QStringList warnings = Warnings(err_);
  for (QString& warning : warnings) {
    for (const auto& [tool, dialog] : rewordings_) {
      if (warning.endsWith(tool)) warning = dialog;
    }
  }
  return warnings.isEmpty() ? written : written + QStringLiteral("\n\n") + warnings.join('\n');
}

void WindowExport::OnFinished(int exitCode, QProcess::ExitStatus status) {
  ReadProgress();
  if (!partialLine_.isEmpty()) err_ += partialLine_;
  const QString out = QString::fromUtf8(process_->readAllStandardOutput());
  const QString err = err_.trimmed();
  const bool exited = status == QProcess::NormalExit;
  if (cancelled_) {
    if (exited && exitCode == 0) {
      Finish(QStringLiteral("The export had ended before it could be cancelled. ") + Written(out), false);
      return;
    }
    // noxatool says how far it got; a process ended before it could listen
    // for Ctrl+C had written nothing.
    const QString said = InterruptedWords(err);
    Finish(QStringLiteral("The export was cancelled") + (said.isEmpty() ? QStringLiteral(".") : ": " + said + '.'),
           false);
    return;
  }
  const QStringList left = LeftFiles(out, err);
  const bool asked = arguments_.contains(QStringLiteral("--overwrite"));
  if (exited && exitCode == 1 && !left.isEmpty() && ErrorLines(err).isEmpty() && !asked) {
    progress_->hide();
    if (!AskToReplace(parent_, left, OtherSheetsMaps(err), command_ != QLatin1String("export"))) {
      const QString kept = left.size() == 1 ? QStringLiteral("1 file left as it was")
                                            : QStringLiteral("%1 files left as they were").arg(left.size());
      const QString summary = ExportSummary(out);
      const QString nothing = command_ == QLatin1String("export") ? QString() : QStringLiteral("Nothing written; ");
      Finish(nothing + (summary.isEmpty() ? QString() : summary + "; ") + kept + ":\n\n" + NamedFiles(left), false);
      return;
    }
    arguments_ << QStringLiteral("--overwrite");
    progress_->show();
    Start();
    return;
  }
  const QStringList damage = DamageLines(err);
  if (!exited) {
    Finish(QStringLiteral("noxatool ended unexpectedly.") + (err.isEmpty() ? QString() : "\n\n" + err), true);
  } else if (exitCode == 1 && left.isEmpty() && !damage.isEmpty() && damage.size() == ErrorLines(err).size()) {
    // A damaged file is exported as the window shows it.
    Finish(Written(out) + QStringLiteral("\n\n") + damage.join('\n') +
               QStringLiteral("\nWhat the file does not hold is black in the files written."),
           false);
  } else if (exitCode != 0) {
    Finish(err.isEmpty() ? out.trimmed() : err, true);
  } else {
    Finish(Written(out), false);
  }
}

void WindowExport::Finish(const QString& message, bool problem) {
  if (progress_) progress_->hide();
  QString said = message;
  if (!copy_.copy.isEmpty()) said.replace(copy_.copy, copy_.file);
  ui_.MessageBox(said.toStdString(), kCaption, problem ? MessageIcon::Exclamation : MessageIcon::None);
  emit Done();
  deleteLater();
}

WindowExport* RunWindowExport(QWidget* parent, UserInterface& ui, const QStringList& arguments,
                              const QList<QPair<QString, QString>>& rewordings, ExportedCopy copy) {
  return new WindowExport(parent, ui, arguments, rewordings, std::move(copy));
}

}  // namespace noxa::shell
