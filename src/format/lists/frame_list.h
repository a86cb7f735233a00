#pragma once
// The names of a frame set's exported files and the list file naming them.
//
// The list keeps each name as the program has always written it, the file
// name, a backslash, "0" and the frame index ("hero\010.tga" for frame 10).
// On disk the backslash is the folder separator: that frame is
// <list folder>/hero/010.tga, so the names in the list stay true relative to
// the list file.

#include <filesystem>
#include <string>

namespace noxa {

// "List file:", "Resource:" and the open file's path, "Num:" and the frame
// count, then 51 asterisks; each line ends in a single line feed.
std::string FrameListHeader(const std::string& filePath, int numFrames);

// A frame file's name: "0" and the index as the viewer has always written
// them (`nameWidth` 0), or the index padded with zeros to at least
// `nameWidth` digits, which sorts by name in frame order. Other image kinds
// than TGA (the command-line tool's PNG) keep the same names with their
// extension.
std::string FrameFileName(int index, const char* extension = ".tga", int nameWidth = 0);

// The frame's name as one line of the list.
std::string FrameListLine(const std::string& fileName, int index, const char* extension = ".tga", int nameWidth = 0);

// Where the frames go: the folder named after the open file, beside the list.
std::filesystem::path FrameFolder(const std::filesystem::path& listPath, const std::string& fileName);
std::filesystem::path FramePath(const std::filesystem::path& frameFolder, int index, const char* extension = ".tga",
                                int nameWidth = 0);

}  // namespace noxa
