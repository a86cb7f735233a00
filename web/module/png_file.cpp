#include "png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace noxa::web {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// Length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type, std::span<const std::uint8_t> data) {
  PutBigEndian(out, std::uint32_t(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeAt, uInt(out.size() - typeAt));
  PutBigEndian(out, std::uint32_t(crc));
}

enum class ColourType : std::uint8_t { Rgb = 2, Indexed = 3, Rgba = 6 };

void PutHeader(std::vector<std::uint8_t>& out, std::int32_t width, std::int32_t height, ColourType type) {
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
  std::vector<std::uint8_t> header;
  PutBigEndian(header, std::uint32_t(width));
  PutBigEndian(header, std::uint32_t(height));
  // 8 bits a sample, deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, std::uint8_t(type), 0, 0, 0});
  PutChunk(out, "IHDR", header);
}

// Moves what deflate makes into IDAT chunks until it has taken all its
// input (or, finishing, until the stream ends).
bool Drain(z_stream& stream, int flush, std::vector<std::uint8_t>& out) {
  std::uint8_t made[1 << 16];
  int status = Z_OK;
  do {
    stream.next_out = made;
    stream.avail_out = sizeof made;
    status = deflate(&stream, flush);
    if (status == Z_STREAM_ERROR) return false;
    if (stream.avail_out < sizeof made) PutChunk(out, "IDAT", {made, sizeof made - stream.avail_out});
  } while (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  return true;
}

// A filtered byte's weight in the choice of filter: its distance from 0 as
// a signed byte.
unsigned Weight(std::uint8_t value) { return value < 128 ? value : 256U - value; }

int Paeth(int left, int up, int upLeft) {
  const int guess = left + up - upLeft;
  const int toLeft = std::abs(guess - left), toUp = std::abs(guess - up), toUpLeft = std::abs(guess - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Chooses each row's filter by libpng's rule: of None, Sub, Up, Average and
// Paeth, in that order, the first whose filtered bytes weigh least. The
// first row's row above is zeros.
class RowFilters {
 public:
  RowFilters(std::size_t rowBytes, std::size_t pixelBytes)
      : pixelBytes_(pixelBytes), above_(rowBytes, 0), trial_(rowBytes + 1), best_(rowBytes + 1) {}

  // The filter's byte and the filtered row of `row`, which then becomes the
  // row above the next.
  std::span<const std::uint8_t> Filtered(std::span<const std::uint8_t> row) {
    best_[0] = kNone;
    std::copy(row.begin(), row.end(), best_.begin() + 1);
    std::uint64_t bestWeight = 0;
    for (const std::uint8_t value : row) bestWeight += Weight(value);
    for (const Filter filter : {kSub, kUp, kAverage, kPaeth}) {
      const std::uint64_t weight = Try(filter, row, bestWeight);
      if (weight < bestWeight) {
        bestWeight = weight;
        std::swap(trial_, best_);
      }
    }
    std::copy(row.begin(), row.end(), above_.begin());
    return best_;
  }

 private:
  // The weight of `row` filtered by `filter` into trial_; stops once it
  // reaches `enough`, a weight it could then no longer beat.
  std::uint64_t Try(Filter filter, std::span<const std::uint8_t> row, std::uint64_t enough) {
    trial_[0] = filter;
    std::uint64_t weight = 0;
    for (std::size_t i = 0; i < row.size() && weight < enough; ++i) {
      const int left = i >= pixelBytes_ ? row[i - pixelBytes_] : 0;
      const int up = above_[i];
      const int upLeft = i >= pixelBytes_ ? above_[i - pixelBytes_] : 0;
      int predicted = 0;
      switch (filter) {
        case kSub: predicted = left; break;
        case kUp: predicted = up; break;
        case kAverage: predicted = (left + up) / 2; break;
        case kPaeth: predicted = Paeth(left, up, upLeft); break;
        case kNone: break;
      }
      trial_[i + 1] = std::uint8_t(row[i] - predicted);
      weight += Weight(trial_[i + 1]);
    }
    return weight;
  }

  std::size_t pixelBytes_;
  std::vector<std::uint8_t> above_, trial_, best_;
};

// libpng's deflate window for the image: the whole 32 KB, but for small
// images the smallest power of two that still holds all their bytes.
int WindowBits(std::size_t imageBytes) {
  int bits = 15;
  if (imageBytes <= 16384) {
    std::size_t half = std::size_t(1) << (bits - 1);
    while (imageBytes + 262 <= half) {
      half >>= 1;
      --bits;
    }
  }
  return bits;
}

// Narrows the window a zlib header at `header` names to the smallest that
// holds `imageBytes`, as libpng does (zlib itself goes no lower than 512
// bytes), and sets its check bits again.
void NarrowWindow(std::uint8_t* header, std::size_t imageBytes) {
  unsigned method = header[0];
  if (imageBytes > 16384 || (method & 0x0f) != 8 || (method & 0xf0) > 0x70) return;
  unsigned window = method >> 4;
  unsigned half = 1U << (window + 7);
  if (imageBytes > half) return;
  do {
    half >>= 1;
    --window;
  } while (window > 0 && imageBytes <= half);
  method = (method & 0x0f) | (window << 4);
  header[0] = std::uint8_t(method);
  unsigned flags = header[1] & 0xe0U;
  flags += 0x1f - ((method << 8) + flags) % 0x1f;
  header[1] = std::uint8_t(flags);
}

// The CRC of the chunk at `at` in `out`, made again after its data changed.
void RewriteCrc(std::vector<std::uint8_t>& out, std::size_t at) {
  const std::size_t size = std::size_t(out[at]) << 24 | std::size_t(out[at + 1]) << 16 | std::size_t(out[at + 2]) << 8 |
                           std::size_t(out[at + 3]);
  const uLong crc = crc32(0, out.data() + at + 4, uInt(size + 4));
  for (int i = 0; i < 4; ++i) out[at + 8 + size + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
}

// `height` rows of `rowBytes`, each filled by fillRow(y, row) and filtered
// when `pixelBytes` is given (true colour; 0 leaves paletted rows as they
// are, behind a filter byte of 0), deflated, then the end chunk.
template <typename FillRow>
bool PutRows(std::vector<std::uint8_t>& out, std::size_t rowBytes, std::size_t pixelBytes, std::int32_t height,
             FillRow fillRow, const std::function<void()>& working) {
  const bool filtered = pixelBytes > 0;
  z_stream stream{};
  const std::size_t imageBytes = (rowBytes + 1) * std::size_t(height);
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WindowBits(imageBytes), 8,
                   filtered ? Z_FILTERED : Z_DEFAULT_STRATEGY) != Z_OK) {
    return false;
  }
  const std::size_t firstChunk = out.size();
  std::vector<std::uint8_t> row(rowBytes + 1, 0);
  RowFilters filters(filtered ? rowBytes : 0, pixelBytes);
  bool ok = true;
  for (std::int32_t y = 0; ok && y < height; ++y) {
    if (working && y % 256 == 255) working();
    fillRow(y, row.data() + 1);
    const std::span<const std::uint8_t> put =
        filtered ? filters.Filtered(std::span<const std::uint8_t>(row).subspan(1)) : std::span<const std::uint8_t>(row);
    // deflate reads its input but takes it as not const.
    stream.next_in = const_cast<std::uint8_t*>(put.data());
    stream.avail_in = uInt(put.size());
    ok = Drain(stream, Z_NO_FLUSH, out);
  }
  ok = ok && Drain(stream, Z_FINISH, out);
  deflateEnd(&stream);
  // The first chunk starts with the stream's two header bytes.
  if (ok && out.size() >= firstChunk + 14) {
    NarrowWindow(out.data() + firstChunk + 8, imageBytes);
    RewriteCrc(out, firstChunk);
  }
  PutChunk(out, "IEND", {});
  return ok;
}

}  // namespace

std::vector<std::uint8_t> RgbaPng(const Picture& picture, const std::function<void()>& working) {
  if (picture.Empty() || picture.format != PixelFormat::Rgba32) return {};
  bool opaque = true;
  for (std::size_t i = 3; opaque && i < picture.bytes.size(); i += 4) opaque = picture.bytes[i] == 255;
  std::vector<std::uint8_t> out;
  PutHeader(out, picture.width, picture.height, opaque ? ColourType::Rgb : ColourType::Rgba);
  const std::size_t width = std::size_t(picture.width);
  const auto fillRow = [&](std::int32_t y, std::uint8_t* row) {
    const std::uint8_t* from = picture.Row(y).data();
    if (!opaque) return void(std::copy_n(from, width * 4, row));
    for (std::size_t x = 0; x < width; ++x) std::copy_n(from + 4 * x, 3, row + 3 * x);
  };
  const std::size_t pixelBytes = opaque ? 3 : 4;
  if (!PutRows(out, width * pixelBytes, pixelBytes, picture.height, fillRow, working)) return {};
  return out;
}

std::vector<std::uint8_t> IndexedPng(const Picture& indices, const PngPalette& picture,
                                     const std::function<void()>& working) {
  if (indices.Empty() || indices.format != PixelFormat::Index8) return {};
  std::vector<std::uint8_t> out;
  PutHeader(out, indices.width, indices.height, ColourType::Indexed);
  std::vector<std::uint8_t> palette;
  for (const TrueColour& c : picture.colours) palette.insert(palette.end(), {c.red, c.green, c.blue});
  PutChunk(out, "PLTE", palette);
  // Alpha of the entries up to the last clear one; those after are opaque.
  const auto lastClear = std::find(picture.clear.rbegin(), picture.clear.rend(), true);
  if (lastClear != picture.clear.rend()) {
    std::vector<std::uint8_t> alpha(std::size_t(picture.clear.rend() - lastClear));
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = picture.clear[i] ? 0 : 255;
    PutChunk(out, "tRNS", alpha);
  }
  const std::size_t width = std::size_t(indices.width);
  const auto fillRow = [&](std::int32_t y, std::uint8_t* row) { std::copy_n(indices.Row(y).data(), width, row); };
  if (!PutRows(out, width, 0, indices.height, fillRow, working)) return {};
  return out;
}

}  // namespace noxa::web
