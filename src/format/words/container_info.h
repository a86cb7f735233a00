#pragma once
// A container opened for the command-line tool: the model the reader makes,
// each frame's decode report, a TBF's picture included, and what is wrong
// with the file, in noxatool's words.

#include <memory>
#include <string>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/reading/open_container.h"

namespace noxa {

struct FrameInfo {
  FrameEntry entry;  // a TBF's picture: its header's fields, stream at 16
  DecodeReport stream;
  std::vector<std::string> problems;
};

struct ContainerInfo {
  std::string path;
  std::unique_ptr<FileStream> file;  // null when the file cannot be opened
  FrameSet set;
  std::vector<FrameInfo> frames;
  std::vector<std::string> problems;  // of the file as a whole

  bool Damaged() const;
};

const char* FormatName(ImageFormat format);

// Opens and reads the whole container, and decodes every frame for its
// report alone (no pixels are stored, so a huge frame costs nothing).
ContainerInfo ReadContainerInfo(const std::string& path);
// The same for a container opened otherwise (from bytes in memory), named `path`.
ContainerInfo ContainerInfoOf(const std::string& path, OpenedContainer opened);

// Every problem, one line each: the file's as they are, then each frame's
// after "frame N: ". None for a file without damage.
std::vector<std::string> ProblemLines(const ContainerInfo& info);

}  // namespace noxa
