#pragma once
// The header bytes that no decoder reads. Modders keep hot spots and flags
// there, so the window and noxatool show them as they are.

#include <cstdint>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"

namespace noxa {

// One run of unread bytes: where it lies in the file and in its header. A
// run the file's end cuts short holds only the bytes the file has.
struct UnreadBytes {
  std::int64_t fileOffset = 0;
  int headerOffset = 0;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const UnreadBytes&, const UnreadBytes&) = default;
};

// The file header's: TGP bytes 4-5, TAF bytes 8-11 and 780-786. A TBF's one
// header is its picture's, so the file has none of its own.
std::vector<UnreadBytes> FileHeaderUnreadBytes(FileStream& file, const FrameSet& set);

// Picture `index`'s header (below FrameCountOf): a TBF's bytes 4-5 and
// 8-11, a TGP frame header's bytes 0-5 and 8-11. A TAF record is read whole,
// so it has none. A header outside the file, or of a frame past the cut of
// a file cut short, has none either.
std::vector<UnreadBytes> FrameHeaderUnreadBytes(FileStream& file, const FrameSet& set, int index);

}  // namespace noxa
