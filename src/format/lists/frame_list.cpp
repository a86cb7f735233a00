/*
 * Builds the names and paths that frame export writes: a frame file's name from its index, the
 * list file's header, one list line per frame, and the folder beside the list that holds the
 * files. FrameListLine and FramePath both go through FrameFileName, so a list line and the file it
 * names agree for the same index, extension and width.
 */
#include "format/lists/frame_list.h"

#include <algorithm>

namespace noxa {

std::string FrameFileName(int index, const char* extension, int nameWidth) {
  const std::string digits = std::to_string(index);
  // With a width, zeros fill only what the digits lack: index 7 at width 3 is "007", and index
  // 1234 at width 3 stays "1234". A width of 0 or less puts one "0" before any index, so 10
  // becomes "010".
  std::string name = nameWidth > 0 ? std::string(std::size_t(std::max<int>(0, nameWidth - int(digits.size()))), '0')
                                   : std::string(1, '0');
  name += digits;
  name += extension;
  return name;
}

std::string FrameListHeader(const std::string& filePath, int numFrames) {
  return "List file:\nResource:" + filePath + "\nNum:" + std::to_string(numFrames) + "\n" + std::string(51, '*') + "\n";
}

std::string FrameListLine(const std::string& fileName, int index, const char* extension, int nameWidth) {
  // The separator is a backslash on every platform, as the list keeps it.
  return fileName + "\\" + FrameFileName(index, extension, nameWidth) + "\n";
}

std::filesystem::path FrameFolder(const std::filesystem::path& listPath, const std::string& fileName) {
  return listPath.parent_path() / fileName;
}

std::filesystem::path FramePath(const std::filesystem::path& frameFolder, int index, const char* extension,
                                int nameWidth) {
  return frameFolder / FrameFileName(index, extension, nameWidth);
}

}  // namespace noxa
