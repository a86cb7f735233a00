#include "tool/picture_input.h"

#include <QImage>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "tool/tga_reader.h"

namespace noxa::tool {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

std::optional<Picture> ReadWithQt(const std::filesystem::path& path, std::string& error) {
  QImage image(QString::fromStdString(path.string()));
  if (image.isNull()) {
    error = "not a picture Qt can read";
    return std::nullopt;
  }
  image = image.convertToFormat(QImage::Format_RGB888);
  Picture picture{image.width(), image.height(), {}};
  picture.bgr.reserve(std::size_t(image.width()) * std::size_t(image.height()) * 3);
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* row = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      picture.bgr.insert(picture.bgr.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
  }
  return picture;
}

// The digits of a name as a number, or -1 when it has none.
long long NumberIn(const std::string& name) {
  long long number = -1;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    number = (number < 0 ? 0 : number) * 10 + (c - '0');
    if (number > 1'000'000'000) break;
  }
  return number;
}

}  // namespace

std::optional<Picture> ReadPicture(const std::filesystem::path& path, std::string& error) {
  if (Lower(path.extension().string()) != ".tga") return ReadWithQt(path, error);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened for reading";
    return std::nullopt;
  }
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto image = ReadTga(bytes, error);
  if (!image) return std::nullopt;
  return Picture{image->width, image->height, std::move(image->pixels)};
}

std::vector<std::filesystem::path> PicturesInFolder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> pictures;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string extension = Lower(entry.path().extension().string());
    if (entry.is_regular_file(error) && (extension == ".tga" || extension == ".png")) pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
    const long long na = NumberIn(a.stem().string()), nb = NumberIn(b.stem().string());
    return na != nb ? na < nb : a.filename() < b.filename();
  });
  return pictures;
}

}  // namespace noxa::tool
