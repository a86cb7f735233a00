// Small parts of the shell: the command line, the no-display check, the
// toolbar images and the lock-key reading off an X server.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/startup/display_presence.h"
#include "app/startup/start_arguments.h"
#include "app/window/lock_indicators.h"
#include "app/window/toolbar_images.h"

namespace {

using noxa::shell::CommandLineInfo;
using Shell = CommandLineInfo::ShellCommand;

// The first argument that is not a switch becomes the file and selects FileOpen. Switches and any
// later arguments are passed over. An empty string counts as no file, so it gives FileNew like an
// empty command line.
TEST(CommandLine, FirstNonSwitchIsTheFileAndSwitchesAreSetAside) {
  struct Case {
    QStringList arguments;
    Shell command;
    QString fileName;
  };
  const Case cases[] = {
      {{}, Shell::FileNew, ""},
      {{"hero.tgp"}, Shell::FileOpen, "hero.tgp"},
      {{"/data/hero.tgp"}, Shell::FileOpen, "/data/hero.tgp"},
      {{"-p"}, Shell::FileNew, ""},
      {{"-dde", "a.tbf", "b.tbf"}, Shell::FileOpen, "a.tbf"},
      {{""}, Shell::FileNew, ""},
  };
  for (const Case& c : cases) {
    const CommandLineInfo info = noxa::shell::ParseCommandLine(c.arguments);
    EXPECT_EQ(info.shellCommand, c.command) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(info.fileName, c.fileName);
  }
}

// A system as the display check sees it: which X displays open, whether the
// Wayland plugin is installed, which Wayland sockets answer.
struct FakeSystem {
  // The only X display name the fake reports as openable. Setting it to "" means no display opens.
  std::string openDisplay = ":0";
  // Whether the fake reports Qt's Wayland plugin as installed.
  bool waylandPlugin = true;
  // The only socket path the fake's reachability probe accepts.
  std::string waylandSocket = "/run/user/1000/wayland-0";
  // The three callbacks capture this object. The FakeSystem must therefore outlive the probes,
  // which holds here because each case's system lives in the cases array for the whole loop.
  noxa::shell::DisplayProbes Probes() const {
    return {[this](const std::string& name) { return name == openDisplay; }, [this] { return waylandPlugin; },
            [this](const std::string& path) { return path == waylandSocket; }};
  }
};

TEST(DisplayPresence, StartsOnThePlatformQtWouldTryOrExplainsWhyNone) {
  using noxa::shell::DisplayEnvironment;
  const FakeSystem both;
  const FakeSystem noPlugin{.waylandPlugin = false};
  // No X display answers under this fake, while the plugin and the Wayland socket are still there.
  const FakeSystem noX{.openDisplay = ""};
  const DisplayEnvironment x{.display = ":0"};
  const DisplayEnvironment waylandSession{
      .display = ":0", .waylandDisplay = "wayland-0", .sessionType = "wayland", .runtimeDir = "/run/user/1000"};
  // A Wayland session with DISPLAY cleared, that is, one where no X server is offered.
  DisplayEnvironment waylandOnly = waylandSession;
  waylandOnly.display = "";
  struct Case {
    const char* what;
    DisplayEnvironment environment;
    FakeSystem system;
    std::string platformNamed;  // what Qt is told to use, or "" when its own first choice starts
    std::string messageHas;     // "" when the program starts
  };
  // The cases cover two kinds of result. In some the check names a platform for Qt: "xcb" when a
  // Wayland session lacks the plugin, or the X entry of a QT_QPA_PLATFORM list with its options
  // kept. In others it returns a message naming every platform it tried and why each fails.
  // "Offscreen" and a "-platform" argument need no display at all. A Wayland display is accepted
  // when it is an absolute socket path or a handed-over socket, without XDG_RUNTIME_DIR.
  const Case cases[] = {
      {"X", x, both, "", ""},
      {"no DISPLAY", {}, both, "", "there is none (DISPLAY is not set)"},
      {"X display not open", {.display = ":7"}, both, "", "the display \":7\" cannot be opened"},
      {"offscreen needs nothing", {.qpaPlatform = "offscreen"}, noX, "", ""},
      {"-platform wins", {.platformArgument = "offscreen", .qpaPlatform = "xcb"}, noX, "", ""},
      {"WAYLAND_DISPLAY alone: Qt still draws on X", {.waylandDisplay = "wayland-0"}, both, "", "DISPLAY is not set"},
      {"Wayland session", waylandSession, both, "", ""},
      {"Wayland session without XWayland", waylandOnly, both, "", ""},
      {"Wayland session, no plugin: X instead", waylandSession, noPlugin, "xcb", ""},
      {"Wayland session, no plugin, no X", waylandOnly, noPlugin, "",
       "none can be used:\n  Qt's Wayland platform plugin is not installed (package qt6-wayland)\n"
       "  there is none (DISPLAY is not set)"},
      {"stale WAYLAND_DISPLAY",
       {.qpaPlatform = "wayland", .waylandDisplay = "wayland-9", .runtimeDir = "/run/user/1000"},
       both,
       "",
       "the Wayland display \"wayland-9\" cannot be reached"},
      {"no XDG_RUNTIME_DIR",
       {.qpaPlatform = "wayland", .waylandDisplay = "wayland-0"},
       both,
       "",
       "cannot be reached (XDG_RUNTIME_DIR is not set)"},
      {"absolute socket path", {.qpaPlatform = "wayland", .waylandDisplay = "/run/user/1000/wayland-0"}, both, "", ""},
      {"socket handed over", {.qpaPlatform = "wayland", .waylandSocket = "5"}, both, "", ""},
      {"QT_QPA_PLATFORM list falls to X with its options",
       {.qpaPlatform = "wayland;xcb:opt", .display = ":0"},
       both,
       "xcb:opt",
       ""},
  };
  for (const Case& c : cases) {
    // "./noxa" is the program name that the check repeats in its suggested xvfb-run command.
    const noxa::shell::DisplayCheck check = noxa::shell::CheckDisplay(c.environment, "./noxa", c.system.Probes());
    if (c.messageHas.empty()) {
      EXPECT_FALSE(check.message) << c.what << ": " << check.message.value_or("");
      EXPECT_EQ(check.platform, c.platformNamed) << c.what;
    } else {
      ASSERT_TRUE(check.message) << c.what;
      EXPECT_NE(check.message->find(c.messageHas), std::string::npos) << c.what << ": " << *check.message;
      // Every refusal also tells how to run the program under a virtual X server, built from the
      // program name given above.
      EXPECT_NE(check.message->find("xvfb-run -s '-screen 0 1024x768x24 -noreset' ./noxa"), std::string::npos);
    }
  }
}

TEST(DisplayPresence, ReachesARealSocketAndFindsPluginsByName) {
  const std::string folder = ::testing::TempDir() + "/noxa_display_presence";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/platforms");
  // The plugin is looked up by file name in each listed folder. A folder that does not exist is
  // passed over.
  EXPECT_FALSE(noxa::shell::HasWaylandPlugin({folder + "/platforms", folder + "/missing"}));
  // An empty file is enough, since only its name is checked.
  std::ofstream(folder + "/platforms/libqwayland-generic.so") << "";
  // The plugin is found whichever position its folder takes in the list.
  EXPECT_TRUE(noxa::shell::HasWaylandPlugin({folder + "/missing", folder + "/platforms"}));

  const std::string path = folder + "/wayland-test";
  // No listener yet and no socket file, so the connection fails.
  EXPECT_FALSE(noxa::shell::CanConnectToSocket(path));
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listening, 1), 0);
  // A bound, listening Unix socket at the path accepts the connection.
  EXPECT_TRUE(noxa::shell::CanConnectToSocket(path));
  ::close(listening);
  // The socket file is still on disk after close, but nobody listens, so the connection is
  // refused.
  EXPECT_FALSE(noxa::shell::CanConnectToSocket(path));  // a stale socket file
  // A path longer than sockaddr_un's sun_path can hold is reported as unreachable.
  EXPECT_FALSE(noxa::shell::CanConnectToSocket(std::string(200, 'x')));
  std::filesystem::remove_all(folder);
}

TEST(ToolbarImages, TwelveImagesOfSixteenByFifteenWithTheLastTwoBlank) {
  // Slots are numbered from 1 up to kToolbarImageCount. Each must be 16 by 15, and a slot counts
  // as blank only when every pixel has alpha 0.
  for (int slot = 1; slot <= noxa::shell::kToolbarImageCount; ++slot) {
    const QImage image = noxa::shell::ToolbarImage(slot);
    EXPECT_EQ(image.size(), QSize(16, 15)) << slot;
    bool blank = true;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) blank = blank && qAlpha(image.pixel(x, y)) == 0;
    }
    // Slots 1 to 10 carry a picture, and every slot above 10 is fully transparent.
    EXPECT_EQ(blank, slot > 10) << slot;
  }
}

// The test expects the reading to be a default-constructed LockStates, that is, all states
// unknown.
TEST(LockIndicators, UnknownWithoutAnXServer) { EXPECT_EQ(noxa::shell::ReadLockStates(), noxa::shell::LockStates{}); }

}  // namespace
