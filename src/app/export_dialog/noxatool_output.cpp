/*
 * Parses noxatool's standard output and standard error, whole or a line at a time, into what the
 * window reports. That covers progress counts, files left unchanged, maps of other sheets, error,
 * damage and warning lines, the export summary and the interruption message. Each function splits
 * its text into non-empty lines and scans them on its own. They share only the marker strings and
 * the prefix-stripping helper, so they can be called in any order on the same captured text.
 */
#include "app/export_dialog/noxatool_output.h"

#include <QRegularExpression>

namespace noxa::shell {
namespace {

const QString kLeftHeading = QStringLiteral("left as");
// The colons on both sides tie the match to noxatool's "noxatool: FILE: message" layout.
const QString kLeftError = QStringLiteral(": left as it was: ");
const QString kWarning = QStringLiteral(": warning: ");

// Blank lines, including the one after a final newline, are dropped.
QStringList LinesOf(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

// "noxatool: FILE: what" and "noxatool export: what" without the first part.
QString WithoutProgramName(const QString& line) {
  // The optional group takes a lowercase subcommand, so "noxatool export: 3 frames" becomes "3
  // frames"; the ^ anchor limits removal to the start.
  static const QRegularExpression name(QStringLiteral("^noxatool( [a-z]+)?: "));
  return QString(line).remove(name);
}

}  // namespace

std::optional<ToolProgress> ProgressOf(const QString& line) {
  // For "files 1/1, frames 3/24", capture 1 is the optional files part, and captures 2 and 3 give
  // done 3, total 24; trimming lets a trailing carriage return still match.
  static const QRegularExpression progress(QStringLiteral("^(files \\d+/\\d+, )?frames (\\d+)/(\\d+)$"));
  const QRegularExpressionMatch match = progress.match(line.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  return ToolProgress{match.captured(2).toInt(), match.captured(3).toInt()};
}

QStringList LeftFiles(const QString& out, const QString& err) {
  QStringList left;
  bool listing = false;
  for (const QString& line : LinesOf(out)) {
    // An output line starting "noxatool " and holding "left as" opens the list, lines indented by
    // two spaces are its files, and any other line closes it.
    if (line.startsWith(QStringLiteral("noxatool ")) && line.contains(kLeftHeading)) listing = true;
    else if (listing && line.startsWith(QStringLiteral("  "))) left << line.trimmed();
    else listing = false;
  }
  for (const QString& line : LinesOf(err)) {
    const qsizetype at = line.indexOf(kLeftError);
    // 10 is the length of "noxatool: ", so "noxatool: a/b.png: left as it was: ..." yields
    // "a/b.png"; at > 0 rules out a marker at the very start.
    if (line.startsWith(QStringLiteral("noxatool: ")) && at > 0) left << line.mid(10, at - 10);
  }
  return left;
}

std::vector<std::pair<QString, QString>> OtherSheetsMaps(const QString& err) {
  static const QRegularExpression map(
      QStringLiteral("^noxatool: (.*): left as it was: it is the map of (.*), another sheet"));
  std::vector<std::pair<QString, QString>> maps;
  for (const QString& line : LinesOf(err)) {
    if (const QRegularExpressionMatch match = map.match(line); match.hasMatch()) {
      maps.emplace_back(match.captured(1), match.captured(2));
    }
  }
  return maps;
}

QStringList ErrorLines(const QString& err) {
  QStringList errors;
  for (const QString& line : LinesOf(err)) {
    // A line counts as an error unless it carries either marker.
    if (!line.contains(kLeftError) && !line.contains(kWarning)) errors << line;
  }
  return errors;
}

QStringList DamageLines(const QString& err) {
  // The damage marker may end in a colon or a semicolon, as in "noxatool: set.tgp: damaged; ...".
  static const QRegularExpression damaged(QStringLiteral("^noxatool: .*: damaged[:;] "));
  QStringList lines;
  // Filtering ErrorLines keeps out any damage line that also carries a left-as or warning marker.
  for (const QString& line : ErrorLines(err)) {
    if (damaged.match(line).hasMatch()) lines << WithoutProgramName(line);
  }
  return lines;
}

QStringList Warnings(const QString& err) {
  QStringList warnings;
  for (const QString& line : LinesOf(err)) {
    if (line.contains(kWarning)) warnings << WithoutProgramName(line);
  }
  return warnings;
}

QString ExportSummary(const QString& out) {
  for (const QString& line : LinesOf(out)) {
    // The first export line that is not the left-as heading is taken as the summary.
    if (line.startsWith(QStringLiteral("noxatool export: ")) && !line.contains(kLeftHeading)) {
      return WithoutProgramName(line);
    }
  }
  return {};
}

QString InterruptedWords(const QString& err) {
  for (const QString& line : LinesOf(err)) {
    // Only the first line naming an interruption is returned.
    if (line.contains(QStringLiteral(": interrupted"))) return WithoutProgramName(line);
  }
  return {};
}

}  // namespace noxa::shell
