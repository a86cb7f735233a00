#pragma once
// The commands that open a file, move between its frames and show what it
// holds. Each reports its own failures through the user interface.

#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

void OnFileOpen(ViewerState& state, UserInterface& ui);
// Open's steps after its dialog ended with OK on `chosen`; a caller that
// opens without the dialog prepares the background surface first, as Open does.
void OpenChosenFile(ViewerState& state, UserInterface& ui, const ChosenFile& chosen);
void OnNextFrame(ViewerState& state, UserInterface& ui);
void OnPrevFrame(ViewerState& state, UserInterface& ui);
void OnGotoFrame(ViewerState& state, UserInterface& ui);
void OnFileInfo(ViewerState& state, UserInterface& ui);
void OnFrameInfo(ViewerState& state, UserInterface& ui);
void OnDDrawInfo(ViewerState& state, UserInterface& ui);

// Makes the frame table row of currentFrame the picture on show.
void LoadFrame(ViewerState& state, UserInterface& ui);

}  // namespace noxa
