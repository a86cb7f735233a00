#pragma once
// The picture a file manager shows for a TBF, TGP or TAF file: its first
// frame that has pixels, fitted into a square box. File managers make these
// for every file of a folder the user merely looks at, unasked, so the work
// per file is bounded: the container's tables, then one frame of at most
// kThumbnailMaxPixels pixels, decoded once; the decode's report tells a
// damaged frame.

#include <cstdint>
#include <string>

#include "format/containers/file_stream.h"
#include "format/previews/thumbnail_scaling.h"

namespace noxa {

// 4096 x 4096: a frame larger than this is refused before anything is
// decoded, which keeps a thumbnail within about 64 MiB (the frame at 3 bytes
// a pixel and the reduced copy). Real game pictures are a few hundred pixels
// on a side.
inline constexpr std::int64_t kThumbnailMaxPixels = std::int64_t(1) << 24;
inline constexpr int kThumbnailMaxBox = 2048;

struct ThumbnailResult {
  Picture picture;    // Rgb24; empty when refused
  std::string error;  // why it was refused; empty on success

  bool Made() const { return error.empty(); }
};

// A box outside 1 to kThumbnailMaxBox, an unrecognised file, one with no
// frame of pixels, a damaged first picture (its pixel data outside the file
// or cut short, or a VIDEO that has no decoder) and a frame above
// `maxPixels` are refused with a sentence saying so.
ThumbnailResult MakeThumbnail(FileStream& file, int box, std::int64_t maxPixels = kThumbnailMaxPixels);

// The same for the file at `path`, opened by OpenContainer; a file that
// cannot be opened is refused before anything else.
ThumbnailResult MakeThumbnail(const std::string& path, int box, std::int64_t maxPixels = kThumbnailMaxPixels);

}  // namespace noxa
