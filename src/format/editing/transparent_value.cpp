/*
 * Turns a chosen clear colour into the value a set stores: a packed 16-bit word unless the set is
 * kVideo8, otherwise the first matching palette index.
 */
#include "format/editing/transparent_value.h"

#include "format/pixel_format.h"

namespace noxa {

std::optional<std::uint32_t> StoredTransparent(const EditedFrameSet& set, TrueColour colour) {
  if (set.Video() != kVideo8) {
    return std::uint32_t(((colour.red & 0xF8) << 8) | ((colour.green & 0xFC) << 3) | (colour.blue >> 3));
  }
  const Palette& palette = set.CurrentPalette();
  for (int entry = 0; entry < 256; ++entry) {
    const TrueColour c = PaletteEntryToTrueColour(palette, std::uint8_t(entry));
    // Only the top six bits of each channel are compared, so the low two bits never decide a
    // match.
    if (c.red >> 2 == colour.red >> 2 && c.green >> 2 == colour.green >> 2 && c.blue >> 2 == colour.blue >> 2) {
      return std::uint32_t(entry);
    }
  }
  return std::nullopt;
}

}  // namespace noxa
