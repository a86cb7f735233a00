#pragma once
// What the window reads of noxatool's output while it runs one of its
// commands: the progress lines (--progress), the files left as they were
// because they hold other bytes, and noxatool's own words for the outcome.

#include <QString>
#include <QStringList>
#include <optional>

namespace noxa::shell {

struct ToolProgress {
  int done = 0;
  int total = 0;
};

// A progress line ("frames 3/24", "files 1/1, frames 3/24"); nothing for any
// other line.
std::optional<ToolProgress> ProgressOf(const QString& line);

// The files left as they were: export lists them on standard output under a
// heading; sheet and anim name each in a line of standard error.
QStringList LeftFiles(const QString& out, const QString& err);

// The lines of standard error that say something went wrong: neither a file
// left as it was nor a warning.
QStringList ErrorLines(const QString& err);

// What the window says of an export that ended with errors: noxatool's
// error lines, a damaged file's line said again with what became of it (its
// frames written all the same, black where the file holds no pixels for
// them), and export's summary first when a file was damaged.
QString ErrorsInTheWindowsWords(const QString& out, const QString& err);

// The warnings, each without the program's name.
QStringList Warnings(const QString& err);

// Export's summary line without the program's name; "" when there is none.
QString ExportSummary(const QString& out);

// What noxatool said on being interrupted, without the program's name; ""
// when it said nothing of the kind.
QString InterruptedWords(const QString& err);

}  // namespace noxa::shell
