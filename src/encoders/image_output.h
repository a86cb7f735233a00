#pragma once
// Writing one decoded frame (24-bit blue, green, red rows from the top) as
// an image file.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "format/bgr_picture.h"
#include "format/export_size.h"
#include "format/rgba_picture.h"
#include "format/true_colour_picture.h"

namespace noxa::tool {

const char* Extension(ImageKind kind);  // ".tga" or ".png"

// The frame as an opaque picture (a null image for a side of 0).
QImage QImageOf(const BgrPicture& picture);
QImage TrueColourImage(const TrueColourPicture& picture);
// The picture with its alpha (QImage::Format_ARGB32, not premultiplied, so
// that colours under clear pixels stay as they are).
QImage RgbaImage(const RgbaPicture& picture);

struct WrittenFile {
  std::uint64_t bytes = 0;
  std::string error;  // why the file could not be written in full ("No space left on device"); "" when it was
  bool diskFull = false;  // the disk (or quota) is full: no file after it would fare better
  bool leftAsItWas = false;  // a file of other bytes stood there and was not replaced (`error` says so)
};

// Without `overwrite`, a file already at the path is replaced only when it
// holds the very bytes about to be written (which are then not written
// again); a file of other bytes is left as it is, and the result says so.

// Every file noxatool writes goes through these: under a temporary name,
// renamed to `path` only when whole, so an interrupted or failed write never
// leaves a file that looks complete.

// Writes `size` bytes as the whole of `path`.
WrittenFile WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size,
                           bool overwrite = true);

// The picture encoded by Qt's writer for `format` ("png", "webp") and
// written whole.
WrittenFile WriteEncoded(const QImage& image, const char* format, const std::filesystem::path& path,
                         bool overwrite = true);

// The viewer's TGA bytes of a picture decoded at 24 bits.
WrittenFile WriteTgaImage(const std::filesystem::path& path, const BgrPicture& picture, bool overwrite = true);

// PNG goes through Qt's writer (lossless, and Qt is already what the tool is
// built on), with pixels of `transparent` made fully transparent.
WrittenFile WritePngImage(const std::filesystem::path& path, QImage image,
                          std::optional<QRgb> transparent = std::nullopt, bool overwrite = true);

}  // namespace noxa::tool
