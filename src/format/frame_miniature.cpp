/*
 * Decodes one frame of a set and shrinks it by nearest-neighbour sampling so it fits a square box
 * for a miniature. Frames that are empty, out of range or above kMiniatureMaxPixels give an empty
 * picture before any decoding is done.
 */
#include "format/frame_miniature.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "format/bgr_picture.h"
#include "format/decoders.h"
#include "format/pixel_buffer.h"

namespace noxa {
namespace {

constexpr int kChannels = 3;

}  // namespace

BgrPicture SampleNearest(const BgrPicture& frame, std::int32_t width, std::int32_t height) {
  BgrPicture out{width, height, {}};
  out.bgr.resize(std::size_t(width) * std::size_t(height) * kChannels);
  // Source column of each target column, worked out once for all rows.
  std::vector<std::size_t> columns(static_cast<std::size_t>(width));
  for (std::int32_t x = 0; x < width; ++x) {
    // Products are taken in 64 bits before dividing. For example, 100 source columns onto 30 map
    // target x 29 to source 29*100/30 = 96, which is byte offset 288.
    columns[std::size_t(x)] = std::size_t(std::int64_t(x) * frame.width / width) * kChannels;
  }
  std::uint8_t* target = out.bgr.data();
  for (std::int32_t y = 0; y < height; ++y) {
    // Rows map the same way, so every source row index stays below frame.height.
    const std::int64_t sourceRow = std::int64_t(y) * frame.height / height;
    const std::uint8_t* row = frame.bgr.data() + std::size_t(sourceRow) * std::size_t(frame.width) * kChannels;
    for (std::size_t column : columns) {
      std::copy_n(row + column, kChannels, target);
      target += kChannels;
    }
  }
  return out;
}

BgrPicture DecodeMiniature(FileStream& file, const FrameSet& set, int index, int box) {
  if (index < 0 || index >= FrameCountOf(set) || box < 1) return {};
  const FrameEntry frame = FrameOf(set, index);
  if (frame.width <= 0 || frame.height <= 0) return {};
  // The pixel cap is checked before decoding, so an oversized frame costs no decode.
  if (std::int64_t(frame.width) * frame.height > kMiniatureMaxPixels) return {};
  std::optional<BgrPicture> picture = DecodeToPicture(file, set, frame);
  if (!picture) return {};
  BgrPicture& decoded = *picture;
  const ThumbnailFit fit = FitInBox(frame.width, frame.height, box);
  // When the fit equals the frame's own size, the decoded picture is returned without sampling.
  if (fit.width == frame.width && fit.height == frame.height) return std::move(decoded);
  return SampleNearest(decoded, fit.width, fit.height);
}

}  // namespace noxa
