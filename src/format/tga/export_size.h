#pragma once
// What an export will write, added up before it writes anything, so that it
// can be held against the free space of the disk it writes to.

#include <cstdint>
#include <span>

#include "format/containers/frame_table.h"

namespace noxa {

enum class ImageKind { Tga, Png };

// The bytes of one frame's file: a TGA file exactly, a PNG file at most. A
// frame the export refuses (a negative side, past the frame limit) writes
// nothing.
std::int64_t FrameFileBytes(ImageKind kind, std::int64_t width, std::int64_t height);

// The list file of a whole-set export: its header, and one line per frame
// of at most `longestLine` bytes.
struct ListFileSize {
  std::int64_t header = 0;
  std::int64_t longestLine = 0;
};

// The bytes an export of `frames` writes at most: each frame's file and the
// list naming them. 64 bits hold 32767 frames of the largest size many
// times over.
std::int64_t ExportBytes(std::span<const FrameEntry> frames, ImageKind kind, ListFileSize list);

}  // namespace noxa
