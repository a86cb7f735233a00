#include "tool/image_output.h"

#include <QImage>
#include <QImageWriter>

#include "export/output_file.h"
#include "export/tga_header.h"

namespace noxa::tool {
namespace {

// The same bytes as the viewer's export: the header, then the pixels.
bool WriteTga(const std::filesystem::path& path, std::int32_t width, std::int32_t height, const std::uint8_t* bgr) {
  OutputFile out(path.string());
  return out.IsOpen() && WriteTgaFile(out, width, height, bgr);
}

// Qt's writer: PNG is lossless, and Qt is already what the tool is built on,
// so no other image library is needed.
bool WritePng(const std::filesystem::path& path, std::int32_t width, std::int32_t height, const std::uint8_t* bgr) {
  QImage image(width, height, QImage::Format_RGB888);
  if (image.isNull() && width > 0 && height > 0) return false;
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* row = image.scanLine(y);
    const std::uint8_t* source = bgr + std::size_t(y) * std::size_t(width) * 3;
    for (std::int32_t x = 0; x < width; ++x) {
      row[3 * x] = source[3 * x + 2];
      row[3 * x + 1] = source[3 * x + 1];
      row[3 * x + 2] = source[3 * x];
    }
  }
  QImageWriter writer(QString::fromStdString(path.string()), "png");
  return writer.write(image);
}

}  // namespace

const char* Extension(ImageKind kind) { return kind == ImageKind::Png ? ".png" : ".tga"; }

bool WriteImage(ImageKind kind, const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                const std::uint8_t* bgr) {
  return kind == ImageKind::Png ? WritePng(path, width, height, bgr) : WriteTga(path, width, height, bgr);
}

}  // namespace noxa::tool
