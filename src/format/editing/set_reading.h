#pragma once
// The reading view of an edited set: each frame's row and picture id as
// the set is read without a save, kept beside the list of frames and
// changed with it. Inside the editing model only; the pieces a reading
// reads and the places of new frames are laid out in set_reading.cpp.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "format/editing/edited_frame.h"
#include "format/editing/shared_sequence.h"

namespace noxa::editing {

// A frame's row where the set is read without a save: a stored frame's
// header and stream lie where the file holds them, a new frame's at its
// own place past the file's bytes (a TBF's new picture after the file's
// header).
FrameEntry ReadingRowOf(const EditFrame& frame, ImageFormat container);

// What a new frame takes of the reading's places: its header (a TGP's),
// its stream and a byte that reads as the end of the stream.
std::int64_t ReadingSpanOf(const EditFrame& frame, ImageFormat container);

// What a frame adds at most to a save: a header or record, a table entry,
// its bytes.
std::int64_t SaveWeightOf(const EditFrame& frame);

// The frames' rows and picture ids as the set is read without a save, and
// what the set's new frames and save weight are, kept beside the list of
// handles and changed with it: a change costs what it changed, and a
// reading of the set shares what did not change.
struct FrameIndex {
  ImageFormat container = ImageFormat::None;
  SharedSequence<FrameEntry> rows;
  SharedSequence<std::uint64_t> pictures;
  std::int64_t weight = 0;
  std::size_t coded = 0;  // frames with a nonzero pakFlag
  // The new frames in the set, each with the number of its rows.
  struct Made {
    FrameHandle frame;
    std::size_t rows = 0;
  };
  std::unordered_map<const EditFrame*, Made> made;
  bool madeChanged = true;  // since the reading's pieces were last laid out

  static FrameIndex Of(const SharedSequence<FrameHandle>& frames, ImageFormat container);
  // Rows [at, at + out's size) become those of `in`.
  void Splice(std::size_t at, std::span<const FrameHandle> out, std::span<const FrameHandle> in);

 private:
  void Count(const FrameHandle& frame, bool in);
};

// Frames [at, at + out's size) become `in`, and their index with them.
void Apply(SharedSequence<FrameHandle>& frames, FrameIndex& index, std::size_t at, const std::vector<FrameHandle>& out,
           const std::vector<FrameHandle>& in);

}  // namespace noxa::editing
