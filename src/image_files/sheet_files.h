#pragma once
// A file's frames as the files of a sprite sheet, named byte blobs: each
// sheet's image and its JSON map, and past one sheet the multi-atlas map of
// them all. noxatool's sheet writes them to disk, the page offers them as
// downloads; both make them here, so their names, maps and order agree.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "image_files/sheet_picture.h"

namespace noxa::image_files {

struct NamedFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// A drawn sheet (Rgba32) encoded as its image file: the bytes, or none and
// the line that says why.
struct EncodedSheet {
  std::vector<std::uint8_t> bytes = {};
  std::string error = {};
};
using SheetEncoder = std::function<EncodedSheet(const Picture& sheet)>;

// The name of part `part` of `parts` sheets: "hero.png" for one,
// "hero-0.png", "hero-1.png", ... for several.
std::string PartName(const std::string& stem, const std::string& extension, std::size_t part, std::size_t parts);

struct SheetFilesJob {
  std::string filesStem;  // <filesStem>.png for one sheet; <filesStem>-0.png, -1.png, ... for several
  std::string extension;  // of the images: ".png" or ".webp"
  SheetEncoder encode;
  SheetChoices choices;
  // Sheets encoded at once, each on a thread of its own, while the next is
  // drawn; 1 encodes each on the calling thread and starts no thread. The
  // files and their order are the same whatever the count. `encode` must
  // then be safe to call from several threads at once; every other member
  // is called on the calling thread only.
  int jobs = 1;
  std::function<void()> frameDrawn = {};  // after each frame drawn
  // Each warning of a frame left empty, as the sheet that holds it is drawn.
  std::function<void(const std::string& line)> emptyFrame = {};
  // Each file as soon as it is made: a sheet's image, then its map. False
  // stops the job (the taker has said why).
  std::function<bool(NamedFile&& file)> take;
};

enum class SheetFilesEnd { Done, Failed, Stopped, Refused };

struct SheetFilesResult {
  SheetFilesEnd end = SheetFilesEnd::Done;
  std::string file = {};   // Failed: the file that could not be made
  std::string error = {};  // Failed: why ("not enough memory to draw the sheet", the encoder's line)
};

// The files of the sheets of `parts` (SplitSheet's, each passed
// FrameSizeAllowed) for the frames `frames`, with `tags` by places on the
// whole sheet. Stopped when choices.stop was set before the last frame was
// drawn (the files already taken are the taker's to take away); Refused when
// `take` said no.
SheetFilesResult MakeSheetFiles(ContainerInfo& info, std::span<const int> frames, const std::vector<SheetPart>& parts,
                                const std::vector<SheetTag>& tags, const SheetFilesJob& job);

}  // namespace noxa::image_files
