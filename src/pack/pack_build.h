#pragma once
// Pictures packed into a TBF, TGP or TAF file: what noxatool pack and the
// page's pack share once the pictures are read, so that both write the same
// bytes and the same lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/coding/picture_packer.h"
#include "format/containers/container_writer.h"
#include "format/containers/frame_set.h"

namespace noxa::pack {

struct PackRequest {
  ImageFormat container = ImageFormat::None;
  int video = kVideo16;
  Coding coding = Coding::Shortest;
  bool quantize = false;                 // keep the 256 commonest colours of a paletted file
  std::optional<Palette> givenPalette;   // a palette file's, for a paletted file
  std::optional<Palette> sourcePalette;  // the paletted source's (--like), when no palette is given
};

struct PackedFile {
  std::vector<std::uint8_t> bytes;
  std::vector<EncodedFrame> frames;
  std::size_t nearest = 0;  // pixels changed to the nearest colour
};

// A refusal: the name it is about ("pack" for the request as a whole) and
// what is wrong.
struct PackRefusal {
  std::string who;
  std::string what;
};

// The container a file name asks for by its extension (any case); None for
// another, or for a name that is only an extension.
ImageFormat ContainerNamed(std::string_view fileName);

const char* ContainerName(ImageFormat container);

// Nothing when a file of `container` holds `count` pictures; else the refusal.
std::optional<PackRefusal> CountRefusal(ImageFormat container, std::size_t count);

// The palette (given, the source's, or built from the pictures; an unused
// one for 16-bit frames), the frames coded, the container written.
std::optional<PackedFile> PackPictures(const std::vector<PictureToPack>& pictures, const PackRequest& request,
                                       std::string_view outputName, PackRefusal& refusal);

// The container written from frames already coded (16-bit frames coded one
// by one as their pictures came, say), `nearest` their pixels changed to the
// nearest colour, `palette` the paletted file's (zeros for 16-bit frames).
std::optional<PackedFile> PackCodedFrames(std::vector<EncodedFrame> frames, std::size_t nearest, const Palette& palette,
                                          const PackRequest& request, std::string_view outputName,
                                          PackRefusal& refusal);

// What was made, as one line: "OUT: TGP, VIDEO 16 (...), 8 frames (...), N bytes; ...".
std::string PackedLine(std::string_view outputName, const PackRequest& request, const PackedFile& packed);

// The line of a pack like another file: `named` as given, `kept` the unread
// bytes copied from it.
std::string PackedLikeLine(std::string_view named, std::size_t kept);

}  // namespace noxa::pack
