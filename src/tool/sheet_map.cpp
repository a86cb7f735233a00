/*
 * Builds the JSON map written beside a sheet, in the layout SheetMap is asked for. NoxaMap lists
 * the cells in the order given, each with its index, name and rectangle, beside the image name and
 * sheet size. HashMap keys each cell by its name and adds a "meta" object naming the image and its
 * size. Neither sorts nor checks the cells.
 */
#include "tool/sheet_map.h"

#include <QJsonArray>

namespace noxa::tool {
namespace {

// The {"w", "h"} object both "sourceSize" and "meta.size" use.
QJsonObject Size(int width, int height) { return {{"w", width}, {"h", height}}; }

QJsonObject NoxaMap(const std::vector<SheetCell>& cells, const QString& imageName, QSize sheetSize) {
  QJsonArray frames;
  for (const SheetCell& cell : cells) {
    // Each cell is a separate entry, so two cells of one name both appear here.
    frames.append(QJsonObject{{"index", cell.index},
                              {"name", cell.name},
                              {"x", cell.rectangle.x()},
                              {"y", cell.rectangle.y()},
                              {"width", cell.rectangle.width()},
                              {"height", cell.rectangle.height()}});
  }
  return {{"image", imageName}, {"width", sheetSize.width()}, {"height", sheetSize.height()}, {"frames", frames}};
}

// Frames are whole (not trimmed or rotated), so the source size is the
// frame's own and its sprite rectangle starts at 0, 0.
QJsonObject HashMap(const std::vector<SheetCell>& cells, const QString& imageName, QSize sheetSize) {
  // Keyed by name: a later cell of a name already used replaces the earlier one.
  QJsonObject frames;
  for (const SheetCell& cell : cells) {
    const QRect& r = cell.rectangle;
    frames[cell.name] = QJsonObject{{"frame", QJsonObject{{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}}},
                                    {"rotated", false},
                                    {"trimmed", false},
                                    {"spriteSourceSize", QJsonObject{{"x", 0}, {"y", 0}, {"w", r.width()}, {"h", r.height()}}},
                                    {"sourceSize", Size(r.width(), r.height())}};
  }
  // The format and scale are fixed strings, whatever the sheet's pixels are; "scale" is the text
  // "1", not a number.
  const QJsonObject meta{{"app", "noxatool"},
                         {"image", imageName},
                         {"format", "RGBA8888"},
                         {"size", Size(sheetSize.width(), sheetSize.height())},
                         {"scale", "1"}};
  return {{"frames", frames}, {"meta", meta}};
}

}  // namespace

QJsonObject SheetMap(SheetMapLayout layout, const std::vector<SheetCell>& cells, const QString& imageName,
                     QSize sheetSize) {
  // Only Hash picks the keyed layout; Noxa gives the list.
  return layout == SheetMapLayout::Hash ? HashMap(cells, imageName, sheetSize) : NoxaMap(cells, imageName, sheetSize);
}

}  // namespace noxa::tool
