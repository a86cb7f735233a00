#include "app/window/frame_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "image_files/png_writer.h"
#include "qt_images/image_output.h"

namespace noxa::shell {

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

}  // namespace noxa::shell
