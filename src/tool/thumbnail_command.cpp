// noxatool thumbnail: what a file manager runs (through the installed
// thumbnailer entry) to show a TBF, TGP or TAF file as a picture.

#include <cstdio>
#include <memory>
#include <optional>

#include <QImageWriter>
#include <QSaveFile>

#include "format/thumbnail.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "encoders/image_output.h"
#include "format/file_stream.h"

namespace noxa::tool {
namespace {

// The PNG appears under its name only once it is whole: a file manager that
// finds a file there takes it as the thumbnail.
bool WritePngWhole(const QString& path, const BgrPicture& picture) {
  const QImage image = BgrImage(picture.width, picture.height, picture.bgr.data());
  QSaveFile file(path);
  if (image.isNull() || !file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "png");
  if (!writer.write(image)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

int RunThumbnail(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "The first frame of INPUT that has pixels, fitted into SIZE x SIZE with its aspect kept, as a PNG.\n"
      "Frames at most half of SIZE are enlarged by a whole factor, pixel by pixel; larger ones are\n"
      "reduced by averaging. A file with no picture, a damaged one and a frame of more than %1 pixels\n"
      "(4096 x 4096, refused before decoding) give an error and no output file.")
                                       .arg(kThumbnailMaxPixels));
  const QCommandLineOption size({"s", "size"}, QStringLiteral("The box, 1 to %1 pixels a side.").arg(kThumbnailMaxBox),
                                "SIZE");
  parser.addOption(size);
  parser.addPositionalArgument("INPUT", "A TBF, TGP or TAF file.");
  parser.addPositionalArgument("OUTPUT", "The PNG to write.", "OUTPUT.png");
  if (const std::optional<int> exit = ParseOrExit(parser, "thumbnail", arguments, 2)) return *exit;
  const QStringList files = parser.positionalArguments();
  bool sizeIsNumber = false;
  const int box = parser.value(size).toInt(&sizeIsNumber);
  if (!parser.isSet(size) || !sizeIsNumber) {
    std::fprintf(stderr, "noxatool thumbnail: -s SIZE is needed, a number\n\n%s", qPrintable(parser.helpText()));
    return kExitUsage;
  }
  const std::unique_ptr<FileStream> input = FileStream::Open(files[0].toStdString());
  if (!input) {
    ReportError(files[0], "cannot be opened for reading");
    return kExitSomeFailed;
  }
  const ThumbnailResult result = MakeThumbnail(*input, box);
  if (!result.Made()) {
    ReportError(files[0], QString::fromStdString(result.error));
    return kExitSomeFailed;
  }
  if (!WritePngWhole(files[1], result.picture)) {
    ReportError(files[1], "cannot be written");
    return kExitSomeFailed;
  }
  return kExitOk;
}

}  // namespace noxa::tool
