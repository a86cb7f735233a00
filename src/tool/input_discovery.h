#pragma once
// Finding the files to convert: named files as they are, folders searched
// recursively for files whose signature is recognised.

#include <filesystem>
#include <string>
#include <vector>

namespace noxa::tool {

struct InputFile {
  std::filesystem::path path;
  // The folder below the output folder that mirrors where the file was found
  // ("" for a file named on the command line).
  std::filesystem::path relativeFolder;
};

struct Discovery {
  std::vector<InputFile> files;
  std::vector<std::string> errors;  // inputs that do not exist
};

Discovery DiscoverInputs(const std::vector<std::filesystem::path>& inputs);

// True when `path`, made lexically normal, lies inside `folder`.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace noxa::tool
