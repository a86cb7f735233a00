#pragma once
// The one viewer state of the process.

namespace noxa {

struct ViewerState;

// Made on first use and never destroyed: the viewer state and the display
// objects it holds end with the process.
ViewerState& TheViewerState();

}  // namespace noxa
