#include "app/window/dropped_files.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "format/containers/file_stream.h"
#include "format/containers/frame_table.h"
#include "format/containers/input_file.h"
#include "image_files/picture_file.h"

namespace noxa::shell {
namespace {

// Enough of a file's start for every signature told here: WebP's "WEBP"
// ends at byte 12.
constexpr std::size_t kSignatureBytes = 12;

QString NeitherText(const QString& name) {
  return QStringLiteral("%1 is neither a TBF, TGP or TAF file nor a PNG, WebP or TGA picture; nothing changed.")
      .arg(name);
}

}  // namespace

QStringList DroppedLocalFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) files.append(url.toLocalFile());
  }
  return files;
}

DroppedFile ReadDroppedFile(const QString& path) {
  const std::string local = QFile::encodeName(path).toStdString();
  const QString name = QFileInfo(path).fileName();
  DroppedFile dropped;
  std::string error;
  // A folder, a device or a pipe is refused here, before anything blocks on it.
  std::optional<std::vector<std::uint8_t>> head = ReadInputHead(local, kSignatureBytes, error);
  if (!head) {
    dropped.refusal = QStringLiteral("%1 %2; nothing changed.").arg(name, QString::fromStdString(error));
    return dropped;
  }
  if (const auto stream = FileStream::FromBytes(*head); RecognizeFormat(*stream) != ImageFormat::None) {
    dropped.kind = DroppedKind::FrameSet;
    return dropped;
  }
  // Told by its bytes whatever its name: a TGA named .png is a TGA.
  const std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(local, kPictureInput, error);
  if (bytes) dropped.picture = image_files::ReadPictureBytes(*bytes, error);
  if (dropped.picture) {
    dropped.kind = DroppedKind::Picture;
  } else if (image_files::StartsAsPngOrWebp(*head)) {
    // A picture by its signature that cannot be read: the reader says why.
    dropped.kind = DroppedKind::Picture;
    dropped.refusal = QStringLiteral("%1: %2; nothing changed.").arg(name, QString::fromStdString(error));
  } else {
    dropped.refusal = NeitherText(name);
  }
  return dropped;
}

}  // namespace noxa::shell
