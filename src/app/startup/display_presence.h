#pragma once
// Whether the window system the program would use can be reached, checked
// before the toolkit starts, so that a missing display is explained instead
// of ending in a toolkit error.

#include <functional>
#include <optional>
#include <string>

namespace noxa::shell {

struct DisplayEnvironment {
  std::string platformArgument{};  // the value of a "-platform" argument, if any
  std::string qpaPlatform{};       // QT_QPA_PLATFORM
  std::string display{};           // DISPLAY
  std::string waylandDisplay{};    // WAYLAND_DISPLAY
};

DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv);

// The message to print and exit with when no display can be reached, or empty
// when the program can start. `canOpenDisplay` tries an X display by name; it
// is called only when the program would draw on X.
std::optional<std::string> MissingDisplayMessage(const DisplayEnvironment& environment,
                                                 const std::string& programPath,
                                                 const std::function<bool(const std::string&)>& canOpenDisplay);

}  // namespace noxa::shell
