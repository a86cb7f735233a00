#include "format/tga/export_size.h"

#include "format/pixels/pixel_buffer.h"
#include "format/tga/tga_header.h"

namespace noxa {
namespace {

// Rows of one filter byte and three bytes a pixel, deflated or stored: the
// stored blocks of zlib, the IDAT chunks that carry them and the fixed
// chunks add less than 1/256 of the rows and a kilobyte.
std::int64_t PngBound(std::int64_t width, std::int64_t height) {
  const std::int64_t rows = height * (1 + width * kTgaBytesPerPixel);
  return rows + rows / 256 + 1024;
}

}  // namespace

std::int64_t FrameFileBytes(ImageKind kind, std::int64_t width, std::int64_t height) {
  if (!FrameSizeAllowed(width, height)) return 0;
  if (kind == ImageKind::Png) return PngBound(width, height);
  return std::int64_t(std::tuple_size_v<TgaHeader>) + width * height * kTgaBytesPerPixel;
}

std::int64_t ExportBytes(std::span<const FrameEntry> frames, ImageKind kind, ListFileSize list) {
  std::int64_t bytes = list.header;
  for (const FrameEntry& frame : frames) bytes += list.longestLine + FrameFileBytes(kind, frame.width, frame.height);
  return bytes;
}

}  // namespace noxa
