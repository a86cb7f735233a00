/*
 * Builds toolbar pictures from tables of palette letters, one letter to a pixel.
 * ToolbarImage(slot) picks a table by button number and renders it through ImageFromRows and
 * PaletteColour. ToolbarImage(slot, palette) starts from that image and, on a dark window colour,
 * recolours only those opaque pixels that touch transparency or the border and contrast less than
 * 3:1 with the window.
 */
#include "app/window/toolbar_images.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace noxa::shell {
namespace {

using Rows = std::array<const char*, kToolbarImageHeight>;

// Maps a table letter to an opaque colour; '.' and any unlisted letter fall to the default and
// come out fully transparent, which is how the button face shows through.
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

// clang-format off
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

// Index 0 is slot 1, since ToolbarImage subtracts one from the slot, so this order is the buttons'
// order; slots beyond this list get the blank image.
constexpr std::array<const Rows*, 10> kDrawnImages = {
    &kOpenFolder, &kDisketteOne, &kDisketteAll,   &kChevronsLeft, &kChevronsRight,
    &kPawPrint,   &kFlag,        &kWindowQuestion, &kMonitor,     &kYellowQuestion};
// clang-format on

}  // namespace

// Each output pixel (x, y) reads letter x/scale of row y/scale, so every letter becomes a
// scale-by-scale block: with scale 2 and a 16 by 15 table the image is 32 by 30, and pixel (5, 3)
// takes row 1, column 2.
QImage ImageFromRows(const char* const* rows, int rowCount, int scale) {
  int width = 0;
  // The width is that of the longest row, so rows of unequal length still fit; strlen requires
  // every row to be a terminated string.
  for (int y = 0; y < rowCount; ++y) width = std::max(width, int(std::strlen(rows[y])));
  QImage image(width * scale, rowCount * scale, QImage::Format_ARGB32);
  // Filled transparent first, because the loop below never sets the pixels past a short row's end.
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

namespace {

// Linearises each sRGB channel (a straight line up to 0.03928, the 2.4 power curve above it) and
// weights green most; white gives 1 and black 0.
double RelativeLuminance(QColor colour) {
  const auto channel = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Contrast the pictures' edges keep against the toolbar.
constexpr double kEdgeContrast = 3.0;

// Opaque, and beside a transparent pixel or the image's border.
bool OnEdge(const QImage& image, int x, int y) {
  if (qAlpha(image.pixel(x, y)) == 0) return false;
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& step : kSteps) {
    const int nx = x + step[0], ny = y + step[1];
    // A neighbour outside the image counts like a transparent one, so an opaque pixel on the
    // border is always an edge; diagonal neighbours are not checked.
    if (nx < 0 || ny < 0 || nx >= image.width() || ny >= image.height()) return true;
    if (qAlpha(image.pixel(nx, ny)) == 0) return true;
  }
  return false;
}

}  // namespace

double ContrastRatio(QColor first, QColor second) {
  const double a = RelativeLuminance(first), b = RelativeLuminance(second);
  // Lighter over darker, each offset by 0.05, so the order of the arguments does not matter: a
  // 0x80 grey (luminance about 0.22) against black gives 0.27 / 0.05, about 5.3.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QImage ToolbarImage(int slot, const QPalette& palette) {
  QImage image = ToolbarImage(slot);
  const QColor window = palette.color(QPalette::Active, QPalette::Window);
  // The pictures are drawn for a light face: there they stay as they are.
  if (RelativeLuminance(window) >= 0.18) return image;
  QColor text = palette.color(QPalette::Active, QPalette::WindowText);
  // If the palette's own text colour would itself fail the 3:1 test against the window, white is
  // used instead; the replacement is not tested again.
  if (ContrastRatio(text, window) < kEdgeContrast) text = Qt::white;
  // Edges and colours are read from this unchanged copy while `image` is written, so each test
  // sees the picture as drawn.
  const QImage drawn = image;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      // Both tests must pass: interior pixels keep their colour even when dark, and edge pixels
      // that already stand out from the window are left alone.
      if (OnEdge(drawn, x, y) && ContrastRatio(QColor::fromRgb(drawn.pixel(x, y)), window) < kEdgeContrast) {
        image.setPixel(x, y, text.rgb());
      }
    }
  }
  return image;
}

}  // namespace noxa::shell
