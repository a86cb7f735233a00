#pragma once
// What the frame on show holds, for the window's frame information: its
// place in the file, size and coding, the header bytes no decoder reads,
// what is wrong with it in noxatool's words, and the values its pixels
// store. Everything is read through a stream of its own on the file, so the
// viewer's file keeps its position.

#include <cstdint>
#include <string>
#include <vector>

#include "format/containers/unread_header_bytes.h"
#include "format/words/problem_text.h"
#include "viewer/viewer_state.h"

namespace noxa {

struct FrameInspection {
  enum class Kind { NoFile, Unrecognised, Frame };
  Kind kind = Kind::NoFile;
  std::string fileName;
  int video = 0;
  int frameIndex = 0;
  int frameCount = 0;
  bool hasFrame = false;  // false when the frame table lacks the row on show
  FrameEntry frame;
  std::vector<UnreadBytes> fileUnread;
  std::vector<UnreadBytes> frameUnread;
  ProblemWords problems;
  Palette palette{};
  // Rgb565 for a 16-bit set, Index8 for a paletted one; no pixels for a
  // frame no buffer takes.
  std::vector<std::uint8_t> stored;  // the frame's stored values; empty when no buffer takes it
};

FrameInspection InspectFrameOnShow(const ViewerState& state);

// The lines the window shows, one fact a line.
std::vector<std::string> InspectionLines(const FrameInspection& inspection);

// The pixel at x, y of the inspected frame: its stored value and the colour
// PNG export gives it; empty when the point lies outside the frame or its
// values are not at hand.
std::string PixelWords(const FrameInspection& inspection, int x, int y);

// A palette entry: its index, its 6-bit values and the colour PNG export
// gives it.
std::string PaletteEntryWords(const Palette& palette, int index);

}  // namespace noxa
