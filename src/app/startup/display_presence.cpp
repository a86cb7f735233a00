/*
 * Decides, before Qt starts, whether any platform Qt would try can reach its window system. It
 * gathers the "-platform" argument and the relevant environment variables, builds Qt's platform
 * order, and checks each platform in turn through injected probes. The first platform that can
 * start ends the walk; if it is not Qt's first choice, it is returned so that it can be named to
 * Qt. When none can start, the reasons are joined into one message with an xvfb-run hint.
 * CanConnectToSocket and HasWaylandPlugin are the system checks that real probes can be built on.
 */
#include "app/startup/display_presence.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace noxa::shell {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Lowers ASCII letters only; any other byte is left as it is.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

// A platform's name without its options ("xcb:option" -> "xcb"), in lower
// case as Qt matches it.
std::string PlatformName(const std::string& platform) { return Lower(platform.substr(0, platform.find(':'))); }

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Using "<=" lets the part after the last separator be visited. The "end > start" test then
  // drops empty parts, so "wayland;;xcb;" gives {"wayland", "xcb"}.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string XvfbHint(const std::string& programPath) {
  // -noreset: the server stays up between two of its clients, however
  // briefly it has none.
  return "Run it under a virtual X server instead:\n"
         "  xvfb-run -s '-screen 0 1024x768x24 -noreset' " +
         programPath + " [file]\n";
}

// Why the platform cannot start, or empty when it can (or needs no window
// system: offscreen, vnc, ...).
std::string WhyNotStarting(const std::string& platform, const DisplayEnvironment& environment,
                           const DisplayProbes& probes) {
  const std::string name = PlatformName(platform);
  if (name == "xcb") {
    if (environment.display.empty()) return "there is none (DISPLAY is not set)";
    if (!probes.openX(environment.display)) return "the display \"" + environment.display + "\" cannot be opened";
    return "";
  }
  // This is a prefix test, so names such as "wayland-egl" are checked the same way.
  if (StartsWith(name, "wayland")) {
    if (!probes.waylandPlugin()) return "Qt's Wayland platform plugin is not installed (package qt6-wayland)";
    // A connection handed over by the compositor needs no socket path to be reached.
    if (!environment.waylandSocket.empty()) return "";
    const std::string shown = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
    const std::string socket = WaylandSocketPath(environment);
    if (socket.empty()) return "the Wayland display \"" + shown + "\" cannot be reached (XDG_RUNTIME_DIR is not set)";
    if (!probes.reachWayland(socket)) return "the Wayland display \"" + shown + "\" cannot be reached";
    return "";
  }
  // Any other platform is assumed to start.
  return "";
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv) {
  DisplayEnvironment environment;
  // The "i + 1 < argc" bound ignores a trailing "-platform" with no value. When several are given,
  // the last one wins.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0) environment.platformArgument = argv[i + 1];
  }
  environment.qpaPlatform = Environment("QT_QPA_PLATFORM");
  environment.display = Environment("DISPLAY");
  environment.waylandDisplay = Environment("WAYLAND_DISPLAY");
  environment.sessionType = Environment("XDG_SESSION_TYPE");
  environment.runtimeDir = Environment("XDG_RUNTIME_DIR");
  environment.waylandSocket = Environment("WAYLAND_SOCKET");
  return environment;
}

std::vector<std::string> QtPlatformOrder(const DisplayEnvironment& environment) {
  std::string order = "xcb";
  // Each later assignment overrides the one before. For example, XDG_SESSION_TYPE=wayland with
  // neither QT_QPA_PLATFORM nor "-platform" set gives {"wayland", "xcb"}.
  if (environment.sessionType == "wayland") order = "wayland;xcb";
  if (!environment.qpaPlatform.empty()) order = environment.qpaPlatform;
  if (!environment.platformArgument.empty()) order = environment.platformArgument;
  return Split(order, ';');
}

std::string WaylandSocketPath(const DisplayEnvironment& environment) {
  const std::string name = environment.waylandDisplay.empty() ? "wayland-0" : environment.waylandDisplay;
  // front() is always valid here, since name is either the default or a non-empty variable.
  if (name.front() == '/') return name;
  if (environment.runtimeDir.empty()) return "";
  return environment.runtimeDir + "/" + name;
}

DisplayCheck CheckDisplay(const DisplayEnvironment& environment, const std::string& programPath,
                          const DisplayProbes& probes) {
  const std::vector<std::string> order = QtPlatformOrder(environment);
  std::vector<std::string> reasons;
  for (const std::string& platform : order) {
    const std::string why = WhyNotStarting(platform, environment, probes);
    // For example, with order {"wayland", "xcb"}, an unreachable Wayland and an X display that
    // opens, the result names "xcb". If Wayland starts, it names nothing.
    if (why.empty()) return {std::nullopt, platform == order.front() ? "" : platform};
    reasons.push_back(why);
  }
  std::string message = "Noxa needs a display to show its window, and ";
  if (reasons.size() == 1) {
    message += reasons.front();
  } else {
    message += "none can be used:";
    for (const std::string& reason : reasons) message += "\n  " + reason;
  }
  // An empty order (QT_QPA_PLATFORM=";") leaves Qt nothing to try either.
  if (reasons.empty()) message += "no platform is named (QT_QPA_PLATFORM)";
  return {message + ".\n" + XvfbHint(programPath), ""};
}

bool CanConnectToSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path needs room for the terminating null, so a path as long as the array is refused.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  // SOCK_CLOEXEC keeps the descriptor from passing to programs the process executes.
  const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socketFd < 0) return false;
  const bool connected = ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(socketFd);
  return connected;
}

bool HasWaylandPlugin(const std::vector<std::string>& pluginFolders) {
  for (const std::string& folder : pluginFolders) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable folder yield no entries instead of
    // throwing from the constructor.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      // A plugin is recognised by its file-name prefix alone.
      if (StartsWith(entry.path().filename().string(), "libqwayland")) return true;
    }
  }
  return false;
}

}  // namespace noxa::shell
