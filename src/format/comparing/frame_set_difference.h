#pragma once
// What differs between two frame sets, as facts that the command line, the
// window and the page put in words of their own: the container, VIDEO and
// frame count; the frames aligned in order as diff aligns lines (equal
// stored bytes first, then equal pixels, so that equal frames pair up and
// what lies between them is added, removed, moved or changed); for each
// changed frame its size, the pixels that differ and their bounding box, a
// change of coding; the palette entries changed; the unread header bytes
// and the bytes outside frames. A damaged file is compared as read, its
// damage kept beside the facts.

#include <cstdint>
#include <string>
#include <vector>

#include "format/containers/unread_header_bytes.h"
#include "format/pixels/picture.h"
#include "format/words/container_info.h"

namespace noxa {

// The pixels of one frame that differ from the other's, both laid at their
// top left corner: a pixel only one frame has differs too.
struct PixelChange {
  std::int64_t count = 0;
  int left = 0, top = 0, width = 0, height = 0;  // their bounding box; all 0 when none differ
  friend bool operator==(const PixelChange&, const PixelChange&) = default;
};

enum class FrameChangeKind {
  Changed,  // paired in place of another (or the same bytes with other unread header bytes)
  Moved,    // its bytes, or its pixels, stand at another place in the set
  Added,    // in the second set only
  Removed,  // in the first set only
};

struct FrameChange {
  FrameChangeKind kind = FrameChangeKind::Changed;
  int before = -1;  // its index in the first set; -1 when added
  int after = -1;   // in the second; -1 when removed
  FrameEntry was;   // its rows, for the sizes and pakFlags
  FrameEntry now;
  bool storedDiffers = false;       // its stored bytes (pakFlag, size and stream) differ
  bool codingChanged = false;       // raw became run-length coded, or back
  PixelChange pixels;               // Changed and Moved: what the pixels say
  bool headerBytesChanged = false;  // its header's unread bytes differ
  friend bool operator==(const FrameChange&, const FrameChange&) = default;
};

// A run of header bytes no decoder reads whose bytes differ, by where it
// stands in the header ("file" for the file's header).
struct HeaderBytesChange {
  int headerOffset = 0;
  std::vector<std::uint8_t> was, now;
  friend bool operator==(const HeaderBytesChange&, const HeaderBytesChange&) = default;
};

// The bytes of a file that no header, record, table or frame stream holds:
// between frames, after the last, where a table's rows leave room.
struct OutsideBytes {
  std::int64_t count = 0;
  int runs = 0;
  std::uint32_t crc32 = 0;  // of the bytes in file order
  friend bool operator==(const OutsideBytes&, const OutsideBytes&) = default;
};

struct FrameSetDifference {
  ImageFormat kindWas = ImageFormat::None, kindNow = ImageFormat::None;
  int videoWas = 0, videoNow = 0;
  int framesWas = 0, framesNow = 0;  // frames read (a TBF's one picture counts)
  std::vector<FrameChange> frames;   // by the first set's order, added frames where they fall
  std::vector<int> paletteEntries;   // the entries whose colour differs, both sets paletted
  std::vector<HeaderBytesChange> fileHeaderBytes;
  OutsideBytes outsideWas, outsideNow;
  bool bytesDiffer = false;                       // the two files' bytes, whole
  std::vector<std::string> damageWas, damageNow;  // ProblemLines of each

  // Nothing the facts tell apart, whatever the bytes' layout.
  bool SameFacts() const;
  // The files the same: no fact differs and the bytes are the same.
  bool Same() const { return SameFacts() && !bytesDiffer; }
};

// Both must be recognised containers (their files open).
FrameSetDifference CompareFrameSets(ContainerInfo& was, ContainerInfo& now);

// What the comparing and the stable text share ------------------------------

// The pixels of frame `index` as they are compared: 5-6-5 words of a 16-bit
// set, indices of a paletted one, colours when `asColours` (the two sets
// store pixels unlike). Empty for a frame that cannot be decoded.
Picture ComparedPixels(ContainerInfo& info, int index, bool asColours);

// A CRC-32 of a frame's size and compared pixels.
std::uint32_t PixelsChecksum(const Picture& pixels);

// The file's runs of bytes outside frames: where each starts, and its bytes.
struct OutsideRun {
  std::int64_t at = 0;
  std::vector<std::uint8_t> bytes;
};
std::vector<OutsideRun> OutsideRuns(ContainerInfo& info);

// The header bytes no decoder reads, of the file (`frame` -1) or of one frame;
// a VIDEO 16 TAF's palette, which no decoder reads, counts with the file's.
std::vector<UnreadBytes> UnreadHeaderBytes(ContainerInfo& info, int frame);

}  // namespace noxa
