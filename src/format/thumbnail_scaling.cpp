/*
 * Scales a decoded BGR frame to fit a square of `box` pixels a side. FitInBox chooses the size. It
 * enlarges by a whole factor when at least twice the frame fits, keeps the frame as it is when it
 * already fits, and otherwise shrinks it so the longer side equals the box. ScaleToFit then
 * repeats pixels (Enlarge), returns the frame, or averages blocks of source pixels (Reduce).
 */
#include "format/thumbnail_scaling.h"

#include <algorithm>

namespace noxa {
namespace {

constexpr int kChannels = 3;

BgrPicture Enlarge(const BgrPicture& frame, int factor) {
  BgrPicture out{frame.width * factor, frame.height * factor, {}};
  out.bgr.resize(std::size_t(out.width) * std::size_t(out.height) * kChannels);
  std::uint8_t* target = out.bgr.data();
  for (std::int32_t y = 0; y < out.height; ++y) {
    // Output row y reads source row y / factor, and each source pixel is written factor times
    // across. With factor 3, output rows 0 to 2 all come from source row 0.
    const std::uint8_t* row = frame.bgr.data() + std::size_t(y / factor) * std::size_t(frame.width) * kChannels;
    for (std::int32_t x = 0; x < frame.width; ++x) {
      for (int repeat = 0; repeat < factor; ++repeat) {
        std::copy_n(row + std::size_t(x) * kChannels, kChannels, target);
        target += kChannels;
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
  // For length 10 and count 4 the spans are [0,2), [2,5), [5,7) and [7,10). The max keeps each
  // span at least one pixel wide.
  return {index * length / count, std::max((index + 1) * length / count, index * length / count + 1)};
}

// Each thumbnail pixel is the mean of the frame pixels it covers.
BgrPicture Reduce(const BgrPicture& frame, std::int32_t width, std::int32_t height) {
  BgrPicture out{width, height, {}};
  out.bgr.resize(std::size_t(width) * std::size_t(height) * kChannels);
  std::uint8_t* target = out.bgr.data();
  for (std::int32_t y = 0; y < height; ++y) {
    const Span rows = Covered(y, height, frame.height);
    for (std::int32_t x = 0; x < width; ++x) {
      const Span columns = Covered(x, width, frame.width);
      std::uint64_t sums[kChannels] = {};
      for (std::int64_t sy = rows.first; sy < rows.last; ++sy) {
        const std::uint8_t* pixel = frame.bgr.data() + (std::size_t(sy) * std::size_t(frame.width) +
                                                         std::size_t(columns.first)) * kChannels;
        for (std::int64_t sx = columns.first; sx < columns.last; ++sx, pixel += kChannels) {
          for (int c = 0; c < kChannels; ++c) sums[c] += pixel[c];
        }
      }
      // count is how many source pixels were summed, and adding count / 2 rounds the mean to
      // nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3.
      const std::uint64_t count = std::uint64_t(rows.last - rows.first) * std::uint64_t(columns.last - columns.first);
      for (int c = 0; c < kChannels; ++c) *target++ = std::uint8_t((sums[c] + count / 2) / count);
    }
  }
  return out;
}

}  // namespace

ThumbnailFit FitInBox(std::int32_t width, std::int32_t height, int box) {
  // A 40 x 20 frame in a box of 128 gives min(3, 6) = 3, so the result is 120 x 60.
  const int factor = int(std::min(box / width, box / height));
  if (factor >= 2) return {width * factor, height * factor, factor};
  if (width <= box && height <= box) return {width, height, 1};
  const std::int64_t longer = std::max(width, height);
  const auto side = [&](std::int64_t length) {
    // Each side is scaled by box / longer, rounded to nearest and never below 1. A 300 x 100 frame
    // in a box of 128 becomes 128 x 43, since (12800 + 150) / 300 = 43.
    return std::int32_t(std::max<std::int64_t>(1, (length * box + longer / 2) / longer));
  };
  return {side(width), side(height), 1};
}

BgrPicture ScaleToFit(const BgrPicture& frame, int box) {
  const ThumbnailFit fit = FitInBox(frame.width, frame.height, box);
  if (fit.enlargement > 1) return Enlarge(frame, fit.enlargement);
  // Already the right size, so the frame is returned as a copy without averaging.
  if (fit.width == frame.width && fit.height == frame.height) return frame;
  return Reduce(frame, fit.width, fit.height);
}

}  // namespace noxa
