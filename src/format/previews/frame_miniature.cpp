/*
 * Makes the small pictures of a frame overview. DecodeMiniatureWith refuses a frame it will not
 * decode, decodes it in the asked format, fits it with FitInBoxAmong and resizes it with
 * SampleNearest. DecodeMiniature is its Bgr24 form, without the report.
 */
#include "format/previews/frame_miniature.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "format/decoding/frame_decode.h"

namespace noxa {

Picture SampleNearest(const Picture& frame, std::int32_t width, std::int32_t height) {
  const std::size_t channels = std::size_t(BytesPerPixelOf(frame.format));
  Picture out{frame.format, width, height, {}};
  out.bytes.resize(std::size_t(width) * std::size_t(height) * channels);
  // Source column of each target column, worked out once for all rows.
  std::vector<std::size_t> columns(static_cast<std::size_t>(width));
  for (std::int32_t x = 0; x < width; ++x) {
    // Each entry is the byte offset of floor(x * frame.width / width), worked out in 64 bits.
    // Example: 3 columns to 6 gives 0, 0, 1, 1, 2, 2, and 10 columns to 4 gives 0, 2, 5, 7.
    columns[std::size_t(x)] = std::size_t(std::int64_t(x) * frame.width / width) * channels;
  }
  std::uint8_t* target = out.bytes.data();
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = frame.Row(std::int32_t(std::int64_t(y) * frame.height / height)).data();
    for (std::size_t column : columns) {
      std::copy_n(row + column, channels, target);
      target += channels;
    }
  }
  return out;
}

Picture DecodeMiniature(FileStream& file, const FrameSet& set, int index, int box) {
  return DecodeMiniatureWith(file, set, index, box, PixelFormat::Bgr24).picture;
}

Miniature DecodeMiniatureWith(FileStream& file, const FrameSet& set, int index, int box, PixelFormat format,
                              const DecodeOptions& options, std::int32_t longest) {
  if (index < 0 || index >= FrameCountOf(set) || box < 1) return {};
  const FrameEntry frame = FrameOf(set, index);
  if (frame.width <= 0 || frame.height <= 0) return {};
  // The size is checked before decoding, so an oversized frame costs no decode.
  if (std::int64_t(frame.width) * frame.height > kMiniatureMaxPixels) return {};
  DecodedPicture decoded = DecodePicture(file, set, frame, format, options);
  if (!decoded) return {};
  const ThumbnailFit fit = FitInBoxAmong(frame.width, frame.height, longest, box);
  // A frame that already fits is moved, not resampled.
  if (fit.width == frame.width && fit.height == frame.height) return {std::move(decoded.picture), decoded.report};
  return {SampleNearest(decoded.picture, fit.width, fit.height), decoded.report};
}

}  // namespace noxa
