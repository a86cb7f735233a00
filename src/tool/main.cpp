// noxatool: the viewer's reading and export from the command line.

#include <QCoreApplication>
#include <cstdio>

#include "tool/command_line.h"
#include "tool/subcommand_table.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  const QByteArray usage = noxa::tool::UsageText().toUtf8();
  if (arguments.isEmpty()) {
    std::fputs(usage.constData(), stderr);
    return noxa::tool::kExitUsage;
  }
  const QString name = arguments.takeFirst();
  if (name == "-h" || name == "--help" || name == "help") {
    std::fputs(usage.constData(), stdout);
    return noxa::tool::kExitDone;
  }
  if (name == "--version") {
    std::printf("noxatool %s\n", NOXA_VERSION);
    return noxa::tool::kExitDone;
  }
  if (const noxa::tool::Subcommand* command = noxa::tool::FindSubcommand(name)) {
    return noxa::tool::RunSubcommand(*command, arguments);
  }
  std::fprintf(stderr, "noxatool: unknown command '%s'\n\n%s", qPrintable(name), usage.constData());
  return noxa::tool::kExitUsage;
}
