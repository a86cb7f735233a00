#pragma once
// Whether the window system the program would use can be reached, checked
// before the toolkit starts, so that a missing display is explained instead
// of ending in a toolkit error (the toolkit aborts when none of the
// platforms it tries can start).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace noxa::shell {

struct DisplayEnvironment {
  std::string platformArgument{};  // the value of a "-platform" argument, if any
  std::string qpaPlatform{};       // QT_QPA_PLATFORM
  std::string display{};           // DISPLAY
  std::string waylandDisplay{};    // WAYLAND_DISPLAY
  std::string sessionType{};       // XDG_SESSION_TYPE
  std::string runtimeDir{};        // XDG_RUNTIME_DIR
  std::string waylandSocket{};     // WAYLAND_SOCKET: a connection handed over by the compositor
};

DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv);

// The platforms Qt tries, in its order, each with its options as written
// ("wayland", "xcb:option"): "-platform", else QT_QPA_PLATFORM, else the
// session's own (Wayland, then X as a fallback) or X.
std::vector<std::string> QtPlatformOrder(const DisplayEnvironment& environment);

// The Unix socket of the Wayland display the environment names (absolute, or
// in XDG_RUNTIME_DIR); empty when XDG_RUNTIME_DIR is needed and not set.
std::string WaylandSocketPath(const DisplayEnvironment& environment);

// How the check looks at the system; each is called only for a platform Qt
// would try, in Qt's order, and not after one that can start.
struct DisplayProbes {
  std::function<bool(const std::string& display)> openX;        // an X display by name
  std::function<bool()> waylandPlugin;                          // Qt's Wayland platform plugin is installed
  std::function<bool(const std::string& socket)> reachWayland;  // a Wayland socket accepts a connection
};

struct DisplayCheck {
  // The message to print and exit 1 with when no platform can start.
  std::optional<std::string> message;
  // The platform (with its options) to name to Qt when one Qt would try
  // first cannot start; empty when Qt's own first choice starts.
  std::string platform;
};

DisplayCheck CheckDisplay(const DisplayEnvironment& environment, const std::string& programPath,
                          const DisplayProbes& probes);

// Whether a Unix socket at `path` accepts a connection (closed at once).
bool CanConnectToSocket(const std::string& path);

// Whether one of the folders (where Qt looks for its platform plugins) holds
// a Wayland platform plugin.
bool HasWaylandPlugin(const std::vector<std::string>& pluginFolders);

}  // namespace noxa::shell
