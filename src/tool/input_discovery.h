#pragma once
// Finding the files to convert: named files as they are, folders searched
// recursively for files whose signature is recognised.

#include <filesystem>
#include <string>
#include <vector>

namespace noxa::tool {

struct InputFile {
  std::filesystem::path path;  // as found: the name given, or below the folder given
  // The folder below the output folder that mirrors where the file lies
  // below the common folder of all the inputs ("" for a file there), so
  // that two inputs never share an output folder.
  std::filesystem::path relativeFolder;
};

struct Discovery {
  std::vector<InputFile> files;     // each file once, however often it was named
  std::vector<std::string> errors;  // inputs that do not exist
  // Files in a folder named .tbf, .tgp or .taf whose signature is none of
  // them (other files in a folder are not ours, and are passed over unsaid).
  std::vector<std::filesystem::path> skipped;
};

// The common folder is that of a named file, or a named folder itself:
// `export game` mirrors game's inside, `export c1/x.tgp c2/x.tgp` writes
// c1/x.tgp/ and c2/x.tgp/.
Discovery DiscoverInputs(const std::vector<std::filesystem::path>& inputs);

// True when `path`, made lexically normal, lies inside `folder`.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

}  // namespace noxa::tool
