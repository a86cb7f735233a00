#pragma once
// Pictures as Qt images, and writing them as image files.

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <span>

#include "format/pixels/picture.h"
#include "format/tga/export_size.h"
#include "system_files/file_writer.h"

namespace noxa::qt_images {

const char* Extension(ImageKind kind);  // ".tga" or ".png"

// The one way from a Picture to a QImage. Rgba32 keeps its alpha
// (QImage::Format_ARGB32, not premultiplied, so that colours under clear
// pixels stay as they are); Index8 becomes an indexed image
// (QImage::Format_Indexed8) with `colours` as its colour table, so that two
// entries of one colour stay apart; every other format is opaque
// (QImage::Format_RGB32), a 5-6-5 word widened to true colour. A null image
// for a side of 0, a picture without all its bytes, an Index8 picture
// without colours, the format None or memory short.
QImage QImageOf(const Picture& picture, std::span<const TrueColour> colours = {});

struct WrittenFile {
  std::uint64_t bytes = 0;
  std::string error;         // why the file could not be written in full ("No space left on device"); "" when it was
  bool diskFull = false;     // the disk (or quota) is full: no file after it would fare better
  bool leftAsItWas = false;  // a file of other bytes stood there and was not replaced (`error` says so)
};

// Without `overwrite`, a file already at the path is replaced only when it
// is the very file about to be written (which is then not written again):
// the same bytes, or for a PNG the same pixels (qt_images/existing_picture.h);
// any other file is left as it is, and the result says so.

// Every file noxatool writes goes through these, and so through the one
// writer (system_files/file_writer.h): whole, synced and renamed over `path`, so an
// interrupted or failed write never leaves a file that looks complete. With
// a `batch`, the file is made whole beside its place and put there by the
// batch's Commit, one flush for all of them. A device or a pipe at `path`
// (/dev/null, a link to /dev/full) takes the bytes in place.

// Writes `size` bytes as the whole of `path`.
WrittenFile WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size, bool overwrite = true,
                           WriteBatch* batch = nullptr);

// The viewer's TGA bytes of a Bgr24 picture (a frame decoded at 24 bits).
WrittenFile WriteTgaImage(const std::filesystem::path& path, const Picture& picture, bool overwrite = true,
                          WriteBatch* batch = nullptr);

}  // namespace noxa::qt_images
