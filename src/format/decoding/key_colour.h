#pragma once
// The key colour: the value whose pixels the viewer can show as transparent,
// as a set stores it, a 5-6-5 word in a 16-bit set, a palette index in a
// paletted one. The viewer starts with these until the user picks others.

#include <cstdint>

#include "format/containers/frame_set.h"
#include "format/pixels/pixel_format.h"

namespace noxa {

inline constexpr std::uint16_t kDefaultWordKey = 0xF81F;  // magenta
inline constexpr std::uint8_t kDefaultIndexKey = 0;

// Only 16-bit and paletted sets have pixels a key can be compared with.
constexpr bool HasKey(int video) { return video == kVideo16 || video == kVideo8; }

constexpr std::uint32_t DefaultKey(int video) { return video == kVideo8 ? kDefaultIndexKey : kDefaultWordKey; }

// The key in true colour: its word widened, or its palette entry's colour.
constexpr TrueColour KeyTrueColour(const FrameSet& set, std::uint32_t key) {
  return set.video == kVideo8 ? PaletteEntryToTrueColour(set.palette, std::uint8_t(key))
                              : WordToTrueColour(std::uint16_t(key));
}

}  // namespace noxa
