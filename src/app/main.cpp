#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QLibraryInfo>

#include "app/startup/deferred_style_icons.h"
#include "app/startup/display_presence.h"
#include "app/startup/early_font_configuration.h"
#include "app/startup/frame_memory_reuse.h"
#include "app/startup/grey_colormap.h"
#include "app/startup/nox_app.h"
#include "app/startup/paintable_visual.h"
#include "app/startup/start_arguments.h"
#include "app/startup/start_trace.h"
#include "viewer/viewer_state.h"

namespace {

// Where Qt looks for its platform plugins, before QApplication is made.
std::vector<std::string> PlatformPluginFolders() {
  std::vector<std::string> folders;
  const QByteArray platformPath = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!platformPath.isEmpty()) folders.push_back(platformPath.toStdString());
  for (const QByteArray& path : qgetenv("QT_PLUGIN_PATH").split(':')) {
    if (!path.isEmpty()) folders.push_back(path.toStdString() + "/platforms");
  }
  folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms");
  return folders;
}

}  // namespace

int main(int argc, char** argv) {
  noxa::shell::StartTraceBegin();
  QStringList commandLine;
  for (int i = 1; i < argc; ++i) commandLine.append(QString::fromLocal8Bit(argv[i]));
  if (const auto text = noxa::shell::HelpOrVersionText(commandLine)) {
    std::fputs(text->c_str(), stdout);
    return 0;
  }
  noxa::shell::DisplayEnvironment environment = noxa::shell::CurrentDisplayEnvironment(argc, argv);
  // One xcb connection before Qt's own tells that the display is there and
  // brings its visuals in the server's first answer; a connection through
  // Xlib cost a dozen exchanges with a server that may be busy. It stays
  // open until Qt has connected (see ScreenVisuals::connection).
  std::optional<noxa::shell::ScreenVisuals> screen;
  const noxa::shell::DisplayProbes probes{
      .openX =
          [&screen](const std::string& name) {
            screen = noxa::shell::ReadXScreen(name);
            return screen.has_value();
          },
      .waylandPlugin = [] { return noxa::shell::HasWaylandPlugin(PlatformPluginFolders()); },
      .reachWayland = noxa::shell::CanConnectToSocket,
  };
  const noxa::shell::DisplayCheck check = noxa::shell::CheckDisplay(environment, argv[0], probes);
  if (check.message) {
    std::fputs(check.message->c_str(), stderr);
    return 1;
  }
  // When the platform Qt would try first cannot start, Qt is named the one
  // the check found, rather than failing through its list on its own.
  std::vector<std::string> platform;
  if (!check.platform.empty()) {
    platform = {"-platform", check.platform};
    environment.platformArgument = check.platform;
  }
  // Process-wide: it changes how glibc's malloc treats every large block of
  // the process, not only frames. That is wanted: the only large blocks this
  // program allocates over and over are its frame buffers and surfaces, and
  // it must run before anything allocates (see frame_memory_reuse.h).
  noxa::KeepFreedFrameMemory();
  noxa::shell::EarlyFontConfiguration fonts;
  noxa::shell::StartTrace("display checked");
  // Qt's arguments with a visual Qt can paint put in after the program name;
  // Qt takes them out again. They live as long as Qt may read them.
  std::vector<std::string> visual = noxa::shell::PaintableVisualArguments(environment, argc, argv, screen);
  std::vector<char*> arguments(argv, argv + argc);
  for (std::size_t i = 0; i < visual.size(); ++i) arguments.insert(arguments.begin() + 1 + i, visual[i].data());
  // Last, so that it wins over a "-platform" of the command line.
  for (std::string& argument : platform) arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  int count = int(arguments.size()) - 1;
  noxa::shell::StartTrace("visual chosen");
  QApplication application(count, arguments.data());
  noxa::shell::StartTrace("application made (platform plugin, X connection)");
  std::optional<noxa::shell::GreyColormap> greys;
  if (const auto grayScale = noxa::shell::GrayScaleVisualNamed(visual, screen)) greys.emplace(application, *grayScale);
  screen.reset();
  noxa::shell::StartTraceFollowEvents(application);
  fonts.Wait();
  noxa::shell::StartTrace("font configuration read");
  // The style's icons for buttons not on show are read when first drawn.
  QApplication::setStyle(new noxa::shell::DeferredStyleIcons(QApplication::style()));
  // The one viewer state of the run, destroyed with the window and before Qt.
  noxa::ViewerState state;
  CNOXApp app(state);
  const bool started = app.InitInstance(QApplication::arguments().mid(1));
  const int result = started ? QApplication::exec() : 1;
  app.ExitInstance();
  return result;
}
