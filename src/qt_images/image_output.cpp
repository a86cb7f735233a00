#include "qt_images/image_output.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>

#include "format/existing_file.h"
#include "format/pixel_buffer.h"
#include "format/tga_header.h"
#include "qt_images/transparent_pixels.h"

namespace noxa::qt_images {
namespace {

WrittenFile Finished(const WriteResult& result, std::uint64_t bytes) {
  if (result.Written()) return {bytes, {}};
  return {0, result.Why(), result.DiskFull()};
}

// What a file of other bytes at the path gives instead of being written.
std::optional<WrittenFile> Existing(const std::filesystem::path& path, bool overwrite, std::uint64_t bytes,
                                    std::initializer_list<std::span<const std::uint8_t>> parts) {
  if (overwrite) return std::nullopt;
  switch (CompareExisting(path, parts)) {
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
  if (picture.format != PixelFormat::Bgr24 ||
      picture.bytes.size() != picture.RowBytes() * std::size_t(std::max(0, picture.height))) {
    return {0, "not a picture of 24 bits a pixel"};
  }
  const std::uint64_t bytes = std::uint64_t(18 + FrameBytes(picture.width, picture.height, kTgaBytesPerPixel));
  const TgaHeader header = MakeTgaHeader(picture.width, picture.height);
  if (auto existing = Existing(path, overwrite, bytes, {header, {picture.bytes.data(), picture.bytes.size()}})) {
    return *existing;
  }
  const std::span<const std::uint8_t> pixels(picture.bytes.data(),
                                             std::size_t(FrameBytes(picture.width, picture.height, kTgaBytesPerPixel)));
  return Finished(WriteExported(path.string(), {header, pixels}, batch), bytes);
}

WrittenFile WritePngImage(const std::filesystem::path& path, QImage image, std::optional<QRgb> transparent,
                          bool overwrite, WriteBatch* batch) {
  if (image.isNull()) return {0, "PNG cannot hold a picture with a side of 0"};
  if (transparent) MakeTransparent(image, *transparent);
  return WriteEncoded(image, "png", path, overwrite, batch);
}

WrittenFile WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size, bool overwrite,
                           WriteBatch* batch) {
  const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data), size);
  if (auto existing = Existing(path, overwrite, size, {bytes})) return *existing;
  return Finished(WriteExported(path.string(), {bytes}, batch), size);
}

std::vector<std::uint8_t> EncodedImage(const QImage& image, const char* format, std::string& error) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) {
    error = "Qt's " + std::string(format) + " writer failed: " + writer.errorString().toStdString();
    return {};
  }
  return {encoded.constData(), encoded.constData() + encoded.size()};
}

WrittenFile WriteEncoded(const QImage& image, const char* format, const std::filesystem::path& path, bool overwrite,
                         WriteBatch* batch) {
  std::string error;
  const std::vector<std::uint8_t> encoded = EncodedImage(image, format, error);
  if (!error.empty()) return {0, error};
  return WriteWholeFile(path, encoded.data(), encoded.size(), overwrite, batch);
}

const char* Extension(ImageKind kind) { return kind == ImageKind::Png ? ".png" : ".tga"; }

QImage QImageOf(const Picture& picture, std::span<const TrueColour> colours) {
  const std::int32_t width = picture.width, height = picture.height;
  if (picture.Empty() || picture.format == PixelFormat::None ||
      picture.bytes.size() < picture.RowBytes() * std::size_t(height)) {
    return {};
  }
  if (picture.format == PixelFormat::Index8) {
    if (colours.empty()) return {};
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull()) return {};
    QList<QRgb> table;
    for (const TrueColour& c : colours.first(std::min<std::size_t>(colours.size(), 256))) {
      table.push_back(qRgb(c.red, c.green, c.blue));
    }
    image.setColorTable(table);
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
          const TrueColour c = WordToTrueColour(std::uint16_t(p[0] | (p[1] << 8)));
          line[x] = qRgb(c.red, c.green, c.blue);
        }
        break;
      case PixelFormat::Index8:
      case PixelFormat::None: break;
    }
  }
  return image;
}

}  // namespace noxa::qt_images
