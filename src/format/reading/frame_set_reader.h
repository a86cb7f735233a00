#pragma once
// The one reader of the three containers. It follows a TGP cut short frame
// by frame through the decoders to find where the cut falls, so it sits
// above them.

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/reading/frame_set_reader.h"

namespace noxa {

// Reads the whole container from its signature on. Reading never goes past
// the file's bytes; what it cannot read stays zero and is named in problems.
FrameSet ReadFrameSet(FileStream& file);

}  // namespace noxa
