/*
 * Turns a sheet's JSON map into frames with resolved image paths, and cuts those frames out of
 * their sheet pictures. The last sheet read is kept, so consecutive frames of one sheet read it
 * only once.
 */
#include "tool/sheet_input.h"

#include "format/input_file.h"
#include "format/sheet_map_reader.h"
#include "pack/pack_pictures.h"
#include "tool/picture_input.h"

namespace noxa::tool {
namespace fs = std::filesystem;

std::optional<std::vector<SheetFrame>> ReadSheetMap(const fs::path& path, std::string& error) {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(path.string(), kSheetMapInput, error);
  if (!bytes) return std::nullopt;
  const std::string json(bytes->begin(), bytes->end());
  std::optional<std::vector<SheetMapFrame>> read = ReadSheetMapJson(json, error);
  if (!read) return std::nullopt;
  std::vector<SheetFrame> frames;
  frames.reserve(read->size());
  for (SheetMapFrame& frame : *read) {
    // Each image beside the map unless the map gives a full path.
    fs::path image(frame.image);
    // A relative name such as "a.png" in maps/s.json becomes maps/a.png; an absolute one is kept
    // as it is.
    if (image.is_relative()) image = path.parent_path() / image;
    frames.push_back({path, std::move(image), std::move(frame.name), frame.x, frame.y, frame.width, frame.height});
  }
  return frames;
}

std::optional<PictureToPack> SheetCutter::Cut(const SheetFrame& frame, std::optional<QRgb> transparent,
                                              std::string& error) {
  // path_ is set before reading, but a failed read leaves image_ empty, so the next call reads the
  // file again.
  if (!image_ || path_ != frame.image) {
    path_ = frame.image;
    image_ = ReadImageFile(frame.image, error);
    if (!image_) {
      error = frame.image.string() + ", its sheet: " + error;
      return std::nullopt;
    }
  }
  const SheetMapFrame rectangle{"", frame.name, frame.x, frame.y, frame.width, frame.height};
  return pack::CutSheetPicture(*image_, rectangle, frame.image.filename().string(), transparent, error);
}

}  // namespace noxa::tool
