/*
 * Turns decoded pictures into the bytes of a TBF, TGP or TAF file, and words the lines that report
 * it. PackPictures chooses a palette for any video other than kVideo16 and encodes every picture
 * through PackFrames. PackFrames also keeps a count of pixels changed to the nearest colour.
 * PackCodedFrames then writes the container and keeps the frames, the count and the bytes
 * together. ContainerNamed and ContainerName go between file extensions and format names,
 * CountRefusal checks the picture count against the format, and PackedLine and PackedLikeLine word
 * the report lines.
 */
#include "pack/pack_build.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "format/words/plain_words.h"

namespace noxa::pack {
namespace {

// The same `changed` counter is passed to every frame's encoder, so after the loop it covers all
// frames.
std::vector<EncodedFrame> PackFrames(const std::vector<PictureToPack>& pictures, const PackRequest& request,
                                     const Palette& palette, std::size_t& changed) {
  std::vector<EncodedFrame> frames;
  frames.reserve(pictures.size());
  for (const PictureToPack& picture : pictures) {
    // kVideo16 frames are coded from their colours with the request's coding; every other video
    // goes through the palette.
    frames.push_back(request.video == kVideo16 ? PackFrame16(picture.colours, request.coding, changed)
                                               : PackFrame8(picture, palette, changed));
  }
  return frames;
}

std::optional<std::vector<std::uint8_t>> WriteContainer(const std::vector<EncodedFrame>& frames,
                                                        const PackRequest& request, const Palette& palette) {
  // TBF writes only the first frame, so `frames` must not be empty; CountRefusal is where a TBF
  // count other than one is refused.
  if (request.container == ImageFormat::Tbf) return WriteTbf(frames.front());
  if (request.container == ImageFormat::Tgp) return WriteTgp(frames);
  // Any container that is neither TBF nor TGP is written as TAF, and ContainerName likewise calls
  // it "TAF".
  return WriteTaf(request.video, frames, palette);
}

}  // namespace

ImageFormat ContainerNamed(std::string_view fileName) {
  // Only the last dot counts, and case is ignored: "hero.sheet.TGP" gives ".tgp" and so Tgp.
  const std::size_t dot = fileName.rfind('.');
  // A name that is all extension (".tgp") has none, as file systems read it.
  if (dot == std::string_view::npos || dot == 0) return ImageFormat::None;
  std::string extension(fileName.substr(dot));
  // Each char is cast to unsigned char before tolower, because tolower is undefined for negative
  // char values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (extension == ".tbf") return ImageFormat::Tbf;
  if (extension == ".tgp") return ImageFormat::Tgp;
  if (extension == ".taf") return ImageFormat::Taf;
  return ImageFormat::None;
}

const char* ContainerName(ImageFormat container) {
  return container == ImageFormat::Tbf ? "TBF" : container == ImageFormat::Tgp ? "TGP" : "TAF";
}

std::optional<PackRefusal> CountRefusal(ImageFormat container, std::size_t count) {
  // TBF is the only container with a count rule here; other containers take any count.
  if (container == ImageFormat::Tbf && count != 1) {
    return PackRefusal{"pack", "a TBF holds one picture; " + std::to_string(count) + " were given"};
  }
  return std::nullopt;
}

std::optional<PackedFile> PackPictures(const std::vector<PictureToPack>& pictures, const PackRequest& request,
                                       std::string_view outputName, PackRefusal& refusal) {
  // The zeroed palette stays in use for kVideo16, where frames are coded without one.
  Palette palette{};
  if (request.video != kVideo16) {
    std::string error;
    // Palettes are tried in order: the one given, then the source's, then one built from the
    // pictures; `error` is only filled when BuildPalette runs.
    std::optional<Palette> chosen = request.givenPalette    ? request.givenPalette
                                    : request.sourcePalette ? request.sourcePalette
                                                            : BuildPalette(pictures, request.quantize, error);
    // The comma operator stores the refusal and then returns nothing.
    if (!chosen) return refusal = {"pack", error}, std::nullopt;
    palette = *chosen;
  }
  std::size_t nearest = 0;
  std::vector<EncodedFrame> frames = PackFrames(pictures, request, palette, nearest);
  return PackCodedFrames(std::move(frames), nearest, palette, request, outputName, refusal);
}

std::optional<PackedFile> PackCodedFrames(std::vector<EncodedFrame> frames, std::size_t nearest, const Palette& palette,
                                          const PackRequest& request, std::string_view outputName,
                                          PackRefusal& refusal) {
  PackedFile packed;
  packed.frames = std::move(frames);
  packed.nearest = nearest;
  auto bytes = WriteContainer(packed.frames, request, palette);
  // Writing fails only with this fixed reason, naming the output file.
  if (!bytes) {
    refusal = {std::string(outputName), "does not fit the format: at most 32767 frames and 32767 pixels a side"};
    return std::nullopt;
  }
  packed.bytes = std::move(*bytes);
  return packed;
}

std::string PackedLine(std::string_view outputName, const PackRequest& request, const PackedFile& packed) {
  const std::size_t count = packed.frames.size();
  // Frames with a nonzero pakFlag count as run-length coded, and the rest as raw.
  const auto coded = std::size_t(
      std::count_if(packed.frames.begin(), packed.frames.end(), [](const EncodedFrame& f) { return f.pakFlag != 0; }));
  char numbers[256];
  // For one frame the plural "s" is dropped, giving "1 frame (1 run-length coded, 0 raw)";
  // snprintf cuts the text short rather than overrun the 256-byte buffer.
  std::snprintf(numbers, sizeof numbers,
                ", VIDEO %d (%s), %zu frame%s (%zu run-length coded, %zu raw), %zu bytes; %zu pixels changed "
                "to the nearest colour",
                request.video, ColourWords(request.video), count, count == 1 ? "" : "s", coded, count - coded,
                packed.bytes.size(), packed.nearest);
  return std::string(outputName) + ": " + ContainerName(request.container) + numbers;
}

std::string PackedLikeLine(std::string_view named, std::size_t kept) {
  // The count of kept header bytes comes from the caller and is only written into the line.
  return "Packed like " + std::string(named) + ": its container, VIDEO and palette by default, and " +
         std::to_string(kept) + " unread header bytes kept";
}

}  // namespace noxa::pack
