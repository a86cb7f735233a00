// noxatool sheet: the frames of a file on one sheet, in a grid of equal
// cells, with a JSON file beside it giving each frame's rectangle.

#include <QCommandLineParser>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "format/sheet_map.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "encoders/frame_image.h"
#include "tool/frame_selection.h"
#include "format/container_info.h"
#include "encoders/image_output.h"
#include "tool/transparent_colour.h"
#include "format/pixel_buffer.h"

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

struct Options {
  QCommandLineOption output{{"o", "output"}, "The sheet to write, .png or .webp (where Qt has a WebP writer); "
                                             "its map is OUT with .json for its extension.", "OUT"};
  QCommandLineOption columns{"columns", "Cells per row (default: a square grid).", "N", "0"};
  QCommandLineOption padding{"padding", "Pixels around and between cells (default 0).", "P", "0"};
  QCommandLineOption frames{"frames", "Frames to put on the sheet, e.g. 0-9,12 (default: all).", "LIST"};
  QCommandLineOption jsonFormat{"json-format", "noxa (default: a list of frames by index) or hash (the common "
                                               "sprite-sheet layout game engines read: \"frames\" keyed by name, "
                                               "\"meta\" with the image and its size).", "LAYOUT", "noxa"};
  QCommandLineOption transparent = TransparentOption(
      "Pixels of COLOR (#ff00ff, 255,0,255 or a name; compared at 5-6-5 precision) become fully transparent.");
};

std::optional<int> NotNegative(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

// The writer for OUT's extension; empty when Qt has none that keeps the
// transparent background.
QByteArray SheetFormat(const std::filesystem::path& output) {
  const QByteArray extension = QByteArray::fromStdString(output.extension().string()).toLower().mid(1);
  const bool keepsAlpha = extension == "png" || extension == "webp";
  return keepsAlpha && QImageWriter::supportedImageFormats().contains(extension) ? extension : QByteArray();
}

// Each wrong argument is named on its own; returns false after reporting it.
bool ReadOptions(const QCommandLineParser& parser, const Options& o, SheetRequest& request) {
  const auto refuse = [](const QString& what) { return ReportError("sheet", what), false; };
  if (parser.positionalArguments().size() != 1) return refuse("takes one FILE");
  request.file = parser.positionalArguments().front();
  if (!parser.isSet(o.output)) return refuse("-o OUT.png is required");
  request.output = parser.value(o.output).toStdString();
  request.format = SheetFormat(request.output);
  if (request.format.isEmpty()) {
    const bool webp = QImageWriter::supportedImageFormats().contains("webp");
    return refuse(QString("-o OUT must end in .png") + (webp ? " or .webp" : " (this Qt has no WebP writer)"));
  }
  const auto columns = NotNegative(parser.value(o.columns)), padding = NotNegative(parser.value(o.padding));
  if (!columns) return refuse("--columns takes a whole number of 0 or more");
  if (!padding) return refuse("--padding takes a whole number of 0 or more");
  request.columns = *columns, request.padding = *padding;
  if (parser.isSet(o.frames)) {
    const auto selection = FrameSelection::Parse(parser.value(o.frames).toStdString());
    if (!selection) return refuse("--frames takes a list such as 0-9,12");
    request.frames = *selection;
  }
  const QString layout = parser.value(o.jsonFormat);
  if (layout != "noxa" && layout != "hash") return refuse("--json-format takes noxa or hash");
  request.layout = layout == "hash" ? SheetMapLayout::Hash : SheetMapLayout::Noxa;
  return ReadTransparentOption(parser, o.transparent, "sheet", request.transparent);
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
  std::error_code ignored;
  if (request.output.has_parent_path()) std::filesystem::create_directories(request.output.parent_path(), ignored);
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

int RunSheet(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Puts the frames of FILE on one sheet, each at the top left of an equal cell (the largest frame's size), "
      "on a transparent background; OUT's name with .json gives each frame's rectangle.");
  const Options o;
  parser.addOptions({o.output, o.columns, o.padding, o.frames, o.jsonFormat, o.transparent});
  parser.addPositionalArgument("FILE", "A TBF, TGP or TAF file.");
  if (auto exit = ParseOrExit(parser, "sheet", arguments, 1)) return *exit;
  SheetRequest request;
  if (!ReadOptions(parser, o, request)) return kExitUsage;

  ContainerInfo info = InspectContainer(request.file.toStdString());
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(request.file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const int frameCount = int(info.frames.size());
  const FrameSelection::Picked picked = request.frames.Pick(frameCount);
  if (!picked.missing.empty()) {
    ReportError(request.file, QString("--frames names %1, which the file does not have (it has %2 frames)")
                                  .arg(QString::fromStdString(picked.missing)).arg(frameCount));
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
  if (info.Damaged()) {
    ReportError(request.file, "damaged; the sheet shows what could be read");
    return kExitSomeFailed;
  }
  return picked.missing.empty() ? kExitOk : kExitSomeFailed;
}

}  // namespace noxa::tool
