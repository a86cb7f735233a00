// noxatool sheet: all frames of a file on one PNG sheet, in a grid of equal
// cells, with a JSON file beside it giving each frame's rectangle.

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "export/frame_decode.h"
#include "tool/command_line.h"
#include "tool/commands.h"
#include "tool/frame_source.h"

namespace noxa::tool {
namespace {

// Sizes in 64 bits: the column count and the padding are the user's numbers,
// and only a sheet that passes the size check is laid out in ints.
struct Grid {
  int columns = 1, rows = 0, cellWidth = 0, cellHeight = 0, padding = 0;
  std::int64_t Width() const { return std::int64_t(columns) * cellWidth + (std::int64_t(columns) + 1) * padding; }
  std::int64_t Height() const { return std::int64_t(rows) * cellHeight + (std::int64_t(rows) + 1) * padding; }
  QPoint Cell(int index) const {
    return {padding + (index % columns) * (cellWidth + padding), padding + (index / columns) * (cellHeight + padding)};
  }
};

Grid LayOut(const ContainerInfo& info, int columns, int padding) {
  Grid grid;
  const int count = int(info.frames.size());
  // Never more columns than frames: empty columns would only widen the sheet.
  grid.columns = columns > 0 ? std::min(columns, std::max(1, count))
                             : std::max(1, int(std::ceil(std::sqrt(double(count)))));
  grid.rows = (count + grid.columns - 1) / grid.columns;
  grid.padding = padding;
  for (const FrameInfo& frame : info.frames) {
    grid.cellWidth = std::max<int>(grid.cellWidth, frame.entry.width);
    grid.cellHeight = std::max<int>(grid.cellHeight, frame.entry.height);
  }
  return grid;
}

QImage FrameImage(ContainerInfo& info, const FrameEntry& row) {
  const PixelBuffer bgr = DecodeFrameAt24(*info.file, info.set.video, info.set.palette,
                                          {row.width, row.height, row.pakFlag, row.dataOffset});
  if (!bgr || row.width <= 0 || row.height <= 0) return {};
  QImage image(row.width, row.height, QImage::Format_RGB32);
  for (int y = 0; y < row.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const std::uint8_t* source = bgr.get() + std::size_t(y) * std::size_t(row.width) * 3;
    for (int x = 0; x < row.width; ++x) line[x] = qRgb(source[3 * x + 2], source[3 * x + 1], source[3 * x]);
  }
  return image;
}

}  // namespace

int RunSheet(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Puts all frames of FILE on one PNG sheet, each at the top left of an equal cell (the largest frame's "
      "size), on a transparent background; OUT.json beside it gives each frame's rectangle.");
  const QCommandLineOption output({"o", "output"}, "The sheet to write.", "OUT.png");
  const QCommandLineOption columns("columns", "Cells per row (default: a square grid).", "N", "0");
  const QCommandLineOption padding("padding", "Pixels around and between cells (default 0).", "P", "0");
  parser.addOptions({output, columns, padding});
  parser.addPositionalArgument("FILE", "A TBF, TGP or TAF file.");
  if (auto exit = ParseOrExit(parser, "sheet", arguments, 1)) return *exit;
  bool columnsOk = false, paddingOk = false;
  const int columnCount = parser.value(columns).toInt(&columnsOk);
  const int paddingPixels = parser.value(padding).toInt(&paddingOk);
  if (!parser.isSet(output) || !columnsOk || !paddingOk || columnCount < 0 || paddingPixels < 0 ||
      parser.positionalArguments().size() != 1) {
    ReportError("sheet", "takes one FILE, -o OUT.png, and whole numbers of 0 or more for --columns and --padding");
    return kExitUsage;
  }

  const QString file = parser.positionalArguments().front();
  ContainerInfo info = InspectContainer(file.toStdString());
  if (!info.file || info.set.container == ImageFormat::None) {
    ReportError(file, QString::fromStdString(info.problems.front()));
    return kExitSomeFailed;
  }
  const Grid grid = LayOut(info, columnCount, paddingPixels);
  // Each side alone first, so that their product cannot overflow either.
  if (grid.Width() > kMaxPixelBufferBytes || grid.Height() > kMaxPixelBufferBytes ||
      grid.Width() * grid.Height() * 4 > kMaxPixelBufferBytes) {
    ReportError(file, "the sheet would be too large; try --columns");
    return kExitSomeFailed;
  }
  QImage sheet(int(std::max<std::int64_t>(1, grid.Width())), int(std::max<std::int64_t>(1, grid.Height())),
               QImage::Format_ARGB32);
  sheet.fill(Qt::transparent);
  QJsonArray rectangles;
  {
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < info.frames.size(); ++i) {
      const FrameEntry& row = info.frames[i].entry;
      const QPoint at = grid.Cell(int(i));
      painter.drawImage(at, FrameImage(info, row));
      rectangles.append(QJsonObject{{"index", int(i)}, {"x", at.x()}, {"y", at.y()},
                                    {"width", std::max<int>(0, row.width)}, {"height", std::max<int>(0, row.height)}});
    }
  }
  const QString out = parser.value(output);
  QString jsonPath = out;
  jsonPath.replace(QRegularExpression("\\.png$", QRegularExpression::CaseInsensitiveOption), "");
  jsonPath += ".json";
  const QJsonObject map{{"image", QFileInfo(out).fileName()}, {"width", sheet.width()}, {"height", sheet.height()},
                        {"frames", rectangles}};
  QFile json(jsonPath);
  if (!sheet.save(out, "png") || !json.open(QIODevice::WriteOnly) ||
      json.write(QJsonDocument(map).toJson()) < 0) {
    ReportError(out, "cannot write the sheet or its JSON file");
    return kExitSomeFailed;
  }
  if (info.Damaged()) {
    ReportError(file, "damaged; the sheet shows what could be read");
    return kExitSomeFailed;
  }
  return kExitOk;
}

}  // namespace noxa::tool
