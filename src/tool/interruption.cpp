#include "tool/interruption.h"

#include <csignal>
#include <cstdio>

#include "tool_options/option_rows.h"

namespace noxa::tool {
namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void OnInterrupt(int) { interrupted = true; }

}  // namespace

void CatchInterrupts() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  // The handler goes after one signal, so the next ends the process.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal: the run ends as at Ctrl+C, never half-way through a file.
  sigaction(SIGHUP, &action, nullptr);
}

const std::atomic<bool>& InterruptFlag() { return interrupted; }

int ReportInterrupted(const char* command, const char* what) {
  std::fprintf(stderr, "noxatool %s: interrupted; %s\n", command, what);
  return kExitInterrupted;
}

}  // namespace noxa::tool
