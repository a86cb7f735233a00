/*
 * Builds a ZIP archive of stored entries in one buffer. Add writes each entry's local header and
 * bytes at once and keeps its name, CRC, size and offset. Finish appends the central directory
 * built from those entries and the end record, then moves the buffer out, so it comes after the
 * last Add.
 */
#include "zip_file.h"

#include <zlib.h>

#include <limits>

namespace noxa::web {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}

// Little-endian: the low 16 bits go first.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

constexpr std::uint32_t kVersion = 20;         // 2.0: folders and plain storing
constexpr std::uint32_t kUtf8Names = 1 << 11;  // general purpose flag: names are UTF-8

}  // namespace

bool ZipFile::Add(const std::string& name, std::span<const std::uint8_t> bytes) {
  constexpr std::uint64_t kLimit = std::numeric_limits<std::uint32_t>::max();
  // 30 is the local header's fixed size, so after is where this entry would end.
  const std::uint64_t after = bytes_.size() + 30 + name.size() + bytes.size();
  // The entry count and name length go in 16-bit fields, offsets and sizes in 32-bit ones.
  if (entries_.size() >= 0xFFFF || name.size() > 0xFFFF || after > kLimit) return false;
  // The offset is where this entry's local header starts, before anything is written.
  Entry entry{name, std::uint32_t(crc32(0, bytes.data(), uInt(bytes.size()))), std::uint32_t(bytes.size()),
              std::uint32_t(bytes_.size())};
  Put32(bytes_, 0x04034B50);
  Put16(bytes_, kVersion);
  Put16(bytes_, kUtf8Names);
  Put16(bytes_, 0);  // stored
  Put32(bytes_, dosTime_);
  Put32(bytes_, entry.crc);
  // Stored, so the compressed and plain sizes are the same.
  Put32(bytes_, entry.size);
  Put32(bytes_, entry.size);
  Put16(bytes_, std::uint32_t(name.size()));
  Put16(bytes_, 0);
  bytes_.insert(bytes_.end(), name.begin(), name.end());
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  entries_.push_back(std::move(entry));
  return true;
}

std::vector<std::uint8_t> ZipFile::Finish() {
  const std::uint32_t directoryAt = std::uint32_t(bytes_.size());
  for (const Entry& entry : entries_) {
    Put32(bytes_, 0x02014B50);
    Put16(bytes_, kVersion);
    Put16(bytes_, kVersion);
    Put16(bytes_, kUtf8Names);
    Put16(bytes_, 0);
    Put32(bytes_, dosTime_);
    Put32(bytes_, entry.crc);
    Put32(bytes_, entry.size);
    Put32(bytes_, entry.size);
    Put16(bytes_, std::uint32_t(entry.name.size()));
    Put16(bytes_, 0);  // extra field
    Put16(bytes_, 0);  // comment
    Put16(bytes_, 0);  // disk
    Put16(bytes_, 0);  // internal attributes
    Put32(bytes_, 0);  // external attributes
    Put32(bytes_, entry.offset);
    bytes_.insert(bytes_.end(), entry.name.begin(), entry.name.end());
  }
  // Measured from where the directory began; the end record gives both this size and that start.
  const std::uint32_t directorySize = std::uint32_t(bytes_.size()) - directoryAt;
  Put32(bytes_, 0x06054B50);
  Put16(bytes_, 0);
  Put16(bytes_, 0);
  // Entries on this disk and in all; they are equal with one disk.
  Put16(bytes_, std::uint32_t(entries_.size()));
  Put16(bytes_, std::uint32_t(entries_.size()));
  Put32(bytes_, directorySize);
  Put32(bytes_, directoryAt);
  Put16(bytes_, 0);
  return std::move(bytes_);
}

}  // namespace noxa::web
