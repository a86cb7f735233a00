#pragma once
// Wide decoding of (count, palette index) pairs straight from memory, for
// processors with byte-table lookups in vector registers, and in
// WebAssembly's vectors. Sprites hold long stretches of single-pixel pairs;
// these are looked up and stored many at a time, and the pair that ends a
// stretch is filled with wide stores.

#include <cstddef>
#include <cstdint>

#include "format/containers/frame_table.h"
#include "format/decoding/processor_paths.h"

namespace noxa {

// The palette at one output depth: each colour packed as in pixel_convert.h,
// and its bytes in planes (16 bits: low, high; 24 and 32: blue, green, red).
struct PairTables {
  PairTables(const Palette& palette, int bytesPerPixel);
  alignas(64) std::uint8_t planes[3][256];
  std::uint32_t pixels[256];
};

struct PairCursor {
  const std::uint8_t* in;
  std::uint8_t* out;
};

// Decodes whole pairs from `at` and returns where it stopped: before the
// last 128 bytes of [in, inEnd), or where [out, end) has too little room left
// for the widest block and run, so the plain loop finishes the frame. Nothing
// is written at or past `end`; bytes between the returned out and `end` may
// hold garbage, for the following pairs to overwrite.
using PairBlockDecoder = PairCursor (*)(PairCursor at, const std::uint8_t* inEnd, std::uint8_t* end,
                                        const PairTables& tables);

// The decoder for 2, 3 or 4 bytes per pixel that the processor runs under
// `paths`, or null when there is none.
PairBlockDecoder PairBlockDecoderFor(int bytesPerPixel, PathChoice paths);

}  // namespace noxa
