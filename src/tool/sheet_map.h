#pragma once
// The JSON file beside a sheet: where each frame lies on it. Two layouts:
// our own (a list of frames by index), and the common sprite-sheet layout
// that game engines' loaders read ("frames" keyed by name, each with its
// "frame" rectangle and "sourceSize", and "meta" naming the image).

#include <QJsonObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace noxa::tool {

enum class SheetMapLayout { Noxa, Hash };

struct SheetCell {
  int index = 0;     // the frame's index in its file
  QString name;      // "<file name>/0<index>", the export's folder and name
  QRect rectangle;   // on the sheet; the frame's own size (0 for a side of 0)
};

QJsonObject SheetMap(SheetMapLayout layout, const std::vector<SheetCell>& cells, const QString& imageName,
                     QSize sheetSize);

}  // namespace noxa::tool
