#include "tool/sheet_input.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <climits>
#include <cmath>

#include "tool/picture_input.h"

namespace noxa::tool {
namespace {

namespace fs = std::filesystem;

std::optional<long long> WholeNumber(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (number < 0 || number > INT_MAX || std::floor(number) != number) return std::nullopt;
  return (long long)number;
}

// Reads the rows of one map into frames, each cut from `image`.
class MapRows {
 public:
  MapRows(const fs::path& map, std::vector<SheetFrame>& frames, std::string& error)
      : map_(map), frames_(frames), error_(error) {}

  bool SetImage(const QJsonValue& name) {
    const QString text = name.toString();
    if (text.isEmpty()) return Fail("names no \"image\" for its frames");
    image_ = fs::path(text.toStdString());
    if (image_.is_relative()) image_ = map_.parent_path() / image_;
    return true;
  }

  // A row of the noxa layout ("x", "y", "width", "height") or of the
  // packers' layouts ("frame": {"x", "y", "w", "h"}).
  bool Add(const QJsonObject& row, std::string name) {
    SheetFrame frame{map_, image_, std::move(name)};
    const bool packer = row["frame"].isObject();
    const QJsonObject rect = packer ? row["frame"].toObject() : row;
    const auto x = WholeNumber(rect["x"]);
    const auto y = WholeNumber(rect["y"]);
    const auto width = WholeNumber(rect[packer ? "w" : "width"]);
    const auto height = WholeNumber(rect[packer ? "h" : "height"]);
    if (!x || !y || !width || !height) {
      return Fail("frame \"" + frame.name + "\" has no " +
                  (packer ? "\"frame\" x, y, w and h" : "x, y, width and height") + " of whole numbers from 0");
    }
    frame.x = *x, frame.y = *y, frame.width = *width, frame.height = *height;
    frames_.push_back(std::move(frame));
    return true;
  }

  bool AddList(const QJsonArray& rows) {
    for (const auto& value : rows) {
      const QJsonObject row = value.toObject();
      const QJsonValue name = row["filename"].isString() ? row["filename"] : row["name"];
      const std::string place = "at place " + std::to_string(frames_.size());
      if (!Add(row, name.isString() ? name.toString().toStdString() : place)) return false;
    }
    return true;
  }

  // JSON readers keep no key order, so the sheet's order is found again
  // from the frames' places: sheet fills its rows left to right.
  bool AddByPlace(const QJsonObject& rows) {
    const std::size_t first = frames_.size();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
      if (!Add(it.value().toObject(), it.key().toStdString())) return false;
    }
    std::stable_sort(frames_.begin() + std::ptrdiff_t(first), frames_.end(),
                     [](const SheetFrame& a, const SheetFrame& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return true;
  }

  bool Fail(std::string what) {
    error_ = std::move(what);
    return false;
  }

 private:
  fs::path map_;
  fs::path image_;
  std::vector<SheetFrame>& frames_;
  std::string& error_;
};

bool ReadLayout(const QJsonObject& root, MapRows& rows) {
  if (root["textures"].isArray()) {
    for (const auto& texture : root["textures"].toArray()) {
      const QJsonObject sheet = texture.toObject();
      if (!rows.SetImage(sheet["image"]) || !rows.AddList(sheet["frames"].toArray())) return false;
    }
    return true;
  }
  const QJsonValue frames = root["frames"];
  if (!frames.isArray() && !frames.isObject()) return rows.Fail("holds neither \"frames\" nor \"textures\"");
  if (!rows.SetImage(root["image"].isString() ? root["image"] : root["meta"].toObject()["image"])) return false;
  return frames.isArray() ? rows.AddList(frames.toArray()) : rows.AddByPlace(frames.toObject());
}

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
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
  if (!document.isObject()) {
    error = document.isNull()
                ? "not JSON (" + parse.errorString().toStdString() + " at byte " + std::to_string(parse.offset) + ")"
                : "not a sheet's JSON: not an object";
    return std::nullopt;
  }
  std::vector<SheetFrame> frames;
  MapRows rows(path, frames, error);
  if (!ReadLayout(document.object(), rows)) return std::nullopt;
  if (frames.empty()) {
    error = "names no frames";
    return std::nullopt;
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
