#include "app/editing/frame_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "image_files/png_writer.h"
#include "qt_images/image_output.h"

namespace noxa::shell {
namespace {

PictureIn PictureOfImage(const QImage& image) {
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  PictureIn in;
  in.picture.format = PixelFormat::Rgba32;
  in.picture.width = rgba.width();
  in.picture.height = rgba.height();
  in.picture.bytes.resize(std::size_t(rgba.width()) * std::size_t(rgba.height()) * 4);
  for (int y = 0; y < rgba.height(); ++y) {
    const uchar* from = rgba.constScanLine(y);
    std::uint8_t* to = in.picture.bytes.data() + std::size_t(y) * std::size_t(rgba.width()) * 4;
    for (std::size_t x = 0; x < std::size_t(rgba.width()); ++x) {
      to[4 * x] = from[4 * x];
      to[4 * x + 1] = from[4 * x + 1];
      to[4 * x + 2] = from[4 * x + 2];
      to[4 * x + 3] = from[4 * x + 3] == 0 ? 0 : 255;
    }
  }
  return in;
}

}  // namespace

void PutFrameOnClipboard(const Picture& frame) {
  // Opaque unless the key colour is shown clear (an Rgba32 frame): a program
  // that drops the alpha then still gets every pixel right.
  const QImage image = qt_images::QImageOf(frame);
  if (image.isNull()) return;
  // The PNG bytes from the one writer, as an export of these pixels has them.
  std::string error;
  const std::vector<std::uint8_t> png = image_files::EncodePng(frame, error);
  auto* data = new QMimeData;
  data->setImageData(image);
  if (!png.empty()) {
    data->setData(QStringLiteral("image/png"),
                  QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())));
  }
  QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<PictureIn> PictureOnClipboard() {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return std::nullopt;
  return PictureOfImage(image);
}

}  // namespace noxa::shell
