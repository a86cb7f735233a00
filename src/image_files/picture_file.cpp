/*
 * Turns a file's bytes into a PictureIn. ReadPictureBytes tells the kind from the first bytes: PNG
 * goes to libpng, RIFF/WEBP to libwebp, and everything else to the TGA reader. Every reader learns
 * the picture's size first, lets SizeRefused turn it away, and only then allocates the frame with
 * NewPicture and decodes straight into its bytes. On the PNG path, libpng's setjmp points sit in
 * small functions that own nothing, while PngRead, held outside them, releases libpng's structures
 * on every way out. A failure comes back as nullopt with one line in `error`, and a bad_alloc
 * becomes "out of memory".
 */
#include "image_files/picture_file.h"

#include <webp/decode.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#ifdef NOXA_HAVE_PNG
#include <png.h>
#endif

#include "format/containers/input_file.h"
#include "format/pixels/pixel_buffer.h"
#include "format/tga/tga_reader.h"

namespace noxa::image_files {
namespace {

constexpr const char* kTooLargeText = "larger than the largest frame (2^27 pixels)";

// Returns nullopt, so a reader can set the reason and refuse in one statement.
std::optional<PictureIn> Refused(std::string& error, std::string why) {
  error = std::move(why);
  return std::nullopt;
}

// The size check every reader makes before it allocates. A picture of no
// pixels is an empty frame's, which the formats hold.
bool SizeRefused(std::int64_t width, std::int64_t height, std::string& error) {
  if (!FrameSizeAllowed(width, height)) {
    error = kTooLargeText;
    return true;
  }
  return false;
}

// The size is multiplied in size_t, so a 100 x 50 Rgba32 picture needs 20000 bytes without an int
// product. A failed resize throws bad_alloc, which ReadPictureBytes catches.
Picture NewPicture(PixelFormat format, std::int32_t width, std::int32_t height) {
  Picture picture{format, width, height, {}};
  picture.bytes.resize(std::size_t(width) * std::size_t(height) * std::size_t(BytesPerPixelOf(format)));
  return picture;
}

// Only the tags at offsets 0 and 8 are compared; the four bytes between them, RIFF's length, are
// not checked.
bool IsWebp(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(bytes.data() + 8, "WEBP", 4) == 0;
}

#ifdef NOXA_HAVE_PNG

struct PngSource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  std::string error;
};

// libpng's read callback over the in-memory span. `at` never passes bytes.size(), so the
// subtraction cannot wrap. A short file goes to png_error, which leaves through OnPngError's
// longjmp and never returns here.
void ReadPngBytes(png_structp png, png_bytep into, png_size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (count > source->bytes.size() - source->at) png_error(png, "the file ends before the picture does");
  std::memcpy(into, source->bytes.data() + source->at, count);
  source->at += count;
}

// Keeps libpng's message in the PngSource given at creation, so ReadPng can quote it, then jumps
// back to the setjmp of whichever step is running.
void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngSource*>(png_get_error_ptr(png))->error = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything the decode needs lives outside the setjmp frame, so a longjmp
// leaves nothing unreleased behind it.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The entries a palette's tRNS marks fully clear; nothing when it marks
// one partly clear (alpha 1 to 254), which only colours with alpha show.
std::optional<std::array<bool, 256>> ClearEntries(png_structp png, png_infop info) {
  std::array<bool, 256> clear{};
  // Without a tRNS chunk every entry is opaque, so the palette can still come in as indices.
  if (!png_get_valid(png, info, PNG_INFO_tRNS)) return clear;
  png_bytep alphas = nullptr;
  int count = 0;
  png_get_tRNS(png, info, &alphas, &count, nullptr);
  for (int i = 0; i < std::min(count, 256); ++i) {
    // A single partly clear entry sends the whole picture down the Rgba32 path.
    if (alphas[i] != 0 && alphas[i] != 0xFF) return std::nullopt;
    // Entries past tRNS's count stay false, that is opaque.
    clear[std::size_t(i)] = alphas[i] == 0;
  }
  return clear;
}

// Sets the transforms and says what the rows will hold: Index8 for a palette
// whose entries are opaque or fully clear (its colours in `in.palette`, the
// clear ones in `in.clearEntries`), Rgba32 otherwise.
PixelFormat ChooseTransforms(png_structp png, png_infop info, PictureIn& in) {
  const int type = png_get_color_type(png, info);
  // Makes png_read_image run every Adam7 pass, so interlaced files fill the rows as plain ones do.
  png_set_interlace_handling(png);
  const std::optional<std::array<bool, 256>> clear =
      type == PNG_COLOR_TYPE_PALETTE ? ClearEntries(png, info) : std::nullopt;
  if (clear) {
    png_set_packing(png);  // 1, 2 and 4 bits: one index a byte
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    // Entries past the PLTE's count stay black.
    std::array<TrueColour, 256> entries{};
    for (int i = 0; i < std::min(count, 256); ++i)
      entries[std::size_t(i)] = {colours[i].red, colours[i].green, colours[i].blue};
    in.palette = entries;
    in.clearEntries = *clear;
    return PixelFormat::Index8;
  }
  // Together these transforms give four 8-bit bytes a pixel for every other type. For example,
  // 16-bit grey is scaled to 8 bits, copied into red, green and blue, and given alpha 0xFF. The
  // filler is added only to types with no alpha of their own.
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  return PixelFormat::Rgba32;
}

// The steps libpng may leave by a longjmp (to OnPngError's png_longjmp),
// each in a function that holds nothing with a destructor: a longjmp then
// skips no clean-up, and WebAssembly's exceptions allow it.
struct PngLayout {
  png_uint_32 width = 0, height = 0;
};

bool ReadPngInfo(png_structp png, png_infop info, PngSource* source, PngLayout& layout) {
  // setjmp returns nonzero after OnPngError's longjmp; the step then reports failure with
  // source->error already set.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, source, ReadPngBytes);
  // Our own limit is the one that holds (2^27 pixels), not libpng's.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  layout = {png_get_image_width(png, info), png_get_image_height(png, info)};
  return true;
}

bool SetPngTransforms(png_structp png, png_infop info, PictureIn& in, PixelFormat& format, png_size_t& rowBytes) {
  if (setjmp(png_jmpbuf(png))) return false;
  format = ChooseTransforms(png, info, in);
  // Applies the chosen transforms, so the rowbytes read next is the length of a transformed row.
  png_read_update_info(png, info);
  rowBytes = png_get_rowbytes(png, info);
  return true;
}

bool ReadPngRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

std::optional<PictureIn> ReadPng(std::span<const std::uint8_t> bytes, std::string& error) {
  PngSource source{bytes, 0, {}};
  PngRead read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, OnPngError, OnPngWarning);
  if (!read.png) return Refused(error, "out of memory");
  read.info = png_create_info_struct(read.png);
  if (!read.info) return Refused(error, "out of memory");
  const auto unreadable = [&] { return Refused(error, "not a PNG picture that can be read: " + source.error); };
  PngLayout layout;
  if (!ReadPngInfo(read.png, read.info, &source, layout)) return unreadable();
  // The size is checked before any buffer the size of the picture is allocated.
  if (SizeRefused(layout.width, layout.height, error)) return std::nullopt;
  PictureIn in;
  PixelFormat format = PixelFormat::Rgba32;
  png_size_t rowBytes = 0;
  if (!SetPngTransforms(read.png, read.info, in, format, rowBytes)) return unreadable();
  in.picture = NewPicture(format, std::int32_t(layout.width), std::int32_t(layout.height));
  // The transformed row must be exactly as long as the picture's own row, or libpng would write
  // past or short of each row it fills.
  if (rowBytes != in.picture.RowBytes()) return Refused(error, "a PNG of an unknown kind");
  std::vector<png_bytep> rows(std::size_t(layout.height));
  // libpng writes each row straight into the picture's bytes, so no copy follows.
  for (std::int32_t y = 0; y < in.picture.height; ++y) rows[std::size_t(y)] = in.picture.Row(y).data();
  if (!ReadPngRows(read.png, rows.data())) return unreadable();
  return in;
}

#endif

std::optional<PictureIn> ReadWebpBytes(std::span<const std::uint8_t> bytes, std::string& error) {
  int width = 0, height = 0;
  // WebPGetInfo reads only the header, to learn the size before anything is allocated.
  if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height))
    return Refused(error, "not a WebP picture that can be read");
  if (SizeRefused(width, height, error)) return std::nullopt;
  PictureIn in;
  in.picture = NewPicture(PixelFormat::Rgba32, width, height);
  // Decodes into the already-sized buffer with the picture's row stride; libwebp fails rather than
  // write past the size it is given.
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), in.picture.bytes.data(), in.picture.bytes.size(),
                          int(in.picture.RowBytes()))) {
    return Refused(error, "not a WebP picture that can be read (an animation, or damaged)");
  }
  return in;
}

std::optional<PictureIn> ReadTgaBytes(std::span<const std::uint8_t> bytes, std::string& error) {
  // The message is built before Refused overwrites `error`, so it wraps the TGA reader's own
  // reason.
  const auto unreadable = [&error] {
    return Refused(error, "not a PNG, WebP or TGA picture that can be read (" + error + ")");
  };
  const std::optional<TgaSize> size = ReadTgaSize(bytes, error);
  if (!size) return unreadable();
  if (SizeRefused(size->width, size->height, error)) return std::nullopt;
  std::optional<BgrImage> image = ReadTga(bytes, error);
  if (!image) return unreadable();
  PictureIn in;
  in.picture = NewPicture(PixelFormat::Rgba32, image->width, image->height);
  const std::size_t count = std::size_t(image->width) * std::size_t(image->height);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* out = &in.picture.bytes[i * 4];
    // TGA stores blue, green, red: bytes 10, 20, 30 become red 30, green 20, blue 10.
    out[0] = image->pixels[i * 3 + 2], out[1] = image->pixels[i * 3 + 1], out[2] = image->pixels[i * 3];
    // A TGA without an alpha channel gives every pixel full opacity.
    out[3] = image->alpha.empty() ? 0xFF : image->alpha[i];
  }
  return in;
}

}  // namespace

bool IsPngBytes(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes.size() >= sizeof kSignature && std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

bool StartsAsPngOrWebp(std::span<const std::uint8_t> bytes) { return IsPngBytes(bytes) || IsWebp(bytes); }

bool ReadsPng() {
#ifdef NOXA_HAVE_PNG
  return true;
#else
  return false;
#endif
}

std::optional<PictureIn> ReadPictureBytes(std::span<const std::uint8_t> bytes, std::string& error) {
  // Every allocation below, for frame bytes and row pointers alike, is inside this try, so running
  // out of memory becomes a one-line refusal.
  try {
    if (IsPngBytes(bytes)) {
#ifdef NOXA_HAVE_PNG
      return ReadPng(bytes, error);
#else
      return Refused(error, "PNG pictures are not read in this build");
#endif
    }
    if (IsWebp(bytes)) return ReadWebpBytes(bytes, error);
    // Anything else is tried as TGA, which has no signature; its refusal names all three kinds.
    return ReadTgaBytes(bytes, error);
  } catch (const std::bad_alloc&) {
    return Refused(error, "out of memory");
  }
}

std::optional<PictureIn> ReadNamedPicture(std::span<const std::uint8_t> bytes, const std::string& name,
                                          std::string& error) {
  std::optional<PictureIn> picture = ReadPictureBytes(bytes, error);
  // A readable picture is returned whatever its name says.
  if (picture) return picture;
  // Lower-cased, so photo.PNG is checked as .png; only the last extension counts.
  std::string extension = std::filesystem::path(name).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // Replaces the TGA reader's message, which would mislead for a file that was meant to be a PNG.
  if (extension == ".png" && !IsPngBytes(bytes)) error = "not a PNG picture: it does not begin as one does";
  if (extension == ".webp" && !IsWebp(bytes)) error = "not a WebP picture: it does not begin as one does";
  return picture;
}

std::optional<PictureIn> ReadPictureFile(const std::string& path, std::string& error) {
  // ReadInputFile fills `error` itself when the file cannot be read.
  const std::optional<std::vector<std::uint8_t>> bytes = ReadInputFile(path, kPictureInput, error);
  if (!bytes) return std::nullopt;
  return ReadNamedPicture(*bytes, path, error);
}

}  // namespace noxa::image_files
