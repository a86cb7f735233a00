/*
 * Decodes one frame into a true-colour picture with an alpha byte a pixel, in a single buffer, and
 * clears pixels of a chosen colour afterwards. DecodeToRgba sizes the picture first, lets
 * DecodeFrame write the stored indices or 16-bit words into the tail of that same buffer, then
 * widens them front to back into four bytes each. Alpha comes from the optional key, compared
 * against the stored value. ClearColour works on any finished RgbaPicture, zeroing alpha where the
 * colour matches at 5-6-5 precision.
 */
#include "format/rgba_picture.h"

#include "format/key_colour.h"
#include "format/pixel_buffer.h"

namespace noxa {

std::optional<RgbaPicture> DecodeToRgba(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                        std::optional<std::uint32_t> clearKey, DecodeReport* report) {
  if (!FrameSizeAllowed(frame.width, frame.height)) return std::nullopt;
  RgbaPicture picture{frame.width, frame.height, {}};
  const std::size_t pixels = std::size_t(frame.width) * std::size_t(frame.height);
  try {
    // A frame too large to allocate gives no picture rather than an exception.
    picture.rgba.resize(pixels * 4);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // The stored words or indices go at the end of the picture's memory and
  // are widened forwards: pixel i is read before any write reaches it, so no
  // second buffer is needed.
  const bool paletted = set.video == kVideo8;
  // Example: 10 paletted pixels take 40 bytes with indices at bytes 30 to 39; pixel 9 writes bytes
  // 36 to 39 only after reading byte 39.
  const std::size_t from = paletted ? 3 * pixels : 2 * pixels;
  std::uint8_t* bytes = picture.rgba.data();
  const DecodeReport met =
      DecodeFrame(file, set, StreamOf(frame),
                  {paletted ? PixelFormat::Index8 : PixelFormat::Rgb565, frame.width, frame.height,
                   std::span<std::uint8_t>(bytes + from, picture.rgba.size() - from)});
  if (report) *report = met;
  // The key is compared with the stored index or word, not the widened colour, and only when the
  // set's video has a key.
  const bool keyed = clearKey && HasKey(set.video);
  const std::uint32_t key = clearKey.value_or(0);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t stored =
        paletted ? bytes[from + i] : std::uint32_t(bytes[from + 2 * i] | (bytes[from + 2 * i + 1] << 8));
    const TrueColour c = paletted ? PaletteEntryToTrueColour(set.palette, std::uint8_t(stored))
                                  : WordToTrueColour(std::uint16_t(stored));
    bytes[4 * i] = c.red, bytes[4 * i + 1] = c.green, bytes[4 * i + 2] = c.blue;
    bytes[4 * i + 3] = keyed && stored == key ? 0 : 255;
  }
  return picture;
}

void ClearColour(RgbaPicture& picture, TrueColour colour) {
  std::uint8_t* pixel = picture.rgba.data();
  for (std::size_t i = 0; i < picture.rgba.size() / 4; ++i, pixel += 4) {
    // Only alpha changes, so the colour stays under the clear pixel.
    if (SameStoredColour({pixel[0], pixel[1], pixel[2]}, colour)) pixel[3] = 0;
  }
}

}  // namespace noxa
