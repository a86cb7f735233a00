#pragma once
// The viewer showing a frame set changed in memory. The changed set is read
// straight from the editing model, laid out as a file (the file's bytes and
// the new frames' streams, no save made): it takes the place of the file's
// stream and frame table, so the view, the status line, the overview, the
// information dock, Copy and the TGA saves all read the changed set, as
// they read a file, while the information texts made at Open still describe
// the file as opened.

#include <cstdint>
#include <memory>
#include <vector>

#include "format/editing/edited_frame_set.h"
#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// Shows `set` as it stands, read through `reading` (its Reading()), as the
// file on show: its frame table and palette
// are taken over, the frame on show stays where it was (the last one when
// the set has become shorter) and is loaded again.
void ShowEditedSet(ViewerState& state, UserInterface& ui, const EditedFrameSet& set, FrameSetReading reading);

// Shows the set just saved as `bytes`, which the file on disk now holds, as
// reading that file shows it (its frame table, where each frame now lies,
// and what the reader finds), keeping the frame on show and the ids of the
// frames' pixels (the saved frames are the set's, in its order).
void ShowSavedSet(ViewerState& state, UserInterface& ui, std::shared_ptr<const std::vector<std::uint8_t>> bytes);

// Shows the file as Open showed it, before any change: its bytes, and the
// frame set Open made of them (`opened`: its count, table, problems and
// palette as they were), keeping the frame on show where the table has it.
// What Discard, and Undo of every change, give back.
void ShowFileAsOpened(ViewerState& state, UserInterface& ui, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                      const FrameSet& opened);

}  // namespace noxa
