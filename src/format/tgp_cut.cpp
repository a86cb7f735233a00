#include "format/tgp_cut.h"

#include "format/decoders.h"

namespace noxa {

std::optional<TgpCut> FindTgpCut(FileStream& file, int count) {
  const std::int64_t length = file.Size();
  constexpr std::int64_t kFirstHeader = 8;
  std::int64_t at = kFirstHeader;
  TgpCut cut;
  FrameSet video16;
  video16.container = ImageFormat::Tgp;
  video16.video = kVideo16;
  for (int frame = 0; frame < count; ++frame) {
    cut.frame = frame;
    // The frames so far and a table of as many rows fill the file exactly:
    // a whole file whose count says more frames than it has, not a cut.
    if (at + 4 * std::int64_t(frame) == length) return std::nullopt;
    if (at + kFrameHeaderSize > length) {
      cut.part = TgpCut::Part::Header;
      return cut;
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
      return cut;
    }
    at = row.dataOffset + report.bytesRead;
  }
  if (at == length - 4 * std::int64_t(count)) return std::nullopt;
  if (at + 4 * std::int64_t(count) < length) return std::nullopt;  // more than the frames and the table: not a cut
  cut.part = TgpCut::Part::Table;
  cut.frame = count;
  return cut;
}

}  // namespace noxa
