#pragma once
// A container opened for the command-line tool: its frames as rows of one
// table, a TBF's picture included, and what is wrong with the file.

#include <memory>
#include <string>
#include <vector>

#include "viewer/file_stream.h"
#include "viewer/frame_set.h"
#include "viewer/stream_walk.h"

namespace noxa::tool {

struct FrameInfo {
  FrameEntry entry;  // a TBF's picture: its header's fields, stream at 16
  StreamReport stream;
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

// Opens and reads the whole container, walking every frame's stream.
ContainerInfo InspectContainer(const std::string& path);

}  // namespace noxa::tool
