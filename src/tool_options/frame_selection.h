#pragma once
// The --frames option: "0-9,12" picks frames 0 to 9 and 12. Naming a frame
// a file does not have is a usage error in every command (kExitUsage): it is
// said with MissingFramesText, and the frames the file has are still used.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tool_options/option_rows.h"

namespace noxa::tool {

class FrameSelection {
 public:
  // Every frame.
  FrameSelection() = default;
  // Empty when the text is not a list of numbers and ranges.
  static std::optional<FrameSelection> Parse(const std::string& text);

  bool Contains(int frame) const;

  struct Picked {
    std::vector<int> frames;  // in frame order, each once
    std::string missing;      // the named frames a file of that many does not have ("8-20,31"), or ""
  };
  Picked Pick(int frameCount) const;

 private:
  std::vector<std::pair<int, int>> ranges_;  // inclusive; none means every frame
};

// "--frames names 8-20,31, which the file does not have (it has 8 frames)".
// "--frames names 20, which ...", or for the page's and the window's
// fields (Naming::Field), "Frames names 20, which ...".
std::string MissingFramesText(const std::string& missing, int frameCount, Naming naming = Naming::CommandLine);

}  // namespace noxa::tool
