#pragma once
// The one table of noxatool's subcommands: the program's usage text, each
// command's help, usage line and errors, its parser and the dispatch are all
// read from it, so a new subcommand is one row and its own function.

#include <QString>
#include <span>

#include "tool_options/option_rows.h"

namespace noxa::tool {

class CommandLine;

struct Subcommand {
  const char* name = "";
  const char* arguments = "";                     // after the name on its usage lines
  const char* summary = "";                       // what it makes, on the program's usage line
  const char* description = "";                   // the opening paragraph of its --help
  std::span<const OptionRow> options;             // in the order its help lists them
  std::span<const PositionalRow> positionals;     // each required
  int (*run)(const CommandLine& line) = nullptr;  // the line already parsed; returns the exit code
};

std::span<const Subcommand> Subcommands();

// The row named `name`, or null.
const Subcommand* FindSubcommand(const QString& name);

// The program's usage text, one line per subcommand.
QString UsageText();

}  // namespace noxa::tool
