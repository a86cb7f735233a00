#pragma once
// noxatool run as a process, its exit code and output kept for the checks.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace noxa::test {

struct ToolRun {
  int exitCode = -1;
  QString out, err;
};

inline ToolRun RunTool(const QStringList& arguments) {
  QProcess process;
  process.start(NOXATOOL_PATH, arguments);
  process.waitForFinished(60000);
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
          QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace noxa::test
