/*
 * Describes the frame on show for the information dock. InspectFrameOnShow reads, through a stream
 * of its own on the file or the changed set, the header bytes the reader left unread. It also
 * decodes the current frame into its stored values, in the frame's own format, and gathers its
 * problems. InspectionLines turns the result into text lines. PixelWords and PaletteEntryWords
 * describe one pixel or palette entry from the stored values and the palette kept in the
 * inspection.
 */
#include "viewer/frame_facts.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "format/decoding/decoders.h"
#include "format/pixels/pixel_buffer.h"
#include "format/pixels/pixel_format.h"
#include "format/words/plain_words.h"

namespace noxa {
namespace {

// Bytes as upper-case hex separated by spaces, e.g. {0x1A, 0x05} gives "1A 05"; `byte` fits a
// space, two digits and the terminator.
std::string Hex(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  char byte[4];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", unsigned(bytes[i]));
    text += byte;
  }
  return text;
}

// "0-5 (file offset 26): 00 01 02 03 04 05; ...", or "none".
std::string UnreadText(const std::vector<UnreadBytes>& runs) {
  if (runs.empty()) return "none";
  std::string text;
  for (const UnreadBytes& run : runs) {
    if (!text.empty()) text += "; ";
    // The range is inclusive: a run at header offset 4 of 3 bytes reads "4-6".
    text += std::to_string(run.headerOffset) + "-" + std::to_string(run.headerOffset + int(run.bytes.size()) - 1) +
            " (file offset " + std::to_string(run.fileOffset) + "): " + Hex(run.bytes.data(), run.bytes.size());
  }
  return text;
}

std::string ColourText(TrueColour c) {
  char text[48];
  std::snprintf(text, sizeof text, "PNG colour #%02x%02x%02x (%d, %d, %d)", c.red, c.green, c.blue, c.red, c.green,
                c.blue);
  return text;
}

// The frame's own stream, read for its stored values and its report; a
// frame no buffer takes is read for the report alone.
void MeasureFrame(FileStream& file, FrameInspection& inspection, const FrameSet& set, bool edited) {
  const FrameEntry& frame = inspection.frame;
  // Stored values are one palette index byte per pixel for a paletted set, else 16-bit words; any
  // other VIDEO gets no buffer.
  const bool paletted = set.video == kVideo8;
  const PixelFormat format = paletted ? PixelFormat::Index8 : PixelFormat::Rgb565;
  if ((set.video == kVideo16 || paletted) && frame.width > 0 && frame.height > 0 &&
      FrameSizeAllowed(frame.width, frame.height)) {
    try {
      inspection.stored.resize(std::size_t(FrameBytes(frame.width, frame.height, BytesPerPixelOf(format))));
    } catch (const std::bad_alloc&) {
      // An empty `stored` makes the destination PixelFormat::None below, so the decode still runs
      // and yields its report.
      inspection.stored = {};  // memory is short: read for the report alone
    }
  }
  const FrameDestination to{inspection.stored.empty() ? PixelFormat::None : format, frame.width, frame.height,
                            inspection.stored};
  const DecodeReport report = DecodeFrame(file, set, StreamOf(frame), to);
  // A changed set's frame problems are worded from what the decode met; a file's come from
  // DescribeFrameProblems.
  inspection.problems = edited ? DescribeChangedFrameProblems(set, inspection.frameIndex, report)
                               : DescribeFrameProblems(set, inspection.frameIndex, report);
}

// The file on show as the viewer reads it, through a stream of its own: a
// set changed in memory through its pieces, a file as read from disk.
std::unique_ptr<FileStream> OwnStreamOn(const ViewerState& state) {
  // A stream of its own lets this reading leave state.file where it stands.
  if (state.editedPieces) return FileStream::FromPieces(state.editedPieces);
  return FileStream::Open(state.filePath);
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

FrameInspection InspectUnshown(const ViewerState& state) {
  FrameInspection inspection;
  inspection.fileName = FileNameOf(state.filePath);
  // With no path, nothing more than the file name is filled in.
  if (state.filePath.empty()) return inspection;
  const std::unique_ptr<FileStream> file = FileStream::Open(state.filePath);
  // A file that opens but is not recognised is marked Unrecognised; one that cannot be opened
  // keeps the inspection's default kind.
  if (file && RecognizeFormat(*file) == ImageFormat::None) inspection.kind = FrameInspection::Kind::Unrecognised;
  return inspection;
}

}  // namespace

FrameInspection InspectFrameOnShow(const ViewerState& state) {
  // Any state without a frame set on show, such as a cancelled dialog or an unrecognised file, is
  // described without decoding.
  if (state.fileOpen != 1) return InspectUnshown(state);
  const FrameSet& set = state.frames;
  FrameInspection inspection;
  inspection.kind = FrameInspection::Kind::Frame;
  inspection.fileName = FileNameOf(state.filePath);
  inspection.video = set.video;
  inspection.frameIndex = state.currentFrame;
  inspection.frameCount = FrameCountOf(set);
  inspection.hasFrame = state.currentFrame >= 0 && state.currentFrame < inspection.frameCount;
  inspection.palette = set.palette;
  const std::unique_ptr<FileStream> file = OwnStreamOn(state);
  if (!file) return inspection;
  // A set changed in memory is described by what its frames' decodes meet,
  // not by where a file would hold them.
  const bool changed = state.editedPieces != nullptr && !state.editedAsOpened;
  inspection.fileUnread = FileHeaderUnreadBytes(*file, set);
  if (!inspection.hasFrame) {
    // Without a frame, a changed set reports no problems, and a file reports its file-wide ones.
    inspection.problems = changed ? ProblemWords{} : DescribeProblems(set, {});
    return inspection;
  }
  inspection.frame = FrameOf(set, state.currentFrame);
  inspection.frameUnread = FrameHeaderUnreadBytes(*file, set, state.currentFrame);
  MeasureFrame(*file, inspection, set, changed);
  return inspection;
}

std::vector<std::string> InspectionLines(const FrameInspection& inspection) {
  using Kind = FrameInspection::Kind;
  if (inspection.kind == Kind::NoFile) return {"No file on show."};
  std::vector<std::string> lines{"File: " + inspection.fileName};
  if (inspection.kind == Kind::Unrecognised) {
    lines.push_back("Not a TBF, TGP or TAF file: nothing of it is shown.");
    return lines;
  }
  if (inspection.hasFrame) {
    const FrameEntry& frame = inspection.frame;
    lines.push_back("Frame: " + std::to_string(inspection.frameIndex) + " of " + std::to_string(inspection.frameCount) +
                    " (counted from 0)");
    lines.push_back("Size: " + std::to_string(frame.width) + " x " + std::to_string(frame.height));
    lines.push_back(std::string("Pixels: ") + ColourWords(inspection.video) + ", " +
                    CodingWords(inspection.video, frame.pakFlag) + " (pakFlag " + std::to_string(frame.pakFlag) + ")");
  } else {
    lines.push_back("Frame: none (the frame table has no frame " + std::to_string(inspection.frameIndex) + ")");
  }
  lines.push_back("Unread file header bytes: " + UnreadText(inspection.fileUnread));
  if (inspection.hasFrame) lines.push_back("Unread frame header bytes: " + UnreadText(inspection.frameUnread));
  const ProblemWords& problems = inspection.problems;
  for (const std::string& text : problems.file) lines.push_back("Problem: " + text);
  for (const std::vector<std::string>& frame : problems.frames) {
    for (const std::string& text : frame) {
      lines.push_back("Problem: frame " + std::to_string(inspection.frameIndex) + ": " + text);
    }
  }
  // "Problems: none" appears only when there is no file problem and the first frame's list is
  // empty.
  if (problems.file.empty() && (problems.frames.empty() || problems.frames.front().empty())) {
    lines.push_back("Problems: none");
  }
  return lines;
}

std::string PixelWords(const FrameInspection& inspection, int x, int y) {
  const FrameEntry& frame = inspection.frame;
  // Outside the frame, or with no stored values, the answer is empty; x equal to the width is
  // already outside.
  if (!inspection.hasFrame || inspection.stored.empty() || x < 0 || y < 0 || x >= frame.width || y >= frame.height) {
    return {};
  }
  // Row-major order: x 3, y 2 in a 10-wide frame is pixel 23, and its 16-bit word is bytes 46 and
  // 47, low byte first.
  const std::size_t at = std::size_t(y) * std::size_t(frame.width) + std::size_t(x);
  const std::uint8_t* pixels = inspection.stored.data();
  const std::string place = "x " + std::to_string(x) + ", y " + std::to_string(y) + ": ";
  if (inspection.video == kVideo8) return place + PaletteEntryWords(inspection.palette, pixels[at]);
  const auto word = std::uint16_t(pixels[2 * at] | (pixels[2 * at + 1] << 8));
  char stored[24];
  std::snprintf(stored, sizeof stored, "stored 0x%04X; ", unsigned(word));
  return place + stored + ColourText(WordToTrueColour(word));
}

std::string PaletteEntryWords(const Palette& palette, int index) {
  // Each entry is three bytes (red, green, blue), so index 5 reads bytes 15, 16 and 17.
  if (index < 0 || index > 255) return {};
  const std::size_t base = std::size_t(index) * 3;
  return "index " + std::to_string(index) + " (red " + std::to_string(palette[base]) + ", green " +
         std::to_string(palette[base + 1]) + ", blue " + std::to_string(palette[base + 2]) + "); " +
         ColourText(PaletteEntryToTrueColour(palette, std::uint8_t(index)));
}

}  // namespace noxa
