#pragma once
// Ctrl+C (SIGINT), a termination request (SIGTERM) and a closed terminal
// (SIGHUP) while a command writes files, as every writing command answers
// them: the frame in hand is finished, no other is begun, no file is left
// half-written or looking whole when it is not, and the command exits with
// kExitInterrupted. A second
// signal ends the process at once, as the system would have.

#include <atomic>

namespace noxa::tool {

// From here on, a signal sets the flag below instead of ending the process.
void CatchInterrupts();

// Set once a signal came; what the commands' loops look at between frames.
const std::atomic<bool>& InterruptFlag();
inline bool Interrupted() { return InterruptFlag().load(); }

// "noxatool COMMAND: interrupted; WHAT" on standard error; kExitInterrupted.
int ReportInterrupted(const char* command, const char* what);

}  // namespace noxa::tool
