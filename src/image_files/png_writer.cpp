#include "image_files/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <new>

namespace noxa::image_files {
namespace {

constexpr int kCompressionLevel = 6;
constexpr std::int32_t kRowsBetweenSigns = 256;

struct PngSink {
  std::vector<std::uint8_t> bytes;
  std::string error;
};

void PutPngBytes(png_structp png, png_bytep data, png_size_t count) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  bool taken = true;
  try {
    sink->bytes.insert(sink->bytes.end(), data, data + count);
  } catch (const std::bad_alloc&) {
    taken = false;
  }
  // Outside the handler: png_error leaves by a longjmp.
  if (!taken) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngSink*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

// What goes into the header: the colour type, and for an indexed picture
// its palette and the alpha of its entries up to the last clear one.
struct PngHeader {
  std::int32_t width = 0, height = 0;
  int colourType = PNG_COLOR_TYPE_RGB;
  std::array<png_color, 256> palette{};
  std::array<png_byte, 256> alpha{};
  int alphaCount = 0;
};

// The steps libpng may leave by a longjmp (to OnPngError's png_longjmp),
// each in a function that holds nothing with a destructor: a longjmp then
// skips no clean-up, and WebAssembly's exceptions allow it.
bool PutHeader(png_structp png, png_infop info, PngSink* sink, const PngHeader& header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, sink, PutPngBytes, FlushNothing);
  // A sheet may be wider than libpng's own limit (a million pixels); PNG's
  // is 2^31 - 1, and our pictures' sizes are checked before they are made.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_set_IHDR(png, info, png_uint_32(header.width), png_uint_32(header.height), 8, header.colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const bool indexed = header.colourType == PNG_COLOR_TYPE_PALETTE;
  if (indexed) {
    png_set_PLTE(png, info, header.palette.data(), int(header.palette.size()));
    if (header.alphaCount > 0) png_set_tRNS(png, info, header.alpha.data(), header.alphaCount, nullptr);
  }
  png_set_compression_level(png, kCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, indexed ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
  png_write_info(png, info);
  return true;
}

bool PutRow(png_structp png, png_const_bytep row) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_row(png, row);
  return true;
}

bool PutEnd(png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_write_end(png, info);
  return true;
}

std::vector<std::uint8_t> Refused(std::string& error, std::string why) {
  error = std::move(why);
  return {};
}

// Row y in the file's samples (RGB, RGBA or indices): the picture's own
// row, or the row converted into `to`.
using RowOf = std::function<png_const_bytep(std::int32_t y, std::uint8_t* to)>;

std::vector<std::uint8_t> Encode(const PngHeader& header, std::size_t fileRowBytes, const RowOf& rowOf,
                                 std::string& error, const std::function<void()>& working) {
  PngSink sink;
  PngWrite write;
  std::vector<std::uint8_t> row;
  try {
    row.resize(fileRowBytes);
  } catch (const std::bad_alloc&) {
    return Refused(error, "out of memory");
  }
  write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnPngError, OnPngWarning);
  if (write.png) write.info = png_create_info_struct(write.png);
  if (!write.info) return Refused(error, "out of memory");
  bool written = PutHeader(write.png, write.info, &sink, header);
  for (std::int32_t y = 0; written && y < header.height; ++y) {
    if (working && y % kRowsBetweenSigns == kRowsBetweenSigns - 1) working();
    written = PutRow(write.png, rowOf(y, row.data()));
  }
  written = written && PutEnd(write.png, write.info);
  if (!written) return Refused(error, "the PNG writer failed" + (sink.error.empty() ? "" : ": " + sink.error));
  return std::move(sink.bytes);
}

// Why a picture cannot be written, or "" when it can.
std::string Unwritable(const Picture& picture) {
  if (picture.width == 0 || picture.height == 0) return "PNG cannot hold a picture with a side of 0";
  if (picture.Empty() || picture.format == PixelFormat::None ||
      picture.bytes.size() < picture.RowBytes() * std::size_t(picture.height)) {
    return "not a whole picture";
  }
  return {};
}

bool EveryPixelOpaque(const Picture& rgba) {
  for (std::size_t i = 3; i < rgba.bytes.size(); i += 4) {
    if (rgba.bytes[i] != 0xFF) return false;
  }
  return true;
}

// Writes one pixel of `format` at `from` as red, green and blue at `to`.
void PutRgb(PixelFormat format, const std::uint8_t* from, std::uint8_t* to) {
  switch (format) {
    case PixelFormat::Bgr24:
    case PixelFormat::Bgrx32: to[0] = from[2], to[1] = from[1], to[2] = from[0]; break;
    case PixelFormat::Rgb24:
    case PixelFormat::Rgba32: to[0] = from[0], to[1] = from[1], to[2] = from[2]; break;
    case PixelFormat::Rgb565: {
      const TrueColour c = WordToTrueColour(std::uint16_t(from[0] | (from[1] << 8)));
      to[0] = c.red, to[1] = c.green, to[2] = c.blue;
      break;
    }
    case PixelFormat::Index8:
    case PixelFormat::None: break;
  }
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Picture& picture, std::string& error, const std::function<void()>& working) {
  if (std::string why = Unwritable(picture); !why.empty()) return Refused(error, std::move(why));
  if (picture.format == PixelFormat::Index8) return Refused(error, "an indexed picture needs its palette");
  PngHeader header{picture.width, picture.height};
  const std::size_t width = std::size_t(picture.width);
  // Rows the file takes as the picture holds them: RGB, and RGBA with a
  // pixel that is not opaque; every other row is converted to RGB.
  const bool alpha = picture.format == PixelFormat::Rgba32 && !EveryPixelOpaque(picture);
  header.colourType = alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  const bool asItIs = alpha || picture.format == PixelFormat::Rgb24;
  const int pixelBytes = BytesPerPixelOf(picture.format);
  const RowOf rowOf = [&](std::int32_t y, std::uint8_t* to) -> png_const_bytep {
    const std::uint8_t* from = picture.Row(y).data();
    if (asItIs) return from;
    for (std::size_t x = 0; x < width; ++x) PutRgb(picture.format, from + x * std::size_t(pixelBytes), to + 3 * x);
    return to;
  };
  return Encode(header, width * (alpha ? 4 : 3), rowOf, error, working);
}

std::vector<std::uint8_t> EncodeIndexedPng(const Picture& indices, const PngPalette& palette, std::string& error,
                                           const std::function<void()>& working) {
  if (std::string why = Unwritable(indices); !why.empty()) return Refused(error, std::move(why));
  if (indices.format != PixelFormat::Index8) return Refused(error, "not an indexed picture");
  PngHeader header{indices.width, indices.height, PNG_COLOR_TYPE_PALETTE};
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    const TrueColour& c = palette.colours[i];
    header.palette[i] = {c.red, c.green, c.blue};
    header.alpha[i] = palette.clear[i] ? 0 : 0xFF;
    if (palette.clear[i]) header.alphaCount = int(i) + 1;
  }
  const RowOf rowOf = [&](std::int32_t y, std::uint8_t*) -> png_const_bytep { return indices.Row(y).data(); };
  return Encode(header, std::size_t(indices.width), rowOf, error, working);
}

}  // namespace noxa::image_files
