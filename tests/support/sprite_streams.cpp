/*
 * Makes repeatable sprite-like pixel streams. Each function seeds its own mt19937, and ForEachRun
 * draws alternating repeat and literal run lengths from it, while the encoder's callback draws
 * colours from the same generator, so one seed fixes the whole stream. The encoders differ only in
 * how a run becomes bytes.
 */
#include "support/sprite_streams.h"

#include <algorithm>
#include <random>

namespace noxa::test {
namespace {

// Calls emit(isRepeat, length) for runs that add up to `pixels`.
template <typename Emit>
void ForEachRun(int pixels, RunLengths runs, std::mt19937& random, Emit emit) {
  std::uniform_int_distribution<int> length(runs.shortest, runs.longest);
  bool repeat = random() & 1;
  for (int done = 0; done < pixels; repeat = !repeat) {
    // The last run is clipped so the runs sum to exactly `pixels`: 10 pixels with draws 7 and 6
    // give runs 7 and 3.
    const int count = std::min(length(random), pixels - done);
    emit(repeat, count);
    done += count;
  }
}

}  // namespace

Bytes SpriteStream16(int pixels, std::uint32_t seed, RunLengths runs) {
  std::mt19937 random(seed);
  Bytes out;
  ForEachRun(pixels, runs, random, [&](bool repeat, int count) {
    if (repeat) {
      PutLe16(out, count);
      PutLe16(out, int(random() & 0xFFFF));
    } else {
      // A negative count word marks a literal run, e.g. 5 literal pixels begin with 0xFFFB, then 5
      // colour words.
      PutLe16(out, -count);
      for (int i = 0; i < count; ++i) PutLe16(out, int(random() & 0xFFFF));
    }
  });
  return out;
}

Bytes SpriteRaw16(int pixels, std::uint32_t seed, RunLengths runs) {
  std::mt19937 random(seed);
  Bytes out;
  ForEachRun(pixels, runs, random, [&](bool repeat, int count) {
    const int colour = int(random() & 0xFFFF);
    for (int i = 0; i < count; ++i) PutLe16(out, repeat ? colour : int(random() & 0xFFFF));
  });
  return out;
}

Bytes SpriteStream8(int pixels, std::uint32_t seed, RunLengths runs) {
  std::mt19937 random(seed);
  Bytes out;
  ForEachRun(pixels, runs, random, [&](bool repeat, int count) {
    if (repeat) {
      out.push_back(std::uint8_t(count));
      out.push_back(std::uint8_t(random()));
    } else {
      for (int i = 0; i < count; ++i) {
        // Detail is written as one pair of count 1 per pixel.
        out.push_back(1);
        out.push_back(std::uint8_t(random()));
      }
    }
  });
  return out;
}

Palette SpritePalette(std::uint32_t seed) {
  std::mt19937 random(seed);
  Palette palette{};
  for (std::uint8_t& value : palette) value = std::uint8_t(random() & 63);
  return palette;
}

}  // namespace noxa::test
