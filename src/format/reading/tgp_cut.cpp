#include "format/reading/tgp_cut.h"

#include "format/decoding/decoders.h"

namespace noxa {

namespace {

// How the frames followed from byte 8 end: with the table of the count's
// rows (whole), with a table of fewer rows (whole, the count wrong), or not
// at all (cut).
enum class Followed { Whole, FewerFrames, Cut };

Followed Follow(FileStream& file, int count, TgpCut& cut, int& held) {
  const std::int64_t length = file.Size();
  constexpr std::int64_t kFirstHeader = 8;
  std::int64_t at = kFirstHeader;
  FrameSet video16;
  video16.container = ImageFormat::Tgp;
  video16.video = kVideo16;
  for (int frame = 0; frame < count; ++frame) {
    cut.frame = frame;
    // The frames so far and a table of as many rows fill the file exactly:
    // a whole file whose count says more frames than it has, not a cut.
    if (at + 4 * std::int64_t(frame) == length) {
      held = frame;
      return Followed::FewerFrames;
    }
    if (at + kFrameHeaderSize > length) {
      cut.part = TgpCut::Part::Header;
      return Followed::Cut;
    }
    const FrameHeader header = ReadFrameHeader(file, at);
    const FrameEntry row{header.pakFlag, header.width, header.height, std::int32_t(at),
                         std::int32_t(at + kFrameHeaderSize)};
    cut.rows.push_back(row);
    // Counted, not stored: the decode says how many bytes the stream takes.
    const DecodeReport report =
        DecodeFrame(file, video16, StreamOf(row), {.width = row.width, .height = row.height, .pixels = {}});
    if (report.endedEarly || report.streamOutsideFile) {
      cut.part = TgpCut::Part::Stream;
      return Followed::Cut;
    }
    at = row.dataOffset + report.bytesRead;
  }
  if (at == length - 4 * std::int64_t(count)) return Followed::Whole;
  if (at + 4 * std::int64_t(count) < length) return Followed::Whole;  // more than the frames and the table: not a cut
  cut.part = TgpCut::Part::Table;
  cut.frame = count;
  return Followed::Cut;
}

}  // namespace

std::optional<TgpCut> FindTgpCut(FileStream& file, int count) {
  TgpCut cut;
  int held = 0;
  if (Follow(file, count, cut, held) != Followed::Cut) return std::nullopt;
  return cut;
}

std::optional<std::vector<FrameEntry>> TgpFramesHeld(FileStream& file, int count) {
  TgpCut cut;
  int held = 0;
  if (Follow(file, count, cut, held) != Followed::FewerFrames) return std::nullopt;
  return std::move(cut.rows);
}

}  // namespace noxa
