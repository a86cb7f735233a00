#pragma once
// Pictures read from files without Qt, so that noxatool, the window and the
// page take a picture in alike: PNG through libpng (every bit depth, grey,
// palette, transparency and interlaced ones), TGA through our reader, WebP
// through libwebp. A PNG with a palette whose entries are opaque or fully
// clear comes in as Index8 with its palette and its clear entries, so that
// its indices reach a paletted set as they are; every other picture as
// Rgba32.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "format/editing/edited_frame_set.h"

namespace noxa::image_files {

// True when PNG pictures can be read (libpng is in the build).
bool ReadsPng();

// True when `bytes` begin as a PNG file does.
bool IsPngBytes(std::span<const std::uint8_t> bytes);

// True when `bytes` begin as a PNG or a WebP picture does: such a picture
// is one by its signature, readable or not.
bool StartsAsPngOrWebp(std::span<const std::uint8_t> bytes);

// The picture in `bytes`, its kind told by its first bytes (TGA, having
// none, is anything that is neither PNG nor WebP). Nothing, with `error`
// one line, for a picture that cannot be read or of more than 2^27 pixels.
// A TGA of no pixels (0 x N, N x 0: an empty frame's export) is read.
std::optional<PictureIn> ReadPictureBytes(std::span<const std::uint8_t> bytes, std::string& error);

// The same from a file named `name`: bytes named .png or .webp that do not
// begin as such a picture are said to be none, not taken for a TGA.
std::optional<PictureIn> ReadNamedPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                                          std::string& error);

// The same from the file at `path`.
std::optional<PictureIn> ReadPictureFile(const std::string& path, std::string& error);

}  // namespace noxa::image_files
