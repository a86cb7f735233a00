#include "qt_images/webp_reader.h"

#include <webp/decode.h>

#include "format/pixels/pixel_buffer.h"

#include <cstring>
#include <memory>

namespace noxa::qt_images {

bool LooksLikeWebp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

std::optional<QImage> ReadWebp(std::span<const std::uint8_t> bytes, std::string& error) {
  int width = 0;
  int height = 0;
  // The size first, as for every picture pack reads: a hostile header must
  // not make the decoder allocate what the program would refuse anyway.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height)) {
    error = "not a WebP picture libwebp can read";
    return std::nullopt;
  }
  if (!FrameSizeAllowed(width, height)) {
    error = "its size is beyond the largest frame shown or exported (2^27 pixels)";
    return std::nullopt;
  }
  const std::unique_ptr<std::uint8_t, void (*)(void*)> pixels(
      WebPDecodeBGRA(bytes.data(), bytes.size(), &width, &height), WebPFree);
  if (!pixels) {
    error = "not a WebP picture libwebp can read";
    return std::nullopt;
  }
  // Through qRgba, so that the machine's byte order does not matter.
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) {
    error = "too large to hold in memory";
    return std::nullopt;
  }
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* from = pixels.get() + std::size_t(y) * std::size_t(width) * 4;
    for (int x = 0; x < width; ++x, from += 4) row[x] = qRgba(from[2], from[1], from[0], from[3]);
  }
  return image;
}

}  // namespace noxa::qt_images
