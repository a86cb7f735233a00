/*
 * Decides whether a picture about to be written matches the file already at its path. A missing
 * file or an exact byte match settles it at once. Only when the bytes differ and both sides are
 * PNGs are both decoded and their decoded fields compared.
 */
#include "qt_images/existing_picture.h"

#include <optional>
#include <string>
#include <vector>

#include "format/containers/input_file.h"
#include "image_files/picture_file.h"

namespace noxa::image_files {
namespace {

// Equal only when format, both sides, every pixel byte, palette and clear entries all match; a
// differing palette alone makes two pictures with the same pixel bytes differ.
bool SamePicture(const PictureIn& a, const PictureIn& b) {
  return a.picture.format == b.picture.format && a.picture.width == b.picture.width &&
         a.picture.height == b.picture.height && a.picture.bytes == b.picture.bytes && a.palette == b.palette &&
         a.clearEntries == b.clearEntries;
}

}  // namespace

ExistingFile CompareExistingPicture(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const ExistingFile byBytes = CompareExisting(path, {bytes});
  if (byBytes != ExistingFile::Different || !IsPngBytes(bytes)) return byBytes;
  // Anything but a regular file is refused here, as the comparison of
  // bytes refuses it.
  std::string why;
  const std::optional<std::vector<std::uint8_t>> there = ReadInputFile(path.string(), kPictureInput, why);
  if (!there || !IsPngBytes(*there)) return ExistingFile::Different;
  const std::optional<PictureIn> old = ReadPictureBytes(*there, why);
  if (!old) return ExistingFile::Different;
  const std::optional<PictureIn> made = ReadPictureBytes(bytes, why);
  return made && SamePicture(*old, *made) ? ExistingFile::Same : ExistingFile::Different;
}

}  // namespace noxa::image_files
