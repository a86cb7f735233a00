#pragma once
// The choices every export of the page shares with noxatool's commands:
// which frames (--frames) and the colour made transparent (--transparent),
// and the warnings said once the files are made, in noxatool's words.

#include <optional>
#include <string>
#include <vector>

#include "format/pixels/pixel_format.h"
#include "format/words/container_info.h"

namespace noxa::web {

// The transparent colour as the worker sends it: none, the set's key
// colour, or 0xRRGGBB.
inline constexpr int kNoColour = -1;
inline constexpr int kKeyColour = -2;
std::optional<TrueColour> TransparentOf(const FrameSet& set, int code);

struct PickedFrames {
  std::vector<int> frames;            // in frame order
  std::string error;                  // nothing can be made: the list is not one, or names no frame the file has
  std::vector<std::string> warnings;  // the frames named that the file does not have
};

// `list` as --frames takes it ("0-9,12"; "" for every frame).
PickedFrames PickFrames(const std::string& list, int frameCount);

// "damaged: <the first problem>; <shows>" for a damaged file, else "".
std::string DamagedWarning(const ContainerInfo& info, const std::string& shows);

}  // namespace noxa::web
