/*
 * Keeps the single viewer state of the process, created on first call.
 */
#include "app/viewer_state_instance.h"

#include "viewer/viewer_state.h"

namespace noxa {

ViewerState& TheViewerState() {
  static ViewerState* const state = new ViewerState();
  return *state;
}

}  // namespace noxa
