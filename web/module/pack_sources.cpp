/*
 * Turns the files given to a pack into the frames it makes, in order, each frame pointing to its
 * picture among those files. OrderPackSources chooses one of three ways: the list.txt nearest the
 * top decides through ByList; without one, every .json map, sorted by name, gives sheet frames
 * through BySheets; without those, ByNumber orders the pictures by the numbers in their base
 * names. Each PackItem holds pointers into `sources`, which stay valid only while that vector is
 * not resized. A refusal leaves in `error` a line naming the file at fault.
 */
#include "pack_sources.h"

#include <algorithm>
#include <map>

#include "format/lists/frame_list_reader.h"
#include "format/lists/numbered_pictures.h"

namespace noxa::web {
namespace {

// The trailing slash is kept so that folder and name join directly: "a/b/c.png" gives "a/b/", and
// a name without a slash gives "".
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash + 1);
}

std::string BaseName(const std::string& name) { return name.substr(FolderOf(name).size()); }

// Counts slashes, so "list.txt" is 0 deep and "x/list.txt" is 1.
std::size_t Depth(const std::string& name) { return std::size_t(std::count(name.begin(), name.end(), '/')); }

std::optional<PackOrder> ByList(const PackSource& list, const std::vector<PackSource>& sources, std::string& error) {
  const std::string text(list.bytes.begin(), list.bytes.end());
  std::string why;
  const std::optional<FrameListFile> parsed = ParseFrameList(text, why);
  if (!parsed) return error = list.name + ": " + why, std::nullopt;
  // With duplicate names, emplace keeps the first source of that name.
  std::map<std::string, const PackSource*> byName;
  for (const PackSource& source : sources) byName.emplace(source.name, &source);
  PackOrder order{{}, parsed->resource, {}};
  const std::string folder = FolderOf(list.name);
  for (const std::filesystem::path& frame : parsed->frames) {
    auto found = byName.find(folder + frame.generic_string());
    // Chosen files come without their folders: beside a list chosen so,
    // a picture is found by its own name.
    if (found == byName.end() && folder.empty()) found = byName.find(frame.filename().string());
    if (found == byName.end()) {
      error = list.name + ": names " + frame.string() + ", which is not there";
      return std::nullopt;
    }
    order.pictures.push_back({found->second, nullptr, std::nullopt});
  }
  // Only a non-negative Num: is compared; a mismatch is a note, not a refusal, and the frames the
  // list names are packed.
  if (parsed->numFrames >= 0 && std::size_t(parsed->numFrames) != parsed->frames.size()) {
    order.notes.push_back(list.name + " says Num:" + std::to_string(parsed->numFrames) + " but names " +
                          std::to_string(parsed->frames.size()) + "; the named frames are packed");
  }
  return order;
}

// Pictures are looked up by base name, so two files of the same name in different folders share
// one entry, and the first of them is kept.
std::optional<PackOrder> ByNumber(const std::vector<PackSource>& sources, std::string& error) {
  std::vector<std::string> names;
  std::map<std::string, const PackSource*> byName;
  for (const PackSource& source : sources) {
    names.push_back(BaseName(source.name));
    byName.emplace(names.back(), &source);
  }
  NumberedPictures numbered = OrderPicturesByNumber(names);
  if (!numbered.error.empty()) return error = numbered.error, std::nullopt;
  // Reached when no file gives a numbered picture and there is no list; the numbering itself
  // raised no error.
  if (numbered.names.empty()) return error = "the files hold no PNG or TGA pictures and no list.txt", std::nullopt;
  PackOrder order;
  for (const std::string& name : numbered.names) order.pictures.push_back({byName.at(name), nullptr, std::nullopt});
  return order;
}

// Only an all-lowercase or all-uppercase extension counts, so ".Json" is not a map; a name that is
// just ".json" is not one either.
bool IsMap(const std::string& name) {
  return name.size() > 5 &&
         (name.compare(name.size() - 5, 5, ".json") == 0 || name.compare(name.size() - 5, 5, ".JSON") == 0);
}

// The picture a map names: beside the map, or for a map chosen without its
// folder (or naming a full path), by its own name.
const PackSource* SheetPicture(const std::map<std::string, const PackSource*>& byName, const std::string& mapName,
                               const std::string& image) {
  const std::string folder = FolderOf(mapName);
  // A map "s/a.json" naming "a.png" tries "s/a.png" first, then "a.png"; a name starting with '/'
  // skips the first try.
  if (!image.empty() && image.front() != '/') {
    const auto found = byName.find(folder + image);
    if (found != byName.end()) return found->second;
  }
  const auto found = byName.find(BaseName(image));
  return found == byName.end() ? nullptr : found->second;
}

std::optional<PackOrder> BySheets(const std::vector<const PackSource*>& maps, const std::vector<PackSource>& sources,
                                  std::string& error) {
  std::map<std::string, const PackSource*> byName;
  for (const PackSource& source : sources) byName.emplace(source.name, &source);
  PackOrder order;
  for (const PackSource* map : maps) {
    std::string why;
    auto frames =
        ReadSheetMapJson(std::string_view(reinterpret_cast<const char*>(map->bytes.data()), map->bytes.size()), why);
    // One bad map refuses the whole pack, even when the maps before it were read.
    if (!frames) return error = map->name + ": " + why, std::nullopt;
    for (SheetMapFrame& frame : *frames) {
      const PackSource* picture = SheetPicture(byName, map->name, frame.image);
      if (!picture) return error = map->name + ": " + frame.image + ", its sheet, is not among the files", std::nullopt;
      order.pictures.push_back({picture, map, std::move(frame)});
    }
  }
  return order;
}

}  // namespace

std::optional<PackOrder> OrderPackSources(const std::vector<PackSource>& sources, std::string& error) {
  const PackSource* list = nullptr;
  for (const PackSource& source : sources) {
    // The comparison is strict, so of two lists at the same depth the first given stays.
    if (BaseName(source.name) == "list.txt" && (!list || Depth(source.name) < Depth(list->name))) list = &source;
  }
  if (list) return ByList(*list, sources, error);
  std::vector<const PackSource*> maps;
  for (const PackSource& source : sources) {
    if (IsMap(source.name)) maps.push_back(&source);
  }
  // Sorting makes the frame order follow the maps' names, not the order the files came in.
  std::sort(maps.begin(), maps.end(), [](const PackSource* a, const PackSource* b) { return a->name < b->name; });
  return maps.empty() ? ByNumber(sources, error) : BySheets(maps, sources, error);
}

}  // namespace noxa::web
