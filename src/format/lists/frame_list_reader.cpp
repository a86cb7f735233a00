/*
 * Parses a frame list's text into its resource, its frame count and its frame paths. Lines splits
 * the text and trims carriage returns. The header loop picks "Resource:" and "Num:" out of the
 * lines before the first one starting with "***". Every later non-blank line then goes through
 * RelativeName, which refuses the whole list at the first name that could leave the list's folder.
 */
#include "format/lists/frame_list_reader.h"

#include <charconv>

namespace noxa {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Every carriage return at a line's end goes: a name never ends in one,
    // so a list written again with plain line ends reads the same.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The whole rest of the line must be digits. "Num:12" gives 12, while "Num:12 ", "Num:-3" or a
// number too big for an int give -1.
int NumberAfter(std::string_view line, std::string_view prefix) {
  int value = -1;
  const std::string_view digits = line.substr(prefix.size());
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return error == std::errc() && end == digits.data() + digits.size() && value >= 0 ? value : -1;
}

// Backslashes and slashes both separate folders; every part must be a
// plain name.
std::optional<std::filesystem::path> RelativeName(std::string_view name) {
  std::filesystem::path path;
  while (true) {
    const std::size_t cut = name.find_first_of("\\/");
    const std::string_view part = name.substr(0, cut);
    // An empty part catches a name that starts with a separator, a doubled separator and a
    // trailing one. Refusing "." and ".." parts stops a name such as "..\x" from climbing out of
    // the list's folder.
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= std::string(part);
    if (cut == std::string_view::npos) return path;
    name.remove_prefix(cut + 1);
  }
}

}  // namespace

std::optional<FrameListFile> ParseFrameList(std::string_view text, std::string& error) {
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.empty() || lines.front() != "List file:") {
    error = "not a list file (its first line is not \"List file:\")";
    return std::nullopt;
  }
  FrameListFile list;
  std::size_t at = 1;
  for (; at < lines.size() && !StartsWith(lines[at], "***"); ++at) {
    // A later "Resource:" or "Num:" line overwrites an earlier one; 9 is the length of
    // "Resource:".
    if (StartsWith(lines[at], "Resource:")) list.resource = lines[at].substr(9);
    if (StartsWith(lines[at], "Num:")) list.numFrames = NumberAfter(lines[at], "Num:");
  }
  if (at == lines.size()) {
    error = "the list file has no line of asterisks after its header";
    return std::nullopt;
  }
  for (++at; at < lines.size(); ++at) {
    if (lines[at].empty()) continue;
    const auto name = RelativeName(lines[at]);
    if (!name) {
      error = "the list names \"" + std::string(lines[at]) + "\", which is not a file below the list's folder";
      return std::nullopt;
    }
    list.frames.push_back(*name);
  }
  return list;
}

}  // namespace noxa
