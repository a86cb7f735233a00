// Any set of file names (the input split at newlines, slashes and zero
// bytes, none of which a name on disk holds) put in frame order as pack
// orders a folder's pictures: either every PNG and TGA picture once, by
// rising number, or a refusal naming one of them and ordering none.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "format/lists/numbered_pictures.h"

namespace {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

bool IsPicture(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension == ".png" || extension == ".tga";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = char(data[i]);
    if (c == '\n' || c == '/' || c == '\0') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  const noxa::NumberedPictures ordered = noxa::OrderPicturesByNumber(names);
  if (!ordered.error.empty()) {
    Require(ordered.names.empty(), "a refusal that still orders pictures");
    Require(std::any_of(names.begin(), names.end(),
                        [&](const std::string& name) {
                          return IsPicture(name) && ordered.error.compare(0, name.size(), name) == 0;
                        }),
            "a refusal that names no picture given");
    return 0;
  }
  const auto pictures = std::size_t(std::count_if(names.begin(), names.end(), IsPicture));
  Require(ordered.names.size() == pictures, "pictures left out or added");
  long long last = -1;
  for (const std::string& name : ordered.names) {
    Require(IsPicture(name) && std::find(names.begin(), names.end(), name) != names.end(), "a name not given");
    const long long number = noxa::FrameNumberIn(std::filesystem::path(name).stem().string());
    Require(number > last, "numbers out of order");
    last = number;
  }
  return 0;
}
