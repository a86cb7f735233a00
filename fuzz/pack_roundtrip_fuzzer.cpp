// Takes the input as frames of pixels, codes them (raw, run-length coded or
// as paletted pairs), writes them as a TBF, TGP or TAF file, reads the file
// back and decodes every frame: the pixels must come back exactly, and each
// decoder must stop right at the end of the stream it was given.
//
// Input: byte 0 picks the container (TBF, TGP, TAF with VIDEO 16, TAF with
// VIDEO 19), byte 1 the frame count (0 to 4; a TBF has one), then three bytes
// per frame (width, height, flags); the rest are the pixels, two bytes each
// for 5-6-5 words or one byte each for palette indices, frame after frame.
// Flag bit 0 asks for run-length coding. A frame's height is cut to the rows
// the rest of the input fills, unless flag bits 1 to 3 are all set: then its
// pixels past the input's end are 0, which makes runs longer than a code
// word or a pair can hold. Only the first such frame of an input is padded,
// and the flags make it rare, so that most inputs stay small and fast.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "format/coding/run_length_encoder.h"
#include "format/containers/container_writer.h"
#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/pixels/pixel_format.h"
#include "format/reading/frame_set_reader.h"

namespace {

enum class Kind { Tbf, Tgp, Taf16, Taf19 };

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "round trip broken: %s\n", what);
  std::abort();
}

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
  std::size_t Left() const { return size_ - at_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Frame {
  int width = 0, height = 0;
  bool coded = false;
  bool padded = false;
  std::vector<std::uint16_t> words;   // VIDEO 16
  std::vector<std::uint8_t> indices;  // VIDEO 19
};

// Entry i is red i & 63, green i >> 6, blue 0: every index comes back from
// its 24-bit colour.
noxa::Palette IndexPalette() {
  noxa::Palette palette{};
  for (int i = 0; i < 256; ++i) {
    palette[std::size_t(i) * 3] = std::uint8_t(i & 63);
    palette[std::size_t(i) * 3 + 1] = std::uint8_t(i >> 6);
  }
  return palette;
}

std::vector<Frame> ReadFrames(Input& in, Kind kind) {
  const int countByte = in.Byte();
  const int count = kind == Kind::Tbf ? 1 : countByte % 5;
  std::vector<Frame> frames(static_cast<std::size_t>(count));
  bool padding = false;
  for (Frame& frame : frames) {
    frame.width = in.Byte();
    frame.height = in.Byte();
    const std::uint8_t flags = in.Byte();
    frame.coded = (flags & 1) != 0;
    // At most one padded frame, so that no input costs more than one long frame.
    frame.padded = (flags & 0x0E) == 0x0E && !padding;
    padding = padding || frame.padded;
  }
  const std::size_t pixelBytes = kind == Kind::Taf19 ? 1 : 2;
  for (Frame& frame : frames) {
    if (!frame.padded && frame.width > 0) {
      frame.height = std::min(frame.height, int(in.Left() / (std::size_t(frame.width) * pixelBytes)));
    }
    const std::size_t pixels = std::size_t(frame.width) * std::size_t(frame.height);
    const std::size_t given = std::min(pixels, in.Left() / pixelBytes);
    for (std::size_t i = 0; i < given; ++i) {
      if (kind == Kind::Taf19) {
        frame.indices.push_back(in.Byte());
      } else {
        frame.words.push_back(in.Word());
      }
    }
    if (kind == Kind::Taf19) {
      frame.indices.resize(pixels);
    } else {
      frame.words.resize(pixels);
    }
  }
  return frames;
}

noxa::EncodedFrame Encode(const Frame& frame, Kind kind) {
  noxa::EncodedFrame encoded;
  encoded.pakFlag = frame.coded ? 1 : 0;
  encoded.width = static_cast<std::int16_t>(frame.width);
  encoded.height = static_cast<std::int16_t>(frame.height);
  if (kind == Kind::Taf19) {
    encoded.stream = noxa::EncodePairs8(frame.indices);
  } else {
    encoded.stream = frame.coded ? noxa::EncodeRunLength16(frame.words) : noxa::EncodeRaw16(frame.words);
  }
  return encoded;
}

std::vector<std::uint8_t> Write(Kind kind, const std::vector<noxa::EncodedFrame>& frames) {
  std::optional<std::vector<std::uint8_t>> file;
  switch (kind) {
    case Kind::Tbf: file = noxa::WriteTbf(frames.front()); break;
    case Kind::Tgp: file = noxa::WriteTgp(frames); break;
    case Kind::Taf16: file = noxa::WriteTaf(noxa::kVideo16, frames, IndexPalette()); break;
    case Kind::Taf19: file = noxa::WriteTaf(noxa::kVideo8, frames, IndexPalette()); break;
  }
  Require(file.has_value(), "the writer refused frames that fit its fields");
  return *file;
}

std::vector<std::uint8_t> Decode(noxa::FileStream& file, const noxa::FrameSet& set, const noxa::FrameEntry& entry,
                                 int depth, std::size_t streamSize) {
  std::vector<std::uint8_t> out(std::size_t(entry.width) * std::size_t(entry.height) * std::size_t(depth / 8));
  const noxa::FrameDestination to{noxa::PixelFormatOfDepth(std::uint32_t(depth)), entry.width, entry.height, out};
  const noxa::DecodeReport report = noxa::DecodeFrame(file, set, noxa::StreamOf(entry), to);
  Require(report.bytesRead == std::int64_t(streamSize) && !report.endedEarly && !report.runCut,
          "the decoder did not stop at the end of the frame's stream");
  return out;
}

// 5-6-5 words must come back as they were at 16 bits, and as their 24- and
// 32-bit colours at the other depths.
void CheckWords(noxa::FileStream& file, const noxa::FrameSet& set, const noxa::FrameEntry& entry, const Frame& frame,
                std::size_t streamSize) {
  std::vector<std::uint8_t> want16, want24, want32;
  for (const std::uint16_t word : frame.words) {
    const noxa::Bgr colour = noxa::WordToBgr(word);
    want16.insert(want16.end(), {std::uint8_t(word & 0xFF), std::uint8_t(word >> 8)});
    want24.insert(want24.end(), {colour.blue, colour.green, colour.red});
    want32.insert(want32.end(), {colour.blue, colour.green, colour.red, 0});
  }
  Require(Decode(file, set, entry, 16, streamSize) == want16, "a 16-bit pixel changed");
  Require(Decode(file, set, entry, 24, streamSize) == want24, "a 24-bit pixel is not its word's colour");
  Require(Decode(file, set, entry, 32, streamSize) == want32, "a 32-bit pixel is not its word's colour");
}

void CheckIndices(noxa::FileStream& file, const noxa::FrameSet& set, const noxa::FrameEntry& entry, const Frame& frame,
                  std::size_t streamSize) {
  std::vector<std::uint8_t> want24;
  for (const std::uint8_t index : frame.indices) {
    want24.insert(want24.end(), {0, std::uint8_t((index >> 6) << 2), std::uint8_t((index & 63) << 2)});
  }
  Require(Decode(file, set, entry, 24, streamSize) == want24, "a palette index changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  const Kind kind = static_cast<Kind>(in.Byte() % 4);
  const std::vector<Frame> frames = ReadFrames(in, kind);
  std::vector<noxa::EncodedFrame> encoded;
  for (const Frame& frame : frames) encoded.push_back(Encode(frame, kind));

  auto file = noxa::FileStream::FromBytes(Write(kind, encoded));
  const noxa::FrameSet set = noxa::ReadFrameSet(*file);
  Require(set.container == (kind == Kind::Tbf   ? noxa::ImageFormat::Tbf
                            : kind == Kind::Tgp ? noxa::ImageFormat::Tgp
                                                : noxa::ImageFormat::Taf),
          "the file is read as another container");
  Require(set.video == (kind == Kind::Taf19 ? noxa::kVideo8 : noxa::kVideo16), "VIDEO changed");
  Require(noxa::FrameCountOf(set) == int(frames.size()), "the frame count changed");
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const noxa::FrameEntry entry = noxa::FrameOf(set, int(i));
    Require(entry.width == encoded[i].width && entry.height == encoded[i].height && entry.pakFlag == encoded[i].pakFlag,
            "a frame's size or flag changed");
    if (kind == Kind::Taf19) {
      CheckIndices(*file, set, entry, frames[i], encoded[i].stream.size());
    } else {
      CheckWords(*file, set, entry, frames[i], encoded[i].stream.size());
    }
  }
  return 0;
}
