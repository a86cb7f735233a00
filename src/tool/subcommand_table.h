#pragma once
// The one table of noxatool's subcommands: the usage text and the dispatch
// are both read from it, so a new subcommand is one row.

#include <QString>
#include <QStringList>
#include <span>

namespace noxa::tool {

struct Subcommand {
  const char* name = "";
  const char* arguments = "";  // after the name on its usage line
  const char* summary = "";    // what it makes, on the same line
  int (*run)(const QStringList& arguments) = nullptr;  // returns the exit code
};

std::span<const Subcommand> Subcommands();

// The row named `name`, or null.
const Subcommand* FindSubcommand(const QString& name);

// The program's usage text, one line per subcommand.
QString UsageText();

}  // namespace noxa::tool
