// The overwrite rule's view of what stands where a picture goes: a PNG of
// the same pixels is the same file whatever its bytes (those of Qt's
// writer, which wrote the earlier exports, among them), and anything that
// differs in what the picture reader takes in is another file.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "image_files/png_writer.h"
#include "qt_images/existing_picture.h"
#include "qt_images/image_output.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace noxa::test {
namespace {

namespace fs = std::filesystem;

Picture Rgba(Bytes bytes) { return Picture{PixelFormat::Rgba32, 2, 2, PictureBytes(bytes.begin(), bytes.end())}; }

// Opaque, and the same with its last pixel clear over a colour of its own.
const Picture kOpaque = Rgba({10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 255});
const Picture kClear = Rgba({10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 1, 2, 3, 0});

// Entries 1 and 2 are one colour.
image_files::PngPalette TwinPalette() {
  image_files::PngPalette palette;
  palette.colours[0] = {0, 0, 0};
  palette.colours[1] = palette.colours[2] = {255, 0, 130};
  return palette;
}
const Picture kIndices{PixelFormat::Index8, 2, 1, {1, 2}};

QImage IndexedImage(std::vector<std::uint8_t> indices) {
  QImage image(2, 1, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (const TrueColour& c : TwinPalette().colours) table.push_back(qRgb(c.red, c.green, c.blue));
  image.setColorTable(table);
  std::copy(indices.begin(), indices.end(), image.scanLine(0));
  return image;
}

TEST(ExistingPicture, APngOfTheSamePixelsIsTheSameFileWhateverItsBytes) {
  TempFolder folder;
  std::string error;
  const Bytes opaque = image_files::EncodePng(kOpaque, error), clear = image_files::EncodePng(kClear, error);
  const Bytes indexed = image_files::EncodeIndexedPng(kIndices, TwinPalette(), error);
  const auto qt = [](QImage image) { return [image](const fs::path& path) { image.save(Q(path), "PNG"); }; };
  const auto bytes = [](Bytes content) { return [content](const fs::path& path) { WriteAll(path, content); }; };
  QImage changed = qt_images::QImageOf(kOpaque);
  changed.setPixel(1, 1, qRgb(1, 2, 4));
  QImage underClear = qt_images::QImageOf(kClear);
  underClear.setPixel(1, 1, qRgba(9, 9, 9, 0));
  Bytes cutShort = opaque;
  cutShort.resize(cutShort.size() - 20);
  // clang-format off
  struct Case {
    std::string what;
    const Bytes& toWrite;
    std::function<void(const fs::path&)> there;  // nothing for no file
    ExistingFile expected;
  } cases[] = {
      {"no file", opaque, nullptr, ExistingFile::None},
      {"the very bytes", opaque, bytes(opaque), ExistingFile::Same},
      {"Qt's RGB of the pixels", opaque, qt(qt_images::QImageOf(Picture{PixelFormat::Rgb24, 2, 2,
                                            {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3}})), ExistingFile::Same},
      {"Qt's RGBA of opaque pixels, as sheets were", opaque, qt(qt_images::QImageOf(kOpaque)), ExistingFile::Same},
      {"Qt's RGBA, a pixel clear", clear, qt(qt_images::QImageOf(kClear)), ExistingFile::Same},
      {"Qt's indexed, the same indices", indexed, qt(IndexedImage({1, 2})), ExistingFile::Same},
      {"a pixel of another colour", opaque, qt(changed), ExistingFile::Different},
      {"another colour under a clear pixel", clear, qt(underClear), ExistingFile::Different},
      {"a clear pixel opaque", clear, bytes(opaque), ExistingFile::Different},
      {"the twin entry's index, the same colours", indexed, qt(IndexedImage({1, 1})), ExistingFile::Different},
      {"the same colours in true colour", indexed, qt(IndexedImage({1, 2}).convertToFormat(QImage::Format_RGB32)),
       ExistingFile::Different},
      {"a PNG cut short", opaque, bytes(cutShort), ExistingFile::Different},
      {"no PNG", opaque, bytes({1, 2, 3}), ExistingFile::Different},
      {"a folder", opaque, [](const fs::path& path) { fs::create_directories(path); }, ExistingFile::Different},
  };
  // clang-format on
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = folder.Path() / (std::to_string(n++) + ".png");
    if (c.there) c.there(path);
    EXPECT_EQ(image_files::CompareExistingPicture(path, c.toWrite), c.expected);
  }
}

TEST(ExistingPicture, OtherFilesCompareByTheirBytes) {
  TempFolder folder;
  std::string error;
  const Bytes png = image_files::EncodePng(kOpaque, error);
  // A list or a map is not a picture, even with a PNG there.
  const fs::path path = folder.Write("list.txt", png);
  EXPECT_EQ(image_files::CompareExistingPicture(path, Bytes{'a'}), ExistingFile::Different);
  WriteAll(path, {'a'});
  EXPECT_EQ(image_files::CompareExistingPicture(path, Bytes{'a'}), ExistingFile::Same);
}

}  // namespace
}  // namespace noxa::test
