#pragma once
// Wide decoding of run-length coded 5-6-5 words to 24-bit pixels straight
// from memory, for processors with byte permutes across 512-bit registers:
// a literal run's words are widened 32 at a time and a repeat run is laid
// down 21 pixels a store, so that the short runs of sprites cost few
// instructions each.

#include <cstdint>

#include "format/decoding/processor_paths.h"

namespace noxa {

struct RunCursor {
  const std::uint8_t* in;
  std::uint8_t* out;
};

// Decodes whole runs from `at` and returns where it stopped: at the first run
// that [in, inEnd) does not hold with 64 bytes to spare, or for which
// [out, end) has too little room with 128 bytes to spare, so that the
// exact loops finish the frame. Nothing is written at or past `end`; bytes
// between the returned out and `end` may hold garbage, for the following
// runs to overwrite.
using CodedRunDecoder = RunCursor (*)(RunCursor at, const std::uint8_t* inEnd, std::uint8_t* end);

// The decoder to 3 bytes a pixel that the processor runs under `paths`, or
// null when there is none (other depths have none).
CodedRunDecoder CodedRunDecoderFor(int bytesPerPixel, PathChoice paths);

}  // namespace noxa
