#include "app/window/toolbar_images.h"

#include <array>
#include <cstring>

namespace noxa::shell {
namespace {

using Rows = std::array<const char*, kToolbarImageHeight>;

QRgb PaletteColour(char letter) {
  switch (letter) {
    case 'k': return qRgb(0x00, 0x00, 0x00);
    case 'w': return qRgb(0xff, 0xff, 0xff);
    case 'g': return qRgb(0xc0, 0xc0, 0xc0);
    case 'd': return qRgb(0x80, 0x80, 0x80);
    case 'y': return qRgb(0xff, 0xff, 0x00);
    case 'o': return qRgb(0x80, 0x80, 0x00);
    case 'n': return qRgb(0x00, 0x00, 0x80);
    case 'b': return qRgb(0x00, 0x00, 0xff);
    case 'r': return qRgb(0xff, 0x00, 0x00);
    case 'm': return qRgb(0x80, 0x00, 0x00);
    case 'e': return qRgb(0x00, 0x80, 0x00);
    case 'G': return qRgb(0x00, 0xff, 0x00);
    case 't': return qRgb(0x00, 0x80, 0x80);
    case 'c': return qRgb(0x00, 0xff, 0xff);
    default: return qRgba(0, 0, 0, 0);
  }
}

constexpr Rows kOpenFolder = {
    "................", "................", ".kkkk...........", "koooook.........",
    "kooooookkkkkk...", "kooooooooooook..", "kooooooooooook..", "koookkkkkkkkkkkk",
    "kookyyyyyyyyyyyk", "kookyyyyyyyyyyk.", "kokyyyyyyyyyyyk.", "kokyyyyyyyyyyk..",
    "kkyyyyyyyyyyyk..", "kkkkkkkkkkkkk...", "................"};

constexpr Rows kDisketteOne = {
    ".kkkkkkkkkkkkkk.", ".knwwwwwwwwwwnk.", ".knwwwwkwwwwwnk.", ".knwwwkkwwwwwnk.",
    ".knwwwwkwwwwwnk.", ".knwwwwkwwwwwnk.", ".knwwwkkkwwwwnk.", ".knwwwwwwwwwwnk.",
    ".knnnnnnnnnnnnk.", ".knnnnnnnnnnnnk.", ".knnggggggggnnk.", ".knnggkkggggnnk.",
    ".knnggkkggggnnk.", ".knnggggggggnnk.", ".kkkkkkkkkkkkkk."};

constexpr Rows kDisketteAll = {
    ".kkkkkkkkkkkkkk.", ".knwwwwwwwwwwnk.", ".knwwkwwkwkwwnk.", ".knwkwkwkwkwwnk.",
    ".knwkkkwkwkwwnk.", ".knwkwkwkwkwwnk.", ".knwkwkwkwkwwnk.", ".knwwwwwwwwwwnk.",
    ".knnnnnnnnnnnnk.", ".knnnnnnnnnnnnk.", ".knnggggggggnnk.", ".knnggkkggggnnk.",
    ".knnggkkggggnnk.", ".knnggggggggnnk.", ".kkkkkkkkkkkkkk."};

constexpr Rows kChevronsLeft = {
    "................", "................", "................", "......nn....nn..",
    ".....nn....nn...", "....nn....nn....", "...nn....nn.....", "..nn....nn......",
    "...nn....nn.....", "....nn....nn....", ".....nn....nn...", "......nn....nn..",
    "................", "................", "................"};

constexpr Rows kChevronsRight = {
    "................", "................", "................", "..nn....nn......",
    "...nn....nn.....", "....nn....nn....", ".....nn....nn...", "......nn....nn..",
    ".....nn....nn...", "....nn....nn....", "...nn....nn.....", "..nn....nn......",
    "................", "................", "................"};

constexpr Rows kPawPrint = {
    "................", "....mm....mm....", "...mmmm..mmmm...", "...mmmm..mmmm...",
    ".mm.mm....mm.mm.", "mmmm........mmmm", "mmmm..mmmm..mmmm", ".mm..mmmmmm..mm.",
    "....mmmmmmmm....", "...mmmmmmmmmm...", "...mmmmmmmmmm...", "...mmmmmmmmmm...",
    "....mmmmmmmm....", ".....mm..mm.....", "................"};

constexpr Rows kFlag = {
    "................", "..k.............", "..krrrr.........", "..krrrrrr...rr..",
    "..krrrrrrrrrrrr.", "..krrrrrrrrrrrr.", "..krrrrrrrrrrrr.", "..krrrrrrrrrrrr.",
    "..k....rrrrrrrr.", "..k........rrr..", "..k.............", "..k.............",
    "..k.............", ".kkk............", "kkkkk..........."};

constexpr Rows kWindowQuestion = {
    "................", "kkkkkkkkkkkkkkk.", "knnnnnnnnnnnnnk.", "knnnnnnnnnnnnnk.",
    "kkkkkkkkkkkkkkk.", "kwwwwwbbbwwwwwk.", "kwwwwbwwwbwwwwk.", "kwwwwwwwwbwwwwk.",
    "kwwwwwwwbwwwwwk.", "kwwwwwwbwwwwwwk.", "kwwwwwwbwwwwwwk.", "kwwwwwwwwwwwwwk.",
    "kwwwwwwbwwwwwwk.", "kwwwwwwwwwwwwwk.", "kkkkkkkkkkkkkkk."};

constexpr Rows kMonitor = {
    "................", ".kkkkkkkkkkkkkk.", ".kggggggggggggk.", ".kgkkkkkkkkkkgk.",
    ".kgkctttttttkgk.", ".kgkttttttttkgk.", ".kgkttttttttkgk.", ".kgkttttttttkgk.",
    ".kgkttttttttkgk.", ".kgkkkkkkkkkkgk.", ".kggggggggggGgk.", ".kkkkkkkkkkkkkk.",
    "......kggk......", "....kkkkkkkk....", "................"};

constexpr Rows kYellowQuestion = {
    "................", ".....kkkkk......", "....kyyyyyk.....", "...kyykkkyyk....",
    "...kyyk.kyyk....", "....kk..kyyk....", ".......kyyk.....", "......kyyk......",
    "......kyyk......", ".......kk.......", "................", ".......kk.......",
    "......kyyk......", "......kyyk......", ".......kk......."};

constexpr std::array<const Rows*, 10> kDrawnImages = {
    &kOpenFolder, &kDisketteOne, &kDisketteAll,   &kChevronsLeft, &kChevronsRight,
    &kPawPrint,   &kFlag,        &kWindowQuestion, &kMonitor,     &kYellowQuestion};

}  // namespace

QImage ImageFromRows(const char* const* rows, int rowCount, int scale) {
  int width = 0;
  for (int y = 0; y < rowCount; ++y) width = std::max(width, int(std::strlen(rows[y])));
  QImage image(width * scale, rowCount * scale, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < image.height(); ++y) {
    const char* row = rows[y / scale];
    const int length = int(std::strlen(row));
    for (int x = 0; x < image.width(); ++x) {
      const int column = x / scale;
      if (column < length) image.setPixel(x, y, PaletteColour(row[column]));
    }
  }
  return image;
}

QImage ToolbarImage(int slot) {
  if (slot >= 1 && slot <= int(kDrawnImages.size())) {
    const Rows& rows = *kDrawnImages[slot - 1];
    return ImageFromRows(rows.data(), int(rows.size()));
  }
  QImage blank(kToolbarImageWidth, kToolbarImageHeight, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

}  // namespace noxa::shell
