#pragma once
// The one call that decodes a frame into a picture of its own: the caller
// names the pixel format it wants and gets the picture, or the reason there
// is none, with what the decode met. Save one and Save all, noxatool, the
// thumbnailer, the overview, the clipboard and the page all take their
// frames from it; the viewer decodes into its own pixel buffer through
// DecodeFrame, which runs underneath.

#include <cstdint>
#include <optional>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/decoding/processor_paths.h"
#include "format/pixels/picture.h"

namespace noxa {

struct DecodeOptions {
  // Rgba32 only: the pixels that store this value (a 16-bit set's word, a
  // paletted set's index; see key_colour.h) are clear, keeping their colour,
  // which is how the viewer shows the key colour as transparent. A set
  // without a key (a VIDEO without decoder) stays opaque.
  std::optional<std::uint32_t> clearKey;
  // The decoding loops to run; both give the same bytes.
  PathChoice paths = DefaultPathChoice();
};

struct DecodedPicture {
  Picture picture;      // the frame in the format asked for; empty unless refusal is None
  DecodeReport report;  // what the decode met; nothing when refused
  PictureRefusal refusal = PictureRefusal::None;

  explicit operator bool() const { return refusal == PictureRefusal::None; }
};

// `frame` of `set` decoded into a picture of `format`, every byte set: black
// where the stream does not reach. A side of 0 gives a picture of no bytes;
// a negative side or more than kMaxFramePixels pixels is TooLarge, a failed
// allocation OutOfMemory, and nothing is read then.
//
// Every format serves every set: a paletted set's pixels take their palette
// entry's colour in the colour formats, a 16-bit set's words stay 0 in
// Index8 (it stores no index), and None reads the stream for the report
// alone, keeping no byte.
DecodedPicture DecodePicture(FileStream& file, const FrameSet& set, const FrameEntry& frame, PixelFormat format,
                             const DecodeOptions& options = {});

}  // namespace noxa
