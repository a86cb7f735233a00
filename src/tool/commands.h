#pragma once
// The subcommands of noxatool. Each runs on its command line, already parsed
// from its row of the subcommand table, and returns the process exit code
// (ExitCode, tool_options/option_rows.h).

#include "tool/command_line.h"

namespace noxa::tool {

int RunInfo(const CommandLine& line);
int RunExport(const CommandLine& line);
int RunSheet(const CommandLine& line);
int RunPack(const CommandLine& line);
int RunEdit(const CommandLine& line);
int RunAnim(const CommandLine& line);
int RunThumbnail(const CommandLine& line);
int RunDiff(const CommandLine& line);

}  // namespace noxa::tool
