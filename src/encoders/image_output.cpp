/*
 * Writes decoded frames as TGA or PNG files and turns pixel buffers into QImages. Each write first
 * asks Existing whether a file already at the path is to be left, or counts as written already.
 * Otherwise it goes through OutputFile in whole-or-nothing mode, and Finished turns the outcome
 * into a WrittenFile holding a byte count or an error text. Qt formats are encoded into memory
 * first, so WriteWholeFile compares and writes the finished bytes in one piece.
 */
#include "encoders/image_output.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstring>

#include "format/existing_file.h"
#include "format/output_file.h"
#include "format/tga_header.h"
#include "encoders/transparent_pixels.h"
#include "format/pixel_buffer.h"

namespace noxa::tool {
namespace {

WrittenFile Finished(OutputFile& out, bool written, std::uint64_t bytes) {
  // A failure that OutputFile gave no error number for is reported as EIO, so the text still names
  // a cause. diskFull is passed on so callers can stop.
  if (!written) return {0, std::strerror(out.ErrorNumber() != 0 ? out.ErrorNumber() : EIO), out.DiskFull()};
  return {bytes, {}};
}

// What a file of other bytes at the path gives instead of being written.
std::optional<WrittenFile> Existing(const std::filesystem::path& path, bool overwrite, std::uint64_t bytes,
                                    std::initializer_list<std::span<const std::uint8_t>> parts) {
  // With overwrite nothing is compared; otherwise the file at the path is compared against the
  // parts in order.
  if (overwrite) return std::nullopt;
  switch (CompareExisting(path, parts)) {
    case ExistingFile::None: return std::nullopt;
    // The same bytes already present count as written, with their full size, and nothing is
    // rewritten.
    case ExistingFile::Same: return WrittenFile{bytes, {}};
    case ExistingFile::Different: break;
  }
  WrittenFile left{0, "left as it was: it holds other bytes than would be written (--overwrite replaces it)"};
  left.leftAsItWas = true;
  return left;
}

}  // namespace

WrittenFile WriteTgaImage(const std::filesystem::path& path, const BgrPicture& picture, bool overwrite) {
  // 18 header bytes plus the pixel data; the same header and pixel spans are what Existing
  // compares.
  const std::uint64_t bytes = std::uint64_t(18 + FrameBytes(picture.width, picture.height, kTgaBytesPerPixel));
  const TgaHeader header = MakeTgaHeader(picture.width, picture.height);
  if (auto existing = Existing(path, overwrite, bytes, {header, {picture.bgr.data(), picture.bgr.size()}})) {
    return *existing;
  }
  OutputFile out(path.string(), OutputMode::WholeOrNothing);
  // A file that did not open counts as a failed write.
  const bool written = out.IsOpen() && WriteTgaFile(out, picture.width, picture.height, picture.bgr.data());
  return Finished(out, written, bytes);
}

WrittenFile WritePngImage(const std::filesystem::path& path, QImage image, std::optional<QRgb> transparent,
                          bool overwrite) {
  if (image.isNull()) return {0, "PNG cannot hold a picture with a side of 0"};
  // The image is taken by value, so marking pixels transparent changes only this copy.
  if (transparent) MakeTransparent(image, *transparent);
  return WriteEncoded(image, "png", path, overwrite);
}

WrittenFile WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size, bool overwrite) {
  if (auto existing = Existing(path, overwrite, size, {{static_cast<const std::uint8_t*>(data), size}})) {
    return *existing;
  }
  OutputFile out(path.string(), OutputMode::WholeOrNothing);
  out.Write(data, size);
  // Write's own result is not checked; the outcome is decided by Close's result alone.
  const bool written = out.Close();
  return Finished(out, written, size);
}

WrittenFile WriteEncoded(const QImage& image, const char* format, const std::filesystem::path& path,
                         bool overwrite) {
  QByteArray encoded;
  QBuffer buffer(&encoded);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  // Encoding goes to memory, so a writer failure leaves nothing at the path.
  if (!writer.write(image)) return {0, "Qt's " + std::string(format) + " writer failed: " + writer.errorString().toStdString()};
  return WriteWholeFile(path, encoded.constData(), std::size_t(encoded.size()), overwrite);
}

const char* Extension(ImageKind kind) { return kind == ImageKind::Png ? ".png" : ".tga"; }

QImage QImageOf(const BgrPicture& picture) {
  const std::int32_t width = picture.width, height = picture.height;
  if (width <= 0 || height <= 0) return {};
  const std::uint8_t* bgr = picture.bgr.data();
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Rows are packed at 3 bytes a pixel in blue, green, red order, so the bytes are reversed into
    // qRgb's red, green, blue.
    const std::uint8_t* source = bgr + std::size_t(y) * std::size_t(width) * 3;
    for (std::int32_t x = 0; x < width; ++x) line[x] = qRgb(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
  }
  return image;
}

QImage TrueColourImage(const TrueColourPicture& picture) {
  const std::int32_t width = picture.width, height = picture.height;
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* source = picture.rgb.data() + std::size_t(y) * std::size_t(width) * 3;
    // This source is already in red, green, blue order.
    for (std::int32_t x = 0; x < width; ++x) line[x] = qRgb(source[3 * x], source[3 * x + 1], source[3 * x + 2]);
  }
  return image;
}

QImage RgbaImage(const RgbaPicture& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  if (image.isNull()) return {};
  for (std::int32_t y = 0; y < picture.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* source = picture.rgba.data() + std::size_t(y) * std::size_t(picture.width) * 4;
    for (std::int32_t x = 0; x < picture.width; ++x, source += 4) {
      // The alpha is stored as given, matching Format_ARGB32's non-premultiplied layout.
      line[x] = qRgba(source[0], source[1], source[2], source[3]);
    }
  }
  return image;
}

}  // namespace noxa::tool
