#include <cstdio>

#include <QApplication>

#include "app/display_presence.h"
#include "app/nox_app.h"
#include "app/frame_memory_reuse.h"
#include "viewer/viewer_state.h"

int main(int argc, char** argv) {
  const auto missing = noxa::shell::MissingDisplayMessage(
      noxa::shell::CurrentDisplayEnvironment(argc, argv), argv[0], noxa::shell::CanOpenXDisplay);
  if (missing) {
    std::fputs(missing->c_str(), stderr);
    return 1;
  }
  // Process-wide: it changes how glibc's malloc treats every large block of
  // the process, not only frames. That is wanted: the only large blocks this
  // program allocates over and over are its frame buffers and surfaces, and
  // it must run before anything allocates (see frame_memory_reuse.h).
  noxa::KeepFreedFrameMemory();
  QApplication application(argc, argv);
  // The one viewer state of the run, destroyed with the window and before Qt.
  noxa::ViewerState state;
  CNOXApp app(state);
  const bool started = app.InitInstance(QApplication::arguments().mid(1));
  const int result = started ? QApplication::exec() : 1;
  app.ExitInstance();
  return result;
}
