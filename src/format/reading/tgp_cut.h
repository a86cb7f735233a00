#pragma once
// A TGP file cut short: its offset table is at the end, so what a cut file
// holds there is pixel data, and the offsets read from it point anywhere.
// The frames are written one after the other from byte 8, so following them
// from the start finds where the cut falls.

#include <optional>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/containers/frame_table.h"

namespace noxa {

struct TgpCut {
  enum class Part { Header, Stream, Table };
  Part part = Part::Header;
  int frame = 0;                 // the frame whose header or stream the end falls in; Table: the count
  std::vector<FrameEntry> rows;  // the frames found whole or cut, in order; the rest are missing
};

// The cut, when the frames followed from byte 8 run past the file's end or
// leave no room for the offset table of `count` rows; nothing when they end
// where the table starts, as in a whole file, or where a table of the frames
// found fills the rest (a whole file whose count is wrong).
std::optional<TgpCut> FindTgpCut(FileStream& file, int count);

// The frames of a whole file whose count says more than it holds
// (`count`), in the order they lie: followed from byte 8 they end where a
// table of as many rows fills the rest, so the file's last rows are their
// table and the rows before those are read from its pixels. Nothing for any
// other file, whole or cut.
std::optional<std::vector<FrameEntry>> TgpFramesHeld(FileStream& file, int count);

}  // namespace noxa
