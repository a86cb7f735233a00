#pragma once
// Parsing shared by the subcommands: --help, usage errors with exit code 2.

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace noxa::tool {

// Parses `arguments` for subcommand `name`. Returns the exit code to end with
// when parsing ends the command (help shown: 0; bad usage: 2), or nothing
// when the command should run. `minimumPositional` positional arguments are required.
std::optional<int> ParseOrExit(QCommandLineParser& parser, const QString& name, const QStringList& arguments,
                               int minimumPositional);

// One line on standard error naming the file: "noxatool: FILE: what".
void ReportError(const QString& file, const QString& what);

}  // namespace noxa::tool
