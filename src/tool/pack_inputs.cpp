/*
 * Turns pack's positional arguments into the ordered pictures it packs, plus the lists read and
 * any notes to print. ResolvePackInputs sorts each argument by kind. A folder goes to AddFolder,
 * which prefers a list that speaks for it over the pictures it holds. A .txt is a list, a .json a
 * sheet map, and anything else one picture. The first list read sets resource and listPath, which
 * ResourcePath later turns into the list's source file.
 */
#include "tool/pack_inputs.h"

#include "format/containers/input_file.h"
#include "format/lists/frame_list_reader.h"
#include "tool/picture_input.h"

namespace noxa::tool {
namespace {

namespace fs = std::filesystem;

std::optional<FrameListFile> ReadList(const fs::path& path, std::string& error) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(path.string(), kListInput, error);
  if (!bytes) return std::nullopt;
  return ParseFrameList(std::string(bytes->begin(), bytes->end()), error);
}

bool AllNamesLeadInto(const FrameListFile& list, const fs::path& folderName) {
  // An empty list never claims a folder. Otherwise each name's first component must equal the
  // folder's name, e.g. frames/0001.png leads into frames.
  if (list.frames.empty()) return false;
  for (const fs::path& name : list.frames) {
    if (*name.begin() != folderName) return false;
  }
  return true;
}

// The list file that speaks for `folder`, or nothing.
std::optional<fs::path> ListFor(const fs::path& folder) {
  std::error_code error;
  if (fs::is_regular_file(folder / "list.txt", error)) return folder / "list.txt";
  // Normalised so that a trailing separator ("out/frames/") drops to "out/frames", and the parent
  // and filename used below are the folder's own, not empty.
  fs::path normal = fs::absolute(folder).lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  const fs::path beside = normal.parent_path() / "list.txt";
  std::string ignored;
  if (!fs::is_regular_file(beside, error)) return std::nullopt;
  const auto list = ReadList(beside, ignored);
  if (list && AllNamesLeadInto(*list, normal.filename())) return beside;
  return std::nullopt;
}

bool AddList(const fs::path& listPath, PackInputs& inputs, PackInputError& error) {
  const auto list = ReadList(listPath, error.what);
  if (!list) return error.file = listPath.string(), false;
  for (const fs::path& name : list->frames) {
    // Names are relative to the list's own folder; one missing name fails the whole list before
    // anything is packed.
    const fs::path picture = listPath.parent_path() / name;
    std::error_code ignored;
    if (!fs::is_regular_file(picture, ignored)) {
      error = {listPath.string(), "names " + name.string() + ", which is not there"};
      return false;
    }
    inputs.pictures.push_back({picture, std::nullopt});
  }
  if (list->numFrames >= 0 && std::size_t(list->numFrames) != list->frames.size()) {
    inputs.notes.push_back(listPath.string() + " says Num:" + std::to_string(list->numFrames) + " but names " +
                           std::to_string(list->frames.size()) + "; the named frames are packed");
  }
  // Only the first list sets the source and listPath; later lists add their pictures and are
  // recorded in lists only.
  if (inputs.listPath.empty()) inputs.resource = list->resource, inputs.listPath = listPath;
  inputs.lists.push_back(listPath);
  return true;
}

bool AddFolder(const fs::path& folder, PackInputs& inputs, PackInputError& error) {
  if (const auto list = ListFor(folder)) return AddList(*list, inputs, error);
  FolderPictures found = PicturesInFolder(folder);
  if (!found.error.empty()) return error = {folder.string(), found.error}, false;
  if (found.files.empty()) return error = {folder.string(), "holds no PNG or TGA pictures and no list.txt"}, false;
  for (const fs::path& file : found.files) inputs.pictures.push_back({file, std::nullopt});
  return true;
}

bool AddSheet(const fs::path& map, PackInputs& inputs, PackInputError& error) {
  auto frames = ReadSheetMap(map, error.what);
  if (!frames) return error.file = map.string(), false;
  // Every frame cut from a sheet carries the map as its file, so a failure reading that frame
  // names the map.
  for (SheetFrame& frame : *frames) inputs.pictures.push_back({map, std::move(frame)});
  return true;
}

}  // namespace

std::optional<PackInputs> ResolvePackInputs(const QStringList& arguments, PackInputError& error) {
  PackInputs inputs;
  for (const QString& argument : arguments) {
    const fs::path path = argument.toStdString();
    std::error_code ignored;
    bool added = true;
    if (fs::is_directory(path, ignored)) {
      added = AddFolder(path, inputs, error);
    } else if (!fs::exists(path, ignored)) {
      added = false, error = {path.string(), "no such file or folder"};
    } else if (path.extension() == ".txt") {
      added = AddList(path, inputs, error);
    } else if (path.extension() == ".json") {
      added = AddSheet(path, inputs, error);
    } else {
      inputs.pictures.push_back({path, std::nullopt});
    }
    // Resolution stops at the first argument that fails; the pictures gathered so far are dropped
    // with it.
    if (!added) return std::nullopt;
  }
  return inputs;
}

fs::path ResourcePath(const PackInputs& inputs, bool& beside) {
  beside = false;
  if (inputs.resource.empty()) return {};
  fs::path named = inputs.resource;
  if (named.is_relative()) named = inputs.listPath.parent_path() / named;
  std::error_code error;
  if (fs::is_regular_file(named, error)) return named;
  // The name alone, whichever separators the list was written with.
  const std::string name = inputs.resource.substr(inputs.resource.find_last_of("/\\") + 1);
  const fs::path folder = fs::absolute(inputs.listPath).lexically_normal().parent_path();
  // Looks one folder above the list's: a list at out/fire/list.txt with resource C:\art\fire.taf
  // gives out/fire.taf.
  fs::path nearby = folder.parent_path() / name;
  // When nothing is there either, the resolved but absent path comes back with beside still false.
  if (name.empty() || name == "." || name == ".." || !fs::is_regular_file(nearby, error)) return named;
  beside = true;
  return nearby;
}

}  // namespace noxa::tool
