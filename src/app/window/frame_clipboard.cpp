#include "app/window/frame_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace noxa::shell {

void PutFrameOnClipboard(const CopiedFrame& frame) {
  // Opaque unless the key colour is shown clear: a program that drops the
  // alpha then still gets every pixel right.
  QImage image(frame.width, frame.height, frame.anyClear ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull()) return;
  for (int y = 0; y < frame.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* rgba = frame.rgba.data() + std::size_t(y) * std::size_t(frame.width) * 4;
    for (int x = 0; x < frame.width; ++x) {
      line[x] = qRgba(rgba[4 * x], rgba[4 * x + 1], rgba[4 * x + 2], rgba[4 * x + 3]);
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  auto* data = new QMimeData;
  data->setImageData(image);
  data->setData(QStringLiteral("image/png"), png);
  QGuiApplication::clipboard()->setMimeData(data);
}

}  // namespace noxa::shell
