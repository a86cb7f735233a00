/*
 * Tells whether the file at a path already holds exactly the bytes of the given parts, one after
 * another. The size is compared first and the contents after it, read in 64 KiB chunks, and the
 * first mismatch ends the read. A missing path, or one whose status cannot be read, gives None.
 */
#include "system_files/existing_file.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace noxa {

ExistingFile CompareExisting(const std::filesystem::path& path,
                             std::initializer_list<std::span<const std::uint8_t>> parts) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(path, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return ExistingFile::None;
  if (!std::filesystem::is_regular_file(path, error)) return ExistingFile::Different;
  std::uintmax_t total = 0;
  for (const auto& part : parts) total += part.size();
  // A file of another length is Different without being opened: parts of 10 and 6 bytes against a
  // 15-byte file stop here.
  if (std::filesystem::file_size(path, error) != total || error) return ExistingFile::Different;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ExistingFile::Different;
  std::vector<char> chunk(std::size_t(1) << 16);
  for (const auto& part : parts) {
    for (std::size_t done = 0; done < part.size();) {
      const std::size_t count = std::min(chunk.size(), part.size() - done);
      if (!in.read(chunk.data(), std::streamsize(count)) ||
          !std::equal(part.begin() + std::ptrdiff_t(done), part.begin() + std::ptrdiff_t(done + count),
                      reinterpret_cast<const std::uint8_t*>(chunk.data()))) {
        return ExistingFile::Different;
      }
      done += count;
    }
  }
  return ExistingFile::Same;
}

}  // namespace noxa
