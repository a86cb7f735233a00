#pragma once
// Turning 24-bit pictures (blue, green, red) back into the frames of a
// container: 5-6-5 words for 16-bit frames, palette indices for paletted ones,
// coded as compactly as the decoders allow. Colours are taken as the
// editing model takes them (format/coding/colour_taking.h).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/coding/colour_taking.h"
#include "format/containers/container_writer.h"
#include "format/containers/frame_table.h"
#include "format/pixels/picture.h"
#include "format/pixels/pixel_format.h"

namespace noxa {

// A picture to pack: its colours, a Bgr24 picture, and for a picture read
// from an indexed file its own indices, an Index8 picture of the same size
// (empty for any other). A paletted frame keeps each index whose palette
// entry is the pixel's colour, so two entries of one colour stay apart.
struct PictureToPack {
  Picture colours;
  Picture indices;
  std::size_t partlyClear = 0;  // pixels of alpha 1 to 254, taken as opaque
};

enum class Coding { Shortest, Raw, RunLength };

// A 16-bit frame; `changed` grows by the pixels whose colour no word has.
EncodedFrame PackFrame16(const Picture& colours, Coding coding, std::size_t& changed);

// The palette of a set of pictures: each distinct colour, taken to 6 bits.
// Empty, with `error` set, when they hold more than 256 colours and
// `quantize` is false; with `quantize` the 256 commonest colours are kept.
std::optional<Palette> BuildPalette(std::span<const PictureToPack> pictures, bool quantize, std::string& error);

// A paletted frame through `palette` (nearest entry where none is exact); an
// entry's colour is exact in either widening of its 6-bit values.
EncodedFrame PackFrame8(const PictureToPack& picture, const Palette& palette, std::size_t& changed);

}  // namespace noxa
