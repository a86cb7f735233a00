#pragma once
// How much a disk can still take: the port the exports ask before they write,
// so that an export that cannot fit writes nothing. Tests answer for a disk
// of any size with a fake.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace noxa {

class FreeSpace {
 public:
  virtual ~FreeSpace() = default;
  // The bytes an unprivileged writer may still put on the file system that
  // holds `folder`, or the nearest folder above it that exists (the export
  // makes the missing ones); nothing when it cannot be told, and then the
  // export goes ahead.
  virtual std::optional<std::int64_t> FreeBytes(const std::filesystem::path& folder) = 0;
};

// The real file systems, as the system reports them.
class SystemFreeSpace : public FreeSpace {
 public:
  std::optional<std::int64_t> FreeBytes(const std::filesystem::path& folder) override;
};

}  // namespace noxa
