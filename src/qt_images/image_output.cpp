/*
 * Turns decoded pictures into QImages and writes export files through WriteExported. When
 * overwriting is off, it first compares with the file already there. Existing maps that comparison
 * to an early result, and Finished maps the writer's outcome to a WrittenFile.
 */
#include "qt_images/image_output.h"

#include <algorithm>

#include "format/pixels/pixel_buffer.h"
#include "format/tga/tga_header.h"
#include "qt_images/existing_picture.h"
#include "system_files/existing_file.h"

namespace noxa::qt_images {
namespace {

// The reported size is the one the caller planned, not one measured by the writer; a failure gives
// 0 bytes with the writer's reason and disk-full flag.
WrittenFile Finished(const WriteResult& result, std::uint64_t bytes) {
  if (result.Written()) return {bytes, {}};
  return {0, result.Why(), result.DiskFull()};
}

// What a file at the path gives instead of being written, as `existing`
// found it: nothing to do for the same file, the refusal for another.
std::optional<WrittenFile> Existing(ExistingFile existing, std::uint64_t bytes) {
  // None means nothing stands there and the write goes ahead; Same counts as written at full size
  // without writing again.
  switch (existing) {
    case ExistingFile::None: return std::nullopt;
    case ExistingFile::Same: return WrittenFile{bytes, {}};
    case ExistingFile::Different: break;
  }
  WrittenFile left{0, "left as it was: it holds other bytes than would be written (--overwrite replaces it)"};
  left.leftAsItWas = true;
  return left;
}

}  // namespace

WrittenFile WriteTgaImage(const std::filesystem::path& path, const Picture& picture, bool overwrite,
                          WriteBatch* batch) {
  // The bytes must cover exactly height rows of RowBytes each; a negative height counts as 0 rows.
  if (picture.format != PixelFormat::Bgr24 ||
      picture.bytes.size() != picture.RowBytes() * std::size_t(std::max(0, picture.height))) {
    return {0, "not a picture of 24 bits a pixel"};
  }
  // The 18 bytes of the TGA header are added to the pixel bytes FrameBytes gives for the frame.
  const std::uint64_t bytes = std::uint64_t(18 + FrameBytes(picture.width, picture.height, kTgaBytesPerPixel));
  const TgaHeader header = MakeTgaHeader(picture.width, picture.height);
  const std::span<const std::uint8_t> pixels(picture.bytes.data(),
                                             std::size_t(FrameBytes(picture.width, picture.height, kTgaBytesPerPixel)));
  if (!overwrite) {
    // Header and pixels go as two pieces, so the comparison sees the same sequence the write would
    // produce.
    if (auto existing = Existing(CompareExisting(path, {header, pixels}), bytes)) return *existing;
  }
  return Finished(WriteExported(path.string(), {header, pixels}, batch), bytes);
}

WrittenFile WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size, bool overwrite,
                           WriteBatch* batch) {
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  if (!overwrite) {
    // The picture-aware comparison lets a PNG with the same decoded pixels count as already
    // written; other files compare byte for byte.
    if (auto existing = Existing(image_files::CompareExistingPicture(path, bytes), size)) return *existing;
  }
  return Finished(WriteExported(path.string(), {bytes}, batch), size);
}

const char* Extension(ImageKind kind) { return kind == ImageKind::Png ? ".png" : ".tga"; }

QImage QImageOf(const Picture& picture, std::span<const TrueColour> colours) {
  const std::int32_t width = picture.width, height = picture.height;
  // Requiring RowBytes for every row means a picture short of bytes gives a null image rather than
  // reading past its end.
  if (picture.Empty() || picture.format == PixelFormat::None ||
      picture.bytes.size() < picture.RowBytes() * std::size_t(height)) {
    return {};
  }
  if (picture.format == PixelFormat::Index8) {
    if (colours.empty()) return {};
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    // More than 256 colours are cut to the first 256; fewer are used as given.
    for (const TrueColour& c : colours.first(std::min<std::size_t>(colours.size(), 256))) {
      table.push_back(qRgb(c.red, c.green, c.blue));
    }
    image.setColorTable(table);
    // Rows copy straight, since both the picture and Format_Indexed8 hold one byte a pixel.
    for (std::int32_t y = 0; y < height; ++y) std::copy_n(picture.Row(y).data(), width, image.scanLine(y));
    return image;
  }
  const bool alpha = picture.format == PixelFormat::Rgba32;
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* p = picture.Row(y).data();
    switch (picture.format) {
      case PixelFormat::Bgr24:
        // Bgr24 stores blue first, so bytes 10, 20, 30 become qRgb(30, 20, 10).
        for (std::int32_t x = 0; x < width; ++x, p += 3) line[x] = qRgb(p[2], p[1], p[0]);
        break;
      case PixelFormat::Bgrx32:
        for (std::int32_t x = 0; x < width; ++x, p += 4) line[x] = qRgb(p[2], p[1], p[0]);
        break;
      case PixelFormat::Rgb24:
        for (std::int32_t x = 0; x < width; ++x, p += 3) line[x] = qRgb(p[0], p[1], p[2]);
        break;
      case PixelFormat::Rgba32:
        for (std::int32_t x = 0; x < width; ++x, p += 4) line[x] = qRgba(p[0], p[1], p[2], p[3]);
        break;
      case PixelFormat::Rgb565:
        for (std::int32_t x = 0; x < width; ++x, p += 2) {
          // Words are read low byte first: bytes 0x00, 0xF8 make 0xF800.
          const TrueColour c = WordToTrueColour(std::uint16_t(p[0] | (p[1] << 8)));
          line[x] = qRgb(c.red, c.green, c.blue);
        }
        break;
      case PixelFormat::Index8:
      // Index8 returned earlier and None was refused at the top, so neither reaches here.
      case PixelFormat::None: break;
    }
  }
  return image;
}

}  // namespace noxa::qt_images
