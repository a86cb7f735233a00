#include "format/frame_decode.h"

#include <array>
#include <cstring>

#include "format/key_colour.h"

namespace noxa {
namespace {

// A colour as a picture's bytes hold it: red, green, blue, opaque.
using PixelBytes = std::array<std::uint8_t, 4>;

PixelBytes BytesOf(TrueColour colour) { return {colour.red, colour.green, colour.blue, 255}; }

using WordTable = std::array<PixelBytes, 65536>;

// Every 16-bit word's colour, made once (256 KB, filled where it lies: too
// large to pass through the stack).
const WordTable& WordColours() {
  static WordTable colours;
  static const bool made = [] {
    for (unsigned word = 0; word < colours.size(); ++word)
      colours[word] = BytesOf(WordToTrueColour(std::uint16_t(word)));
    return true;
  }();
  static_cast<void>(made);
  return colours;
}

// The set's own values (16-bit words, or a paletted set's indices) are
// decoded into the end of the picture's memory and widened forwards into
// true colour: pixel i is read before any write reaches it, so no second
// buffer is needed.
template <int Bytes>
DecodeReport DecodeTrueColour(FileStream& file, const FrameSet& set, const FrameEntry& frame,
                              const DecodeOptions& options, Picture& picture) {
  const std::size_t pixels = std::size_t(picture.width) * std::size_t(picture.height);
  const bool paletted = set.video == kVideo8;
  const std::size_t from = pixels * (paletted ? Bytes - 1 : Bytes - 2);
  std::uint8_t* bytes = picture.bytes.data();
  const DecodeReport report =
      DecodeFrame(file, set, StreamOf(frame),
                  {paletted ? PixelFormat::Index8 : PixelFormat::Rgb565, picture.width, picture.height,
                   std::span<std::uint8_t>(bytes + from, picture.bytes.size() - from), options.paths});
  const bool keyed = Bytes == 4 && options.clearKey && HasKey(set.video);
  const std::uint32_t key = options.clearKey.value_or(0);
  // Each pixel is a look-up of its value's bytes: far cheaper than widening
  // its fields one by one.
  std::array<PixelBytes, 256> entries{};
  if (paletted) {
    for (unsigned index = 0; index < 256; ++index)
      entries[index] = BytesOf(PaletteEntryToTrueColour(set.palette, std::uint8_t(index)));
  }
  const PixelBytes* const colours = paletted ? entries.data() : WordColours().data();
  for (std::size_t i = 0; i < pixels; ++i) {
    // Read before the write below, which may reach this pixel's own value.
    const std::uint32_t stored =
        paletted ? bytes[from + i] : std::uint32_t(bytes[from + 2 * i] | (bytes[from + 2 * i + 1] << 8));
    PixelBytes colour = colours[stored];
    if (keyed && stored == key) colour[3] = 0;
    std::memcpy(bytes + Bytes * i, colour.data(), Bytes);
  }
  return report;
}

}  // namespace

DecodedPicture DecodePicture(FileStream& file, const FrameSet& set, const FrameEntry& frame, PixelFormat format,
                             const DecodeOptions& options) {
  DecodedPicture decoded;
  decoded.refusal = AllocatePicture(decoded.picture, format, frame.width, frame.height);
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
