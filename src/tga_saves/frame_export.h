#pragma once
// The work both export commands share: one frame of the open file, decoded
// again at 24 bits into a buffer of its own and written as a TGA file, and
// the notice shown over the view while exporting runs.

#include <cstdint>
#include <string>

#include "format/containers/frame_table.h"
#include "ports/user_interface.h"
#include "system_files/file_writer.h"

namespace noxa {

struct ViewerState;

// Writes the header and the pixels of `frame` (its size, flag and stream)
// as the TGA file `path`: whole at once, or into `batch`, whose Commit puts
// it in place. The pixel area is black wherever the decoder does not reach
// (no decoder for the file's VIDEO, a stream that ends early, a seek that
// fails). Reports its own failures and returns false after them: a frame
// that gets no buffer (too large, a negative side, memory short; nothing is
// written), and a write that fails (`diskFull` then tells a full disk).
bool ExportFrame(ViewerState& state, UserInterface& ui, const std::string& path, const FrameEntry& frame,
                 WriteBatch* batch, bool& diskFull);

// A failed write said as the saves have always said it: a file the writer
// refused (a folder, a write-protected file, one of other hard links, no
// room for a temporary file) as "Can`t create file. Skiping!", a full disk
// with `path`, anything else as "Can`t write file. Skiping!".
void ReportWriteFailure(const WriteResult& result, const std::string& path, UserInterface& ui);

// True when `path` is a TBF, TGP or TAF file by its signature (the open file
// among them), which an exported TGA or list never replaces.
bool IsFrameSetFile(const std::string& path);
// "NAME is a TBF, TGP or TAF file. Nothing saved!" for the file at `path`.
std::string FrameSetInTheWayText(const std::string& path);

// The saving notice: raised and painted before the long work starts, taken
// down and painted again when it ends.
void BeginSaving(ViewerState& state, UserInterface& ui);
void EndSaving(ViewerState& state, UserInterface& ui);

}  // namespace noxa
