#pragma once
// Reading back the list file that Save all and noxatool export write, so
// that the frames it names can be packed again in its order.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

struct FrameListFile {
  std::string resource;  // the file the frames were exported from, as written after "Resource:"
  int numFrames = -1;    // the "Num:" line; -1 when it is missing or not a number
  // Each name as a path relative to the list's folder ("hero\010.tga" is hero/010.tga).
  std::vector<std::filesystem::path> frames;
};

// Empty, with `error` set, when the text is not such a list: no "List file:"
// line first, no line of asterisks ending the header, or a name that is
// absolute or climbs out of the list's folder (a list is read from folders
// users are sent, so its names are not trusted). Lines may end in CR LF.
std::optional<FrameListFile> ParseFrameList(std::string_view text, std::string& error);

}  // namespace noxa
