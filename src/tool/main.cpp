// noxatool: the viewer's reading and export from the command line.

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "tool/commands.h"

namespace {

constexpr const char* kUsage =
    "Usage: noxatool COMMAND [OPTIONS] ARGUMENTS\n"
    "\n"
    "Commands:\n"
    "  info FILE...                 what each file holds and what is wrong with it\n"
    "  export INPUT... -o OUTDIR    every frame as a TGA (or PNG) file, with the list file\n"
    "  sheet FILE -o OUT.png        all frames of a frame set on one sheet, with a JSON map\n"
    "  pack INPUT... -o OUT         a TBF, TGP or TAF file made from PNG or TGA pictures\n"
    "\n"
    "Run 'noxatool COMMAND --help' for a command's options.\n"
    "Exit codes: 0 all done, 1 some inputs failed, 2 usage.\n";

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  if (arguments.isEmpty()) {
    std::fputs(kUsage, stderr);
    return noxa::tool::kExitUsage;
  }
  const QString command = arguments.takeFirst();
  if (command == "-h" || command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    return noxa::tool::kExitOk;
  }
  if (command == "info") return noxa::tool::RunInfo(arguments);
  if (command == "export") return noxa::tool::RunExport(arguments);
  if (command == "sheet") return noxa::tool::RunSheet(arguments);
  if (command == "pack") return noxa::tool::RunPack(arguments);
  std::fprintf(stderr, "noxatool: unknown command '%s'\n\n%s", qPrintable(command), kUsage);
  return noxa::tool::kExitUsage;
}
