// noxatool thumbnail: what a file manager runs (through the installed
// thumbnailer entry) to show a TBF, TGP or TAF file as a picture.

#include "format/previews/thumbnail.h"
#include "image_files/png_writer.h"
#include "qt_images/image_output.h"
#include "tool/commands.h"

namespace noxa::tool {

namespace {

// The PNG appears under its name only once it is whole: a file manager that
// finds a file there takes it as the thumbnail.
bool WritePngWhole(const QString& path, const Picture& picture) {
  std::string error;
  const std::vector<std::uint8_t> png = image_files::EncodePng(picture, error);
  return !png.empty() && qt_images::WriteWholeFile(path.toStdString(), png.data(), png.size()).error.empty();
}

}  // namespace

int RunThumbnail(const CommandLine& line) {
  const QStringList files = line.Positionals();
  int box = 0;
  if (!line.Read(kSizeRow, box)) return kExitUsage;
  const ThumbnailResult result = MakeThumbnail(files[0].toStdString(), box);
  if (!result.Made()) {
    ReportError(files[0], QString::fromStdString(result.error));
    return kExitSomeFailed;
  }
  if (!WritePngWhole(files[1], result.picture)) {
    ReportError(files[1], "cannot be written");
    return kExitSomeFailed;
  }
  return kExitDone;
}

}  // namespace noxa::tool
