#include "display/display_setup.h"

#include "viewer/viewer_state.h"

namespace noxa {

bool SetUpDisplay(ViewerState& state, DisplayPlatform& platform, UserInterface& ui, WindowHandle mainFrameWindow) {
  (void)state, (void)platform, (void)ui, (void)mainFrameWindow;
  return true;  // placeholder until the display set-up lands
}

}  // namespace noxa
