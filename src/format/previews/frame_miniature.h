#pragma once
// One frame of a set as a small picture for an overview of all its frames:
// decoded at 24 bits, then fitted into a square box by nearest neighbour, so
// that each pixel keeps its colour (small sprites are enlarged by a whole
// factor, large frames reduced by sampling). Many are made at a time, on
// worker threads, each with a file stream of its own.

#include <cstdint>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/decoding/frame_decode.h"
#include "format/pixels/picture.h"
#include "format/previews/thumbnail_scaling.h"

namespace noxa {

// 2048 x 2048: a larger frame is not decoded for a miniature, which keeps
// each worker within 12 MiB for the decoded frame. Real game pictures are a
// few hundred pixels on a side.
inline constexpr std::int64_t kMiniatureMaxPixels = std::int64_t(1) << 22;

// Picture `index` of `set` (below FrameCountOf) read from `file`, fitted into
// box x box as FitInBox says. Empty for an index outside the set, a box
// below 1, a frame without pixels or above kMiniatureMaxPixels. What the
// stream lacks is black, as the decoders leave it.
// A Bgr24 picture: DecodePicture, then SampleNearest.
Picture DecodeMiniature(FileStream& file, const FrameSet& set, int index, int box);

struct Miniature {
  Picture picture;      // empty as DecodeMiniature's
  DecodeReport report;  // what the frame's decode met; nothing when there was none
};
// As DecodeMiniature, in `format` and with `options` (Rgba32 with a key
// clears the key's pixels), with what the decode met, for telling a
// damaged frame. With `longest` (the set's longest side) every frame of a
// set is drawn at one scale, as FitInBoxAmong says.
Miniature DecodeMiniatureWith(FileStream& file, const FrameSet& set, int index, int box, PixelFormat format,
                              const DecodeOptions& options = {}, std::int32_t longest = 0);

// `frame` drawn at width x height (both above 0) by nearest neighbour, in
// its own format.
Picture SampleNearest(const Picture& frame, std::int32_t width, std::int32_t height);

}  // namespace noxa
