#pragma once
// A small set whose frames are told apart at a glance, for the tests of
// noxatool's editing.

#include <filesystem>
#include <vector>

#include "format/reading/open_container.h"
#include "support/fixtures.h"

namespace noxa::test {

// Five raw frames told apart by their widths, 1 to 5, each word its own.
inline Bytes FiveFrames() {
  return MakeTgp({RawFrame(1, 1, 0x100), RawFrame(2, 1, 0x200), RawFrame(3, 1, 0x300), RawFrame(4, 1, 0x400),
                  RawFrame(5, 1, 0x500)});
}

// The frames' widths, in order, as the file at `path` has them.
inline std::vector<int> Widths(const std::filesystem::path& path) {
  const OpenedContainer opened = OpenContainer(path.string());
  std::vector<int> widths;
  for (const FrameEntry& frame : opened.set.frameTable) widths.push_back(frame.width);
  return widths;
}

}  // namespace noxa::test
