#pragma once
// What stands where a picture is about to be written, as the commands'
// overwrite rule sees it: a PNG is the same file as the PNG there when both
// hold the same pixels, whatever their bytes (an export folder written by an
// earlier version, whose PNG writer chose other chunks, is taken as it is);
// every other file compares by its bytes (system_files/existing_file.h).

#include <cstdint>
#include <filesystem>
#include <span>

#include "system_files/existing_file.h"

namespace noxa::image_files {

// Same when the file at `path` holds `bytes`, or when `bytes` are a PNG and
// the file a PNG that the picture reader takes in exactly alike: the same
// size and kind (indexed, or true colour) and the same pixels, with for an
// indexed picture the same indices, palette and clear entries, and for true
// colour the same alpha and the same colours under clear pixels. A file
// there that cannot be read as such a picture is Different.
ExistingFile CompareExistingPicture(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace noxa::image_files
