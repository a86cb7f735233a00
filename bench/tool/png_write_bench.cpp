// The one PNG writer (libpng) beside Qt's PNG writer on the same pictures:
// a large true-colour frame, a paletted frame and an RGBA sheet. Qt's side
// is what an export did before: the picture made a QImage, then written.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImageWriter>

#include "image_files/png_writer.h"
#include "qt_images/image_output.h"

namespace {

using noxa::Picture;
using noxa::PixelFormat;

// Short runs of many colours, as a drawn sprite has; every 7th pixel clear
// in an Rgba32 picture when `clear` is set.
Picture Sprite(PixelFormat format, int width, int height, bool clear = false) {
  Picture picture{format, width, height, {}};
  // Each pixel takes BytesPerPixelOf(format) bytes: 1 for Index8, 4 for Rgba32, and 3 for Rgb24 by
  // the buffer size below.
  const int size = noxa::BytesPerPixelOf(format);
  // The size_t casts keep the product out of int arithmetic; the 1024 x 1024 Rgba32 sheet needs
  // 4,194,304 bytes.
  picture.bytes.resize(std::size_t(width) * std::size_t(height) * std::size_t(size));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = picture.bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * size;
      // The first byte steps every 3 columns and every 5 rows, which gives short runs. x 0 to 2
      // and y 0 to 4 give 0, and x 3 gives 17; the uint8_t cast wraps larger sums modulo 256.
      pixel[0] = std::uint8_t((x / 3 + y / 5) * 17);
      // An Index8 pixel is only its palette index, so the colour channels below are skipped.
      if (size == 1) continue;
      pixel[1] = std::uint8_t((y / 4) * 29);
      pixel[2] = std::uint8_t(((x ^ y) / 6) * 13);
      // Only 4-byte pixels get alpha. With `clear`, pixels where x + y is a multiple of 7, such as
      // (0,0) and (3,4), are fully transparent.
      if (size == 4) pixel[3] = clear && (x + y) % 7 == 0 ? 0 : 255;
    }
  }
  return picture;
}

std::array<noxa::TrueColour, 256> Colours() {
  std::array<noxa::TrueColour, 256> colours{};
  // Each channel is truncated to 8 bits: entry 100 is 100, 44 (300 - 256) and 188 (700 - 512).
  for (int i = 0; i < 256; ++i) colours[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i * 3), std::uint8_t(i * 7)};
  return colours;
}

void Ours(benchmark::State& state, const Picture& picture) {
  std::string error;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> png;
    // Index8 pictures go through the indexed encoder with the Colours() palette; every other
    // format goes through EncodePng.
    if (picture.format == PixelFormat::Index8) {
      noxa::image_files::PngPalette palette;
      palette.colours = Colours();
      png = noxa::image_files::EncodeIndexedPng(picture, palette, error);
    } else {
      png = noxa::image_files::EncodePng(picture, error);
    }
    // Only the last iteration's size is kept; the file_bytes counter lets the two encoders' output
    // sizes be compared.
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["file_bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * picture.width * picture.height);
}

void Qts(benchmark::State& state, const Picture& picture) {
  const auto colours = Colours();
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Building the QImage is inside the timed loop, so Qt's side pays for the conversion as well
    // as the encoding. It is given the same colour table as the libpng side.
    const QImage image = noxa::qt_images::QImageOf(picture, colours);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    // The QBuffer writes into `encoded` in memory, so neither side touches the disk.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    bytes = std::size_t(encoded.size());
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["file_bytes"] = double(bytes);
  state.SetItemsProcessed(state.iterations() * picture.width * picture.height);
}

// These pictures are built once during static initialisation and shared by both sides of each
// pair.
const Picture kFrame = Sprite(PixelFormat::Rgb24, 640, 480);
const Picture kPaletted = Sprite(PixelFormat::Index8, 96, 96);
const Picture kSheet = Sprite(PixelFormat::Rgba32, 1024, 1024, true);

void BM_PngLibpng_Frame640x480(benchmark::State& state) { Ours(state, kFrame); }
void BM_PngQt_Frame640x480(benchmark::State& state) { Qts(state, kFrame); }
void BM_PngLibpng_Paletted96x96(benchmark::State& state) { Ours(state, kPaletted); }
void BM_PngQt_Paletted96x96(benchmark::State& state) { Qts(state, kPaletted); }
void BM_PngLibpng_Sheet1024x1024(benchmark::State& state) { Ours(state, kSheet); }
void BM_PngQt_Sheet1024x1024(benchmark::State& state) { Qts(state, kSheet); }

}  // namespace

BENCHMARK(BM_PngLibpng_Frame640x480)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngQt_Frame640x480)->Unit(benchmark::kMillisecond);
// The 96 x 96 picture is small enough to need microseconds.
BENCHMARK(BM_PngLibpng_Paletted96x96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngQt_Paletted96x96)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PngLibpng_Sheet1024x1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngQt_Sheet1024x1024)->Unit(benchmark::kMillisecond);
