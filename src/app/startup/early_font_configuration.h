#pragma once
// The font configuration (fontconfig's files and caches) read on a thread of
// its own from the first moment of the run, while the toolkit loads and
// connects to the display: the window's first text needs it, and reading it
// then held up the window by several milliseconds.

#include <thread>

namespace noxa::shell {

class EarlyFontConfiguration {
 public:
  EarlyFontConfiguration();
  ~EarlyFontConfiguration();
  EarlyFontConfiguration(const EarlyFontConfiguration&) = delete;
  EarlyFontConfiguration& operator=(const EarlyFontConfiguration&) = delete;

  // Waits until it is read; before any text is measured, so that the
  // toolkit never reads it a second time beside this thread.
  void Wait();

 private:
  std::thread reader_;
};

}  // namespace noxa::shell
