#pragma once
// Walks a frame's pixel stream the way the decoders read it, without writing
// pixels, to tell how long the stream is and what is wrong with it.

#include <cstdint>

#include "viewer/file_stream.h"

namespace noxa {

struct StreamReport {
  std::int64_t bytes = 0;   // taken from the stream's start up to the frame's last pixel
  bool endedEarly = false;  // the file ended before the frame was full
  bool runPassesEnd = false;  // a run reached past the frame's last pixel (it is cut there)
};

// From the stream's current position, for a frame of `pixels` pixels.
StreamReport InspectStream16(FileStream& file, std::int64_t pixels, int compressed);
StreamReport InspectStream8(FileStream& file, std::int64_t pixels);

}  // namespace noxa
