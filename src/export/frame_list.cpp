/*
 * Builds the text and paths of a frame-set export: the list file's header and one line per frame,
 * a folder beside the list named after the source file, and each frame's file inside that folder.
 */
#include "export/frame_list.h"

namespace noxa {
namespace {

// "0", the index with no padding, the extension: frame 10 is "010.tga".
std::string FrameFileName(int index, const char* extension) {
  std::string name(1, '0');
  name += std::to_string(index);
  name += extension;
  return name;
}

}  // namespace

std::string FrameListHeader(const std::string& filePath, int numFrames) {
  return "List file:\nResource:" + filePath + "\nNum:" + std::to_string(numFrames) + "\n" + std::string(51, '*') +
         "\n";
}

std::string FrameListLine(const std::string& fileName, int index, const char* extension) {
  // A backslash joins the folder and the frame's name, so index 3 of "walk" with ".tga" gives
  // "walk\03.tga".
  return fileName + "\\" + FrameFileName(index, extension) + "\n";
}

std::filesystem::path FrameFolder(const std::filesystem::path& listPath, const std::string& fileName) {
  return listPath.parent_path() / fileName;
}

std::filesystem::path FramePath(const std::filesystem::path& frameFolder, int index, const char* extension) {
  return frameFolder / FrameFileName(index, extension);
}

}  // namespace noxa
