/*
 * Decodes one frame either to 24-bit RGB or to its raw palette indices. DecodeToTrueColour has the
 * decoder write 565 words or indices into the tail of the RGB buffer itself. It then widens them
 * front to back in place, so a frame needs no second buffer. Both functions hand the decode report
 * to an optional caller pointer.
 */
#include "format/true_colour_picture.h"

#include "format/pixel_buffer.h"
#include "format/pixel_format.h"

namespace noxa {

std::optional<TrueColourPicture> DecodeToTrueColour(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                                                    DecodeReport* report) {
  if (!FrameSizeAllowed(frame.width, frame.height)) return std::nullopt;
  TrueColourPicture picture{frame.width, frame.height, {}};
  const std::size_t pixels = std::size_t(frame.width) * std::size_t(frame.height);
  try {
    // A failed allocation for a huge frame returns nothing instead of throwing out of the decode.
    picture.rgb.resize(pixels * 3);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // The decode's own words or indices go at the end of the picture's memory
  // and are widened forwards: pixel i is read before any write reaches it,
  // so no second buffer is needed.
  const bool paletted = set.video == kVideo8;
  // For 10 pixels the buffer has 30 bytes: 565 words take bytes 10 to 29, and indices take bytes
  // 20 to 29. Pixel i writes up to byte 3i+2, which stays below every later pixel's source bytes.
  const std::size_t from = paletted ? 2 * pixels : pixels;
  std::uint8_t* bytes = picture.rgb.data();
  const DecodeReport met =
      DecodeFrame(file, set, StreamOf(frame),
                  {paletted ? PixelFormat::Index8 : PixelFormat::Rgb565, frame.width, frame.height,
                   std::span<std::uint8_t>(bytes + from, picture.rgb.size() - from)});
  // The report is passed on before widening, and the pixels are converted even when the stream was
  // damaged.
  if (report) *report = met;
  for (std::size_t i = 0; i < pixels; ++i) {
    const TrueColour c =
        paletted ? PaletteEntryToTrueColour(set.palette, bytes[from + i])
                 : WordToTrueColour(std::uint16_t(bytes[from + 2 * i] | (bytes[from + 2 * i + 1] << 8)));
    bytes[3 * i] = c.red, bytes[3 * i + 1] = c.green, bytes[3 * i + 2] = c.blue;
  }
  return picture;
}

std::optional<std::vector<std::uint8_t>> DecodeToIndices(FileStream& file, const FrameSet& set,
                                                         const FrameEntry& frame, DecodeReport* report) {
  if (!FrameSizeAllowed(frame.width, frame.height)) return std::nullopt;
  std::vector<std::uint8_t> indices;
  try {
    indices.resize(std::size_t(frame.width) * std::size_t(frame.height));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  const DecodeReport met =
      DecodeFrame(file, set, StreamOf(frame), {PixelFormat::Index8, frame.width, frame.height, indices});
  if (report) *report = met;
  return indices;
}

}  // namespace noxa
