#include "app/window_export.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <cstring>

#include "ports/user_interface.h"

namespace noxa::shell {
namespace {

constexpr const char* kCaption = "Export";

struct ToolRun {
  int exitCode = -1;
  QString out, err;
};

ToolRun RunTool(const QStringList& arguments) {
  QProcess process;
  process.start(NoxatoolPath(), arguments);
  if (!process.waitForStarted()) return {-1, {}, "noxatool could not be started: " + process.errorString()};
  QApplication::setOverrideCursor(Qt::WaitCursor);
  process.waitForFinished(-1);
  QApplication::restoreOverrideCursor();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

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

QString SummaryOf(const QString& out) {
  for (const QString& line : out.split('\n')) {
    if (line.startsWith(QStringLiteral("noxatool export: ")) && !line.contains(QStringLiteral("left as"))) {
      return line.mid(int(std::strlen("noxatool export: ")));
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

void RunWindowExport(QWidget* parent, UserInterface& ui, const QString& file, const QStringList& options) {
  const QStringList arguments = QStringList{QStringLiteral("export"), file} + options;
  ToolRun run = RunTool(arguments);
  const QStringList left = LeftFiles(run.out);
  if (run.exitCode == 1 && run.err.isEmpty() && !left.isEmpty()) {
    if (!AskToReplace(parent, left)) {
      ui.MessageBox((SummaryOf(run.out) + "; " + QString::number(left.size()) + " left as they were.").toStdString(),
                    kCaption);
      return;
    }
    run = RunTool(arguments + QStringList{QStringLiteral("--overwrite")});
  }
  if (run.exitCode != 0) {
    const QString why = run.err.trimmed().isEmpty() ? run.out.trimmed() : run.err.trimmed();
    ui.MessageBox(why.toStdString(), kCaption, MessageIcon::Exclamation);
    return;
  }
  ui.MessageBox(SummaryOf(run.out).toStdString(), kCaption);
}

}  // namespace noxa::shell
