#pragma once
// The program's command line: an argument starting with "-" is a switch, any
// other names the file to open. Of the switches only --help and --version do
// anything: they print and end the program, as Linux programs do.

#include <optional>
#include <string>

#include <QString>
#include <QStringList>

namespace noxa::shell {

struct CommandLineInfo {
  enum class ShellCommand { FileNew, FileOpen };
  ShellCommand shellCommand = ShellCommand::FileNew;
  QString fileName;  // the first file name given; later ones are ignored
  QStringList switches;
};

// `arguments` excludes the program name. Switches (the framework's print,
// DDE, automation and unregister forms among them) change nothing: the
// program always starts with its main window. A leading "/" is a path here,
// never a switch.
CommandLineInfo ParseCommandLine(const QStringList& arguments);

// The text to print for --help or --version (help first when both are
// given), or nothing when the program is to start.
std::optional<std::string> HelpOrVersionText(const QStringList& arguments);

}  // namespace noxa::shell
