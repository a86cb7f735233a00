#pragma once
// The display set-up, run once while the view is being created.

#include <string>

#include "ports/display_driver.h"
#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// Opens the display driver for the main frame window, reads the display
// mode, refuses a depth below 16 bits, writes the display information text
// and makes the primary surface with its clipper. Every failure shows its
// message (no owner window) and returns false: the view is then not made.
// Whatever was made before a failure stays in the state.
bool SetUpDisplay(ViewerState& state, DisplayPlatform& platform, UserInterface& ui, WindowHandle mainFrameWindow);

// The text of the "DDraw Info" box for a display mode.
std::string FormatDisplayInfo(const DisplayMode& mode);

}  // namespace noxa
