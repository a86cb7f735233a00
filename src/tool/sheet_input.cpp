#include "tool/sheet_input.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "pack/pack_pictures.h"
#include "pack/sheet_map_reader.h"
#include "tool/picture_input.h"

namespace noxa::tool {
namespace fs = std::filesystem;

std::optional<std::vector<SheetFrame>> ReadSheetMap(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened for reading";
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<std::vector<pack::SheetRectangle>> rectangles = pack::ReadSheetMapText(text, error);
  if (!rectangles) return std::nullopt;
  std::vector<SheetFrame> frames;
  frames.reserve(rectangles->size());
  for (pack::SheetRectangle& rectangle : *rectangles) {
    // Each image beside the map unless the map gives a full path.
    fs::path image(rectangle.image);
    if (image.is_relative()) image = path.parent_path() / image;
    frames.push_back({path, std::move(image), std::move(rectangle.name), rectangle.x, rectangle.y, rectangle.width,
                      rectangle.height});
  }
  return frames;
}

std::optional<PictureToPack> SheetCutter::Cut(const SheetFrame& frame, std::optional<QRgb> transparent,
                                              std::string& error) {
  if (!image_ || path_ != frame.image) {
    path_ = frame.image;
    image_ = ReadImageFile(frame.image, error);
    if (!image_) {
      error = frame.image.string() + ", its sheet: " + error;
      return std::nullopt;
    }
  }
  const pack::SheetRectangle rectangle{"", frame.name, frame.x, frame.y, frame.width, frame.height};
  return pack::CutSheetPicture(*image_, rectangle, frame.image.filename().string(), transparent, error);
}

std::optional<PictureIn> CutSheetFrame(const PictureIn& sheet, const SheetFrame& frame, std::string& error) {
  const Picture& whole = sheet.picture;
  if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0 || frame.x + frame.width > whole.width ||
      frame.y + frame.height > whole.height) {
    error = "frame " + frame.name + " (" + std::to_string(frame.width) + " x " + std::to_string(frame.height) + " at " +
            std::to_string(frame.x) + "," + std::to_string(frame.y) + ") leaves the sheet's picture of " +
            std::to_string(whole.width) + " x " + std::to_string(whole.height);
    return std::nullopt;
  }
  PictureIn cut;
  cut.palette = sheet.palette;
  cut.picture = {whole.format, std::int32_t(frame.width), std::int32_t(frame.height), {}};
  const std::size_t pixel = std::size_t(BytesPerPixelOf(whole.format));
  cut.picture.bytes.reserve(cut.picture.RowBytes() * std::size_t(frame.height));
  for (std::int32_t y = 0; y < cut.picture.height; ++y) {
    const auto row = whole.Row(std::int32_t(frame.y) + y).subspan(std::size_t(frame.x) * pixel, cut.picture.RowBytes());
    cut.picture.bytes.insert(cut.picture.bytes.end(), row.begin(), row.end());
  }
  return cut;
}

}  // namespace noxa::tool
