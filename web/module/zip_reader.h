#pragma once
// Reading a ZIP archive the user hands the page (the frames of an export,
// edited and zipped again) without trusting it: names that leave the
// archive's folder, more entries than a frame set has files, and contents
// that unpack past what the page may hold are refused with a line, never
// unpacked part way.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace noxa::web {

// The most entries read: every frame of the largest set, its list file and
// the folders around them, with room to spare.
inline constexpr std::size_t kMostZipEntries = 40000;
// The most bytes the entries may unpack to, together.
inline constexpr std::uint64_t kMostZipBytes = std::uint64_t(768) << 20;

struct ZipEntry {
  std::string name;  // with "/" between folders, never leaving the archive's root
  std::vector<std::uint8_t> bytes;
};

// The files of the archive (folders left out), in the order it lists them;
// nothing, with `error` one line, for an archive refused or damaged. Entries
// are stored or deflated.
std::optional<std::vector<ZipEntry>> ReadZip(std::span<const std::uint8_t> archive, std::string& error);

// Whether `bytes` begin as a ZIP archive does.
bool LooksLikeZip(std::span<const std::uint8_t> bytes);

}  // namespace noxa::web
