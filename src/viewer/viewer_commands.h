#pragma once
// The commands that open a file, move between its frames and show what it
// holds. Each reports its own failures through the user interface.

#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// True when a file was chosen and could be opened for reading (whatever it
// then held); state.filePath names it.
bool OnFileOpen(ViewerState& state, UserInterface& ui);
// Open's steps after its dialog ended with OK on `chosen`; a caller that
// opens without the dialog prepares the background surface first, as Open
// does, or calls OpenFileWithoutDialog. Same result as OnFileOpen.
bool OpenChosenFile(ViewerState& state, UserInterface& ui, const ChosenFile& chosen);
// Open for a file named from outside the dialog (the command line, the
// recent-file list, a drop on the window, the folder's next file): the
// background surface, then OpenChosenFile.
bool OpenFileWithoutDialog(ViewerState& state, UserInterface& ui, const ChosenFile& file);
void OnNextFrame(ViewerState& state, UserInterface& ui);
void OnPrevFrame(ViewerState& state, UserInterface& ui);
void OnGotoFrame(ViewerState& state, UserInterface& ui);
// Go to frame's steps after its dialog gave `frame`: the same loading,
// messages and order, for anything else that picks a frame by its number.
void ShowFrameNumber(ViewerState& state, UserInterface& ui, int frame);
// The last frame of a frame set, as Go to frame would show it.
void OnLastFrame(ViewerState& state, UserInterface& ui);
void OnFileInfo(ViewerState& state, UserInterface& ui);
void OnFrameInfo(ViewerState& state, UserInterface& ui);
void OnDDrawInfo(ViewerState& state, UserInterface& ui);

// Makes the frame table row of currentFrame the picture on show.
void LoadFrame(ViewerState& state, UserInterface& ui);

}  // namespace noxa
