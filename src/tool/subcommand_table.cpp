#include "tool/subcommand_table.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "tool/commands.h"

namespace noxa::tool {
namespace {

const std::array kSubcommands = {
    Subcommand{.name = "info",
               .arguments = "INPUT...",
               .summary = "what each file holds and what is wrong with it",
               .run = RunInfo},
    Subcommand{.name = "export",
               .arguments = "INPUT... -o OUTDIR",
               .summary = "every frame as a TGA (or PNG) file, with the list file",
               .run = RunExport},
    Subcommand{.name = "sheet",
               .arguments = "FILE -o OUT.png",
               .summary = "all frames of a frame set on one sheet, with a JSON map",
               .run = RunSheet},
    Subcommand{.name = "pack",
               .arguments = "INPUT... -o OUT",
               .summary = "a TBF, TGP or TAF file made from PNG or TGA pictures",
               .run = RunPack},
    Subcommand{.name = "anim",
               .arguments = "FILE -o OUT.webp|OUT.gif",
               .summary = "the frames as an animated WebP (lossless) or GIF",
               .run = RunAnim},
    Subcommand{.name = "thumbnail",
               .arguments = "-s SIZE INPUT OUTPUT.png",
               .summary = "the first picture fitted in SIZE x SIZE, for file managers",
               .run = RunThumbnail},
};

QString UsageLine(const Subcommand& command) {
  return QString::fromLatin1(command.name) + ' ' + QString::fromLatin1(command.arguments);
}

}  // namespace

std::span<const Subcommand> Subcommands() { return kSubcommands; }

const Subcommand* FindSubcommand(const QString& name) {
  for (const Subcommand& command : kSubcommands) {
    if (name == QLatin1String(command.name)) return &command;
  }
  return nullptr;
}

// The summaries line up four spaces after the longest usage line.
QString UsageText() {
  qsizetype width = 0;
  for (const Subcommand& command : kSubcommands) width = std::max(width, UsageLine(command).size());
  QString text = QStringLiteral("Usage: noxatool COMMAND [OPTIONS] ARGUMENTS\n\nCommands:\n");
  for (const Subcommand& command : kSubcommands) {
    text += QStringLiteral("  ") + UsageLine(command).leftJustified(width + 4) +
            QString::fromLatin1(command.summary) + '\n';
  }
  text += QStringLiteral(
      "\nRun 'noxatool COMMAND --help' for a command's options, 'noxatool --version' for the version.\n"
      "Exit codes: 0 all done, 1 some inputs failed, 2 usage.\n");
  return text;
}

}  // namespace noxa::tool
