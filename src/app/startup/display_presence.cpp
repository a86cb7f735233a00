#include "app/startup/display_presence.h"

#include <cstdlib>
#include <cstring>


namespace noxa::shell {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Platforms that draw in a window system; others (offscreen, vnc, ...) need
// no display.
bool NeedsWindowSystem(const std::string& platform) {
  return platform.empty() || platform.rfind("xcb", 0) == 0 || platform.rfind("wayland", 0) == 0;
}

std::string XvfbHint(const std::string& programPath) {
  return "Run it under a virtual X server instead:\n"
         "  xvfb-run -s '-screen 0 1024x768x24' " + programPath + " [file]\n";
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv) {
  DisplayEnvironment environment;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) environment.platformArgument = argv[i + 1];
  }
  environment.qpaPlatform = Environment("QT_QPA_PLATFORM");
  environment.display = Environment("DISPLAY");
  environment.waylandDisplay = Environment("WAYLAND_DISPLAY");
  return environment;
}

std::optional<std::string> MissingDisplayMessage(const DisplayEnvironment& environment,
                                                 const std::string& programPath,
                                                 const std::function<bool(const std::string&)>& canOpenDisplay) {
  const std::string& platform = !environment.platformArgument.empty()
                                    ? environment.platformArgument
                                    : environment.qpaPlatform;
  if (!NeedsWindowSystem(platform)) return std::nullopt;
  if (!environment.waylandDisplay.empty() && platform.rfind("xcb", 0) != 0) return std::nullopt;
  if (environment.display.empty()) {
    return "Noxa needs a display to show its window, and there is none (DISPLAY is not set).\n" +
           XvfbHint(programPath);
  }
  if (!canOpenDisplay(environment.display)) {
    return "Noxa needs a display to show its window, and the display \"" + environment.display +
           "\" cannot be opened.\n" + XvfbHint(programPath);
  }
  return std::nullopt;
}

}  // namespace noxa::shell
