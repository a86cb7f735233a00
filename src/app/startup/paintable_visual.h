#pragma once
// On an 8-bit X display whose default visual is PseudoColor, Qt draws its
// windows in colours that are not set up in the colormap, so the depth
// message and "Failed to create empty document." cannot be read. Qt paints a
// GrayScale visual, or a TrueColor one, correctly; the program asks Qt for one
// by itself through Qt's own -visual option.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/startup/display_presence.h"

namespace noxa::shell {

// X11 visual classes, in Xlib's order (its macros take the plain names).
enum class VisualClass { kStaticGray, kGrayScale, kStaticColor, kPseudoColor, kTrueColor, kDirectColor };

struct VisualInfo {
  unsigned long id = 0;
  VisualClass visualClass = VisualClass::kTrueColor;
  int depth = 0;
};

// The visual to ask Qt for when `defaultVisual` is a PseudoColor one: a
// GrayScale visual of its depth, else a TrueColor one of its depth; none when
// the default is paintable or nothing better is offered.
std::optional<unsigned long> PaintableVisual(const VisualInfo& defaultVisual, std::span<const VisualInfo> offered);

// What an X display's first screen offers: its default visual and every
// visual of every depth.
struct ScreenVisuals {
  VisualInfo defaultVisual;
  std::vector<VisualInfo> visuals;
  // The connection the screen was read through, closed when the last copy
  // goes. Kept until Qt has its own: an X server that loses its last client
  // resets, and Qt connecting during the reset cannot start.
  std::shared_ptr<void> connection{};
};

// Connects to the X display `name` and reads its screen from what the server
// sends when the connection is made (no request is sent); none when the
// display cannot be opened. Built without xcb, a screen of no visuals.
std::optional<ScreenVisuals> ReadXScreen(const std::string& name);

// The arguments to add for Qt ("-visual" and the id) when the program will
// draw on the X display whose `screen` was read; empty when none are
// needed, when the arguments already name a visual, when another platform is
// used, or when the screen could not be read.
std::vector<std::string> PaintableVisualArguments(const DisplayEnvironment& environment, int argc, char** argv,
                                                  const std::optional<ScreenVisuals>& screen);

// The GrayScale visual those arguments name on `screen`; none when they name
// none, or another class (a GrayScale visual needs its colormap filled: see
// GreyColormap).
std::optional<unsigned long> GrayScaleVisualNamed(std::span<const std::string> arguments,
                                                  const std::optional<ScreenVisuals>& screen);

}  // namespace noxa::shell
