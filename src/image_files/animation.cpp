/*
 * Helpers for animated exports: they size the canvas to the largest enlarged frame within the
 * format's side limit and the pixel buffer limit, time frames in ticks, and enlarge a frame into
 * square blocks. Enlarge relies on FitCanvas having already bounded the enlarged size.
 */
#include "image_files/animation.h"

#include <algorithm>

#include "format/pixels/pixel_buffer.h"

namespace noxa::image_files {

bool FitCanvas(Animation& animation, std::span<const FrameEntry> frames, int scale, AnimationKind kind) {
  // The largest side each format can hold.
  const std::int64_t largestSide = kind == AnimationKind::Webp ? 16383 : 65535;
  std::int64_t width = 1, height = 1;
  for (const FrameEntry& frame : frames) {
    width = std::max<std::int64_t>(width, std::int64_t(frame.width) * scale);
    height = std::max<std::int64_t>(height, std::int64_t(frame.height) * scale);
  }
  if (width > largestSide || height > largestSide || width * height * 4 > kMaxPixelBufferBytes) return false;
  animation.width = int(width);
  animation.height = int(height);
  return true;
}

std::int64_t FrameStart(int fps, int index, int ticksPerSecond) {
  if (fps <= 0) return 0;
  // Rounds index * ticksPerSecond / fps to the nearest tick by adding half the divisor. At 12 fps
  // with 100 ticks, frame 1 starts at (200 + 12) / 24 = 8 and frame 2 at (400 + 12) / 24 = 17.
  return (std::int64_t(index) * ticksPerSecond * 2 + fps) / (std::int64_t(fps) * 2);
}

Picture Enlarge(Picture frame, int scale, PictureRefusal& refusal) {
  if (scale == 1 || frame.Empty()) return frame;
  Picture large;
  refusal = AllocatePicture(large, PixelFormat::Rgba32, frame.width * scale, frame.height * scale);
  if (refusal != PictureRefusal::None) return {};
  std::uint8_t* to = large.bytes.data();
  for (int y = 0; y < large.height; ++y) {
    const std::uint8_t* source = frame.Row(y / scale).data();
    for (int x = 0; x < large.width; ++x, to += 4) std::copy_n(source + std::size_t(x / scale) * 4, 4, to);
  }
  return large;
}

}  // namespace noxa::image_files
