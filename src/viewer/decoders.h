#pragma once
// The two pixel stream decoders. Both read onward from the stream's current
// position and write width x height pixels at `depth` bits (16: 5-6-5 words,
// low byte first; 24: blue, green, red; 32: blue, green, red, 0), row after
// row from the top left, into `out`.
//
// They never write past the frame (width x height pixels) nor past
// out.size(), and always end: a run that would pass the frame's end is cut
// there (its words are still read), and a stream that ends early stops the
// decoder with the rest of the frame set to zero (black). A dimension of 0 or
// below, or a depth other than 16, 24 or 32, reads and writes nothing.
// Afterwards the stream stands just after the last word or pair consumed.

#include <cstdint>
#include <span>

#include "viewer/file_stream.h"
#include "viewer/frame_set.h"

namespace noxa {

// 16-bit pixel words: raw when `compressed` is 0, run-length coded otherwise
// (a code word k >= 0 repeats the next word k times; k < 0 is followed by -k
// literal words; 0x8000 stands alone and does nothing).
void DecodeFrame16(FileStream& file, std::int32_t width, std::int32_t height, int depth, int compressed,
                   std::span<std::uint8_t> out);

// (count, palette index) byte pairs through `palette`.
void DecodeFrame8(FileStream& file, std::int32_t width, std::int32_t height, int depth, const Palette& palette,
                  std::span<std::uint8_t> out);

// Runs, from the stream's current position, the decoder that VIDEO selects:
// 16 DecodeFrame16 (`compressed` says raw or coded), 19 DecodeFrame8. Any
// other VIDEO has no decoder: nothing is read or written.
void DecodeByVideo(FileStream& file, int video, const Palette& palette, std::int32_t width, std::int32_t height,
                   int compressed, int depth, std::span<std::uint8_t> out);

// DecodeByVideo, with every byte of `out` written, so that it needs no
// clearing beforehand: what no decoder writes (another VIDEO, a depth other
// than 16, 24 or 32, bytes past width x height pixels) is set to zero.
void DecodeByVideoIntoWhole(FileStream& file, int video, const Palette& palette, std::int32_t width,
                            std::int32_t height, int compressed, int depth, std::span<std::uint8_t> out);

// Seeks to the frame's pixel stream and runs the decoder that the set's
// VIDEO selects: 16 DecodeFrame16 (raw or coded as pakFlag says), 19
// DecodeFrame8 (pakFlag is not looked at). Any other VIDEO has no decoder:
// nothing is read or written.
void DecodeFrameOf(FileStream& file, const FrameSet& set, const FrameEntry& frame, int depth,
                   std::span<std::uint8_t> out);

}  // namespace noxa
