/*
 * Writes already coded frames into the three containers, little-endian throughout. FramesFit
 * rejects counts and sizes outside 0 to 32767 before any byte is written. PutFrameHeader lays the
 * per-frame header that TBF and TGP share. The TGP and TAF writers check offsets as they place
 * frames and give nullopt at the first one that does not fit.
 */
#include "format/containers/container_writer.h"

#include <limits>

namespace noxa {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The low byte goes first, so 0x1234 is written as 34 12; a negative value is written in two's
// complement, so -1 becomes ff ff.
void Put16(Bytes& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::int64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

// The int16 fields can hold negative values, and this check rejects them.
bool FitsField(std::int64_t value) { return value >= 0 && value <= kMaxFieldValue; }

bool FitsOffset(std::int64_t offset) { return offset <= std::numeric_limits<std::int32_t>::max(); }

bool FramesFit(std::span<const EncodedFrame> frames) {
  if (!FitsField(std::int64_t(frames.size()))) return false;
  for (const EncodedFrame& frame : frames) {
    if (!FitsField(frame.width) || !FitsField(frame.height)) return false;
  }
  return true;
}

// Writes sixteen bytes: the signature, a zero word, pakFlag, four zero bytes, width and height.
void PutFrameHeader(Bytes& out, const EncodedFrame& frame, std::uint32_t signature) {
  Put32(out, signature);
  Put16(out, 0);
  Put16(out, frame.pakFlag);
  Put32(out, 0);
  Put16(out, frame.width);
  Put16(out, frame.height);
}

}  // namespace

std::optional<Bytes> WriteTbf(const EncodedFrame& frame) {
  if (!FramesFit({&frame, 1})) return std::nullopt;
  Bytes out;
  PutFrameHeader(out, frame, kTbfSignature);
  out.insert(out.end(), frame.stream.begin(), frame.stream.end());
  return out;
}

std::optional<Bytes> WriteTgp(std::span<const EncodedFrame> frames) {
  if (!FramesFit(frames)) return std::nullopt;
  Bytes out;
  Put32(out, kTgpSignature);
  Put16(out, 0);
  Put16(out, int(frames.size()));
  // Each header's offset is recorded before the header is written. The offsets then go out as a
  // table after the last stream, four bytes per frame.
  std::vector<std::int64_t> offsets;
  for (const EncodedFrame& frame : frames) {
    offsets.push_back(std::int64_t(out.size()));
    PutFrameHeader(out, frame, 0);
    out.insert(out.end(), frame.stream.begin(), frame.stream.end());
  }
  for (std::int64_t offset : offsets) {
    // The check is made at the stream start just past the header, so a frame whose header fits but
    // whose stream would start beyond the signed 32-bit range is refused.
    if (!FitsOffset(offset + kFrameHeaderSize)) return std::nullopt;
    Put32(out, offset);
  }
  return out;
}

std::optional<Bytes> WriteTaf(int video, std::span<const EncodedFrame> frames, const Palette& palette) {
  if (!FramesFit(frames) || video < std::numeric_limits<std::int16_t>::min() ||
      video > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  Bytes out;
  Put32(out, kTafSignature);
  Put16(out, video);
  Put16(out, int(frames.size()));
  Put32(out, 0);
  out.insert(out.end(), palette.begin(), palette.end());
  // Pads the header and palette with zeros up to the first record.
  out.resize(kTafDirectoryOffset, 0);
  constexpr std::int64_t kRecordSize = 14;
  // Each record is 14 bytes (pakFlag, width, height, next-record link, stream offset), and all
  // records come before the streams. For example, two frames with streams of 100 and 50 bytes get
  // their streams at D+28 and D+128, where D is kTafDirectoryOffset.
  const std::int64_t streamsStart = kTafDirectoryOffset + kRecordSize * std::int64_t(frames.size());
  std::int64_t streamAt = streamsStart;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const EncodedFrame& frame = frames[i];
    if (!FitsOffset(streamAt)) return std::nullopt;
    Put16(out, frame.pakFlag);
    Put16(out, frame.width);
    Put16(out, frame.height);
    // The last record's link points at streamsStart, just past the records.
    Put32(out, kTafDirectoryOffset + kRecordSize * std::int64_t(i + 1));  // the next record follows
    Put32(out, streamAt);
    streamAt += std::int64_t(frame.stream.size());
  }
  for (const EncodedFrame& frame : frames) out.insert(out.end(), frame.stream.begin(), frame.stream.end());
  return out;
}

}  // namespace noxa
