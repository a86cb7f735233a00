/*
 * Turns the named files and folders into the inputs to convert. Folders are walked recursively for
 * files whose content is recognised, and each file is kept once by its absolute, lexically normal
 * path. Each kept file then gets the folder it lies in relative to the common folder of all
 * inputs. IsInside compares paths lexically, without touching the disk.
 */
#include "tool/input_discovery.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "format/reading/open_container.h"

namespace noxa::tool {
namespace {

namespace fs = std::filesystem;

bool IsRecognised(const fs::path& path) { return ContainerFormatAt(path.string()) != ImageFormat::None; }

// Absolute and without "." or ".." parts or a trailing separator.
fs::path Normal(const fs::path& path) {
  fs::path normal = fs::absolute(path).lexically_normal();
  // "/a/b/" normalises with an empty filename, so its parent "/a/b" is returned instead.
  return normal.has_filename() ? normal : normal.parent_path();
}

// Keeps the leading parts both paths share, e.g. /g/c1 and /g/c2 give /g.
fs::path CommonFolder(const fs::path& a, const fs::path& b) {
  fs::path common;
  for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j) common /= *i;
  return common;
}

bool NamedAsOurs(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // The extension is compared in lowercase, so "X.TGP" counts.
  return extension == ".tbf" || extension == ".tgp" || extension == ".taf";
}

std::vector<fs::path> RecognisedFilesIn(const fs::path& folder, std::vector<fs::path>& skipped) {
  std::vector<fs::path> files;
  std::error_code error;
  // An error ends the walk quietly with what was found so far; folders denied by permission are
  // skipped.
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    if (IsRecognised(it->path())) {
      files.push_back(it->path());
    } else if (NamedAsOurs(it->path())) {
      skipped.push_back(it->path());
    }
  }
  // Sorted so that the order does not depend on the order of the directory listing.
  std::sort(files.begin(), files.end());
  std::sort(skipped.begin(), skipped.end());
  return files;
}

}  // namespace

Discovery DiscoverInputs(const std::vector<fs::path>& inputs) {
  Discovery found;
  std::vector<fs::path> normalFolders;  // of each file found, for its place below the common folder
  std::optional<fs::path> common;
  std::set<fs::path> seen;
  for (const auto& input : inputs) {
    std::error_code error;
    const bool folder = fs::is_directory(input, error);
    // is_directory is also false for a missing path, so existence is checked as well.
    if (!folder && !fs::exists(input, error)) {
      found.errors.push_back(input.string());
      continue;
    }
    const fs::path base = folder ? Normal(input) : Normal(input).parent_path();
    common = common ? CommonFolder(*common, base) : base;
    for (const fs::path& file : folder ? RecognisedFilesIn(input, found.skipped) : std::vector<fs::path>{input}) {
      // A file named twice, or named and also found in a folder, is kept only at its first
      // occurrence.
      if (!seen.insert(Normal(file)).second) continue;
      found.files.push_back({file, {}});
      normalFolders.push_back(Normal(file).parent_path());
    }
  }
  for (std::size_t i = 0; i < found.files.size(); ++i) {
    // common is set whenever a file was found. With common /g, a file in /g/c1 gets "c1", and one
    // directly in /g gets "." and is cleared to "".
    fs::path relative = normalFolders[i].lexically_relative(*common);
    if (relative == ".") relative.clear();
    found.files[i].relativeFolder = relative;
  }
  return found;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  const auto normalPath = fs::absolute(path).lexically_normal();
  const auto normalFolder = fs::absolute(folder).lexically_normal();
  const auto relative = normalPath.lexically_relative(normalFolder);
  // Paths on different roots give an empty relative path, hence false. A path equal to folder
  // gives ".", which counts as inside.
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace noxa::tool
