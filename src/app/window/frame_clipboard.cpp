#include "app/window/frame_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "qt_images/image_output.h"

namespace noxa::shell {

void PutFrameOnClipboard(const Picture& frame) {
  // Opaque unless the key colour is shown clear (an Rgba32 frame): a program
  // that drops the alpha then still gets every pixel right.
  const QImage image = qt_images::QImageOf(frame);
  if (image.isNull()) return;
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
