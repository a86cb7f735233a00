#pragma once
// A ZIP archive made in memory: the page's way of handing over many files
// at once. Entries are stored as they are (PNG is already deflated), each
// with its CRC, in the order they are added.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace noxa::web {

class ZipFile {
 public:
  // `dosTime`: the entries' time of change in MS-DOS form (date in the high
  // 16 bits, time in the low), as the archive stores it.
  explicit ZipFile(std::uint32_t dosTime) : dosTime_(dosTime) {}

  // `name` with "/" between folders. False once the archive would pass the
  // 4 GiB or 65,535 entries a ZIP without its 64-bit extension can hold.
  bool Add(const std::string& name, std::span<const std::uint8_t> bytes);

  // The whole archive: the central directory and its end appended.
  std::vector<std::uint8_t> Finish();

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0, size = 0, offset = 0;
  };
  std::uint32_t dosTime_;
  std::vector<std::uint8_t> bytes_;
  std::vector<Entry> entries_;
};

}  // namespace noxa::web
