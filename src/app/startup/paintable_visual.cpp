/*
 * Picks a visual for Qt on X displays whose default visual is PseudoColor. ReadXScreen reads the
 * visuals of the screen that the display name selects from the connection setup, and the result
 * keeps that connection open. PaintableVisualArguments turns the screen into Qt's -visual
 * arguments. GrayScaleVisualNamed then tells whether those arguments name a GrayScale visual on
 * the same screen.
 */
#include "app/startup/paintable_visual.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef NOXA_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace noxa::shell {

// All of `offered` is searched for GrayScale before TrueColor, and only at the default's depth;
// within a class the first match wins. Example: a PseudoColor default at depth 8 with TrueColor 24
// (0x21) and GrayScale 8 (0x22) offered gives 0x22; with only the TrueColor 24 visual it gives
// none.
std::optional<unsigned long> PaintableVisual(const VisualInfo& defaultVisual, std::span<const VisualInfo> offered) {
  if (defaultVisual.visualClass != VisualClass::kPseudoColor) return std::nullopt;
  for (VisualClass wanted : {VisualClass::kGrayScale, VisualClass::kTrueColor}) {
    for (const VisualInfo& visual : offered) {
      if (visual.visualClass == wanted && visual.depth == defaultVisual.depth) return visual.id;
    }
  }
  return std::nullopt;
}

namespace {

// Qt draws on X when its first platform is xcb: the check names Qt the
// platform it found when Qt's first would not start.
bool DrawsOnX(const DisplayEnvironment& environment) {
  const std::vector<std::string> order = QtPlatformOrder(environment);
  // rfind at position 0 is a prefix test, so any platform name starting with xcb counts; an empty
  // display name means no drawing on X.
  return !order.empty() && order.front().rfind("xcb", 0) == 0 && !environment.display.empty();
}

bool NamesAVisual(int argc, char** argv) {
  // Starts at 1 to skip the program name; only the exact word -visual counts, not a joined or
  // doubled-dash form.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-visual") == 0) return true;
  }
  return false;
}

}  // namespace

// xcb's class numbers run StaticGray (0) to DirectColor (5), as VisualClass.
std::optional<ScreenVisuals> ReadXScreen(const std::string& name) {
#ifdef NOXA_HAVE_XCB
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(name.c_str(), &screenNumber);
  if (xcb_connection_has_error(connection) != 0) {
    // xcb_connect hands back a connection object even when it fails, and that object still has to
    // be released.
    xcb_disconnect(connection);
    return std::nullopt;
  }
  std::optional<ScreenVisuals> read;
  // From here the connection closes when the last copy of held goes: at return when no screen is
  // read, otherwise when the caller drops the result.
  std::shared_ptr<void> held(connection, [](void* open) { xcb_disconnect(static_cast<xcb_connection_t*>(open)); });
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // screenNumber comes from the display name; a number past the last screen leaves rem at 0 and
  // the result empty.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem > 0) {
    const xcb_screen_t& screen = *screens.data;
    read.emplace();
    read->connection = held;
    // TrueColor is provisional: the class is replaced by that of the listed visual whose id is the
    // root visual; if none is listed it stays TrueColor, which PaintableVisual leaves alone.
    read->defaultVisual = {screen.root_visual, VisualClass::kTrueColor, screen.root_depth};
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0; xcb_depth_next(&depths)) {
      for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals)) {
        // The depth is taken from the enclosing depth entry, so each visual carries the depth it
        // is offered at.
        const VisualInfo visual{visuals.data->visual_id, VisualClass(visuals.data->_class), depths.data->depth};
        read->visuals.push_back(visual);
        if (visual.id == screen.root_visual) read->defaultVisual.visualClass = visual.visualClass;
      }
    }
  }
  return read;
#else
  // Nothing can be read: the display is taken as there, and as paintable.
  (void)name;
  // The default TrueColor class makes PaintableVisual return none, so no arguments are added.
  return ScreenVisuals{};
#endif
}

std::vector<std::string> PaintableVisualArguments(const DisplayEnvironment& environment, int argc, char** argv,
                                                  const std::optional<ScreenVisuals>& screen) {
  if (!DrawsOnX(environment) || NamesAVisual(argc, argv) || !screen) return {};
  const std::optional<unsigned long> chosen = PaintableVisual(screen->defaultVisual, screen->visuals);
  if (!chosen) return {};
  char id[32];
  // Written in hex with 0x: id 34 gives "0x22".
  std::snprintf(id, sizeof id, "0x%lx", *chosen);
  return {"-visual", id};
}

std::optional<unsigned long> GrayScaleVisualNamed(std::span<const std::string> arguments,
                                                  const std::optional<ScreenVisuals>& screen) {
  if (!screen || arguments.size() != 2 || arguments[0] != "-visual") return std::nullopt;
  // Base 16 accepts the 0x prefix written above, so "0x22" reads back as 34; text that is not hex
  // reads as 0.
  const unsigned long id = std::strtoul(arguments[1].c_str(), nullptr, 16);
  for (const VisualInfo& visual : screen->visuals) {
    if (visual.id == id && visual.visualClass == VisualClass::kGrayScale) return id;
  }
  return std::nullopt;
}

}  // namespace noxa::shell
