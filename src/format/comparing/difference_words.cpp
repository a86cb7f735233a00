/*
 * Turns a FrameSetDifference into readable lines and into JSON holding the same facts.
 * DifferenceLines writes the file-wide facts in a fixed order and hands each FrameChange to
 * FrameLine. WriteDifferenceJson writes each side through WriteSide and each frame's table row
 * through WriteRow. Coding names always come from CodingWords with the video kind of the side the
 * row belongs to, because one pakFlag can mean different codings under different video kinds.
 */
#include "format/comparing/difference_words.h"

#include <cstdio>

#include "format/words/plain_words.h"

namespace noxa {
namespace {

std::string Size(const FrameEntry& row) { return std::to_string(row.width) + " x " + std::to_string(row.height); }

// Lowercase two-digit hex with one space between bytes; for example {0x0A, 0xFF} gives "0a ff",
// and no bytes give an empty string.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Two hex digits and the terminating null, which is all snprintf writes for one byte with
  // "%02x".
  char two[4];
  for (const std::uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    if (!text.empty()) text += ' ';
    text += two;
  }
  return text;
}

// A header run that exists on only one side has no bytes on the other, and "nothing" reads better
// there than an empty hex string.
std::string HexOrNothing(const std::vector<std::uint8_t>& bytes) { return bytes.empty() ? "nothing" : Hex(bytes); }

// A count of zero means the frame's stored bytes differ while its pixels do not. Otherwise the box
// comes from ComparePixels; for example 3 pixels inside a 2 x 2 box whose corner is (1, 5) end in
// "differ, in 2 x 2 at (1, 5)".
std::string PixelWords(const PixelChange& pixels) {
  if (pixels.count == 0) return "the same pixels";
  return Counted(pixels.count, "pixel") + (pixels.count == 1 ? " differs, in " : " differ, in ") +
         std::to_string(pixels.width) + " x " + std::to_string(pixels.height) + " at (" + std::to_string(pixels.left) +
         ", " + std::to_string(pixels.top) + ")";
}

// Added and Removed frames have only one side, so their line gives just that side's size and
// coding. Moved and Changed frames collect the facts that differ; the first is joined with ": "
// and the rest with "; ", as in "frame 4 (now 5): size 2 x 2 -> 3 x 3; the same pixels".
std::string FrameLine(const FrameSetDifference& d, const FrameChange& c) {
  switch (c.kind) {
    case FrameChangeKind::Added:
      return "frame " + std::to_string(c.after) + " added: " + Size(c.now) + ", " +
             CodingWords(d.videoNow, c.now.pakFlag);
    case FrameChangeKind::Removed:
      return "frame " + std::to_string(c.before) + " removed: " + Size(c.was) + ", " +
             CodingWords(d.videoWas, c.was.pakFlag);
    case FrameChangeKind::Moved:
    case FrameChangeKind::Changed: break;
  }
  std::string line = "frame " + std::to_string(c.before);
  if (c.kind == FrameChangeKind::Moved) {
    line += " moved to " + std::to_string(c.after);
  } else if (c.after != c.before) {
    line += " (now " + std::to_string(c.after) + ")";
  }
  std::vector<std::string> parts;
  if (c.was.width != c.now.width || c.was.height != c.now.height)
    parts.push_back("size " + Size(c.was) + " -> " + Size(c.now));
  // A coding change already explains why the stored bytes differ. Without one, stored bytes that
  // differ while no pixel does get "stored otherwise", so the line still says why the frame is
  // listed.
  if (c.codingChanged) {
    parts.push_back(std::string(CodingWords(d.videoWas, c.was.pakFlag)) + " -> " +
                    CodingWords(d.videoNow, c.now.pakFlag));
  } else if (c.storedDiffers && c.pixels.count == 0) {
    parts.push_back("stored otherwise");
  }
  if (c.storedDiffers) parts.push_back(PixelWords(c.pixels));
  // Same-kind pairs from the stored-bytes alignment are listed only when this is true, so for them
  // this is the only part.
  if (c.headerBytesChanged) parts.push_back("its header's unread bytes changed");
  for (std::size_t i = 0; i < parts.size(); ++i) line += (i == 0 ? ": " : "; ") + parts[i];
  return line;
}

const char* KindName(FrameChangeKind kind) {
  switch (kind) {
    case FrameChangeKind::Changed: return "changed";
    case FrameChangeKind::Moved: return "moved";
    case FrameChangeKind::Added: return "added";
    case FrameChangeKind::Removed: return "removed";
  }
  // Reached only by a value outside the four enumerators, since every case above returns.
  return "";
}

std::string OutsideWords(const OutsideBytes& outside) {
  return Counted(outside.count, "byte") + " in " + Counted(outside.runs, "run");
}

// Writes one side as {container, video, frameCount, outsideBytes {count, runs, crc32}, problems
// [...]}. Each End closes the innermost open object or array, so the order of the Ends matters.
void WriteSide(JsonWriter& json, ImageFormat kind, int video, int frames, const OutsideBytes& outside,
               const std::vector<std::string>& damage) {
  json.BeginObject()
      .Key("container")
      .String(FormatName(kind))
      .Key("video")
      .Number(video)
      .Key("frameCount")
      .Number(frames);
  json.Key("outsideBytes").BeginObject().Key("count").Number(outside.count).Key("runs").Number(outside.runs);
  // This End closes outsideBytes, so problems becomes a key of the side object.
  json.Key("crc32").String(Hex8(outside.crc32)).End();
  json.Key("problems").BeginArray();
  for (const std::string& line : damage) json.String(line);
  // The first End closes the problems array and the second closes the side object.
  json.End().End();
}

void WriteRow(JsonWriter& json, const FrameEntry& row, int video) {
  json.BeginObject().Key("width").Number(row.width).Key("height").Number(row.height);
  json.Key("pakFlag").Number(row.pakFlag).Key("coding").String(CodingWords(video, row.pakFlag)).End();
}

}  // namespace

// Each file's damage comes first, then container, video and frame count, then one line per frame
// in the sorted order of d.frames, then palette, file header, outside bytes, and finally a
// layout-only note.
std::vector<std::string> DifferenceLines(const FrameSetDifference& d) {
  std::vector<std::string> lines;
  for (const std::string& damage : d.damageWas) lines.push_back("was: " + damage);
  for (const std::string& damage : d.damageNow) lines.push_back("now: " + damage);
  if (d.kindWas != d.kindNow)
    lines.push_back(std::string("container: ") + FormatName(d.kindWas) + " -> " + FormatName(d.kindNow));
  if (d.videoWas != d.videoNow) {
    lines.push_back("VIDEO: " + std::to_string(d.videoWas) + " (" + ColourWords(d.videoWas) + ") -> " +
                    std::to_string(d.videoNow) + " (" + ColourWords(d.videoNow) + ")");
  }
  if (d.framesWas != d.framesNow)
    lines.push_back("frames: " + std::to_string(d.framesWas) + " -> " + std::to_string(d.framesNow));
  for (const FrameChange& change : d.frames) lines.push_back(FrameLine(d, change));
  if (!d.paletteEntries.empty()) {
    lines.push_back("palette: " + Counted(std::int64_t(d.paletteEntries.size()), "entry", "entries") +
                    " changed: " + NumberRuns(d.paletteEntries));
  }
  for (const HeaderBytesChange& change : d.fileHeaderBytes) {
    // Once both runs together pass 64 bytes, only the count of the old run's bytes is given
    // instead of the full hex.
    lines.push_back("file header's unread bytes at " + std::to_string(change.headerOffset) + ": " +
                    (change.was.size() + change.now.size() > 64
                         ? Counted(std::int64_t(change.was.size()), "byte") + " changed"
                         : HexOrNothing(change.was) + " -> " + HexOrNothing(change.now)));
  }
  // With equal count and run totals, the difference can lie only in the checksum, so ", other
  // bytes" points at the content.
  if (d.outsideWas != d.outsideNow) {
    lines.push_back(
        "bytes outside frames: " + OutsideWords(d.outsideWas) + " -> " + OutsideWords(d.outsideNow) +
        (d.outsideWas.count == d.outsideNow.count && d.outsideWas.runs == d.outsideNow.runs ? ", other bytes" : ""));
  }
  // SameFacts leaves out bytesDiffer, so this line appears only when every other fact agrees but
  // the files are still not byte for byte equal.
  if (d.SameFacts() && d.bytesDiffer) lines.push_back("the same frames and bytes, laid out otherwise in the file");
  return lines;
}

// A frame index of -1 means that side is missing, so "was" and "now" are written only for the
// sides that exist. The comparison fields are written only for paired frames. Hex of an empty run
// is written as "" here, where the text lines write "nothing".
void WriteDifferenceJson(JsonWriter& json, const FrameSetDifference& d) {
  json.BeginObject().Key("same").Bool(d.Same());
  json.Key("was");
  WriteSide(json, d.kindWas, d.videoWas, d.framesWas, d.outsideWas, d.damageWas);
  json.Key("now");
  WriteSide(json, d.kindNow, d.videoNow, d.framesNow, d.outsideNow, d.damageNow);
  json.Key("frames").BeginArray();
  for (const FrameChange& c : d.frames) {
    json.BeginObject().Key("change").String(KindName(c.kind));
    if (c.before >= 0) {
      json.Key("was").Number(c.before).Key("wasFrame");
      WriteRow(json, c.was, d.videoWas);
    }
    if (c.after >= 0) {
      json.Key("now").Number(c.after).Key("nowFrame");
      WriteRow(json, c.now, d.videoNow);
    }
    if (c.before >= 0 && c.after >= 0) {
      json.Key("storedDiffers").Bool(c.storedDiffers).Key("codingChanged").Bool(c.codingChanged);
      json.Key("pixelsDiffering").Number(c.pixels.count);
      json.Key("box").BeginObject().Key("left").Number(c.pixels.left).Key("top").Number(c.pixels.top);
      json.Key("width").Number(c.pixels.width).Key("height").Number(c.pixels.height).End();
      json.Key("headerBytesChanged").Bool(c.headerBytesChanged);
    }
    json.End();
  }
  json.End();
  json.Key("paletteEntries").BeginArray();
  for (const int entry : d.paletteEntries) json.Number(entry);
  json.End();
  json.Key("fileHeaderBytes").BeginArray();
  for (const HeaderBytesChange& change : d.fileHeaderBytes) {
    json.BeginObject().Key("headerOffset").Number(change.headerOffset).Key("was").String(Hex(change.was));
    json.Key("now").String(Hex(change.now)).End();
  }
  json.End();
  json.Key("bytesDiffer").Bool(d.bytesDiffer).End();
}

}  // namespace noxa
