#include "tool/sheet_input.h"

#include <QFile>

#include "format/sheet_map_reader.h"
#include "tool/picture_input.h"

namespace noxa::tool {
namespace {

namespace fs = std::filesystem;

std::string RectangleText(const SheetFrame& frame) {
  return "x " + std::to_string(frame.x) + ", y " + std::to_string(frame.y) + ", " + std::to_string(frame.width) +
         " x " + std::to_string(frame.height);
}

BgrImage CutOut(const BgrImage& sheet, const SheetFrame& frame) {
  BgrImage cut{std::int32_t(frame.width), std::int32_t(frame.height), {}, {}, {}};
  const auto copyRows = [&](const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to, std::size_t size) {
    if (from.empty()) return;
    for (long long y = frame.y; y < frame.y + frame.height; ++y) {
      const auto start =
          from.begin() + std::ptrdiff_t((std::size_t(y) * std::size_t(sheet.width) + std::size_t(frame.x)) * size);
      to.insert(to.end(), start, start + std::ptrdiff_t(std::size_t(frame.width) * size));
    }
  };
  copyRows(sheet.pixels, cut.pixels, 3);
  copyRows(sheet.alpha, cut.alpha, 1);
  copyRows(sheet.indices, cut.indices, 1);
  return cut;
}

}  // namespace

std::optional<std::vector<SheetFrame>> ReadSheetMap(const fs::path& path, std::string& error) {
  QFile file(QString::fromStdString(path.string()));
  if (!file.open(QIODevice::ReadOnly)) {
    error = "cannot be opened for reading";
    return std::nullopt;
  }
  const QByteArray json = file.readAll();
  const auto read = ReadSheetMapJson(std::string_view(json.constData(), std::size_t(json.size())), error);
  if (!read) return std::nullopt;
  std::vector<SheetFrame> frames;
  frames.reserve(read->size());
  for (const SheetMapFrame& frame : *read) {
    fs::path image(frame.image);
    if (image.is_relative()) image = path.parent_path() / image;
    frames.push_back({path, image, frame.name, frame.x, frame.y, frame.width, frame.height});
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
  if (frame.x + frame.width > image_->width || frame.y + frame.height > image_->height) {
    error = "frame \"" + frame.name + "\" (" + RectangleText(frame) + ") lies outside " +
            frame.image.filename().string() + ", which is " + std::to_string(image_->width) + " x " +
            std::to_string(image_->height);
    return std::nullopt;
  }
  auto picture = FramePicture(CutOut(*image_, frame), transparent, error);
  if (!picture) error = "frame \"" + frame.name + "\": " + error;
  return picture;
}

std::optional<PictureIn> CutSheetFrame(const PictureIn& sheet, const SheetFrame& frame, std::string& error) {
  return CutSheetRectangle(sheet, {frame.image.string(), frame.name, frame.x, frame.y, frame.width, frame.height},
                           error);
}

}  // namespace noxa::tool
