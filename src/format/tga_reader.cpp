/*
 * Reads only uncompressed type-2 TGA files of 24 or 32 bits. It checks the header and the data
 * length, then copies each pixel into a top-left-origin BGR image, flipping rows or columns as the
 * descriptor says.
 */
#include "format/tga_reader.h"

namespace noxa {

std::optional<BgrImage> ReadTga(const std::vector<std::uint8_t>& bytes, std::string& error) {
  constexpr std::size_t kHeaderSize = 18;
  if (bytes.size() < kHeaderSize) {
    error = "too short for a TGA file";
    return std::nullopt;
  }
  // Little-endian 16-bit field at `at`.
  const auto u16 = [&](std::size_t at) { return std::int32_t(bytes[at] | (bytes[at + 1] << 8)); };
  const std::size_t idLength = bytes[0];
  const std::uint8_t colourMapType = bytes[1], imageType = bytes[2], depth = bytes[16], descriptor = bytes[17];
  if (imageType != 2 || colourMapType != 0 || (depth != 24 && depth != 32)) {
    error = "only uncompressed 24- and 32-bit TGA files are read";
    return std::nullopt;
  }
  BgrImage image{u16(12), u16(14), {}, {}, {}};
  // 3 bytes for 24 bits, 4 for 32 bits.
  const std::size_t source = depth / 8;
  const std::size_t start = kHeaderSize + idLength;
  const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
  // Dividing avoids overflowing `count * source`.
  if (bytes.size() < start || (bytes.size() - start) / source < count) {
    error = "the pixels end before the picture is full";
    return std::nullopt;
  }
  const bool topFirst = (descriptor & 0x20) != 0, rightToLeft = (descriptor & 0x10) != 0;
  // Alpha is taken only when a 32-bit file's descriptor gives exactly 8 alpha bits.
  const bool hasAlpha = depth == 32 && (descriptor & 0x0F) == 8;
  image.pixels.resize(count * 3);
  if (hasAlpha) image.alpha.resize(count);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::int32_t row = topFirst ? y : image.height - 1 - y;
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::int32_t column = rightToLeft ? image.width - 1 - x : x;
      const std::uint8_t* in =
          &bytes[start + (std::size_t(row) * std::size_t(image.width) + std::size_t(column)) * source];
      std::uint8_t* out = &image.pixels[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 3];
      // The file already stores blue, green, red, so the bytes are copied in order.
      out[0] = in[0], out[1] = in[1], out[2] = in[2];
      if (hasAlpha) image.alpha[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] = in[3];
    }
  }
  return image;
}

}  // namespace noxa
