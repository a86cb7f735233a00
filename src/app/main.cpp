#include <cstdio>

#include <QApplication>

#include "app/display_presence.h"
#include "app/nox_app.h"
#include "app/viewer_state_instance.h"
#include "platform/frame_memory_reuse.h"

int main(int argc, char** argv) {
  const auto missing = noxa::shell::MissingDisplayMessage(
      noxa::shell::CurrentDisplayEnvironment(argc, argv), argv[0], noxa::shell::CanOpenXDisplay);
  if (missing) {
    std::fputs(missing->c_str(), stderr);
    return 1;
  }
  noxa::KeepFreedFrameMemory();
  QApplication application(argc, argv);
  CNOXApp app(noxa::TheViewerState());
  const bool started = app.InitInstance(QApplication::arguments().mid(1));
  const int result = started ? QApplication::exec() : 1;
  app.ExitInstance();
  return result;
}
