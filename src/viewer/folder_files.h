#pragma once
// Next file and Previous file: the picture files of the open file's folder,
// told apart by their first bytes whatever their names, in natural order
// (frame2 before frame10, BALL_UPPER.TGP beside ball.tgp), each opened through Open's own steps.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "ports/user_interface.h"

namespace noxa {

struct ViewerState;

// Names compared with each run of digits taken as a number, then letter by
// letter without regard to case; names equal that way fall back to plain
// order, so no two that differ only in leading zeros or case compare equal.
bool NaturalLess(std::string_view a, std::string_view b);

// The TBF, TGP and TAF files of `folder`, in natural order of their names.
std::vector<std::filesystem::path> PictureFilesOf(const std::filesystem::path& folder);

// The picture file `step` places (1 or -1) from `current` in its folder,
// wrapping at the ends. `current` need not be one of them (a file since
// renamed, or not a picture): the step is then taken from where its name
// would stand. Nothing when the folder holds no picture file.
std::optional<std::filesystem::path> NeighbourPictureFile(const std::filesystem::path& current, int step);

// What the open dialog would yield for `path`: the name up to its last dot,
// and the extension after it.
ChosenFile ChosenFileFor(const std::filesystem::path& path);

// Open the next (previous) picture file of the folder of the last file
// opened. Nothing happens before a file was opened or when the folder has no
// picture file.
void OnNextFile(ViewerState& state, UserInterface& ui);
void OnPrevFile(ViewerState& state, UserInterface& ui);

}  // namespace noxa
