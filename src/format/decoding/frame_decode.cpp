/*
 * Turns one frame into a Picture. Rgb24 and Rgba32 are made by decoding the set's stored values
 * (5-6-5 words, or palette indices) into the tail of the picture's own bytes and widening them
 * forwards into red, green, blue order. Every other format is decoded straight into the picture by
 * DecodeFrame. An allocation refusal returns at once with an empty report.
 */
#include "format/decoding/frame_decode.h"

#include "format/decoding/key_colour.h"

namespace noxa {
namespace {

// The set's own values (16-bit words, or a paletted set's indices) are
// decoded into the end of the picture's memory and widened forwards into
// true colour: pixel i is read before any write reaches it, so no second
// buffer is needed.
template <int Bytes>
DecodeReport DecodeTrueColour(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                              const DecodeOptions& options, Picture& picture) {
  const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
  const bool paletted = set.video == kVideo8;
  // Stored values fill the last bytes. For 10 pixels as Rgba32 from 16-bit words, from = 20: pixel
  // 3's word sits at bytes 26-27 and is widened into bytes 12-15.
  const std::size_t from = pixels * (paletted ? Bytes - 1 : Bytes - 2);
  std::uint8_t* bytes = picture.bytes.data();
  // DecodeFrame zeroes whatever the stream does not reach, so pixels after an early end are
  // widened from a stored 0.
  const DecodeReport report =
      DecodeFrame(file, set, StreamOf(frame),
                  {paletted ? PixelFormat::Index8 : PixelFormat::Rgb565, picture.width, picture.height,
                   std::span<std::uint8_t>(bytes + from, picture.bytes.size() - from), options.paths});
  // Alpha is keyed only in Rgba32, when a clear key is given and the set's VIDEO has one; the key
  // is compared with the raw stored word or index.
  const bool keyed = Bytes == 4 && options.clearKey && HasKey(set.video);
  const std::uint32_t key = options.clearKey.value_or(0);
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t stored =
        paletted ? bytes[from + i] : std::uint32_t(bytes[from + 2 * i] | (bytes[from + 2 * i + 1] << 8));
    const TrueColour c = paletted ? PaletteEntryToTrueColour(set.palette, std::uint8_t(stored))
                                  : WordToTrueColour(std::uint16_t(stored));
    std::uint8_t* to = bytes + Bytes * i;
    to[0] = c.red, to[1] = c.green, to[2] = c.blue;
    if constexpr (Bytes == 4) to[3] = keyed && stored == key ? 0 : 255;
  }
  return report;
}

}  // namespace

DecodedPicture DecodePicture(FileStream& file, const FrameSet& set, const FrameEntry& frame, PixelFormat format,
                             const DecodeOptions& options) {
  DecodedPicture decoded;
  decoded.refusal = AllocatePicture(decoded.picture, format, frame.width, frame.height);
  // On refusal the report stays default and no decode is attempted.
  if (decoded.refusal != PictureRefusal::None) return decoded;
  Picture& picture = decoded.picture;
  switch (format) {
    case PixelFormat::Rgb24: decoded.report = DecodeTrueColour<3>(file, set, frame, options, picture); break;
    case PixelFormat::Rgba32: decoded.report = DecodeTrueColour<4>(file, set, frame, options, picture); break;
    default:
      decoded.report =
          DecodeFrame(file, set, StreamOf(frame), {format, frame.width, frame.height, picture.bytes, options.paths});
      break;
  }
  return decoded;
}

}  // namespace noxa
