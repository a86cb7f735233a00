#pragma once
// The subcommands of noxatool. Each takes its own arguments (without the
// program and subcommand names) and returns the process exit code.

#include <QStringList>

namespace noxa::tool {

enum ExitCode { kExitOk = 0, kExitSomeFailed = 1, kExitUsage = 2 };

int RunInfo(const QStringList& arguments);
int RunExport(const QStringList& arguments);
int RunSheet(const QStringList& arguments);
int RunPack(const QStringList& arguments);
int RunAnim(const QStringList& arguments);
int RunThumbnail(const QStringList& arguments);

}  // namespace noxa::tool
