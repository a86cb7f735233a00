/*
 * Reads a picture file into a BgrImage, then frames it for packing, and also lists a folder's
 * pictures in number order. TGA goes through its own reader, WebP is recognised by its bytes, and
 * anything else goes through Qt. ReadPicture is ReadImageFile followed by FramePicture, and
 * ReadQImage checks the size before any pixels are decoded.
 */
#include "tool/picture_input.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cctype>

#include "format/containers/input_file.h"
#include "format/lists/numbered_pictures.h"
#include "format/pixels/pixel_buffer.h"
#include "format/tga/tga_reader.h"
#include "pack/pack_pictures.h"
#include "qt_images/webp_reader.h"

namespace noxa::tool {
using qt_images::LooksLikeWebp;
using qt_images::ReadWebp;

namespace {

std::string Lower(std::string text) {
  // Each byte passes through unsigned char so tolower never sees a negative value; for example
  // ".PNG" becomes ".png".
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

constexpr const char* kTooLargeText = "larger than the largest frame (2^27 pixels)";

// Qt's readers refuse pictures over 256 MiB by default, less than the
// largest frame takes at 32 bits; the size is checked first instead.
std::optional<QImage> ReadQImage(const std::vector<std::uint8_t>& bytes, const std::string& extension,
                                 std::string& error) {
  // fromRawData wraps the bytes without copying them, so `bytes` must outlive the buffer and the
  // reader, which it does within this call.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  // The extension is a hint only: Qt reads the picture its bytes show.
  QImageReader reader(&buffer, QByteArray::fromStdString(extension.empty() ? extension : extension.substr(1)));
  const QSize size = reader.size();
  // When the header gives no size, this check is skipped and only the allocation limit below
  // guards the read.
  if (size.isValid() && !FrameSizeAllowed(size.width(), size.height())) {
    error = kTooLargeText;
    return std::nullopt;
  }
  // The limit is in MiB: twice kMaxPixelBufferBytes, shifted down by 20 bits.
  QImageReader::setAllocationLimit(int(2 * kMaxPixelBufferBytes >> 20));
  QImage image = reader.read();
  if (image.isNull()) {
    error = "not a picture Qt can read";
    return std::nullopt;
  }
  return image;
}

BgrImage FromQImage(QImage image) {
  const bool hasAlpha = image.hasAlphaChannel();
  BgrImage picture{image.width(), image.height(), {}, {}, {}};
  // Palette pictures also keep their indices. They are copied one row of `width` bytes at a time
  // because a scan line can be longer than the row.
  if (image.format() == QImage::Format_Indexed8) {
    picture.indices.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
      const uchar* row = image.constScanLine(y);
      picture.indices.insert(picture.indices.end(), row, row + image.width());
    }
  }
  // Every format is read as 32-bit ARGB so each pixel splits into three bytes in blue, green, red
  // order. Alpha is filled only when the source had an alpha channel; otherwise it stays empty.
  image = image.convertToFormat(QImage::Format_ARGB32);
  picture.pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()) * 3);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      picture.pixels.insert(picture.pixels.end(),
                            {std::uint8_t(qBlue(row[x])), std::uint8_t(qGreen(row[x])), std::uint8_t(qRed(row[x]))});
      if (hasAlpha) picture.alpha.push_back(std::uint8_t(qAlpha(row[x])));
    }
  }
  return picture;
}

std::optional<BgrImage> ReadNotTga(const std::vector<std::uint8_t>& bytes, const std::string& extension,
                                   std::string& error) {
  std::optional<QImage> image = LooksLikeWebp(bytes) ? ReadWebp(bytes, error) : ReadQImage(bytes, extension, error);
  if (!image) return std::nullopt;
  return FromQImage(std::move(*image));
}

}  // namespace

std::optional<BgrImage> ReadImageFile(const std::filesystem::path& path, std::string& error) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(path.string(), kPictureInput, error);
  if (!bytes) return std::nullopt;
  const std::string extension = Lower(path.extension().string());
  // TGA is chosen by extension alone; every other extension goes to the byte-based WebP test and
  // then to Qt.
  return extension == ".tga" ? ReadTga(*bytes, error) : ReadNotTga(*bytes, extension, error);
}

std::optional<PictureToPack> FramePicture(BgrImage image, std::optional<QRgb> transparent, std::string& error) {
  return pack::FramePicture(std::move(image), transparent, error);
}

std::optional<PictureToPack> ReadPicture(const std::filesystem::path& path, std::optional<QRgb> transparent,
                                         std::string& error) {
  std::optional<BgrImage> image = ReadImageFile(path, error);
  if (!image) return std::nullopt;
  return FramePicture(std::move(*image), transparent, error);
}

FolderPictures PicturesInFolder(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // An unreadable folder yields no names instead of throwing, and subfolders and other non-regular
  // entries are skipped.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
  }
  NumberedPictures numbered = OrderPicturesByNumber(names);
  FolderPictures pictures{{}, std::move(numbered.error)};
  for (const std::string& name : numbered.names) pictures.files.push_back(folder / name);
  return pictures;
}

}  // namespace noxa::tool
