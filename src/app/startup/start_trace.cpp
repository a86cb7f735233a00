#include "app/startup/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace noxa::shell {
namespace {

using Clock = std::chrono::system_clock;

bool tracing = false;
Clock::time_point origin;

double Milliseconds() { return std::chrono::duration<double, std::milli>(Clock::now() - origin).count(); }

// `who` is RUSAGE_THREAD (the calling thread) or RUSAGE_SELF (the process).
double ProcessorMilliseconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto milliseconds = [](const timeval& time) { return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3; };
  return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

// The processor time of the main thread and of the whole process so far,
// after each line: a step whose time on the clock is far above the main
// thread's processor time waited (for the X server, another process, a
// lock, or the processor itself on a busy machine).
void PrintLine(double at, const char* what, const char* took) {
  std::fprintf(stderr, "noxa start: %8.1f ms  %s%s  [processor: main thread %.1f ms, process %.1f ms]\n", at, what,
               took, ProcessorMilliseconds(RUSAGE_THREAD), ProcessorMilliseconds(RUSAGE_SELF));
}

// Runs the first exposures of each window and the first paints of the
// view inside the filter, so that each is timed from start to end: for an
// exposure the end is when its pixels were handed to the X server.
class FirstPaints : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    const char* what = nullptr;
    if (event->type() == QEvent::Expose && watched->isWindowType() && exposures_ < kTold) {
      ++exposures_;
      what = "window exposed";
    } else if (event->type() == QEvent::Paint && paints_ < kTold &&
               std::strcmp(watched->metaObject()->className(), "CNOXView") == 0) {
      ++paints_;
      what = "view painted";
    }
    if (what == nullptr) return false;
    const double begin = Milliseconds();
    watched->event(event);
    const double end = Milliseconds();
    char took[32];
    std::snprintf(took, sizeof took, " (%.1f ms)", end - begin);
    PrintLine(end, what, took);
    return true;
  }

 private:
  static constexpr int kTold = 4;
  int exposures_ = 0;
  int paints_ = 0;
};

}  // namespace

void StartTraceBegin() {
  const char* value = std::getenv("NOXA_TRACE_START");
  tracing = value != nullptr && *value != '\0';
  if (!tracing) return;
  origin = Clock::now();
  char* end = nullptr;
  const long long since = std::strtoll(value, &end, 10);
  const Clock::time_point given{std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(since))};
  // Only a time from the last minute is taken as the start of the command.
  if (*end == '\0' && given <= origin && origin - given < std::chrono::minutes(1)) origin = given;
  StartTrace("main");
}

void StartTrace(const char* step) {
  if (tracing) PrintLine(Milliseconds(), step, "");
}

void StartTraceFollowEvents(QApplication& application) {
  if (tracing) application.installEventFilter(new FirstPaints(&application));
}

}  // namespace noxa::shell
