/*
 * Orders a folder's picture names by the number each one carries. OrderPicturesByNumber keeps only
 * names ending in .tga or .png, compared in lower case. It takes each name's number from
 * FrameNumberIn and files the name in a map keyed by that number, so reading the map back gives
 * frame order. The first name with no number, or with a number already taken, ends the call with
 * an error and no names.
 */
#include "format/lists/numbered_pictures.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace noxa {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

long long FrameNumberIn(std::string_view stem) {
  const auto first = std::find_if(stem.begin(), stem.end(), IsDigit);
  long long number = -1;
  for (auto c = first; c != stem.end() && IsDigit(*c); ++c) {
    // The number starts at -1 for "no digits yet": "a12b3" reads 12 and "007" reads 7.
    number = (number < 0 ? 0 : number) * 10 + (*c - '0');
    if (number > 1'000'000'000) break;
  }
  return number;
}

NumberedPictures OrderPicturesByNumber(const std::vector<std::string>& names) {
  std::map<long long, const std::string*> byNumber;
  for (const std::string& name : names) {
    // Read as the file system reads a name, so that ".png" alone is a stem
    // without extension, as it is on disk.
    const std::filesystem::path path(name);
    const std::string extension = Lower(path.extension().string());
    if (extension != ".tga" && extension != ".png") continue;
    const long long number = FrameNumberIn(path.stem().string());
    if (number < 0) return {{}, name + " has no frame number in its name"};
    const auto [at, added] = byNumber.emplace(number, &name);
    if (!added) {
      // minmax puts the two names in sorted order, so the message is the same whichever came first
      // in `names`.
      const auto [first, second] = std::minmax(*at->second, name);
      return {{},
              first + " and " + second + " are both frame " + std::to_string(number) +
                  "; move one away, or pack by the folder's list.txt"};
    }
  }
  NumberedPictures pictures;
  for (const auto& [number, name] : byNumber) pictures.names.push_back(*name);
  return pictures;
}

}  // namespace noxa
