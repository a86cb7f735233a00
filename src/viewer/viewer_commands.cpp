#include "viewer/viewer_commands.h"

#include "viewer/viewer_state.h"

namespace noxa {

// Placeholders until the viewer commands land: they do nothing and say nothing.
void OnFileOpen(ViewerState&, UserInterface&) {}
void OnNextFrame(ViewerState&, UserInterface&) {}
void OnPrevFrame(ViewerState&, UserInterface&) {}
void OnGotoFrame(ViewerState&, UserInterface&) {}
void OnFileInfo(ViewerState&, UserInterface&) {}
void OnFrameInfo(ViewerState&, UserInterface&) {}
void OnDDrawInfo(ViewerState&, UserInterface&) {}
void LoadFrame(ViewerState&, UserInterface&) {}

}  // namespace noxa
