#include "app/window/dropped_files.h"

#include <QMimeData>
#include <QUrl>

namespace noxa::shell {

QString FirstDroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return QString();
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toLocalFile();
  }
  return QString();
}

}  // namespace noxa::shell
