#include "tool/input_discovery.h"

#include <algorithm>

#include "viewer/file_stream.h"
#include "viewer/frame_table.h"

namespace noxa::tool {
namespace {

bool IsRecognised(const std::filesystem::path& path) {
  auto file = FileStream::Open(path.string());
  return file && RecognizeFormat(*file) != ImageFormat::None;
}

}  // namespace

Discovery DiscoverInputs(const std::vector<std::filesystem::path>& inputs) {
  Discovery found;
  for (const auto& input : inputs) {
    std::error_code error;
    if (std::filesystem::is_directory(input, error)) {
      std::vector<InputFile> inFolder;
      for (auto it = std::filesystem::recursive_directory_iterator(
               input, std::filesystem::directory_options::skip_permission_denied, error);
           !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && IsRecognised(it->path())) {
          std::filesystem::path relative = it->path().parent_path().lexically_relative(input);
          if (relative == ".") relative.clear();
          inFolder.push_back({it->path(), relative});
        }
      }
      std::sort(inFolder.begin(), inFolder.end(), [](const InputFile& a, const InputFile& b) { return a.path < b.path; });
      found.files.insert(found.files.end(), inFolder.begin(), inFolder.end());
    } else if (std::filesystem::exists(input, error)) {
      found.files.push_back({input, {}});
    } else {
      found.errors.push_back(input.string());
    }
  }
  return found;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto normalPath = std::filesystem::absolute(path).lexically_normal();
  const auto normalFolder = std::filesystem::absolute(folder).lexically_normal();
  const auto relative = normalPath.lexically_relative(normalFolder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace noxa::tool
