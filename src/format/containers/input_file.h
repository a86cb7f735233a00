#pragma once
// The one way the programs read a file they were given: a picture, a
// palette, a sheet's map, a list file or a frame set. Only a regular file
// (a link followed to one) is read, so a folder, a device or a FIFO is
// refused at once instead of blocking, growing without end or throwing; and
// each kind of file has a largest size, checked before a byte of it is
// read. Each refusal is one line, the same wherever the file was named.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace noxa {

// A kind of input file: what a refusal calls it and the most bytes it may
// hold.
struct InputKind {
  const char* name = "";
  std::uint64_t limit = 0;
};

// A palette: the largest a paint program writes of 256 colours (GIMP's text
// with long names) is a few kilobytes.
inline constexpr InputKind kPaletteInput{"a palette file", std::uint64_t(64) << 10};
// A sheet's map: sheet's largest, of 32767 frames in any layout, is about
// 16 MiB.
inline constexpr InputKind kSheetMapInput{"a sheet's map", std::uint64_t(64) << 20};
// A list file: export's of 32767 frames is under 1 MiB.
inline constexpr InputKind kListInput{"a list file", std::uint64_t(16) << 20};
// A picture: the largest frame (2^27 pixels) as a 32-bit TGA is 512 MiB; its
// size as its header declares it is checked again when it is read.
inline constexpr InputKind kPictureInput{"a picture", std::uint64_t(640) << 20};
// A frame set: its offsets are signed 32-bit numbers.
inline constexpr InputKind kFrameSetInput{"a TBF, TGP or TAF file", std::uint64_t(1) << 31};

// The file at `path` open for reading, with its size, when it is a regular
// file; null otherwise, with `error` one line: "cannot be opened for
// reading" (missing, or not the user's to read), "is a folder, not a file",
// "is a device, not a file", "is a FIFO, not a file", "is a socket, not a
// file". The caller closes it.
std::FILE* OpenInputFile(const std::string& path, std::uint64_t& size, std::string& error);

// The whole of the file at `path` when OpenInputFile takes it and it holds
// at most `kind.limit` bytes; nothing otherwise, with `error` one line
// ("is 1073741824 bytes, more than a palette file holds (65536 at most)").
// A file that grows while it is read is refused the same way when it
// passes the limit.
std::optional<std::vector<std::uint8_t>> ReadInputFile(const std::string& path, const InputKind& kind,
                                                       std::string& error);

// Up to the first `count` bytes of the file at `path`, whatever its size:
// for a kind told by its start (a frame set whose palette alone is wanted).
std::optional<std::vector<std::uint8_t>> ReadInputHead(const std::string& path, std::size_t count, std::string& error);

}  // namespace noxa
