/*
 * Sets up the display once for the main frame window. SetUpDisplay creates the driver through the
 * platform and attaches it to the window, then TakeDisplayMode and MakePrimarySurfaceAndClipper
 * fill the shared ViewerState in that order, each stopping at its first failure. Every failure
 * goes through Fail, which shows a message box and returns false, so each step can fail in a
 * single return. Driver failures use the Stop icon and the driver caption; depth and surface
 * failures use the application's name and no icon.
 */
#include "display/display_setup.h"

#include <cstdio>

#include "viewer/viewer_state.h"

namespace noxa {
namespace {

constexpr const char* kDriverErrorCaption = "DDraw Error!";
constexpr const char* kDepthMessage =
    "Error! Can work only in 16bit color mode.\nSet 800x600 res with 16bit color mode & try again!\n";

bool Fail(UserInterface& ui, const char* text, const char* caption, MessageIcon icon) {
  ui.MessageBox(text, caption, icon);
  return false;
}

bool DriverFailure(UserInterface& ui, const char* text) {
  return Fail(ui, text, kDriverErrorCaption, MessageIcon::Stop);
}

bool SurfaceFailure(UserInterface& ui, const char* text) { return Fail(ui, text, kApplicationName, MessageIcon::None); }

// Reads the mode into the state; false (after its message) when the display
// cannot be read or is shallower than 16 bits per pixel.
bool TakeDisplayMode(ViewerState& state, UserInterface& ui) {
  DisplayMode mode;
  if (!state.directDraw->ReadDisplayMode(mode)) return DriverFailure(ui, "Error! Can`t Get Display Mode!");
  state.screenWidth = mode.width;
  state.screenHeight = mode.height;
  // Width and height are already in the state when a shallow depth is refused; bitsPerPixel and
  // both info texts then keep their earlier values.
  if (mode.bitsPerPixel < 16) return SurfaceFailure(ui, kDepthMessage);
  state.bitsPerPixel = mode.bitsPerPixel;
  state.ddrawInfoText = FormatDisplayInfo(mode);
  state.fileInfoText = "No opend files!";
  return true;
}

bool MakePrimarySurfaceAndClipper(ViewerState& state, UserInterface& ui) {
  state.primarySurface = state.directDraw->CreatePrimarySurface();
  // Each made object stays in the state when a later step fails, so a failed clipper still leaves
  // the primary surface set.
  if (!state.primarySurface) return SurfaceFailure(ui, "Error! Can`t create primary surface!");
  state.clipper = state.directDraw->CreateClipper();
  if (!state.clipper) return SurfaceFailure(ui, "Error! Can`t creat clipper!");
  // The clipper follows the main frame window, not the view.
  if (!state.clipper->SetWindow(state.mainFrameWindow)) return SurfaceFailure(ui, "Error! Can`t SetHWnd()");
  if (!state.primarySurface->SetClipper(*state.clipper)) return SurfaceFailure(ui, "Error! Can`t Set Clipper!");
  return true;
}

}  // namespace

std::string FormatDisplayInfo(const DisplayMode& mode) {
  char text[256];
  // snprintf cuts the text at 255 characters; masks print in hex without leading zeros, so a 5-6-5
  // mode reads "R:f800 G:7e0 B:1f A:0".
  std::snprintf(text, sizeof text, "-====== DDraw Info ======-\nWidth:%d\nHeight:%d\nR:%x G:%x B:%x A:%x\nBitperpix:%d",
                int(mode.width), int(mode.height), unsigned(mode.redMask), unsigned(mode.greenMask),
                unsigned(mode.blueMask), unsigned(mode.alphaMask), int(mode.bitsPerPixel));
  return text;
}

bool SetUpDisplay(ViewerState& state, DisplayPlatform& platform, UserInterface& ui, WindowHandle mainFrameWindow) {
  state.mainFrameWindow = mainFrameWindow;
  state.directDraw = platform.CreateDriver();
  if (!state.directDraw) return DriverFailure(ui, "Error! Can`t Create DDraw!");
  if (!state.directDraw->AttachToWindow(mainFrameWindow)) {
    return DriverFailure(ui, "Error! Can`t Set Cooperative Level!");
  }
  // && stops at the first false, so surfaces are made only after the mode passed the 16-bit check.
  return TakeDisplayMode(state, ui) && MakePrimarySurfaceAndClipper(state, ui);
}

}  // namespace noxa
