/*
 * Reports the bytes an unprivileged writer may add near a folder, asking about its nearest
 * existing ancestor when the folder itself is missing, and capping the answer at the int64
 * maximum.
 */
#include "system_files/free_space.h"

#include <limits>
#include <system_error>

namespace noxa {

std::optional<std::int64_t> SystemFreeSpace::FreeBytes(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path existing = std::filesystem::absolute(folder, error);
  if (error) return std::nullopt;
  while (!std::filesystem::exists(existing, error) && existing.has_relative_path()) existing = existing.parent_path();
  const std::filesystem::space_info space = std::filesystem::space(existing, error);
  // The all-ones value is what space() stores in a field it could not fill, so it counts as
  // unknown, like an error.
  if (error || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
  constexpr std::uintmax_t kMost = std::numeric_limits<std::int64_t>::max();
  return std::int64_t(space.available < kMost ? space.available : kMost);
}

}  // namespace noxa
