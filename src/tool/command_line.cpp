#include "tool/command_line.h"

#include <cstdio>

#include "tool/subcommand_table.h"

namespace noxa::tool {
namespace {

// Qt starts the help with the program's full path; ours names the command
// and its arguments as the table gives them.
QString HelpText(const QCommandLineParser& parser, const QString& name) {
  QString text = parser.helpText();
  const Subcommand* command = FindSubcommand(name);
  const QString usage = "Usage: noxatool " + name + " [options]" +
                        (command ? " " + QString::fromLatin1(command->arguments) : QString());
  return usage + text.mid(text.indexOf('\n'));
}

}  // namespace

std::optional<int> ParseOrExit(QCommandLineParser& parser, const QString& name, const QStringList& arguments,
                               int minimumPositional) {
  const QCommandLineOption help({"h", "help"}, "Show this help.");
  parser.addOption(help);
  QStringList withProgram = arguments;
  withProgram.prepend("noxatool " + name);
  if (!parser.parse(withProgram)) {
    std::fprintf(stderr, "noxatool %s: %s\n\n%s", qPrintable(name), qPrintable(parser.errorText()),
                 qPrintable(HelpText(parser, name)));
    return 2;
  }
  if (parser.isSet(help)) {
    std::fputs(qPrintable(HelpText(parser, name)), stdout);
    return 0;
  }
  if (parser.positionalArguments().size() < minimumPositional) {
    std::fprintf(stderr, "noxatool %s: missing arguments\n\n%s", qPrintable(name), qPrintable(HelpText(parser, name)));
    return 2;
  }
  return std::nullopt;
}

void ReportError(const QString& file, const QString& what) {
  std::fprintf(stderr, "noxatool: %s: %s\n", qPrintable(file), qPrintable(what));
}

}  // namespace noxa::tool
