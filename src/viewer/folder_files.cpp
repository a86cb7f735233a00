/*
 * Next and Previous file: the folder is listed afresh on each step, keeping regular files that
 * ContainerFormatAt recognises, whatever their extension. They are sorted with NaturalLess, and
 * the neighbour of the open file's name is found by binary search in that order. The neighbour is
 * then opened through OpenFileWithoutDialog, just as Open would open it.
 */
#include "viewer/folder_files.h"

#include <algorithm>
#include <system_error>

#include "format/reading/open_container.h"
#include "viewer/viewer_commands.h"
#include "viewer/viewer_state.h"

namespace noxa {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Names from a game's files come in either case (BALL.TGP beside ball.tgp):
// ASCII letters are compared without it.
char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// The run of digits at `at`, without its leading zeros.
std::string_view DigitRun(std::string_view text, std::size_t& at) {
  // Moves `at` past the whole run, so the caller continues after it; an all-zero run keeps one "0"
  // ("007" gives "7", "000" gives "0").
  const std::size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  std::string_view run = text.substr(start, at - start);
  while (run.size() > 1 && run.front() == '0') run.remove_prefix(1);
  return run;
}

// -1, 0 or 1, numbers by value and the rest letter by letter, either case
// alike.
int NaturalCompare(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Runs are compared as numbers: a longer run (zeros dropped) is larger, and equal lengths
    // compare digit by digit, so "frame2" against "frame10" compares "2" with "10" and gives -1.
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string_view x = DigitRun(a, i), y = DigitRun(b, j);
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (const int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
      // Both indices were already advanced past their runs by DigitRun.
      continue;
    }
    if (const char x = FoldCase(a[i]), y = FoldCase(b[j]); x != y) return x < y ? -1 : 1;
    ++i, ++j;
  }
  // When one name is a prefix of the other, the shorter sorts first.
  if (i < a.size()) return 1;
  return j < b.size() ? -1 : 0;
}

bool IsPictureFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error)) return false;
  return ContainerFormatAt(entry.path().string()) != ImageFormat::None;
}

void OpenNeighbour(ViewerState& state, UserInterface& ui, int step) {
  // Nothing has been opened yet, so there is no folder to step through.
  if (state.filePath.empty()) return;
  const std::optional<std::filesystem::path> next = NeighbourPictureFile(state.filePath, step);
  if (!next) return;
  OpenFileWithoutDialog(state, ui, ChosenFileFor(*next));
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  const int natural = NaturalCompare(a, b);
  // Names equal by NaturalCompare fall back to byte order, e.g. "a01" and "a1" are natural-equal,
  // and "a01" < "a1" decides.
  return natural != 0 ? natural < 0 : a < b;
}

std::vector<std::filesystem::path> PictureFilesOf(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (IsPictureFile(entry)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return NaturalLess(a.filename().string(), b.filename().string()); });
  return files;
}

std::optional<std::filesystem::path> NeighbourPictureFile(const std::filesystem::path& current, int step) {
  const std::vector<std::filesystem::path> files = PictureFilesOf(current.parent_path());
  if (files.empty()) return std::nullopt;
  const std::string name = current.filename().string();
  const auto byName = [](const std::filesystem::path& file, const std::string& other) {
    return NaturalLess(file.filename().string(), other);
  };
  // The first file at or after where `current` stands.
  const auto at = std::lower_bound(files.begin(), files.end(), name, byName);
  const bool found = at != files.end() && at->filename() == current.filename();
  std::ptrdiff_t index = at - files.begin();
  if (step > 0) {
    // When `current` is missing from the list, `at` already stands on the file after where it
    // would be, so a forward step adds nothing; a backward step always subtracts one.
    index += found ? 1 : 0;
  } else {
    index -= 1;
  }
  const auto count = std::ptrdiff_t(files.size());
  // Wraps both ends: index -1 with 4 files gives ((-1 % 4) + 4) % 4 = 3, and index 4 gives 0.
  return files[std::size_t(((index % count) + count) % count)];
}

ChosenFile ChosenFileFor(const std::filesystem::path& path) {
  const std::string base = path.filename().string();
  const std::size_t dot = base.find_last_of('.');
  // Without a dot the extension is empty; "a.b.tgp" splits into "a.b" and "tgp".
  if (dot == std::string::npos) return {path.string(), base, ""};
  return {path.string(), base.substr(0, dot), base.substr(dot + 1)};
}

void OnNextFile(ViewerState& state, UserInterface& ui) { OpenNeighbour(state, ui, 1); }

void OnPrevFile(ViewerState& state, UserInterface& ui) { OpenNeighbour(state, ui, -1); }

}  // namespace noxa
