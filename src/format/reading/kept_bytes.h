#pragma once
// A packed file given back the bytes of its source that no decoder reads:
// the file header's and each frame header's unread bytes, and a VIDEO 16
// TAF's palette, which modders use for hot spots, flags and notes. Only the
// pixels then tell a repacked file from the one it was exported from.

#include <cstdint>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"

namespace noxa {

// Copies into `packed` (a whole TBF, TGP or TAF file) the unread bytes of
// `source`, frame by frame for the frames both have. Nothing is copied when
// the two are not the same kind of container; a palette only when neither
// file's VIDEO reads it. Returns how many bytes were copied.
std::size_t KeepUnreadBytes(std::vector<std::uint8_t>& packed, FileStream& source, const FrameSet& sourceSet);

}  // namespace noxa
