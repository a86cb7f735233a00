#pragma once
// Writing one decoded frame (24-bit blue, green, red rows from the top) as
// an image file.

#include <cstdint>
#include <filesystem>

namespace noxa::tool {

enum class ImageKind { Tga, Png };

const char* Extension(ImageKind kind);  // ".tga" or ".png"

// False when the file cannot be created or written in full.
bool WriteImage(ImageKind kind, const std::filesystem::path& path, std::int32_t width, std::int32_t height,
                const std::uint8_t* bgr);

}  // namespace noxa::tool
