/*
 * Writes a sheet's JSON map in four layouts, plus a multi-atlas form for several sheets. The
 * helpers Rectangle, Size, FrameMembers, ImageMembers and ArrayFrames write members into whatever
 * object the caller has opened, so each caller opens and closes the objects around them. Every
 * frame gets the map's single duration. TagsOnPart turns tags into each sheet's own places when
 * frames are split over sheets, and SheetMapLayoutNamed chooses a layout by its name.
 */
#include "format/sheets/sheet_map.h"

#include <algorithm>

#include "format/words/json_writer.h"

namespace noxa {
namespace {

void Rectangle(JsonWriter& json, int x, int y, int width, int height) {
  json.BeginObject().Key("x").Number(x).Key("y").Number(y).Key("w").Number(width).Key("h").Number(height).End();
}

void Size(JsonWriter& json, int width, int height) {
  json.BeginObject().Key("w").Number(width).Key("h").Number(height).End();
}

// Frames are whole (not trimmed or rotated), so the source size is the
// frame's own and its sprite rectangle starts at 0, 0.
void FrameMembers(JsonWriter& json, const SheetCell& cell, int milliseconds) {
  // Writes members only; the caller has an object open and closes it.
  json.Key("frame");
  Rectangle(json, cell.x, cell.y, cell.width, cell.height);
  json.Key("rotated").Bool(false).Key("trimmed").Bool(false).Key("spriteSourceSize");
  Rectangle(json, 0, 0, cell.width, cell.height);
  json.Key("sourceSize");
  Size(json, cell.width, cell.height);
  // Every frame carries the same duration, the map's frameMilliseconds.
  json.Key("duration").Number(milliseconds);
}

void ImageMembers(JsonWriter& json, const SheetMap& map) {
  json.Key("image").String(map.imageName).Key("format").String("RGBA8888").Key("size");
  Size(json, map.width, map.height);
  json.Key("scale").String("1");
}

void ArrayFrames(JsonWriter& json, const SheetMap& map, bool namedByPlace) {
  json.Key("frames").BeginArray();
  for (std::size_t i = 0; i < map.cells.size(); ++i) {
    // Named by place, the cell at position 3 is called "3".
    json.BeginObject().Key("filename").String(namedByPlace ? std::to_string(i) : map.cells[i].name);
    FrameMembers(json, map.cells[i], map.frameMilliseconds);
    json.End();
  }
  json.End();
}

void NoxaMap(JsonWriter& json, const SheetMap& map) {
  json.BeginObject().Key("image").String(map.imageName).Key("width").Number(map.width);
  json.Key("height").Number(map.height).Key("frames").BeginArray();
  for (const SheetCell& cell : map.cells) {
    // clang-format off
    json.BeginObject()
        .Key("index").Number(cell.index)
        .Key("name").String(cell.name)
        .Key("x").Number(cell.x)
        .Key("y").Number(cell.y)
        .Key("width").Number(cell.width)
        .Key("height").Number(cell.height)
        .Key("duration").Number(map.frameMilliseconds)
        .End();
    // clang-format on
  }
  // The End closes the frames array; tags give their first and last places on the sheet.
  json.End().Key("animations").BeginArray();
  for (const SheetTag& tag : map.tags) {
    json.BeginObject().Key("name").String(tag.name).Key("from").Number(tag.from).Key("to").Number(tag.to).End();
  }
  json.End().End();
}

void HashMap(JsonWriter& json, const SheetMap& map) {
  json.BeginObject().Key("frames").BeginObject();
  for (const SheetCell& cell : map.cells) {
    json.Key(cell.name).BeginObject();
    FrameMembers(json, cell, map.frameMilliseconds);
    json.End();
  }
  json.End().Key("animations").BeginObject();
  for (const SheetTag& tag : map.tags) {
    json.Key(tag.name).BeginArray();
    // Names stop at the last cell: a tag from 1 to 4 on a sheet of 3 cells lists cells 1 and 2.
    for (int i = tag.from; i <= tag.to && i < int(map.cells.size()); ++i) json.String(map.cells[std::size_t(i)].name);
    json.End();
  }
  json.End().Key("meta").BeginObject().Key("app").String("noxatool");
  ImageMembers(json, map);
  json.End().End();
}

void ArrayMap(JsonWriter& json, const SheetMap& map) {
  json.BeginObject();
  ArrayFrames(json, map, false);
  json.Key("meta").BeginObject().Key("app").String("noxatool");
  ImageMembers(json, map);
  json.End().End();
}

// Phaser's createFromAseprite looks each tag's frames up by their place on
// the sheet written as a number, so that is their name here.
void AsepriteMap(JsonWriter& json, const SheetMap& map) {
  json.BeginObject();
  ArrayFrames(json, map, true);
  json.Key("meta").BeginObject().Key("app").String("noxatool").Key("version").String("1.0");
  ImageMembers(json, map);
  json.Key("frameTags").BeginArray();
  for (const SheetTag& tag : map.tags) {
    json.BeginObject().Key("name").String(tag.name).Key("from").Number(tag.from).Key("to").Number(tag.to);
    json.Key("direction").String("forward").End();
  }
  // Layers and slices are written as empty arrays.
  json.End().Key("layers").BeginArray().End().Key("slices").BeginArray().End();
  json.End().End();
}

}  // namespace

std::string SheetMapJson(const SheetMap& map) {
  JsonWriter json;
  switch (map.layout) {
    case SheetMapLayout::Hash: HashMap(json, map); break;
    case SheetMapLayout::Array: ArrayMap(json, map); break;
    case SheetMapLayout::Aseprite: AsepriteMap(json, map); break;
    case SheetMapLayout::Noxa: NoxaMap(json, map); break;
  }
  return json.Text();
}

std::string MultiAtlasJson(const std::vector<SheetMap>& sheets) {
  JsonWriter json;
  // Each texture is an object with its own image members and frames array; meta holds only the
  // app.
  json.BeginObject().Key("textures").BeginArray();
  for (const SheetMap& sheet : sheets) {
    json.BeginObject();
    ImageMembers(json, sheet);
    ArrayFrames(json, sheet, false);
    json.End();
  }
  json.End().Key("meta").BeginObject().Key("app").String("noxatool").End().End();
  return json.Text();
}

std::vector<SheetTag> TagsOnPart(const std::vector<SheetTag>& tags, int first, int count) {
  std::vector<SheetTag> own;
  for (const SheetTag& tag : tags) {
    // Example: a tag from 3 to 8 on a part with first 5 and count 2 becomes 0 to 1; a tag lying
    // wholly outside the part is dropped.
    const int from = std::max(tag.from, first), to = std::min(tag.to, first + count - 1);
    if (from <= to) own.push_back({tag.name, from - first, to - first});
  }
  return own;
}

std::optional<SheetMapLayout> SheetMapLayoutNamed(std::string_view name) {
  // Only these exact lower-case names match; any other gives nothing.
  if (name == "noxa") return SheetMapLayout::Noxa;
  if (name == "hash") return SheetMapLayout::Hash;
  if (name == "array") return SheetMapLayout::Array;
  if (name == "aseprite") return SheetMapLayout::Aseprite;
  return std::nullopt;
}

}  // namespace noxa
