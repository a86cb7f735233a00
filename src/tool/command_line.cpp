/*
 * Wraps QCommandLineParser for one subcommand of noxatool. The constructor turns each OptionRow of
 * the command's table into a QCommandLineOption, kept in options_ at the same index as its row,
 * and registers the positionals. Parse must run before any read: it handles --help, parse errors,
 * options that need another option, and missing positionals, and returns an exit code only when
 * the command should stop there. The typed Read overloads then fetch values by row and refuse bad
 * ones through ReportError. RunSubcommand chains these steps and ends in the command's run
 * function.
 */
#include "tool/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tool/interruption.h"
#include "tool/subcommand_table.h"
#include "tool_options/colour_words.h"

namespace noxa::tool {
namespace {

QCommandLineOption OptionOf(const OptionRow& row) {
  QStringList names;
  // An empty shortName gives the option its long name only.
  if (*row.shortName) names << QString::fromLatin1(row.shortName);
  names << QString::fromLatin1(row.name);
  return QCommandLineOption(names, QString::fromUtf8(row.help), QString::fromLatin1(row.valueName),
                            QString::fromLatin1(row.defaultValue));
}

// Qt starts the help with the program's full path; ours names the command
// and its arguments as its row gives them.
QString HelpText(const QCommandLineParser& parser, const Subcommand& command) {
  const QString text = parser.helpText();
  const QString usage =
      "Usage: noxatool " + QString::fromLatin1(command.name) + " [options] " + QString::fromLatin1(command.arguments);
  // Keeps Qt's text from its first newline onward, so only the usage line is replaced.
  return usage + text.mid(text.indexOf('\n'));
}

}  // namespace

CommandLine::CommandLine(const Subcommand& command) : command_(command) {
  parser_.setApplicationDescription(QString::fromUtf8(command.description));
  for (const OptionRow& row : command.options) options_.push_back(OptionOf(row));
  for (const QCommandLineOption& option : options_) parser_.addOption(option);
  for (const PositionalRow& positional : command.positionals) {
    parser_.addPositionalArgument(QString::fromLatin1(positional.name), QString::fromUtf8(positional.help),
                                  QString::fromLatin1(positional.syntax));
  }
}

std::optional<int> CommandLine::Parse(const QStringList& arguments) {
  // Help is added here rather than in the constructor, so options_ keeps matching command_.options
  // index for index.
  const QCommandLineOption help({"h", "help"}, "Show this help.");
  parser_.addOption(help);
  const QString name = QString::fromLatin1(command_.name);
  QStringList withProgram = arguments;
  // The parser takes the first argument as the program name, so one is put before the real
  // arguments.
  withProgram.prepend("noxatool " + name);
  if (!parser_.parse(withProgram)) {
    QString what = parser_.errorText();
    // Qt's message ends in a period; it is dropped so "; see --help" follows it.
    if (what.endsWith('.')) what.chop(1);
    std::fprintf(stderr, "noxatool %s: %s; see --help\n", qPrintable(name), qPrintable(what));
    return kExitUsage;
  }
  if (parser_.isSet(help)) {
    std::fputs(qPrintable(HelpText(parser_, command_)), stdout);
    return kExitDone;
  }
  for (std::size_t i = 0; i < command_.options.size(); ++i) {
    const OptionRow& row = command_.options[i];
    // needs is a '|'-separated list of options, any one of which is enough. With needs "a|b|c" and
    // none of them given, the message reads "--x needs --a, --b or --c"; with a single name, just
    // "--a".
    if (!*row.needs || !parser_.isSet(options_[i])) continue;
    const QStringList needed = QString::fromLatin1(row.needs).split('|');
    QStringList named;
    bool given = false;
    for (const QString& other : needed) {
      given = given || parser_.isSet(other);
      named << "--" + other;
    }
    if (given) continue;
    const QString last = named.takeLast();
    std::fprintf(stderr, "noxatool %s: --%s needs %s\n", qPrintable(name), row.name,
                 qPrintable(named.isEmpty() ? last : named.join(", ") + " or " + last));
    return kExitUsage;
  }
  // Fewer positionals than rows stops here; more are left for the command itself to refuse.
  if (parser_.positionalArguments().size() < qsizetype(command_.positionals.size())) {
    std::fprintf(stderr, "noxatool %s: missing arguments; see --help\n", qPrintable(name));
    return kExitUsage;
  }
  // No exit code means the command should run.
  return std::nullopt;
}

// Matching by name lets a row defined outside the command, such as kOutputRow, find the command's
// own copy and its option.
int CommandLine::IndexOf(const OptionRow& row) const {
  for (std::size_t i = 0; i < command_.options.size(); ++i) {
    if (std::strcmp(command_.options[i].name, row.name) == 0) return int(i);
  }
  // A command reads only the options of its own rows.
  std::fprintf(stderr, "noxatool %s: no option --%s in its rows\n", command_.name, row.name);
  std::abort();
}

bool CommandLine::IsSet(const OptionRow& row) const { return parser_.isSet(options_[std::size_t(IndexOf(row))]); }

QString CommandLine::Value(const OptionRow& row) const { return parser_.value(options_[std::size_t(IndexOf(row))]); }

QStringList CommandLine::Values(const OptionRow& row) const {
  return parser_.values(options_[std::size_t(IndexOf(row))]);
}

// optionNames lists each occurrence in the order given, and taken hands the nth occurrence its nth
// value. For "-x a -y -x b" the result is (x, a), (y, empty), (x, b); an option without a value
// name always gets an empty string.
std::vector<CommandLine::Given> CommandLine::InOrder() const {
  std::vector<Given> given;
  std::vector<int> taken(options_.size(), 0);  // values of each option handed out so far
  for (const QString& name : parser_.optionNames()) {
    for (std::size_t i = 0; i < options_.size(); ++i) {
      if (!options_[i].names().contains(name)) continue;
      const QStringList values = parser_.values(options_[i]);
      const int at = taken[i]++;
      given.push_back(
          {&command_.options[i], options_[i].valueName().isEmpty() || at >= values.size() ? QString() : values[at]});
      break;
    }
  }
  return given;
}

// Always false, so a Read overload can end with return Refuse(...).
bool CommandLine::Refuse(const QString& what) const {
  ReportError(QString::fromLatin1(command_.name), what);
  return false;
}

bool CommandLine::Read(const OptionRow& row, QString& into) const {
  const OptionRow& own = command_.options[std::size_t(IndexOf(row))];
  // A row with whenMissing text is a required option, and that text is the refusal.
  if (!IsSet(own) && *own.whenMissing) return Refuse(QString::fromUtf8(own.whenMissing));
  // Unset with no default leaves into unchanged, so the caller's own initial value stands.
  if (IsSet(own) || *own.defaultValue) into = Value(own);
  return true;
}

bool CommandLine::Read(const OptionRow& row, int& into) const {
  const OptionRow& own = command_.options[std::size_t(IndexOf(row))];
  QString text;
  if (!Read(own, text)) return false;
  // Unset with no default keeps the caller's value; otherwise the given or default text must parse
  // within the row's lowest and highest.
  if (!IsSet(own) && !*own.defaultValue) return true;
  const std::optional<int> value = ParseWholeNumber(text.toStdString(), own.lowest, own.highest);
  if (!value) return Refuse(QString::fromStdString(WrongValueText(own)));
  into = *value;
  return true;
}

bool CommandLine::Read(const OptionRow& row, FrameSelection& into) const {
  const OptionRow& own = command_.options[std::size_t(IndexOf(row))];
  // Unset leaves the caller's selection as it was.
  if (!IsSet(own)) return true;
  const std::optional<FrameSelection> selection = FrameSelection::Parse(Value(own).toStdString());
  if (!selection) return Refuse(QString::fromStdString(WrongValueText(own)));
  into = *selection;
  return true;
}

bool CommandLine::Read(const OptionRow& row, std::optional<QRgb>& into) const {
  const OptionRow& own = command_.options[std::size_t(IndexOf(row))];
  if (!IsSet(own)) return true;
  const std::optional<ColourWords> colour = ReadColourWords(Value(own).toStdString());
  if (!colour) return Refuse(QString::fromStdString(WrongValueText(own)));
  // qRgb sets full opacity, so only the colour's red, green and blue are compared later.
  into = qRgb(colour->red, colour->green, colour->blue);
  return true;
}

int RunSubcommand(const Subcommand& command, const QStringList& arguments) {
  CommandLine line(command);
  // Parse stops the run with its own exit code, e.g. kExitDone after --help, and the command never
  // starts.
  if (const std::optional<int> exit = line.Parse(arguments)) return *exit;
  return command.run(line);
}

void ReportError(const QString& file, const QString& what) {
  std::fprintf(stderr, "noxatool: %s: %s\n", qPrintable(file), qPrintable(what));
}

void ReportDamagedLeft(const QString& file, const std::vector<std::string>& lost) {
  // Singular and plural follow the count: one lost line reads "what the line below says".
  ReportError(file, QString("is damaged, and saving it in place would lose what %1 below %2; left as it was "
                            "(--overwrite saves it anyway, -o NEW writes a new file)")
                        .arg(lost.size() == 1 ? "the line" : "the lines")
                        .arg(lost.size() == 1 ? "says" : "say"));
  for (const std::string& loss : lost) ReportError(file, QString::fromStdString(loss));
}

void MakeFolderFor(const std::filesystem::path& file) {
  std::error_code ignored;
  // A bare file name has no parent path to make, and any error here is ignored.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
}

int ReportNotWritten(const char* command, const std::filesystem::path& file, const WriteResult& result) {
  // An interrupted write leaves the file unchanged and is reported as an interruption, not as an
  // error.
  if (result.failure == WriteFailure::Interrupted) return ReportInterrupted(command, "the file is as it was");
  const QString name = QString::fromStdString(file.string());
  // A file changed since it was read gets its own advice; every other failure prints the writer's
  // error text.
  if (result.failure == WriteFailure::ChangedSinceRead) {
    ReportError(name, "changed since it was read; run again");
  } else {
    ReportError(name, QString::fromStdString(result.error));
  }
  return kExitSomeFailed;
}

}  // namespace noxa::tool
