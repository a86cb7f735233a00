// noxatool sheet: the frames of a file on one sheet, in a grid of equal
// cells, with a JSON file beside it giving each frame's rectangle.

#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "encoders/frame_image.h"
#include "encoders/image_output.h"
#include "encoders/transparent_pixels.h"
#include "format/container_info.h"
#include "format/pixel_buffer.h"
#include "format/sheet_map.h"
#include "tool/commands.h"
#include "tool/frame_selection.h"

namespace noxa::tool {
namespace {

// The sizes of the frames to lay out, a negative side taking no pixels.
std::vector<FrameSize> SizesOf(const ContainerInfo& info, const std::vector<int>& frames) {
  std::vector<FrameSize> sizes;
  for (int index : frames) {
    const FrameEntry& row = info.frames[std::size_t(index)].entry;
    sizes.push_back({std::max<int>(0, row.width), std::max<int>(0, row.height)});
  }
  return sizes;
}

struct SheetRequest {
  QString file;
  std::filesystem::path output;
  QByteArray format;  // Qt's writer: "png" or "webp"
  int columns = 0, padding = 0;
  FrameSelection frames;
  SheetMapLayout layout = SheetMapLayout::Noxa;
  std::optional<QRgb> transparent;
};

// The writer for OUT's extension; empty when Qt has none that keeps the
// transparent background.
QByteArray SheetFormat(const std::filesystem::path& output) {
  const QByteArray extension = QByteArray::fromStdString(output.extension().string()).toLower().mid(1);
  const bool keepsAlpha = extension == "png" || extension == "webp";
  return keepsAlpha && QImageWriter::supportedImageFormats().contains(extension) ? extension : QByteArray();
}

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const CommandLine& line, SheetRequest& request) {
  if (line.Positionals().size() != 1) return line.Refuse("takes one FILE");
  request.file = line.Positionals().front();
  QString output;
  if (!line.Read(kOutputRow, output)) return false;
  request.output = output.toStdString();
  request.format = SheetFormat(request.output);
  if (request.format.isEmpty()) {
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    return line.Refuse(QString("-o OUT must end in .png") + (webp ? " or .webp" : " (this Qt has no WebP writer)"));
  }
  if (!line.Read(kColumnsRow, request.columns) || !line.Read(kPaddingRow, request.padding) ||
      !line.Read(kFramesRow, request.frames)) {
    return false;
  }
  const QString layout = line.Value(kJsonFormatRow);
  if (layout != "noxa" && layout != "hash") return line.Refuse("--json-format takes noxa or hash");
  request.layout = layout == "hash" ? SheetMapLayout::Hash : SheetMapLayout::Noxa;
  return line.Read(kTransparentRow, request.transparent);
}

QImage DrawSheet(ContainerInfo& info, const std::vector<int>& frames, const SheetGrid& grid,
                 const SheetRequest& request, std::vector<SheetCell>& cells) {
  QImage sheet(int(std::max<std::int64_t>(1, grid.Width())), int(std::max<std::int64_t>(1, grid.Height())),
               QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  const std::string stem = std::filesystem::path(request.file.toStdString()).stem().string();
  const std::vector<FrameSize> sizes = SizesOf(info, frames);
  QPainter painter(&sheet);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    QImage image = FrameImage(info, info.frames[std::size_t(frames[i])].entry);
    if (request.transparent && !image.isNull()) MakeTransparent(image, *request.transparent);
    const SheetCell cell = PlaceOnSheet(grid, int(i), frames[i], sizes[i], stem, SortingNameWidth(int(info.frames.size())));
    painter.drawImage(QPoint(cell.x, cell.y), image);
    cells.push_back(cell);
  }
  return sheet;
}

// The sheet, then its map, each written whole; false after reporting.
bool WriteSheet(const QImage& sheet, const std::vector<SheetCell>& cells, const SheetRequest& request) {
  MakeFolderFor(request.output);
  const SheetMap map{.layout = request.layout,
                     .imageName = request.output.filename().string(),
                     .width = sheet.width(),
                     .height = sheet.height(),
                     .frameMilliseconds = 1000 / 12,
                     .tags = {{std::filesystem::path(request.file.toStdString()).stem().string(), 0,
                               int(cells.size()) - 1}},
                     .cells = cells};
  const std::string json = SheetMapJson(map);
  std::filesystem::path jsonPath = request.output;
  jsonPath.replace_extension(".json");
  for (const WrittenFile& written : {WriteEncoded(sheet, request.format.constData(), request.output),
                                     WriteWholeFile(jsonPath, json.data(), json.size())}) {
    if (!written.error.empty()) {
      ReportError(QString::fromStdString(request.output.string()), QString::fromStdString(written.error));
      return false;
    }
  }
  return true;
}

}  // namespace

int RunSheet(const CommandLine& line) {
  SheetRequest request;
  if (!ReadOptions(line, request)) return kExitUsage;

  ContainerInfo info = InspectContainer(request.file.toStdString());
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(request.file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const int frameCount = int(info.frames.size());
  const FrameSelection::Picked picked = request.frames.Pick(frameCount);
  if (!picked.missing.empty()) {
    ReportError(request.file, QString::fromStdString(MissingFramesText(picked.missing, frameCount)));
    if (picked.frames.empty()) return kExitUsage;
  }
  const SheetGrid grid = LayOutSheet(SizesOf(info, picked.frames), request.columns, request.padding);
  if (!FrameSizeAllowed(grid.Width(), grid.Height())) {
    ReportError(request.file, "the sheet would be too large; try --columns");
    return kExitSomeFailed;
  }
  std::vector<SheetCell> cells;
  const QImage sheet = DrawSheet(info, picked.frames, grid, request, cells);
  if (!WriteSheet(sheet, cells, request)) return kExitSomeFailed;
  if (info.Damaged()) ReportError(request.file, "damaged; the sheet shows what could be read");
  if (!picked.missing.empty()) return kExitUsage;
  return info.Damaged() ? kExitSomeFailed : kExitDone;
}

}  // namespace noxa::tool
