#pragma once
// The JSON beside a sheet: where each frame lies on it, how long it shows,
// and the animations made of the frames, in the layouts that game engines'
// loaders read. Frames are listed in the sheet's order in every layout.
//   noxa      our own: a list of frames by index, "animations" a list of
//             tags by places
//   hash      TexturePacker's JSON Hash ("frames" keyed by name), with
//             PixiJS's "animations" beside it
//   array     TexturePacker's JSON Array ("frames" a list with "filename")
//   aseprite  Aseprite's data file: frames named by their place on the sheet,
//             "meta.frameTags" for the animations

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/sheets/sheet_layout.h"

namespace noxa {

enum class SheetMapLayout { Noxa, Hash, Array, Aseprite };

// The layout of a name as noxatool's --json-format and the page's choice
// give it ("noxa", "hash", "array", "aseprite"); nothing for another.
std::optional<SheetMapLayout> SheetMapLayoutNamed(std::string_view name);

// An animation: the frames at places `from` to `to` on the sheet.
struct SheetTag {
  std::string name;
  int from = 0;
  int to = 0;
};

// The part of each tag on the sheet holding places first to first +
// count - 1, counted from that sheet's first place; tags outside it left out.
std::vector<SheetTag> TagsOnPart(const std::vector<SheetTag>& tags, int first, int count);

struct SheetMap {
  SheetMapLayout layout = SheetMapLayout::Noxa;
  std::string imageName;
  int width = 0;
  int height = 0;
  int frameMilliseconds = 0;  // how long each frame shows
  std::vector<SheetTag> tags{};
  std::vector<SheetCell> cells;
};

std::string SheetMapJson(const SheetMap& map);

// One JSON for sheets that share the frames of one set (Phaser's multi-atlas:
// "textures", each with its image and its frames as the array layout lists
// them).
std::string MultiAtlasJson(const std::vector<SheetMap>& sheets);

}  // namespace noxa
