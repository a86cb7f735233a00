#pragma once
// The work both export commands share: one frame of the open file, decoded
// again at 24 bits into a buffer of its own and written as a TGA file, and
// the notice shown over the view while exporting runs.

#include <cstdint>

#include "format/frame_table.h"
#include "format/output_file.h"
#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// Writes the header and the pixels of `frame` (its size, flag and stream)
// to `out` and closes it. The pixel area is black wherever the decoder does
// not reach (no decoder for the file's VIDEO, a stream that ends early, a
// seek that fails). Reports
// its own failures and returns false after them: a frame that gets no
// buffer (too large, a negative side, memory short; nothing is written),
// and a write that fails (out.DiskFull() tells a full disk).
bool ExportFrame(ViewerState& state, UserInterface& ui, OutputFile& out, const FrameEntry& frame);

// True when `out` is open; otherwise reports "Can`t create file. Skiping!",
// or a full disk.
bool CheckCreated(const OutputFile& out, UserInterface& ui);

// The saving notice: raised and painted before the long work starts, taken
// down and painted again when it ends.
void BeginSaving(ViewerState& state, UserInterface& ui);
void EndSaving(ViewerState& state, UserInterface& ui);

}  // namespace noxa
