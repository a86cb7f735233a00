#pragma once
// The three containers (TBF, TGP, TAF): how a file is recognised, where its
// frames are, and the frame table the viewer builds from them. Every 16-bit
// field is signed and every 32-bit field is a signed absolute file offset.
// Reading never looks past the bytes it is given: fields that a short read
// does not reach, or that would lie before the file's start, stay zero.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/pixels/palette.h"

namespace noxa {

// One row of the frame table of a TGP or TAF file.
struct FrameEntry {
  std::int16_t pakFlag = 0;  // 0: raw pixels; anything else: run-length coded
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int32_t recordOffset = 0;  // TGP: the frame header; TAF: the next record
  std::int32_t dataOffset = 0;    // where the frame's pixel stream starts
  friend bool operator==(const FrameEntry&, const FrameEntry&) = default;
};

// The viewer's `compressed` of a frame: 1 when its pakFlag asks for
// run-length coding (any non-zero value), 0 for raw pixels.
constexpr int CompressedFlag(std::int16_t pakFlag) { return pakFlag != 0 ? 1 : 0; }

// 256 entries of red, green, blue, each a 6-bit intensity.
enum class ImageFormat { None, Tbf, Tgp, Taf };

// The first four bytes read as one little-endian value.
inline constexpr std::uint32_t kTbfSignature = 0x00464254;  // "TBF\0"
inline constexpr std::uint32_t kTgpSignature = 0x0053474E;  // "NGS\0"
inline constexpr std::uint32_t kTafSignature = 0x00464154;  // "TAF\0"

inline constexpr std::int64_t kFrameHeaderSize = 16;
inline constexpr std::int64_t kTafPaletteOffset = 12;
inline constexpr std::int64_t kTafDirectoryOffset = 787;
inline constexpr std::int64_t kTafRecordSize = 14;
inline constexpr int kVideo16 = 16;  // 5-6-5 pixel words
inline constexpr int kVideo8 = 19;   // (count, palette index) pairs
// The most frames a set may hold: the count field is signed 16-bit.
inline constexpr int kMaxFrames = 32767;

// Seeks to 0 and reads the signature; a file shorter than four bytes has none.
ImageFormat RecognizeFormat(FileStream& file);

// The fields the viewer takes from a 16-byte frame header (a TBF file's, or a
// TGP frame's). Reads the header at `offset` in one read; afterwards the file
// stands right after it.
struct FrameHeader {
  std::int16_t pakFlag = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
};
FrameHeader ReadFrameHeader(FileStream& file, std::int64_t offset);

// TGP: the file's length (seeking to the end and back to 0) and the frame
// count from the 8-byte header.
struct TgpHeader {
  std::int64_t fileLength = 0;
  std::int16_t frameCount = 0;
};
TgpHeader ReadTgpHeader(FileStream& file);

// TAF: VIDEO and the frame count from the 8-byte header at offset 0.
struct TafHeader {
  std::int16_t video = 0;
  std::int16_t frameCount = 0;
};
TafHeader ReadTafHeader(FileStream& file);

// Sizes a table of `count` rows, all zero. False, with the table emptied,
// when the count is negative or memory is short: the caller reports it as a
// failed allocation.
bool AllocateOffsetTable(int count, std::vector<std::int32_t>& offsets);
bool AllocateFrameTable(int count, std::vector<FrameEntry>& table);

// Reads the TGP offset table, the last 4 x N bytes of the file, into `offsets`
// (already sized to N).
void ReadTgpOffsetTable(FileStream& file, std::int64_t fileLength, std::vector<std::int32_t>& offsets);
// Fills row i from the frame header at offsets[i]; the rows are already sized.
void FillTgpFrameTable(FileStream& file, const std::vector<std::int32_t>& offsets, std::vector<FrameEntry>& table);

// Reads the palette at offset 12; returns how many of its bytes the file
// held. A short read leaves the entries it did not reach as they were.
std::size_t ReadTafPalette(FileStream& file, Palette& palette);
// Where the chain goes after the record at `recordAt` whose next-record
// offset is `nextOffset`: that offset, or, for one before the file's start
// (a seek that fails and moves nothing), the bytes right after the record.
std::int64_t NextTafRecordAt(std::int64_t recordAt, std::int32_t nextOffset);
// Follows the record chain from offset 787, one record per row, for as many
// rows as the table has. A record cut short by the file's end ends the chain;
// the rows after it stay zero.
void FillTafFrameTable(FileStream& file, std::vector<FrameEntry>& table);

}  // namespace noxa
