#pragma once
// The program's command line: no options of its own. An argument starting
// with "-" is a switch, any other names the file to open as the document.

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

}  // namespace noxa::shell
