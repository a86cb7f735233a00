#pragma once
// What stands at a path an output is about to take: nothing, a file of the
// very bytes about to be written, or anything else. The commands that write
// files leave a file of other bytes as it is unless told to replace it, so a
// frame edited in place is never lost to a second export.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>

namespace noxa {

enum class ExistingFile { None, Same, Different };

// Compares the file at `path` with `parts`, one after another; anything
// there that is not a readable regular file is Different.
ExistingFile CompareExisting(const std::filesystem::path& path,
                             std::initializer_list<std::span<const std::uint8_t>> parts);

}  // namespace noxa
