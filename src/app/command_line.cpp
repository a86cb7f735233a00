/*
 * Sorts the arguments in one pass: each argument starting with "-" becomes a switch, and the first
 * other one becomes the file to open.
 */
#include "app/command_line.h"

namespace noxa::shell {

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

}  // namespace noxa::shell
