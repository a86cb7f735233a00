/*
 * Turns read pictures into the frames pack codes. ReadPackImage gives a BgrImage from TGA bytes or
 * from the picture reader's Index8 or Rgba32 result, CutSheetPicture cuts one sheet frame's
 * rectangle out of such an image, and FramePicture turns an image into a PictureToPack. Fully
 * transparent pixels must be given a colour before a picture is accepted, and an indexed source
 * keeps its own indices beside its BGR colours. Each refusal comes back as nullopt with `error`
 * set to one line.
 */
#include "pack/pack_pictures.h"

#include <algorithm>
#include <vector>

#include "format/pixels/pixel_buffer.h"
#include "image_files/picture_file.h"

namespace noxa::pack {
namespace {

// True at once when no alpha value is 0, which includes an image whose alpha is empty. The colour
// goes in as blue, green, red from 0xRRGGBB, low byte first: 0x102030 puts 0x30, 0x20, 0x10 into
// the pixel's three bytes. The alpha stays 0, and FramePicture counts only values strictly between
// 0 and 0xFF, so these pixels are not counted as partly clear.
bool GiveTransparentPixels(BgrImage& image, std::optional<RgbColour> colour, std::string& error) {
  const auto count = std::size_t(std::count(image.alpha.begin(), image.alpha.end(), std::uint8_t(0)));
  if (count == 0) return true;
  if (!colour) {
    error = std::to_string(count) + " fully transparent pixel" + (count == 1 ? "" : "s") +
            ", which the game's frames cannot hold; --transparent COLOR says which colour they become";
    return false;
  }
  for (std::size_t i = 0; i < image.alpha.size(); ++i) {
    if (image.alpha[i] != 0) continue;
    image.pixels[3 * i] = std::uint8_t(*colour);
    image.pixels[3 * i + 1] = std::uint8_t(*colour >> 8);
    image.pixels[3 * i + 2] = std::uint8_t(*colour >> 16);
  }
  return true;
}

// Index8 with its palette, or Rgba32, as the picture reader gives them.
// Written a pixel at a time into vectors sized once: growing them a byte at
// a time costs the page's pack more than decoding the PNG.
BgrImage BgrImageOf(const PictureIn& in) {
  const Picture& picture = in.picture;
  BgrImage image{picture.width, picture.height, {}, {}, {}};
  // Width and height are widened before multiplying, so the pixel count of a large picture does
  // not overflow int.
  const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
  image.pixels.resize(count * 3);
  std::uint8_t* bgr = image.pixels.data();
  // Only an Index8 picture that comes with its palette takes this path; every other picture is
  // read below as four bytes a pixel: red, green, blue, alpha.
  if (picture.format == PixelFormat::Index8 && in.palette) {
    // The source's indices are kept as they are, beside the colours looked up from them.
    image.indices.assign(picture.bytes.begin(), picture.bytes.begin() + std::ptrdiff_t(count));
    for (std::size_t i = 0; i < count; ++i) {
      const TrueColour& c = (*in.palette)[image.indices[i]];
      bgr[3 * i] = c.blue, bgr[3 * i + 1] = c.green, bgr[3 * i + 2] = c.red;
    }
    // Pack takes colours: an entry marked clear makes its pixels clear.
    if (std::find(in.clearEntries.begin(), in.clearEntries.end(), true) != in.clearEntries.end()) {
      image.alpha.resize(count);
      for (std::size_t i = 0; i < count; ++i) image.alpha[i] = in.clearEntries[image.indices[i]] ? 0 : 0xFF;
    }
    return image;
  }
  image.alpha.resize(count);
  const std::uint8_t* rgba = picture.bytes.data();
  for (std::size_t i = 0; i < count; ++i) {
    // RGBA to BGR: bytes 2, 1 and 0 of each pixel, with byte 3 kept as its alpha.
    bgr[3 * i] = rgba[4 * i + 2], bgr[3 * i + 1] = rgba[4 * i + 1], bgr[3 * i + 2] = rgba[4 * i];
    image.alpha[i] = rgba[4 * i + 3];
  }
  return image;
}

// The rectangle of `sheet` at x, y of width x height, which lies inside it.
BgrImage CutRectangle(const BgrImage& sheet, long long x, long long y, long long width, long long height) {
  BgrImage cut{std::int32_t(width), std::int32_t(height), {}, {}, {}};
  // Each plane is copied row by row. Row r of the cut starts at (r * sheet width + x) * bytes per
  // pixel in the sheet: at x 1, row 2 of a 10-wide BGR sheet starts at byte 63. A plane that is
  // empty in the sheet stays empty in the cut.
  const auto copyRows = [&](const std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to, std::size_t size) {
    if (from.empty()) return;
    for (long long row = y; row < y + height; ++row) {
      const auto start =
          from.begin() + std::ptrdiff_t((std::size_t(row) * std::size_t(sheet.width) + std::size_t(x)) * size);
      to.insert(to.end(), start, start + std::ptrdiff_t(std::size_t(width) * size));
    }
  };
  copyRows(sheet.pixels, cut.pixels, 3);
  copyRows(sheet.alpha, cut.alpha, 1);
  copyRows(sheet.indices, cut.indices, 1);
  return cut;
}

// Where the frame lies, for messages: "x 1, y 0, 4 x 3".
std::string RectangleText(const SheetMapFrame& frame) {
  return "x " + std::to_string(frame.x) + ", y " + std::to_string(frame.y) + ", " + std::to_string(frame.width) +
         " x " + std::to_string(frame.height);
}

}  // namespace

std::optional<PictureToPack> FramePicture(BgrImage image, std::optional<RgbColour> transparent, std::string& error) {
  // Transparent pixels get their colour before anything else, and only then is the size checked,
  // so a picture with clear pixels and no colour is refused for those pixels first.
  if (!GiveTransparentPixels(image, transparent, error)) return std::nullopt;
  if (!FrameSizeAllowed(image.width, image.height)) {
    error = "larger than the largest frame (2^27 pixels)";
    return std::nullopt;
  }
  PictureToPack picture{{PixelFormat::Bgr24, image.width, image.height, {image.pixels.begin(), image.pixels.end()}},
                        {},
                        std::size_t(std::count_if(image.alpha.begin(), image.alpha.end(),
                                                  [](std::uint8_t alpha) { return alpha != 0 && alpha != 0xFF; }))};
  // Indices exist only for an Index8 source with its palette, or for a cut of one.
  if (!image.indices.empty()) {
    picture.indices = {PixelFormat::Index8, image.width, image.height, {image.indices.begin(), image.indices.end()}};
  }
  return picture;
}

std::optional<BgrImage> ReadPackImage(std::span<const std::uint8_t> bytes, bool isTga, std::string& error) {
  // TGA is chosen only by `isTga`; the TGA reader is handed its own copy of the bytes.
  if (isTga) return ReadTga(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
  const std::optional<PictureIn> in = image_files::ReadPictureBytes(bytes, error);
  if (!in) return std::nullopt;
  return BgrImageOf(*in);
}

std::optional<PictureToPack> CutSheetPicture(const BgrImage& sheet, const SheetMapFrame& frame,
                                             const std::string& sheetName, std::optional<RgbColour> transparent,
                                             std::string& error) {
  // A frame 4 wide at x 7 ends at 11 and is refused on a sheet 10 wide; one at x 6 ends at 10 and
  // fits.
  if (frame.x + frame.width > sheet.width || frame.y + frame.height > sheet.height) {
    error = "frame \"" + frame.name + "\" (" + RectangleText(frame) + ") lies outside " + sheetName + ", which is " +
            std::to_string(sheet.width) + " x " + std::to_string(sheet.height);
    return std::nullopt;
  }
  auto picture = FramePicture(CutRectangle(sheet, frame.x, frame.y, frame.width, frame.height), transparent, error);
  // The frame's name goes in front of FramePicture's message, as in frame "walk": followed by that
  // message.
  if (!picture) error = "frame \"" + frame.name + "\": " + error;
  return picture;
}

}  // namespace noxa::pack
