/*
 * Decodes one frame of an opened container and encodes it as a PNG. A paletted frame keeps its
 * indices, with the file's palette turned into true colour; any other frame becomes RGB, or RGBA
 * when a colour is to be cleared. On failure it returns an empty vector, with export's refusal
 * words in `error`.
 */
#include "image_files/frame_png.h"

#include "format/decoding/frame_decode.h"
#include "format/pixels/pixel_buffer.h"
#include "format/words/problem_text.h"
#include "image_files/png_writer.h"

namespace noxa::image_files {

std::vector<std::uint8_t> FramePng(ContainerInfo& info, const FrameEntry& row, std::optional<TrueColour> transparent,
                                   std::string& error, const std::function<void()>& working) {
  // This message is only reached for a size within the limit; a negative or oversized size is left
  // to DecodePicture.
  if (FrameSizeAllowed(row.width, row.height) && (row.width == 0 || row.height == 0)) {
    error = "PNG cannot hold a picture with a side of 0";
    return {};
  }
  const bool paletted = info.set.video == kVideo8;
  // True colour without a clear pixel needs no alpha to be decoded.
  const PixelFormat format = paletted ? PixelFormat::Index8 : transparent ? PixelFormat::Rgba32 : PixelFormat::Rgb24;
  DecodedPicture decoded = DecodePicture(*info.file, info.set, row, format);
  if (!decoded) {
    error = ExportRefusalWords(decoded.refusal);
    return {};
  }
  std::string encoderError;
  std::vector<std::uint8_t> png;
  if (paletted) {
    PngPalette palette;
    for (int entry = 0; entry < 256; ++entry) {
      const TrueColour colour = PaletteEntryToTrueColour(info.set.palette, std::uint8_t(entry));
      palette.colours[std::size_t(entry)] = colour;
      // Every entry whose colour matches at stored precision is marked clear, so several indices
      // can be transparent at once.
      palette.clear[std::size_t(entry)] = transparent && SameStoredColour(colour, *transparent);
    }
    png = EncodeIndexedPng(decoded.picture, palette, encoderError, working);
  } else {
    if (transparent) ClearColour(decoded.picture, *transparent);
    png = EncodePng(decoded.picture, encoderError, working);
  }
  // A decoded frame the writer cannot take met short memory there.
  if (png.empty()) error = ExportRefusalWords(PictureRefusal::OutOfMemory);
  return png;
}

}  // namespace noxa::image_files
