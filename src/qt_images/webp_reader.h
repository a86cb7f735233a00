#pragma once
// A still WebP read through libwebp: Qt has no WebP reader without its
// image plugin, and sheets may be WebP.

#include <QImage>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace noxa::qt_images {

bool LooksLikeWebp(std::span<const std::uint8_t> bytes);

// The picture in ARGB32, every pixel and its alpha as stored; nothing, with
// `error` saying why, for a file libwebp cannot decode.
std::optional<QImage> ReadWebp(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace noxa::qt_images
