#pragma once
// noxatool run as a process, its exit code and output kept for the checks.

#include <gtest/gtest.h>

#include <filesystem>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace noxa::test {

// A path as an argument of noxatool.
inline QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

struct ToolRun {
  int exitCode = -1;
  QString out, err;
};

inline ToolRun RunTool(const QStringList& arguments) {
  QProcess process;
  process.start(NOXATOOL_PATH, arguments);
  process.waitForFinished(60000);
  ToolRun run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
              QString::fromUtf8(process.readAllStandardError())};
  // In a sanitizer build a report fails the test that ran the tool, whatever
  // exit code the test expects.
  if (run.err.contains("Sanitizer") || run.err.contains("runtime error:")) {
    ADD_FAILURE() << "noxatool " << arguments.join(' ').toStdString() << "\n" << run.err.toStdString();
  }
  return run;
}

}  // namespace noxa::test
