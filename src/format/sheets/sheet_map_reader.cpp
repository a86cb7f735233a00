/*
 * Reads a sheet's map JSON back into frame rectangles for any of the layouts the sheet writer
 * produces, and for a multi-atlas of several textures. ReadSheetMapJson strips a byte-order mark,
 * parses the text and passes the root object to ReadLayout. ReadLayout chooses between "textures",
 * a "frames" list and a "frames" object. MapRows appends to the caller's frame vector and writes
 * any failure into the caller's error string, tagging each frame with the image set most recently.
 * ReadSheetMap loads the file and resolves relative image names against the map's own directory.
 */
#include "format/sheets/sheet_map_reader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "format/containers/input_file.h"
#include "format/words/json_reader.h"

namespace noxa {
namespace {

using Json = JsonValue;

// Only a JSON number that is whole and between 0 and INT_MAX passes; for example 12.0 gives 12,
// while 12.5, -1 and 3e9 give nothing.
std::optional<long long> WholeNumber(const Json& value) {
  if (value.kind != Json::Kind::Number) return std::nullopt;
  const double number = value.number;
  if (number < 0 || number > INT_MAX || std::floor(number) != number) return std::nullopt;
  return static_cast<long long>(number);
}

// Reads the rows of one map into frames, each cut from the image last named.
class MapRows {
 public:
  // Keeps references to the caller's vector and string, so a MapRows must not outlive them.
  MapRows(std::vector<SheetMapFrame>& frames, std::string& error) : frames_(frames), error_(error) {}

  // Must be called before the rows it names, since Add copies the current image into each frame; a
  // non-string or empty name fails the map.
  bool SetImage(const Json& name) {
    if (!name.IsString() || name.text.empty()) return Fail("names no \"image\" for its frames");
    image_ = name.text;
    return true;
  }

  // A row of the noxa layout ("x", "y", "width", "height") or of the
  // packers' layouts ("frame": {"x", "y", "w", "h"}).
  bool Add(const Json& row, std::string name) {
    // The image is copied here, so a later SetImage leaves frames already added on their own
    // picture.
    SheetMapFrame frame{image_, std::move(name)};
    // A row whose "frame" member is an object is read as a packer row; any other row must carry
    // its rectangle directly.
    const bool packer = row["frame"].IsObject();
    const Json& rect = packer ? row["frame"] : row;
    const auto x = WholeNumber(rect["x"]);
    const auto y = WholeNumber(rect["y"]);
    const auto width = WholeNumber(rect[packer ? "w" : "width"]);
    const auto height = WholeNumber(rect[packer ? "h" : "height"]);
    // One missing, fractional or negative field fails the whole map, and the message names the
    // field set that was expected.
    if (!x || !y || !width || !height) {
      return Fail("frame \"" + frame.name + "\" has no " +
                  (packer ? "\"frame\" x, y, w and h" : "x, y, width and height") + " of whole numbers from 0");
    }
    frame.x = *x, frame.y = *y, frame.width = *width, frame.height = *height;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool AddList(const Json& rows) {
    for (const Json& row : rows.items) {
      // "filename" (array layout) is preferred over "name"; with neither, the frame is named by
      // its index among all frames read so far, e.g. "at place 3" for the fourth, counting earlier
      // textures.
      const Json& name = row["filename"].IsString() ? row["filename"] : row["name"];
      const std::string place = "at place " + std::to_string(frames_.size());
      if (!Add(row, name.IsString() ? name.text : place)) return false;
    }
    return true;
  }

  // The sheet's order found again from the frames' places: sheet fills its
  // rows left to right.
  bool AddByPlace(const Json& rows) {
    // Marks where this call's frames begin so that only they are re-sorted, leaving frames of
    // earlier calls in place.
    const std::size_t first = frames_.size();
    // Each member's key becomes the frame's name.
    for (const auto& [key, row] : rows.members) {
      if (!Add(row, key)) return false;
    }
    // Sorts by y, then x: frames at (0,32), (32,0) and (0,0) come out as (0,0), (32,0), (0,32);
    // the stable sort keeps member order for equal positions.
    std::stable_sort(frames_.begin() + std::ptrdiff_t(first), frames_.end(),
                     [](const SheetMapFrame& a, const SheetMapFrame& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return true;
  }

  // Stores the message and returns false so callers can write `return Fail(...)`.
  bool Fail(std::string what) {
    error_ = std::move(what);
    return false;
  }

 private:
  std::string image_;
  std::vector<SheetMapFrame>& frames_;
  std::string& error_;
};

// A "textures" array takes precedence; each texture sets its image before its frames are read, so
// frames of later textures carry their own picture.
bool ReadLayout(const Json& root, MapRows& rows) {
  if (root["textures"].IsArray()) {
    for (const Json& sheet : root["textures"].items) {
      if (!rows.SetImage(sheet["image"]) || !rows.AddList(sheet["frames"])) return false;
    }
    return true;
  }
  const Json& frames = root["frames"];
  if (!frames.IsArray() && !frames.IsObject()) return rows.Fail("holds neither \"frames\" nor \"textures\"");
  // The noxa layout names its image at the top level, while the other layouts give it as
  // "meta.image".
  if (!rows.SetImage(root["image"].IsString() ? root["image"] : root["meta"]["image"])) return false;
  // A list keeps its own order; an object is ordered by the frames' places.
  return frames.IsArray() ? rows.AddList(frames) : rows.AddByPlace(frames);
}

}  // namespace

std::optional<std::vector<SheetMapFrame>> ReadSheetMapJson(std::string_view json, std::string& error) {
  // Editors on Windows often begin a UTF-8 file with a byte-order mark.
  if (json.starts_with("\xEF\xBB\xBF")) json.remove_prefix(3);
  // A parse failure leaves ReadJson's message in `error` unchanged.
  const std::optional<Json> document = ReadJson(json, error);
  if (!document) return std::nullopt;
  if (!document->IsObject()) {
    error = "not a sheet's JSON: not an object";
    return std::nullopt;
  }
  std::vector<SheetMapFrame> frames;
  // Failures inside ReadLayout go straight into `error` through this reference.
  MapRows rows(frames, error);
  if (!ReadLayout(*document, rows)) return std::nullopt;
  // A map that parses but lists no frames is still refused.
  if (frames.empty()) {
    error = "names no frames";
    return std::nullopt;
  }
  return frames;
}

std::optional<std::vector<SheetFrame>> ReadSheetMap(const std::filesystem::path& path, std::string& error) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(path.string(), kSheetMapInput, error);
  if (!bytes) return std::nullopt;
  // The bytes are copied into a string so the JSON reader can take them as text.
  const std::string json(bytes->begin(), bytes->end());
  std::optional<std::vector<SheetMapFrame>> read = ReadSheetMapJson(json, error);
  if (!read) return std::nullopt;
  std::vector<SheetFrame> frames;
  frames.reserve(read->size());
  for (SheetMapFrame& frame : *read) {
    std::filesystem::path image(frame.image);
    // A relative name is taken from the map's directory: map "art/hero.json" naming "hero.png"
    // gives "art/hero.png"; an absolute path is kept as it is.
    if (image.is_relative()) image = path.parent_path() / image;
    // The name is moved out because `read` is not used again.
    frames.push_back({path, std::move(image), std::move(frame.name), frame.x, frame.y, frame.width, frame.height});
  }
  return frames;
}

}  // namespace noxa
