#pragma once
// How far a long command has got, shown while it works: on a terminal, one
// line of standard error rewritten in place; with --progress, a line of its
// own for each change ("frames 12/40"), which a program that runs noxatool
// reads (the window's Export shows it in its progress box); otherwise
// nothing.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace noxa::tool {

class ProgressLine {
 public:
  // `text` gives the line; it is called from a thread of the line's own a
  // few times a second, so it may read only what is safe to read from there
  // (atomic counters).
  ProgressLine(bool asLines, std::function<std::string()> text);
  // Finish, when not yet done.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows the last state and ends the line, before the command's own words.
  void Finish();

 private:
  enum class Shown { Nothing, OnTerminal, AsLines };
  void Show(bool last);

  Shown shown_;
  std::function<std::string()> text_;
  std::string lastLine_;
  std::atomic<bool> finished_{false};
  std::jthread thread_;
};

// "frames 3/24".
std::string FramesText(int done, int total);

}  // namespace noxa::tool
