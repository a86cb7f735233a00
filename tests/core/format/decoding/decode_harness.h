#pragma once
// Runs the decoder over a stream held in memory, into a buffer sized for the
// frame with guard bytes after it, and reports what it wrote and read. Each
// decode runs on the processor's wide paths and on the portable ones; both
// must write and read the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "format/decoding/decoders.h"
#include "format/pixels/pixel_buffer.h"
#include "support/fixtures.h"
#include "support/processor_path_runs.h"

namespace noxa::test {

enum class StreamKind { Raw16, Coded16, Pairs8 };

// The decoder run from `offset` of `file` as a set of `video` and `palette`
// runs it, into `out` as width x height pixels of the depth's format.
inline DecodeReport DecodeAt(FileStream& file, std::int64_t offset, int video, bool coded, int depth, int width,
                             int height, std::span<std::uint8_t> out, const Palette& palette = {},
                             PathChoice paths = DefaultPathChoice()) {
  FrameSet set;
  set.video = video;
  set.palette = palette;
  return DecodeFrame(file, set, {offset, coded}, {PixelFormatOfDepth(depth), width, height, out, paths});
}

inline int VideoOf(StreamKind kind) { return kind == StreamKind::Pairs8 ? kVideo8 : kVideo16; }

struct Decoded {
  Bytes pixels;               // the frame's bytes (without the guard)
  std::int64_t consumed = 0;  // bytes of the stream read
};

inline constexpr std::uint8_t kGuard = 0xCD;
inline constexpr std::size_t kGuardBytes = 64;

inline Decoded DecodeStreamOnce(const Bytes& stream, StreamKind kind, int width, int height, int depth,
                                const Palette& palette, std::uint8_t before, PathChoice paths) {
  const std::int64_t frameBytes = std::max<std::int64_t>(0, FrameBytes(width, height, BytesPerPixel(depth)));
  Bytes buffer(std::size_t(frameBytes), before);
  buffer.insert(buffer.end(), kGuardBytes, kGuard);
  auto file = FileStream::FromBytes(stream);
  const std::span<std::uint8_t> frame(buffer.data(), std::size_t(frameBytes));
  const DecodeReport report =
      DecodeAt(*file, 0, VideoOf(kind), kind == StreamKind::Coded16, depth, width, height, frame, palette, paths);
  EXPECT_TRUE(std::all_of(buffer.end() - kGuardBytes, buffer.end(), [](std::uint8_t b) { return b == kGuard; }))
      << "a decoder wrote past the frame";
  buffer.resize(std::size_t(frameBytes));
  return {buffer, report.bytesRead};
}

// `before` is what the frame's bytes hold before the call.
inline Decoded DecodeStream(const Bytes& stream, StreamKind kind, int width, int height, int depth,
                            const Palette& palette = {}, std::uint8_t before = 0) {
  std::optional<Decoded> wide;
  OnEachProcessorPath([&](PathChoice paths) {
    const Decoded decoded = DecodeStreamOnce(stream, kind, width, height, depth, palette, before, paths);
    if (!wide) {
      wide = decoded;
      return;
    }
    EXPECT_TRUE(decoded.pixels == wide->pixels) << PathsName(paths) << " wrote other bytes";
    EXPECT_EQ(decoded.consumed, wide->consumed) << PathsName(paths) << " read another length";
  });
  return *wide;
}

}  // namespace noxa::test
