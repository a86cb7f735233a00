#pragma once
// A subcommand's command line, read from its row (tool/subcommand_table.h)
// and its option rows (tool_options/option_rows.h): the parser is built from
// them, --help and usage errors end the command before it runs, and each
// value is read as its row's kind says, wrong values refused with the row's
// error.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRgb>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "system_files/file_writer.h"
#include "tool_options/frame_selection.h"
#include "tool_options/option_rows.h"

namespace noxa::tool {

struct Subcommand;

class CommandLine {
 public:
  explicit CommandLine(const Subcommand& command);

  // Reads `arguments` (without the program and command names). The exit
  // code when that ends the command: the help shown (kExitDone), or one line
  // for an unknown option, a missing argument or an option given without
  // the one it needs (its row's `needs`) (kExitUsage); nothing when the
  // command should run.
  std::optional<int> Parse(const QStringList& arguments);

  const Subcommand& Command() const { return command_; }
  QStringList Positionals() const { return parser_.positionalArguments(); }

  // The command's own option named as `row` is (its help and range may be
  // its own), given or not, and its value (the default when not given).
  bool IsSet(const OptionRow& row) const;
  QString Value(const OptionRow& row) const;

  // A value of the kind the row says, into `into` when the option is given
  // or has a default; otherwise `into` is left as it is. False, after one
  // error line from the row, for a value of another kind, or for an option
  // not given that the row requires.
  bool Read(const OptionRow& row, QString& into) const;              // Text
  bool Read(const OptionRow& row, int& into) const;                  // Integer
  bool Read(const OptionRow& row, FrameSelection& into) const;       // FrameList
  bool Read(const OptionRow& row, std::optional<QRgb>& into) const;  // Colour
  // Every value of a repeatable option, in the order given (Qt's value()
  // keeps only the last).
  QStringList Values(const OptionRow& row) const;

  // Every option given, in the order of the command line, each with the
  // value it was given there ("" for a flag): what a command reads whose
  // options act one after another.
  struct Given {
    const OptionRow* row = nullptr;  // the command's own row
    QString value;
  };
  std::vector<Given> InOrder() const;

  // One error line, "noxatool: COMMAND: what"; false, to return at once.
  bool Refuse(const QString& what) const;

 private:
  int IndexOf(const OptionRow& row) const;

  const Subcommand& command_;
  QCommandLineParser parser_;
  std::vector<QCommandLineOption> options_;  // one for each of the command's rows, in their order
};

// The command's line parsed, then its function run: the exit code.
int RunSubcommand(const Subcommand& command, const QStringList& arguments);

// One line on standard error naming the file: "noxatool: FILE: what".
void ReportError(const QString& file, const QString& what);

// The refusal to write a damaged file over itself: a line that says so,
// then each line of what a save would lose (EditedFrameSet::LostOnSave).
void ReportDamagedLeft(const QString& file, const std::vector<std::string>& lost);

// The folder an output file goes into, made when missing, as every command
// that writes a named file does; a folder that cannot be made shows as the
// file that cannot be written.
void MakeFolderFor(const std::filesystem::path& file);

// A write of `file` over the file the command read that did not happen, in
// one line, and the exit code: "interrupted" (kExitInterrupted), a file
// changed since the command read it ("changed since it was read; run
// again"), or the writer's refusal (kExitSomeFailed).
int ReportNotWritten(const char* command, const std::filesystem::path& file, const WriteResult& result);

}  // namespace noxa::tool
