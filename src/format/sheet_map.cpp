/*
 * Writes the JSON map of a sheet in one of two layouts, chosen by SheetMapJson. NoxaMap lists the
 * cells as an array with index, name and rectangle. HashMap keys each cell by its name with
 * packer-style rectangle members and ends with a meta object naming the image and the sheet's
 * size. Both write through one JsonWriter, closing each BeginObject or BeginArray with an End, and
 * cells appear in the vector's order.
 */
#include "format/sheet_map.h"

#include "format/json_writer.h"

namespace noxa {
namespace {

void Rectangle(JsonWriter& json, int x, int y, int width, int height) {
  // Writes a complete object, so the caller only writes the key before it.
  json.BeginObject().Key("x").Number(x).Key("y").Number(y).Key("w").Number(width).Key("h").Number(height).End();
}

void Size(JsonWriter& json, int width, int height) {
  json.BeginObject().Key("w").Number(width).Key("h").Number(height).End();
}

void NoxaMap(JsonWriter& json, const std::vector<SheetCell>& cells, const std::string& imageName, int width,
             int height) {
  json.BeginObject().Key("image").String(imageName).Key("width").Number(width).Key("height").Number(height);
  json.Key("frames").BeginArray();
  for (const SheetCell& cell : cells) {
    json.BeginObject()
        .Key("index").Number(cell.index)
        .Key("name").String(cell.name)
        .Key("x").Number(cell.x)
        .Key("y").Number(cell.y)
        .Key("width").Number(cell.width)
        .Key("height").Number(cell.height)
        .End();
  }
  // The first End closes the frames array, the second the outer object.
  json.End().End();
}

// Frames are whole (not trimmed or rotated), so the source size is the
// frame's own and its sprite rectangle starts at 0, 0.
void HashMap(JsonWriter& json, const std::vector<SheetCell>& cells, const std::string& imageName, int width,
             int height) {
  json.BeginObject().Key("frames").BeginObject();
  for (const SheetCell& cell : cells) {
    // The cell's name is the key, so the cell's index is not written in this layout.
    json.Key(cell.name).BeginObject().Key("frame");
    Rectangle(json, cell.x, cell.y, cell.width, cell.height);
    json.Key("rotated").Bool(false).Key("trimmed").Bool(false).Key("spriteSourceSize");
    Rectangle(json, 0, 0, cell.width, cell.height);
    json.Key("sourceSize");
    Size(json, cell.width, cell.height);
    json.End();
  }
  // The End closes the frames object before meta opens at the top level.
  json.End().Key("meta").BeginObject().Key("app").String("noxatool").Key("image").String(imageName);
  json.Key("format").String("RGBA8888").Key("size");
  Size(json, width, height);
  // Scale is written as the string "1"; the two Ends close meta and the outer object.
  json.Key("scale").String("1").End().End();
}

}  // namespace

std::string SheetMapJson(SheetMapLayout layout, const std::vector<SheetCell>& cells, const std::string& imageName,
                         int sheetWidth, int sheetHeight) {
  JsonWriter json;
  // Every layout but Hash gets the noxa layout.
  if (layout == SheetMapLayout::Hash) {
    HashMap(json, cells, imageName, sheetWidth, sheetHeight);
  } else {
    NoxaMap(json, cells, imageName, sheetWidth, sheetHeight);
  }
  return json.Text();
}

}  // namespace noxa
