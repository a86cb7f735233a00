#pragma once
// The one way a frame's pixels are decoded. Every caller (the viewer's Open
// and frame commands, Save one and Save all, noxatool) describes where the
// pixels go with a FrameDestination, which carries their format and the
// frame's size, and gets back a report of what the stream held.
//
// A destination's pixels are rows from the top, each left to right, packed
// without gaps: Rgb565 one 5-6-5 word, low byte first; Bgr24 blue, green,
// red; Bgrx32 blue, green, red, 0; Index8 a paletted set's index (a 16-bit
// set's pixels stay 0). The true-colour formats Rgb24 and Rgba32 are made by
// DecodePicture (frame_decode.h) from the stored values: here they read the
// stream for the report and leave every byte 0, as None does.
//
// Every byte of `pixels` is written: what no decoder reaches (a stream that
// ends early, a VIDEO without decoder, bytes past width x height pixels) is
// zero, so a buffer needs no clearing beforehand and never shows what it
// held. Nothing is written past `pixels`, and a decode always ends.

#include <cstdint>
#include <span>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/decoding/processor_paths.h"
#include "format/pixels/pixel_format.h"

namespace noxa {

struct FrameDestination {
  PixelFormat format = PixelFormat::None;
  std::int32_t width = 0;  // a side of 0 or below decodes nothing
  std::int32_t height = 0;
  std::span<std::uint8_t> pixels;  // width x height pixels; a shorter span takes the whole pixels that fit
  // The decoding loops to run; both write the same bytes.
  PathChoice paths = DefaultPathChoice();
};

// Where a frame's pixel stream starts, and whether its 16-bit words are
// run-length coded (any non-zero pakFlag; pairs of VIDEO 19 are always coded).
struct PixelStream {
  std::int64_t offset = 0;
  bool coded = false;
};

inline PixelStream StreamOf(const FrameEntry& row) { return {row.dataOffset, CompressedFlag(row.pakFlag) != 0}; }

// What the decode met, each noted where it was met. The viewer says nothing
// of it; noxatool prints it.
struct DecodeReport {
  std::int64_t bytesRead = 0;      // from the stream's start up to the run that ends the frame
  std::int64_t pixelsDecoded = 0;  // from the frame's first pixel on; the rest are black
  bool streamOutsideFile = false;  // the offset lies before the file's start or past its end
  bool endedEarly = false;         // the file ended before the frame was full
  bool runCut = false;             // a run reached past the frame's last pixel and was cut there
  bool noDecoder = false;          // the set's VIDEO is neither 16 nor 19
  friend bool operator==(const DecodeReport&, const DecodeReport&) = default;
};

// Seeks to the stream and runs the decoder that the set's VIDEO selects
// (16: 5-6-5 words, raw or coded; 19: (count, palette index) pairs through
// the set's palette) into `to`. Afterwards the file stands just after the
// last word or pair consumed.
DecodeReport DecodeFrame(FileStream& file, const FrameSet& set, PixelStream stream, const FrameDestination& to);

}  // namespace noxa
