#pragma once
// Builders for small image files made from bytes in the test, and a
// temporary folder to put them in.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "format/containers/frame_table.h"

namespace noxa::test {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

inline void PutLe32(Bytes& out, std::int64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

inline void PokeLe32(Bytes& out, std::size_t at, std::int64_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

// 16-bit words as little-endian bytes: a pixel or code stream.
inline Bytes Words(std::initializer_list<int> words) {
  Bytes out;
  for (int w : words) PutLe16(out, w);
  return out;
}

// One frame: the fields the viewer reads and its pixel stream.
struct FrameRecipe {
  int pakFlag = 0;
  int width = 0;
  int height = 0;
  Bytes stream;
};

// A raw 16-bit frame of `width` x `height` whose every pixel is `word`.
inline FrameRecipe FlatFrame(int width, int height, int word) {
  FrameRecipe frame{0, width, height, {}};
  for (int i = 0; i < width * height; ++i) PutLe16(frame.stream, word);
  return frame;
}

// A raw 16-bit frame of `width` x `height` whose pixel i is the word
// `first + i` (so every pixel differs).
inline FrameRecipe RawFrame(int width, int height, int first = 0x1000) {
  FrameRecipe frame{0, width, height, {}};
  for (int i = 0; i < width * height; ++i) PutLe16(frame.stream, (first + i) & 0xFFFF);
  return frame;
}

// A 16-byte frame header: pakFlag at 6, width at 12, height at 14; the bytes
// the viewer does not read hold `filler`.
inline Bytes FrameHeaderBytes(const FrameRecipe& frame, std::uint8_t filler = 0xEE) {
  Bytes out(16, filler);
  out[6] = static_cast<std::uint8_t>(frame.pakFlag & 0xFF);
  out[7] = static_cast<std::uint8_t>((frame.pakFlag >> 8) & 0xFF);
  out[12] = static_cast<std::uint8_t>(frame.width & 0xFF);
  out[13] = static_cast<std::uint8_t>((frame.width >> 8) & 0xFF);
  out[14] = static_cast<std::uint8_t>(frame.height & 0xFF);
  out[15] = static_cast<std::uint8_t>((frame.height >> 8) & 0xFF);
  return out;
}

inline Bytes MakeTbf(const FrameRecipe& frame) {
  Bytes out = {'T', 'B', 'F', 0};
  const Bytes header = FrameHeaderBytes(frame);
  out.insert(out.end(), header.begin() + 4, header.end());
  out.insert(out.end(), frame.stream.begin(), frame.stream.end());
  return out;
}

// Frames stored in order after the 8-byte header, each a header and its
// stream, then the offset table. `count` overrides the stored frame count.
inline Bytes MakeTgp(const std::vector<FrameRecipe>& frames, int count = -0x10000) {
  Bytes out = {'N', 'G', 'S', 0, 0xEE, 0xEE};
  PutLe16(out, count == -0x10000 ? int(frames.size()) : count);
  std::vector<std::int64_t> offsets;
  for (const FrameRecipe& frame : frames) {
    offsets.push_back(std::int64_t(out.size()));
    const Bytes header = FrameHeaderBytes(frame);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), frame.stream.begin(), frame.stream.end());
  }
  for (std::int64_t offset : offsets) PutLe32(out, offset);
  return out;
}

// A TGP coded unlike ours: the frames stored last row first, each stream
// followed by `gap` bytes no decoder reads (0xCD), the table in row order.
inline Bytes MakeTgpStoredBackwards(const std::vector<FrameRecipe>& frames, std::size_t gap) {
  Bytes out = {'N', 'G', 'S', 0, 0xEE, 0xEE};
  PutLe16(out, int(frames.size()));
  std::vector<std::int64_t> offsets(frames.size());
  for (std::size_t i = frames.size(); i-- > 0;) {
    offsets[i] = std::int64_t(out.size());
    const Bytes header = FrameHeaderBytes(frames[i]);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), frames[i].stream.begin(), frames[i].stream.end());
    out.insert(out.end(), gap, 0xCD);
  }
  for (std::int64_t offset : offsets) PutLe32(out, offset);
  return out;
}

inline constexpr std::size_t kTafRecordSize = 14;

// A TAF file: header, palette (written when given; the 768 bytes are there
// either way), the record chain from 787 with `recordGap` unused bytes
// between records, then the streams. `count` overrides the stored count.
inline Bytes MakeTaf(int video, const std::vector<FrameRecipe>& frames, const Palette* palette = nullptr,
                     std::size_t recordGap = 0, int count = -0x10000) {
  Bytes out = {'T', 'A', 'F', 0};
  PutLe16(out, video);
  PutLe16(out, count == -0x10000 ? int(frames.size()) : count);
  out.insert(out.end(), 4, 0xEE);
  if (palette) {
    out.insert(out.end(), palette->begin(), palette->end());
  } else {
    out.insert(out.end(), 768, 0xEE);
  }
  out.insert(out.end(), 7, 0xEE);
  const std::size_t recordsStart = out.size();  // 787
  const std::size_t recordStride = kTafRecordSize + recordGap;
  std::size_t streamAt = recordsStart + frames.size() * recordStride;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameRecipe& frame = frames[i];
    PutLe16(out, frame.pakFlag);
    PutLe16(out, frame.width);
    PutLe16(out, frame.height);
    PutLe32(out, std::int64_t(recordsStart + (i + 1) * recordStride));
    PutLe32(out, std::int64_t(streamAt));
    out.insert(out.end(), recordGap, 0xEE);
    streamAt += frame.stream.size();
  }
  for (const FrameRecipe& frame : frames) out.insert(out.end(), frame.stream.begin(), frame.stream.end());
  return out;
}

// A 16-bit TAF of `records` records that all name one raw width x height
// stream: a file of little more than that stream, whose save writes the
// stream once for each record. Of 2048 x 2048 frames (8 MiB each), 255
// save within the 2 GiB the file's offsets reach and 256 pass it.
inline Bytes MakeSharedStreamTaf(int records, int width, int height) {
  // Records with no stream bytes of their own all name the byte after the
  // last record, where the one stream goes.
  Bytes out = MakeTaf(kVideo16, std::vector<FrameRecipe>(std::size_t(records), FrameRecipe{0, width, height, {}}));
  const Bytes stream = RawFrame(width, height).stream;
  out.insert(out.end(), stream.begin(), stream.end());
  return out;
}

// Rewrites the next-record offset of record `record` in a file from MakeTaf
// made with the same `recordGap`.
inline void SetTafNextRecord(Bytes& taf, std::size_t record, std::int64_t next, std::size_t recordGap = 0) {
  PokeLe32(taf, 787 + record * (kTafRecordSize + recordGap) + 6, next);
}

// A folder under the system's temporary folder, removed with its contents
// when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to `name` inside the folder (its folders made when
  // missing) and returns its full path.
  std::string Write(const std::string& name, const Bytes& bytes) const;

 private:
  std::filesystem::path path_;
};

Bytes ReadAll(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
// Writes `bytes` as the whole of `path`, making its folders first.
void WriteAll(const std::filesystem::path& path, const Bytes& bytes);

}  // namespace noxa::test
