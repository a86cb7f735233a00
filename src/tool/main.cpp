// noxatool: the viewer's reading and export from the command line.

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <new>

#include "tool/command_line.h"
#include "tool/subcommand_table.h"

namespace {

// Qt's own warnings (a seek on a device, a plugin's complaint) speak of Qt,
// not of the user's files: what noxatool has to say it says in its own lines.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) std::fprintf(stderr, "noxatool: %s\n", qPrintable(message));
}

int Run(int argc, char** argv) {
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
  std::fprintf(stderr, "noxatool: unknown command '%s'; see noxatool --help\n", qPrintable(name));
  return noxa::tool::kExitUsage;
}

}  // namespace

// Whatever goes wrong past the checks ends in one line and exit code 1,
// never in an abort.
int main(int argc, char** argv) {
  qInstallMessageHandler(DropQtMessages);
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs("noxatool: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "noxatool: %s\n", failure.what());
  } catch (...) {
    std::fputs("noxatool: failed\n", stderr);
  }
  return noxa::tool::kExitSomeFailed;
}
