/*
 * Decodes TGA bytes into a top-left-origin BGR image with optional alpha. Layout validates the
 * 18-byte header into a TgaLayout and works out where the colour map and the pixels begin;
 * ReadTgaSize stops there. ReadTga then builds the colour map and has StoredPixels copy raw pixels
 * or expand run-length packets into a flat buffer in file order. A final loop flips rows and
 * columns to a top-left origin and converts each pixel to blue, green, red and alpha.
 */
#include "format/tga/tga_reader.h"

#include <algorithm>
#include <array>

namespace noxa {
namespace {

constexpr std::size_t kHeaderSize = 18;

// What the header says, checked: where the colour map and the pixels lie.
struct TgaLayout {
  TgaSize size;
  int imageType = 0;
  bool runLength = false;
  // Rounded up from the depth: 15 or 16 bits give 2 bytes, 24 gives 3 and 32 gives 4.
  std::size_t pixelBytes = 0;  // bytes of one stored pixel
  int depth = 0;               // its bits
  bool mapped = false, grey = false;
  // Pixels index the map starting from mapFirst rather than from 0.
  std::size_t mapFirst = 0, mapLength = 0, mapEntryBytes = 0;
  int mapDepth = 0;
  // Byte offsets from the start of the file.
  std::size_t mapAt = 0, pixelsAt = 0;
  bool alphaBits = false;  // the descriptor gives the pixels alpha bits
  bool topFirst = false, rightToLeft = false;
};

// Little-endian: bytes 0x20, 0x03 give 800; `at + 1` must lie inside `bytes`.
std::size_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::size_t(bytes[at] | (bytes[at + 1] << 8));
}

bool TrueColourDepth(int depth) { return depth == 15 || depth == 16 || depth == 24 || depth == 32; }

std::optional<TgaLayout> Layout(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < kHeaderSize) {
    error = "too short for a TGA file";
    return std::nullopt;
  }
  TgaLayout layout;
  const int colourMapType = bytes[1];
  layout.imageType = bytes[2];
  layout.depth = bytes[16];
  const std::uint8_t descriptor = bytes[17];
  // The low three bits give the kind and bit 3 marks run-length coding, so type 10 is run-length
  // true colour.
  const int kind = layout.imageType & 7;  // 1 mapped, 2 true colour, 3 grey; +8 run-length
  layout.runLength = (layout.imageType & 8) != 0;
  layout.mapped = kind == 1;
  layout.grey = kind == 3;
  layout.mapFirst = U16(bytes, 3);
  layout.mapLength = U16(bytes, 5);
  layout.mapDepth = bytes[7];
  // Clearing bits 0, 1 and 3 must leave nothing, and the kind must be 1 to 3, so only types 1, 2,
  // 3, 9, 10 and 11 pass.
  const bool knownType = (layout.imageType & ~0x0B) == 0 && kind >= 1 && kind <= 3;
  // Mapped files need 8-bit indices and a non-empty map of true-colour entries; grey files need 8
  // bits; true-colour files need 15, 16, 24 or 32.
  const bool knownDepth = layout.mapped ? layout.depth == 8 && colourMapType == 1 && layout.mapLength > 0 &&
                                              TrueColourDepth(layout.mapDepth)
                          : layout.grey ? layout.depth == 8
                                        : TrueColourDepth(layout.depth);
  // The top two descriptor bits must be zero.
  if (!knownType || colourMapType > 1 || !knownDepth || (descriptor & 0xC0) != 0) {
    error = "not a TGA file of a kind that is read (true colour, grey or colour-mapped, raw or run-length coded)";
    return std::nullopt;
  }
  layout.size = {std::int32_t(U16(bytes, 12)), std::int32_t(U16(bytes, 14))};
  layout.pixelBytes = std::size_t(layout.depth + 7) / 8;
  layout.mapEntryBytes = std::size_t(layout.mapDepth + 7) / 8;
  // An image ID of bytes[0] bytes follows the header and is skipped.
  layout.mapAt = kHeaderSize + bytes[0];
  // A map is skipped whenever the header says one is present. For example, 256 entries of 24 bits
  // put the pixels at 18 + ID length + 768.
  layout.pixelsAt = layout.mapAt + (colourMapType == 1 ? layout.mapLength * layout.mapEntryBytes : 0);
  const int alphaBits = descriptor & 0x0F;
  // Alpha is kept only if the descriptor counts alpha bits and the pixels or map entries have 16
  // or 32 bits; 24-bit data never has alpha.
  layout.alphaBits = alphaBits != 0 && (layout.depth == 32 || layout.depth == 16 ||
                                        (layout.mapped && (layout.mapDepth == 32 || layout.mapDepth == 16)));
  layout.topFirst = (descriptor & 0x20) != 0;
  layout.rightToLeft = (descriptor & 0x10) != 0;
  return layout;
}

// The stored pixels in file order, `bytes` of each, unpacked from their runs.
bool StoredPixels(std::span<const std::uint8_t> bytes, const TgaLayout& layout, std::size_t count,
                  std::vector<std::uint8_t>& out, std::string& error) {
  const std::size_t size = layout.pixelBytes;
  const auto ended = [&error] {
    error = "the pixels end before the picture is full";
    return false;
  };
  if (bytes.size() < layout.pixelsAt) return ended();
  const std::span<const std::uint8_t> in = bytes.subspan(layout.pixelsAt);
  if (!layout.runLength) {
    // Dividing avoids overflowing `count * size` for a header that promises huge sizes.
    if (in.size() / size < count) return ended();
    out.assign(in.begin(), in.begin() + std::ptrdiff_t(count * size));
    return true;
  }
  // A packet of 1 + `size` bytes gives at most 128 pixels: a header that
  // promises more than the bytes can hold is refused before the buffer is made.
  if (count > 0 && (in.size() / (1 + size) + 1) < (count - 1) / 128 + 1) return ended();
  out.resize(count * size);
  std::size_t at = 0, done = 0;
  while (done < count) {
    if (at >= in.size()) return ended();
    const std::uint8_t packet = in[at++];
    // Each packet covers 1 to 128 pixels.
    const std::size_t pixels = std::size_t(packet & 0x7F) + 1;
    // A packet may cross row ends but not the last pixel.
    if (pixels > count - done) {
      error = "a run-length packet passes the last pixel of the picture";
      return false;
    }
    // A run packet (high bit set) stores one pixel that is repeated; a raw packet stores each
    // pixel.
    const std::size_t stored = (packet & 0x80) != 0 ? size : pixels * size;
    // `at` never exceeds in.size() here, so the subtraction cannot wrap.
    if (in.size() - at < stored) return ended();
    if ((packet & 0x80) != 0) {
      for (std::size_t i = 0; i < pixels; ++i) std::copy_n(&in[at], size, &out[(done + i) * size]);
    } else {
      std::copy_n(&in[at], stored, &out[done * size]);
    }
    at += stored;
    done += pixels;
  }
  return true;
}

// One colour of `depth` bits at `at` as blue, green, red and alpha.
std::array<std::uint8_t, 4> ColourAt(const std::uint8_t* at, int depth) {
  if (depth == 24) return {at[0], at[1], at[2], 0xFF};
  if (depth == 32) return {at[0], at[1], at[2], at[3]};
  // 15 and 16 bits: A RRRRR GGGGG BBBBB, the top bit an attribute (alpha).
  const unsigned word = at[0] | (at[1] << 8);
  // Five bits become eight by repeating the top bits: 31 gives 255 and 16 gives 128|4 = 132.
  const auto widen = [](unsigned five) { return std::uint8_t((five << 3) | (five >> 2)); };
  return {widen(word & 0x1F), widen((word >> 5) & 0x1F), widen((word >> 10) & 0x1F),
          std::uint8_t((word & 0x8000) != 0 ? 0xFF : 0)};
}

}  // namespace

// Reads only the header, so no pixel memory is allocated.
std::optional<TgaSize> ReadTgaSize(std::span<const std::uint8_t> bytes, std::string& error) {
  const std::optional<TgaLayout> layout = Layout(bytes, error);
  if (!layout) return std::nullopt;
  return layout->size;
}

std::optional<BgrImage> ReadTga(std::span<const std::uint8_t> bytes, std::string& error) {
  const std::optional<TgaLayout> layout = Layout(bytes, error);
  if (!layout) return std::nullopt;
  BgrImage image{layout->size.width, layout->size.height, {}, {}, {}};
  // Both sides are at most 65535, so the product fits in size_t.
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  // The colour map, entry by entry as colours, indexed from its first entry.
  std::vector<std::array<std::uint8_t, 4>> map;
  if (layout->mapped) {
    // pixelsAt lies at the end of the whole map, so this check keeps every map entry read below
    // inside `bytes`.
    if (bytes.size() < layout->pixelsAt) {
      error = "the colour map ends before it is full";
      return std::nullopt;
    }
    map.resize(layout->mapLength);
    for (std::size_t i = 0; i < map.size(); ++i)
      map[i] = ColourAt(&bytes[layout->mapAt + i * layout->mapEntryBytes], layout->mapDepth);
  }
  std::vector<std::uint8_t> stored;
  if (!StoredPixels(bytes, *layout, count, stored, error)) return std::nullopt;
  image.pixels.resize(count * 3);
  if (layout->alphaBits) image.alpha.resize(count);
  for (std::int32_t y = 0; y < image.height; ++y) {
    // Bottom-first files are flipped so that output row 0 is the top.
    const std::int32_t row = layout->topFirst ? y : image.height - 1 - y;
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::int32_t column = layout->rightToLeft ? image.width - 1 - x : x;
      const std::size_t from = std::size_t(row) * std::size_t(image.width) + std::size_t(column);
      const std::size_t to = std::size_t(y) * std::size_t(image.width) + std::size_t(x);
      const std::uint8_t* in = &stored[from * layout->pixelBytes];
      // Grey pixels repeat their one byte as blue, green and red; mapped and true-colour pixels
      // overwrite this below.
      std::array<std::uint8_t, 4> colour{in[0], in[0], in[0], 0xFF};
      if (layout->mapped) {
        const std::size_t entry = in[0];
        // An index outside mapFirst to mapFirst + length - 1 fails the whole read; with mapFirst
        // 16 and 240 entries, only 16 to 255 are valid.
        if (entry < layout->mapFirst || entry - layout->mapFirst >= map.size()) {
          error = "a pixel names an entry the colour map does not have";
          return std::nullopt;
        }
        colour = map[entry - layout->mapFirst];
      } else if (!layout->grey) {
        colour = ColourAt(in, layout->depth);
      }
      std::copy_n(colour.begin(), 3, &image.pixels[to * 3]);
      if (layout->alphaBits) image.alpha[to] = colour[3];
    }
  }
  return image;
}

}  // namespace noxa
