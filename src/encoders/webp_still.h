#pragma once
// A still WebP through libwebp, so that sheets need no Qt image plugin.

#include <QImage>
#include <filesystem>
#include <string>

#include "encoders/image_output.h"

namespace noxa::tool {

// `image` encoded lossless (every pixel and its alpha kept) and written
// whole, as WriteWholeFile writes.
WrittenFile WriteLosslessWebp(const QImage& image, const std::filesystem::path& path, bool overwrite = true);

}  // namespace noxa::tool
