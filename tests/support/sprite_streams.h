#pragma once
// Pixel streams shaped like real game sprites, made from a fixed seed: runs
// of one colour (background, outlines, flat fills) between literal stretches
// of a few to a few dozen pixels. Each gives exactly `pixels` pixels, so it
// ends its last run at the frame's end as well-formed data does.

#include <cstdint>

#include "support/fixtures.h"

namespace noxa::test {

struct RunLengths {
  int shortest = 3;
  int longest = 40;
};

// A run-length coded 16-bit stream: repeat runs and literal runs, alternating
// at random, of random 5-6-5 colours.
Bytes SpriteStream16(int pixels, std::uint32_t seed, RunLengths runs = {});

// A raw 16-bit stream of the same picture's kind: the pixels of SpriteStream16.
Bytes SpriteRaw16(int pixels, std::uint32_t seed, RunLengths runs = {});

// An 8-bit stream of (count, index) pairs: repeat pairs, and stretches of
// single-pixel pairs where a sprite has detail. Runs must stay below 256.
Bytes SpriteStream8(int pixels, std::uint32_t seed, RunLengths runs = {});

// A palette of random 6-bit values.
Palette SpritePalette(std::uint32_t seed);

}  // namespace noxa::test
