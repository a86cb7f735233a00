/*
 * Reads a ZIP archive held in memory in two passes, starting from the end record that FindEnd
 * locates. The first pass walks the whole central directory, rejecting bad names, encryption,
 * unsupported methods, too many entries and oversized totals before any data is touched. The
 * second pass follows each kept row to its local header and copies or inflates the data into a
 * buffer of the stated size. It then checks the CRC. Any failure sets `error` and returns nothing,
 * so callers never see a partial list.
 */
#include "zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace noxa::web {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kEndSize = 22;

// Little-endian; callers must keep `at + 1` (or `at + 3` for Read32) inside `bytes`.
std::uint32_t Read16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8;
}

std::uint32_t Read32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// Where the end record starts: the last signature that leaves room for the
// record and its comment.
std::optional<std::size_t> FindEnd(std::span<const std::uint8_t> archive) {
  if (archive.size() < kEndSize) return std::nullopt;
  // The trailing comment is at most 0xFFFF bytes, so the record cannot start further back than
  // this; a 100-byte archive gives lowest 0.
  const std::size_t lowest = archive.size() > kEndSize + 0xFFFF ? archive.size() - kEndSize - 0xFFFF : 0;
  // Walks downward from size - 22 to `lowest` inclusive, so the last matching signature wins.
  for (std::size_t at = archive.size() - kEndSize + 1; at-- > lowest;) {
    // A signature counts only if its comment length ends exactly at the archive's end; at size -
    // 27 the comment length must read 5.
    if (Read32(archive, at) == kEndSignature && at + kEndSize + Read16(archive, at + 20) == archive.size()) return at;
  }
  return std::nullopt;
}

// A name that stays inside the archive's folder: relative, without "..",
// backslashes or a drive.
bool NameStaysInside(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find(':') != std::string::npos || name.find('\0') != std::string::npos) {
    return false;
  }
  std::size_t start = 0;
  // `<=` lets the text after a trailing "/" form an empty final segment, so every segment is
  // checked; "a/../b" fails at its middle segment, while "a..b" passes.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

bool Inflate(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& out) {
  z_stream stream{};
  // Negative window bits select raw deflate with no zlib header, which is how ZIP stores deflated
  // data.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  // zlib takes no null buffer, which an empty vector may give.
  Bytef none = 0;
  stream.next_in = packed.empty() ? &none : const_cast<Bytef*>(packed.data());
  stream.avail_in = uInt(packed.size());
  stream.next_out = out.empty() ? &none : out.data();
  stream.avail_out = uInt(out.size());
  // One Z_FINISH call into a buffer of exactly the stated size; data that would run past it cannot
  // reach Z_STREAM_END.
  const int result = inflate(&stream, Z_FINISH);
  // The entry must end exactly where its stated size does: anything longer
  // is refused rather than unpacked further.
  const bool whole = result == Z_STREAM_END && stream.total_out == out.size();
  inflateEnd(&stream);
  return whole;
}

struct CentralRow {
  std::string name;
  std::uint32_t method = 0, flags = 0, crc = 0, packedSize = 0, size = 0, localAt = 0;
};

}  // namespace

bool LooksLikeZip(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 4 && (Read32(bytes, 0) == kLocalSignature || Read32(bytes, 0) == kEndSignature);
}

std::optional<std::vector<ZipEntry>> ReadZip(std::span<const std::uint8_t> archive, std::string& error) {
  const auto fail = [&](std::string line) {
    error = std::move(line);
    return std::nullopt;
  };
  const std::optional<std::size_t> end = FindEnd(archive);
  if (!end) return fail("not a ZIP archive (it has no end record)");
  // Offsets 10, 12 and 16 of the end record hold the entry count, directory size and directory
  // start.
  const std::size_t count = Read16(archive, *end + 10);
  const std::size_t directorySize = Read32(archive, *end + 12), directoryAt = Read32(archive, *end + 16);
  if (count == 0xFFFF || directoryAt == 0xFFFFFFFF) return fail("a ZIP archive of the 64-bit kind, which is not read");
  if (count > kMostZipEntries) {
    return fail("holds " + std::to_string(count) + " entries; at most " + std::to_string(kMostZipEntries) +
                " are read, more than a frame set has files");
  }
  // The directory must lie wholly before the end record; the subtraction form avoids overflow.
  if (directoryAt > *end || directorySize > *end - directoryAt) return fail("a damaged ZIP archive (its directory)");

  // The whole directory first: every name and size is checked before
  // anything is unpacked.
  std::vector<CentralRow> rows;
  std::uint64_t total = 0;
  std::size_t at = directoryAt;
  for (std::size_t i = 0; i < count; ++i) {
    // 46 is the fixed part of a central row; the name, extra field and comment follow it.
    if (at + 46 > *end || Read32(archive, at) != kCentralSignature)
      return fail("a damaged ZIP archive (its directory)");
    CentralRow row;
    row.flags = Read16(archive, at + 8);
    row.method = Read16(archive, at + 10);
    row.crc = Read32(archive, at + 16);
    row.packedSize = Read32(archive, at + 20);
    row.size = Read32(archive, at + 24);
    const std::size_t nameLength = Read16(archive, at + 28);
    const std::size_t skipped = std::size_t(Read16(archive, at + 30)) + Read16(archive, at + 32);
    row.localAt = Read32(archive, at + 42);
    if (at + 46 + nameLength + skipped > *end) return fail("a damaged ZIP archive (its directory)");
    row.name.assign(reinterpret_cast<const char*>(archive.data() + at + 46), nameLength);
    at += 46 + nameLength + skipped;
    if (!NameStaysInside(row.name))
      return fail("names " + row.name + ", outside the archive's folder; nothing is unpacked");
    // Folders, and the resource forks macOS adds to the archives it makes.
    if (row.name.back() == '/' || row.name.rfind("__MACOSX/", 0) == 0) continue;
    if (row.flags & 1) return fail(row.name + " is encrypted");
    if (row.method != 0 && row.method != 8)
      return fail(row.name + " is packed in a way that is not read (only stored and deflated)");
    // Stated sizes are summed before unpacking; in 64 bits, 40000 rows of up to 4 GiB cannot
    // overflow.
    total += row.size;
    if (total > kMostZipBytes) {
      return fail("unpacks to more than " + std::to_string(kMostZipBytes >> 20) +
                  " MiB, more than the page takes in at once; nothing is unpacked");
    }
    rows.push_back(std::move(row));
  }

  std::vector<ZipEntry> entries;
  entries.reserve(rows.size());
  for (CentralRow& row : rows) {
    const std::size_t local = row.localAt;
    // The local header's name and extra lengths at 26 and 28 can differ from the central row's, so
    // the data start is taken from the local header itself.
    if (local + 30 > archive.size() || Read32(archive, local) != kLocalSignature) {
      return fail("a damaged ZIP archive (the entry " + row.name + ")");
    }
    const std::size_t dataAt = local + 30 + Read16(archive, local + 26) + Read16(archive, local + 28);
    if (dataAt > archive.size() || row.packedSize > archive.size() - dataAt) {
      return fail("a damaged ZIP archive (the entry " + row.name + ")");
    }
    const std::span<const std::uint8_t> packed = archive.subspan(dataAt, row.packedSize);
    ZipEntry entry{std::move(row.name), std::vector<std::uint8_t>(row.size)};
    // The comma expression makes the copy yield true; stored data must be exactly as long as its
    // stated size.
    const bool read = row.method == 0 ? (row.packedSize == row.size &&
                                         (std::copy(packed.begin(), packed.end(), entry.bytes.begin()), true))
                                      : Inflate(packed, entry.bytes);
    if (!read) return fail("a damaged ZIP archive (the entry " + entry.name + ")");
    // The CRC covers the whole unpacked buffer and is compared with the central row's value, not
    // the local header's.
    if (crc32(0, entry.bytes.data(), uInt(entry.bytes.size())) != row.crc) {
      return fail("a damaged ZIP archive (the entry " + entry.name + " does not match its CRC)");
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace noxa::web
