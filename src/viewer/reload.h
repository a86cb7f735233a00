#pragma once
// Reload: the file on show read again, as another program may have written
// it since (noxatool pack into the file on show, an editor's save).

#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// Opens the file of the last Open again through Open's own steps and
// messages, then shows the frame that was on show when the new file still
// has it. Nothing happens before a file was opened.
void OnReloadFile(ViewerState& state, UserInterface& ui);

}  // namespace noxa
