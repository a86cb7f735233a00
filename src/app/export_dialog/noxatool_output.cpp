#include "app/export_dialog/noxatool_output.h"

#include <QRegularExpression>

namespace noxa::shell {
namespace {

const QString kLeftHeading = QStringLiteral("left as");
const QString kLeftError = QStringLiteral(": left as it was: ");
const QString kWarning = QStringLiteral(": warning: ");

QStringList LinesOf(const QString& text) { return text.split('\n', Qt::SkipEmptyParts); }

// "noxatool: FILE: what" and "noxatool export: what" without the first part.
QString WithoutProgramName(const QString& line) {
  static const QRegularExpression name(QStringLiteral("^noxatool( [a-z]+)?: "));
  return QString(line).remove(name);
}

}  // namespace

std::optional<ToolProgress> ProgressOf(const QString& line) {
  static const QRegularExpression progress(QStringLiteral("^(files \\d+/\\d+, )?frames (\\d+)/(\\d+)$"));
  const QRegularExpressionMatch match = progress.match(line.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  return ToolProgress{match.captured(2).toInt(), match.captured(3).toInt()};
}

QStringList LeftFiles(const QString& out, const QString& err) {
  QStringList left;
  bool listing = false;
  for (const QString& line : LinesOf(out)) {
    if (line.startsWith(QStringLiteral("noxatool ")) && line.contains(kLeftHeading)) listing = true;
    else if (listing && line.startsWith(QStringLiteral("  "))) left << line.trimmed();
    else listing = false;
  }
  for (const QString& line : LinesOf(err)) {
    const qsizetype at = line.indexOf(kLeftError);
    if (line.startsWith(QStringLiteral("noxatool: ")) && at > 0) left << line.mid(10, at - 10);
  }
  return left;
}

QStringList ErrorLines(const QString& err) {
  QStringList errors;
  for (const QString& line : LinesOf(err)) {
    if (!line.contains(kLeftError) && !line.contains(kWarning)) errors << line;
  }
  return errors;
}

// Export names a damaged file in a line "noxatool: FILE: damaged: what".
QString ErrorsInTheWindowsWords(const QString& out, const QString& err) {
  static const QRegularExpression damaged(QStringLiteral("^noxatool: (.*): damaged: (.*)$"));
  QStringList lines;
  bool anyDamaged = false;
  for (const QString& line : LinesOf(err)) {
    const QRegularExpressionMatch match = damaged.match(line);
    if (!match.hasMatch()) {
      lines << line;
      continue;
    }
    anyDamaged = true;
    const QString name = match.captured(1).section(QLatin1Char('/'), -1);
    lines << QStringLiteral(
                 "%1 is damaged: %2. Its frames were written all the same, each black where the file "
                 "holds no pixels for it.")
                 .arg(name, match.captured(2));
  }
  const QString summary = ExportSummary(out);
  if (anyDamaged && !summary.isEmpty()) lines.prepend(summary + QLatin1Char('\n'));
  return lines.join(QLatin1Char('\n'));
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
    if (line.startsWith(QStringLiteral("noxatool export: ")) && !line.contains(kLeftHeading)) {
      return WithoutProgramName(line);
    }
  }
  return {};
}

QString InterruptedWords(const QString& err) {
  for (const QString& line : LinesOf(err)) {
    if (line.contains(QStringLiteral(": interrupted"))) return WithoutProgramName(line);
  }
  return {};
}

}  // namespace noxa::shell
