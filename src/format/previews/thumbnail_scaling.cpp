/*
 * FitInBox or FitInBoxAmong chooses a size, and ScaleToFit carries it out. A factor of 2 or more
 * goes to Enlarge, an unchanged size returns the frame itself, and a smaller size goes to Reduce.
 * Enlarge and Reduce both start from Sized, which allocates width x height x bytes-per-pixel, and
 * then write it front to back.
 */
#include "format/previews/thumbnail_scaling.h"

#include <algorithm>

namespace noxa {
namespace {

// A picture of frame's format at width x height, its bytes to be written.
Picture Sized(const Picture& frame, std::int32_t width, std::int32_t height) {
  Picture out{frame.format, width, height, {}};
  out.bytes.resize(std::size_t(width) * std::size_t(height) * std::size_t(BytesPerPixelOf(frame.format)));
  return out;
}

Picture Enlarge(const Picture& frame, int factor) {
  const std::size_t channels = std::size_t(BytesPerPixelOf(frame.format));
  Picture out = Sized(frame, frame.width * factor, frame.height * factor);
  std::uint8_t* target = out.bytes.data();
  for (std::int32_t y = 0; y < out.height; ++y) {
    // Output row y repeats source row y / factor: with factor 3, rows 3 to 5 all read source row
    // 1.
    const std::uint8_t* row = frame.Row(y / factor).data();
    for (std::int32_t x = 0; x < frame.width; ++x) {
      for (int repeat = 0; repeat < factor; ++repeat) {
        std::copy_n(row + std::size_t(x) * channels, channels, target);
        target += channels;
      }
    }
  }
  return out;
}

// Source span [first, last) that thumbnail column or row `index` of `count`
// covers along a side of `length`; never empty, since count <= length.
struct Span {
  std::int64_t first;
  std::int64_t last;
};

Span Covered(std::int64_t index, std::int64_t count, std::int64_t length) {
  // With length 5 and count 2, index 0 covers [0,2) and index 1 covers [2,5). The max keeps a span
  // at least one pixel long wherever rounding down would give first == last.
  return {index * length / count, std::max((index + 1) * length / count, index * length / count + 1)};
}

// Each thumbnail pixel is the mean of the frame pixels it covers.
// Every byte of a pixel is a channel of its own, averaged alone.
Picture Reduce(const Picture& frame, std::int32_t width, std::int32_t height) {
  constexpr int kMaxChannels = 4;
  const int channels = BytesPerPixelOf(frame.format);
  Picture out = Sized(frame, width, height);
  std::uint8_t* target = out.bytes.data();
  for (std::int32_t y = 0; y < height; ++y) {
    const Span rows = Covered(y, height, frame.height);
    for (std::int32_t x = 0; x < width; ++x) {
      const Span columns = Covered(x, width, frame.width);
      std::uint64_t sums[kMaxChannels] = {};
      for (std::int64_t sy = rows.first; sy < rows.last; ++sy) {
        const std::uint8_t* pixel =
            frame.Row(std::int32_t(sy)).data() + std::size_t(columns.first) * std::size_t(channels);
        for (std::int64_t sx = columns.first; sx < columns.last; ++sx, pixel += channels) {
          for (int c = 0; c < channels; ++c) sums[c] += pixel[c];
        }
      }
      const std::uint64_t count = std::uint64_t(rows.last - rows.first) * std::uint64_t(columns.last - columns.first);
      // Rounded to nearest: two pixels summing 3 give (3 + 1) / 2 = 2.
      for (int c = 0; c < channels; ++c) *target++ = std::uint8_t((sums[c] + count / 2) / count);
    }
  }
  return out;
}

}  // namespace

ThumbnailFit FitInBox(std::int32_t width, std::int32_t height, int box) {
  // This is integer division: 16 x 8 in a box of 64 gives min(4, 8) = 4, so 64 x 32. A frame
  // larger than the box gives 0.
  const int factor = int(std::min(box / width, box / height));
  if (factor >= 2) return {width * factor, height * factor, factor};
  if (width <= box && height <= box) return {width, height, 1};
  const std::int64_t longer = std::max(width, height);
  const auto side = [&](std::int64_t length) {
    // The longer side becomes box, rounded to nearest: 300 x 100 in a box of 64 gives 64 x 21. A
    // 1000 x 1 frame would give 0 for its short side, which is raised to 1.
    return std::int32_t(std::max<std::int64_t>(1, (length * box + longer / 2) / longer));
  };
  return {side(width), side(height), 1};
}

ThumbnailFit FitInBoxAmong(std::int32_t width, std::int32_t height, std::int32_t longest, int box) {
  longest = std::max({longest, width, height});
  const ThumbnailFit square = FitInBox(longest, longest, box);
  if (square.enlargement > 1) return {width * square.enlargement, height * square.enlargement, square.enlargement};
  const auto side = [&](std::int64_t length) {
    // Each side scales by square.width / longest: with longest 200 and box 64, a 50 x 20 frame
    // becomes 16 x 6. When the square is kept as it is, square.width equals longest and the frame
    // keeps its size.
    return std::int32_t(std::max<std::int64_t>(1, (length * square.width + longest / 2) / longest));
  };
  return {side(width), side(height), 1};
}

Picture ScaleToFit(const Picture& frame, int box) {
  const ThumbnailFit fit = FitInBox(frame.width, frame.height, box);
  if (fit.enlargement > 1) return Enlarge(frame, fit.enlargement);
  if (fit.width == frame.width && fit.height == frame.height) return frame;
  return Reduce(frame, fit.width, fit.height);
}

}  // namespace noxa
