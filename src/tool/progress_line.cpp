/*
 * Prints a progress text to standard error every 100 ms from its own thread until Finish. Finish
 * joins that thread and then prints the final state once.
 */
#include "tool/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace noxa::tool {

ProgressLine::ProgressLine(bool asLines, std::function<std::string()> text)
    : shown_(asLines                 ? Shown::AsLines
             : isatty(STDERR_FILENO) ? Shown::OnTerminal
                                     : Shown::Nothing),
      text_(std::move(text)) {
  if (shown_ == Shown::Nothing) return;
  thread_ = std::jthread([this] {
    while (!finished_) {
      Show(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

ProgressLine::~ProgressLine() { Finish(); }

void ProgressLine::Finish() {
  // exchange lets only the first of Finish and the destructor act. Joining before the last Show
  // keeps text_ and lastLine_ from being used by two threads at once.
  if (shown_ == Shown::Nothing || finished_.exchange(true)) return;
  thread_.join();
  Show(true);
}

void ProgressLine::Show(bool last) {
  const std::string line = text_();
  if (shown_ == Shown::OnTerminal) {
    std::fprintf(stderr, "\r%s%s", line.c_str(), last ? "\n" : "");
  } else if (line != lastLine_) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::fflush(stderr);
  lastLine_ = line;
}

std::string FramesText(int done, int total) { return "frames " + std::to_string(done) + "/" + std::to_string(total); }

}  // namespace noxa::tool
