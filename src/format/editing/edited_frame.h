#pragma once
// One frame of an edited set as the model keeps it, and the small byte
// helpers the model's files share. Inside the editing model only.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "format/coding/run_length_encoder.h"
#include "format/editing/edited_frame_set.h"

namespace noxa {

// A frame is either stored (a range of the file's bytes, kept exactly) or new
// (a stream coded here, with the header bytes it keeps from the frame it
// replaced).
struct EditFrame {
  std::int16_t pakFlag = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  // Where the frame's bytes lay in the file: a save lays the stored and the
  // new frames out in this order, so that a frame changed in place stays in
  // its place. New frames take the place of the frame they replaced.
  std::int64_t place = 0;
  bool stored = true;
  // Stored: the file's bytes [start, end): a TBF's stream; a TGP frame's
  // header, stream and the bytes after it; a TAF frame's stream and the bytes
  // after it. streamAt is where the stream starts in the file.
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t streamAt = 0;
  // TAF: the file's bytes after the frame's record up to the next thing the
  // file holds, and the next-record offset the record held.
  std::int64_t tailStart = 0;
  std::int64_t tailEnd = 0;
  // The file's bytes after the frame's pixels up to the next thing the file
  // holds (part of a stored frame's range): a frame that replaces it keeps
  // them after its own pixels.
  std::int64_t gapStart = 0;
  std::int64_t gapEnd = 0;
  std::int32_t storedNext = 0;
  // The frame whose record ends the file's chain, or one made in its place:
  // standing last, its record keeps the next-record value the file stored.
  bool endsChain = false;
  // New TBF or TGP frame: its 16 header bytes.
  std::array<std::uint8_t, 16> header{};
  std::vector<std::uint8_t> stream;  // new frame: its stream
  // Frames with one id have the same pixels (a copy keeps its frame's id).
  // A frame as read has its row number in the file (unless the rows are not
  // the file's frames, a cut TGP's); a frame made here has an id of
  // kMadePictures or more that no other frame has had.
  std::uint64_t picture = 0;
  // A new frame: where it lies when the set is read without a save (a
  // TGP's header, then the stream); 0 until the frame first comes into the
  // set. Kept from then on, so that its row never changes while it is in
  // the set; laid out again only when the places would pass the 32-bit
  // offsets (EditedFrameSet::State::Relay).
  mutable std::int64_t readingAt = 0;

  std::size_t Cost() const { return sizeof(EditFrame) + stream.capacity(); }
};

namespace editing {

using Bytes = std::vector<std::uint8_t>;

inline std::string Format(const char* format, long long a = 0, long long b = 0, long long c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

inline void Put16(Bytes& out, int value) {
  out.push_back(std::uint8_t(value & 0xFF));
  out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

inline void Put32(Bytes& out, std::int64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t((value >> shift) & 0xFF));
}

inline void Poke16(std::uint8_t* at, int value) {
  at[0] = std::uint8_t(value & 0xFF);
  at[1] = std::uint8_t((value >> 8) & 0xFF);
}

inline bool Inside(std::int64_t offset, std::int64_t size, std::int64_t length) {
  return offset >= 0 && size >= 0 && offset <= length - size;
}

inline bool HasDecoder(int video) { return video == kVideo16 || video == kVideo8; }

inline std::int64_t PixelsOf(int width, int height) {
  return width <= 0 || height <= 0 ? 0 : std::int64_t(width) * height;
}

inline std::vector<std::uint8_t> EncodeWords(std::span<const std::uint16_t> words, bool coded) {
  return coded ? EncodeRunLength16(words) : EncodeRaw16(words);
}

inline constexpr std::uint64_t kMadePictures = std::uint64_t(1) << 32;

inline std::uint64_t NewPictureId() {
  static std::atomic<std::uint64_t> last{kMadePictures};
  return last++;
}

}  // namespace editing
}  // namespace noxa
