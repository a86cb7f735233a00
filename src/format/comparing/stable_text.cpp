/*
 * Builds the textconv text of one frame set from top to bottom: the container line and file
 * problems, the file's unread header bytes, a VIDEO 8 palette, then each frame's line followed by
 * its own unread header bytes and problems, and last a summary of the bytes outside frames. Each
 * fact comes from the same helpers the comparison uses (ComparedPixels, PixelsChecksum,
 * UnreadHeaderBytes, OutsideRuns).
 */
#include "format/comparing/stable_text.h"

#include <cstdio>

#include "format/comparing/frame_set_difference.h"
#include "format/lists/export_record.h"
#include "format/words/plain_words.h"

namespace noxa {
namespace {

// Runs of unread bytes longer than this are given as their length and checksum.
constexpr std::size_t kMostBytesShown = 32;

// Short runs are written as hex pairs, so {0x0a, 0xff} gives "0a ff"; a run of 33 bytes or more
// becomes its byte count and CRC-32, so that one long run does not swamp the text.
std::string BytesWords(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > kMostBytesShown) {
    return Counted(std::int64_t(bytes.size()), "byte") + ", crc32 " + Hex8(Crc32(bytes.data(), bytes.size()));
  }
  std::string text;
  char two[4];
  for (const std::uint8_t b : bytes) {
    // Each byte gets a leading space, and substr(1) strips the first one; an empty run gives an
    // empty string.
    std::snprintf(two, sizeof two, " %02x", b);
    text += two;
  }
  return text.empty() ? "" : text.substr(1);
}

}  // namespace

std::string StableText(ContainerInfo& info) {
  std::string text;
  const FrameSet& set = info.set;
  if (!info.file) return "cannot be read\n";
  if (set.container == ImageFormat::None) {
    // Another file in its place: its bytes' length and checksum still tell
    // two versions apart.
    std::uint32_t crc = 0;
    info.file->Seek(0);
    // Fill and Skip walk the whole file window by window, and each window's CRC is seeded with the
    // previous result, so the result is the CRC of every byte in order.
    for (std::size_t got; (got = info.file->Fill()) > 0;) {
      crc = Crc32(info.file->Cursor(), got, crc);
      info.file->Skip(got);
    }
    return "not a TBF, TGP or TAF file: " + Counted(info.file->Size(), "byte") + ", crc32 " + Hex8(crc) + "\n";
  }
  text += std::string(FormatName(set.container)) + ", VIDEO " + std::to_string(set.video) + " (" +
          ColourWords(set.video) + "), " + Counted(std::int64_t(info.frames.size()), "frame") + "\n";
  for (const std::string& problem : info.problems) text += "problem: " + problem + "\n";
  for (const UnreadBytes& run : UnreadHeaderBytes(info, -1)) {
    text += "header bytes at " + std::to_string(run.headerOffset) + ": " + BytesWords(run.bytes) + "\n";
  }
  // There are 256 entries of three bytes, written as 16 lines of 16; each entry is six hex digits
  // in stored byte order.
  if (set.video == kVideo8) {
    for (int first = 0; first < 256; first += 16) {
      char line[16];
      std::snprintf(line, sizeof line, "palette %3d:", first);
      text += line;
      for (int entry = first; entry < first + 16; ++entry) {
        char colour[8];
        const std::size_t at = std::size_t(entry) * 3;
        std::snprintf(colour, sizeof colour, " %02x%02x%02x", set.palette[at], set.palette[at + 1],
                      set.palette[at + 2]);
        text += colour;
      }
      text += "\n";
    }
  }
  // Pixels are taken as stored (5-6-5 words or palette indices) and never converted to colours.
  const bool asColours = false;
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    const FrameInfo& frame = info.frames[i];
    const Picture pixels = ComparedPixels(info, int(i), asColours);
    text += "frame " + std::to_string(i) + ": " + std::to_string(frame.entry.width) + " x " +
            std::to_string(frame.entry.height) + ", " + CodingWords(set.video, frame.entry.pakFlag) + ", pixels " +
            Hex8(PixelsChecksum(pixels)) + ", stored " + Hex8(FrameChecksum(*info.file, frame.entry, frame.stream)) +
            "\n";
    for (const UnreadBytes& run : UnreadHeaderBytes(info, int(i))) {
      text += "  header bytes at " + std::to_string(run.headerOffset) + ": " + BytesWords(run.bytes) + "\n";
    }
    for (const std::string& problem : frame.problems) text += "  problem: " + problem + "\n";
  }
  std::int64_t count = 0;
  std::uint32_t crc = 0;
  const std::vector<OutsideRun> outside = OutsideRuns(info);
  for (const OutsideRun& run : outside) {
    count += std::int64_t(run.bytes.size());
    crc = Crc32(run.bytes.data(), run.bytes.size(), crc);
  }
  // The runs' CRC is chained in file order, and no line is written when there are no outside
  // bytes.
  if (count > 0) {
    text += "bytes outside frames: " + Counted(count, "byte") + " in " + Counted(std::int64_t(outside.size()), "run") +
            ", crc32 " + Hex8(crc) + "\n";
  }
  return text;
}

}  // namespace noxa
