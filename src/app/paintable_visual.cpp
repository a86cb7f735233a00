/*
 * Works out whether the program should ask Qt for a different X visual, and returns it as a
 * command-line argument pair. It acts only when the program would draw on X and no "-visual"
 * argument was given. In that case it opens the display and reads the default screen's visuals. If
 * the default visual is PseudoColor, it picks a GrayScale visual of the same depth, or failing
 * that a TrueColor one, and returns "-visual" with that visual's id. In every other case, and in
 * builds without X11, it returns no arguments.
 */
#include "app/paintable_visual.h"

#include <cstdio>
#include <cstring>

#ifdef NOXA_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace noxa::shell {

std::optional<unsigned long> PaintableVisual(const VisualInfo& defaultVisual, std::span<const VisualInfo> offered) {
  // Only a PseudoColor default is replaced; a default of any other class is drawn on as it stands.
  if (defaultVisual.visualClass != VisualClass::kPseudoColor) return std::nullopt;
  // GrayScale is looked for over the whole list before TrueColor is tried. So a same-depth
  // GrayScale listed after a same-depth TrueColor still wins.
  for (VisualClass wanted : {VisualClass::kGrayScale, VisualClass::kTrueColor}) {
    for (const VisualInfo& visual : offered) {
      if (visual.visualClass == wanted && visual.depth == defaultVisual.depth) return visual.id;
    }
  }
  return std::nullopt;
}

namespace {

bool DrawsOnX(const DisplayEnvironment& environment) {
  const std::string& platform =
      !environment.platformArgument.empty() ? environment.platformArgument : environment.qpaPlatform;
  // rfind at position 0 is a prefix test, so "xcb:option" counts as X as well.
  const bool xcb = platform.rfind("xcb", 0) == 0;
  // A platform named by "-platform" or QT_QPA_PLATFORM that is not xcb means the program does not
  // draw on X.
  if (!platform.empty() && !xcb) return false;
  // When no platform is named, a set WAYLAND_DISPLAY is taken to mean the program is not on X.
  if (!xcb && !environment.waylandDisplay.empty()) return false;
  return !environment.display.empty();
}

bool NamesAVisual(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // A visual the user named is left alone, so no second "-visual" is added.
    if (std::strcmp(argv[i], "-visual") == 0) return true;
  }
  return false;
}

#ifdef NOXA_HAVE_X11
// Xlib's class numbers run StaticGray (0) to DirectColor (5), as VisualClass.
std::vector<VisualInfo> ScreenVisuals(Display* display, int screen) {
  XVisualInfo pattern{};
  pattern.screen = screen;
  int count = 0;
  XVisualInfo* found = XGetVisualInfo(display, VisualScreenMask, &pattern, &count);
  std::vector<VisualInfo> visuals;
  for (int i = 0; i < count; ++i) {
    visuals.push_back({found[i].visualid, VisualClass(found[i].c_class), found[i].depth});
  }
  // The null check guards XFree for the case where no visual info was returned.
  if (found != nullptr) XFree(found);
  return visuals;
}
#endif

}  // namespace

std::vector<std::string> PaintableVisualArguments(const DisplayEnvironment& environment, int argc, char** argv) {
  if (!DrawsOnX(environment) || NamesAVisual(argc, argv)) return {};
#ifdef NOXA_HAVE_X11
  Display* display = XOpenDisplay(environment.display.c_str());
  if (display == nullptr) return {};
  const int screen = DefaultScreen(display);
  Visual* standard = DefaultVisual(display, screen);
  const std::vector<VisualInfo> visuals = ScreenVisuals(display, screen);
  // The class starts as TrueColor until the loop finds the default's id among the screen's
  // visuals. If the id is never found, the default counts as not PseudoColor and nothing is
  // chosen.
  VisualInfo defaultVisual{XVisualIDFromVisual(standard), VisualClass::kTrueColor, DefaultDepth(display, screen)};
  for (const VisualInfo& visual : visuals) {
    if (visual.id == defaultVisual.id) defaultVisual.visualClass = visual.visualClass;
  }
  // Only ids, classes and depths are kept from here on, so the display can be closed before the
  // choice is made.
  XCloseDisplay(display);
  const std::optional<unsigned long> chosen = PaintableVisual(defaultVisual, visuals);
  if (!chosen) return {};
  char id[32];
  // For example, id 0x21 becomes "0x21"; 32 bytes hold any unsigned long written in hex.
  std::snprintf(id, sizeof id, "0x%lx", *chosen);
  return {"-visual", id};
#else
  return {};
#endif
}

}  // namespace noxa::shell
