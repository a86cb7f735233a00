#pragma once
// A still WebP read through libwebp: Qt has no WebP reader without its
// image plugin, and sheets may be WebP.

#include <QImage>
#include <filesystem>
#include <optional>
#include <string>

namespace noxa::qt_images {

bool LooksLikeWebp(const std::filesystem::path& path);

// The picture in ARGB32, every pixel and its alpha as stored; nothing, with
// `error` saying why, for a file libwebp cannot decode.
std::optional<QImage> ReadWebp(const std::filesystem::path& path, std::string& error);

}  // namespace noxa::qt_images
