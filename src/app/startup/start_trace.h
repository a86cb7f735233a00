#pragma once
// Where the start's time goes, told on stderr while NOXA_TRACE_START is set:
// one line per step, in milliseconds, with the processor time of the main
// thread and of the process so far. With a number of nanoseconds of the
// system clock (`NOXA_TRACE_START=$(date +%s%N) noxa FILE`) the times count
// from then, so loading the program counts too; otherwise from main().
// The view's first paints and the main window's first exposure are told as
// they come, and the last line comes once the first picture of a frame has
// been painted and handed to the window system.

class QApplication;

namespace noxa::shell {

// Reads the environment; called first thing in main().
void StartTraceBegin();
// One step done. Costs a branch while tracing is off.
void StartTrace(const char* step);
// Follows the first paints and exposures through Qt's events.
void StartTraceFollowEvents(QApplication& application);

}  // namespace noxa::shell
