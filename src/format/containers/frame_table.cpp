#include "format/containers/frame_table.h"

#include <new>

namespace noxa {
namespace {

std::int16_t Int16At(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

std::int32_t Int32At(const std::uint8_t* bytes) {
  return static_cast<std::int32_t>(std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                                   (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24));
}

template <std::size_t N>
std::array<std::uint8_t, N> ReadBlock(FileStream& file) {
  std::array<std::uint8_t, N> bytes{};
  file.Read(bytes.data(), N);
  return bytes;
}

// The 16 bytes of the frame header at `offset`. Nothing lies before the
// file's start: a header there reads as zeros. (The frame table takes its
// fields from these bytes rather than from a FrameHeader handed back by a
// call, whose 16-bit fields cost each of 32767 rows a stall when copied.)
std::array<std::uint8_t, kFrameHeaderSize> HeaderBytesAt(FileStream& file, std::int64_t offset) {
  if (!file.Seek(offset)) return {};
  return ReadBlock<kFrameHeaderSize>(file);
}

}  // namespace

ImageFormat RecognizeFormat(FileStream& file) {
  file.Seek(0);
  std::array<std::uint8_t, 4> bytes{};
  if (file.Read(bytes.data(), bytes.size()) < bytes.size()) return ImageFormat::None;
  const std::uint32_t signature = static_cast<std::uint32_t>(Int32At(bytes.data()));
  if (signature == kTbfSignature) return ImageFormat::Tbf;
  if (signature == kTgpSignature) return ImageFormat::Tgp;
  if (signature == kTafSignature) return ImageFormat::Taf;
  return ImageFormat::None;
}

FrameHeader ReadFrameHeader(FileStream& file, std::int64_t offset) {
  const auto bytes = HeaderBytesAt(file, offset);
  return {Int16At(&bytes[6]), Int16At(&bytes[12]), Int16At(&bytes[14])};
}

TgpHeader ReadTgpHeader(FileStream& file) {
  TgpHeader header;
  header.fileLength = file.Size();
  file.Seek(0);
  const auto bytes = ReadBlock<8>(file);
  header.frameCount = Int16At(&bytes[6]);
  return header;
}

TafHeader ReadTafHeader(FileStream& file) {
  file.Seek(0);
  const auto bytes = ReadBlock<8>(file);
  return {Int16At(&bytes[4]), Int16At(&bytes[6])};
}

bool AllocateOffsetTable(int count, std::vector<std::int32_t>& offsets) {
  offsets.clear();
  if (count < 0) return false;
  try {
    offsets.assign(std::size_t(count), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool AllocateFrameTable(int count, std::vector<FrameEntry>& table) {
  table.clear();
  table.shrink_to_fit();
  if (count < 0) return false;
  try {
    table.assign(std::size_t(count), FrameEntry{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void ReadTgpOffsetTable(FileStream& file, std::int64_t fileLength, std::vector<std::int32_t>& offsets) {
  const std::int64_t tableBytes = std::int64_t(offsets.size()) * 4;
  // A table larger than the file has no start to seek to: nothing is read and
  // every entry stays 0.
  if (!file.Seek(fileLength - tableBytes)) return;
  std::vector<std::uint8_t> bytes(std::size_t(tableBytes), 0);
  file.Read(bytes.data(), bytes.size());
  for (std::size_t i = 0; i < offsets.size(); ++i) offsets[i] = Int32At(&bytes[i * 4]);
}

void FillTgpFrameTable(FileStream& file, const std::vector<std::int32_t>& offsets, std::vector<FrameEntry>& table) {
  for (std::size_t i = 0; i < table.size() && i < offsets.size(); ++i) {
    const auto header = HeaderBytesAt(file, offsets[i]);
    table[i] = {Int16At(&header[6]), Int16At(&header[12]), Int16At(&header[14]), offsets[i],
                static_cast<std::int32_t>(static_cast<std::uint32_t>(offsets[i]) + kFrameHeaderSize)};
  }
}

std::size_t ReadTafPalette(FileStream& file, Palette& palette) {
  file.Seek(kTafPaletteOffset);
  Palette bytes = palette;
  const std::size_t got = file.Read(bytes.data(), bytes.size());
  std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got), palette.begin());
  return got;
}

std::int64_t NextTafRecordAt(std::int64_t recordAt, std::int32_t nextOffset) {
  // A seek before the file's start fails and leaves the file where reading
  // the record left it.
  return nextOffset < 0 ? recordAt + kTafRecordSize : nextOffset;
}

void FillTafFrameTable(FileStream& file, std::vector<FrameEntry>& table) {
  file.Seek(kTafDirectoryOffset);
  for (FrameEntry& row : table) {
    std::array<std::uint8_t, kTafRecordSize> bytes{};
    const std::size_t got = file.Read(bytes.data(), bytes.size());
    row = {Int16At(&bytes[0]), Int16At(&bytes[2]), Int16At(&bytes[4]), Int32At(&bytes[6]), Int32At(&bytes[10])};
    // A record cut short by the file's end ends the chain: every later read
    // would find nothing, so the rows after it stay zero.
    if (got < bytes.size()) break;
    // A next offset before the file's start is a seek that fails: the chain
    // reads on from just after this record, as NextTafRecordAt says.
    file.Seek(row.recordOffset);
  }
}

}  // namespace noxa
