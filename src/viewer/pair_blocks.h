#pragma once
// Wide decoding of (count, palette index) pairs straight from memory, for
// processors with byte-table lookups in vector registers. Sprites hold long
// stretches of single-pixel pairs; these are looked up and stored many at a
// time, and the pair that ends a stretch is filled with wide stores.

#include <cstddef>
#include <cstdint>

#include "viewer/frame_table.h"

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

// A block reads this many bytes from where it starts.
inline constexpr std::size_t kPairBlockInput = 66;

// The room a block may write into: a block may write this far past its start
// (never farther), and what it writes past its end is garbage that the next
// block or run overwrites.
constexpr std::size_t PairBlockReach(int bytesPerPixel) { return std::size_t(32 + 255) * bytesPerPixel + 128; }

// Decodes whole pairs from `at` for as long as [in, inEnd) holds
// kPairBlockInput bytes and [out, end) holds PairBlockReach bytes, and
// returns where it stopped. Bytes between the returned out and `end` may have
// been written with garbage.
using PairBlockDecoder = PairCursor (*)(PairCursor at, const std::uint8_t* inEnd, std::uint8_t* end,
                                        const PairTables& tables);

// The decoder for 2, 3 or 4 bytes per pixel that the processor runs, or null
// when it has none.
PairBlockDecoder PairBlockDecoderFor(int bytesPerPixel);

}  // namespace noxa
