/*
 * Splits the command line into switches and a file to open, and gives the text for --help and
 * --version.
 */
#include "app/startup/start_arguments.h"

namespace noxa::shell {
namespace {

constexpr const char* kHelp =
    "Usage: noxa [FILE]\n"
    "       noxa FOLDER\n"
    "Viewer of TBF, TGP and TAF game pictures.\n"
    "\n"
    "  FILE       a picture to open: its name becomes the window's caption, it goes to\n"
    "             the top of the recent-file list and its first frame is shown\n"
    "  FOLDER     a folder: its first picture file is opened as FILE would be, and\n"
    "             Page Down and Page Up step through the others\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Other switches are accepted and change nothing.\n";

}  // namespace

// Example: {"-x", "a.tbf", "b.tbf"} gives switches {"-x"}, fileName "a.tbf" and FileOpen. Empty
// arguments are skipped, and a lone "-" is a switch.
CommandLineInfo ParseCommandLine(const QStringList& arguments) {
  CommandLineInfo info;
  for (const QString& argument : arguments) {
    if (argument.startsWith(u'-')) {
      info.switches.append(argument);
    } else if (info.fileName.isEmpty() && !argument.isEmpty()) {
      info.fileName = argument;
      info.shellCommand = CommandLineInfo::ShellCommand::FileOpen;
    }
  }
  return info;
}

// Only exact matches count. When both are given, help wins because it is checked first.
std::optional<std::string> HelpOrVersionText(const QStringList& arguments) {
  if (arguments.contains(QStringLiteral("--help"))) return kHelp;
  if (arguments.contains(QStringLiteral("--version"))) return std::string("noxa ") + NOXA_VERSION + "\n";
  return std::nullopt;
}

}  // namespace noxa::shell
