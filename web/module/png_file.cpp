#include "png_file.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>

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

// `height` rows of `rowBytes`, each filled by fillRow(y, row) behind a
// filter byte of 0 (none), deflated, then the end chunk.
template <typename FillRow>
bool PutRows(std::vector<std::uint8_t>& out, std::size_t rowBytes, std::int32_t height, FillRow fillRow,
             const std::function<void()>& working) {
  z_stream stream{};
  if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) return false;
  std::vector<std::uint8_t> row(rowBytes + 1, 0);
  bool ok = true;
  for (std::int32_t y = 0; ok && y < height; ++y) {
    if (working && y % 256 == 255) working();
    fillRow(y, row.data() + 1);
    stream.next_in = row.data();
    stream.avail_in = uInt(row.size());
    ok = Drain(stream, Z_NO_FLUSH, out);
  }
  ok = ok && Drain(stream, Z_FINISH, out);
  deflateEnd(&stream);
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
  if (!PutRows(out, width * (opaque ? 3 : 4), picture.height, fillRow, working)) return {};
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
  if (!PutRows(out, width, indices.height, fillRow, working)) return {};
  return out;
}

}  // namespace noxa::web
