#pragma once
// What the window reads of noxatool's output while it runs one of its
// commands: the progress lines (--progress), the files left as they were
// because they hold other bytes, and noxatool's own words for the outcome.

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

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

// Of the files left, the maps of another sheet (a PNG sheet beside the
// WebP sheet of one name): each map's path and the sheet it belongs to.
std::vector<std::pair<QString, QString>> OtherSheetsMaps(const QString& err);

// The lines of standard error that say something went wrong: neither a file
// left as it was nor a warning.
QStringList ErrorLines(const QString& err);

// Of the error lines, those that say the input is damaged (its files are
// written all the same, black where it could not be read), each without the
// program's name: "set.tgp: damaged: frame 2: ...".
QStringList DamageLines(const QString& err);

// The warnings, each without the program's name.
QStringList Warnings(const QString& err);

// Export's summary line without the program's name; "" when there is none.
QString ExportSummary(const QString& out);

// What noxatool said on being interrupted, without the program's name; ""
// when it said nothing of the kind.
QString InterruptedWords(const QString& err);

}  // namespace noxa::shell
