#pragma once
// The viewer showing a frame set changed in memory. The changed set is shown
// through the very bytes a save of it would write: they take the place of the
// file's stream and frame table, so the view, the status line, the overview,
// the information dock, Copy and the TGA saves all read the changed set, as
// they read a file, while the information texts made at Open still describe
// the file as opened.

#include <cstdint>
#include <memory>
#include <vector>

#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// Shows `bytes` (a whole TBF, TGP or TAF file) as the file on show: its frame
// table and palette are taken over, the frame on show stays where it was
// (the last one when the set has become shorter) and is loaded again. False,
// with nothing changed, when the bytes are no frame set.
bool ShowEditedFile(ViewerState& state, UserInterface& ui, std::shared_ptr<const std::vector<std::uint8_t>> bytes);

}  // namespace noxa
