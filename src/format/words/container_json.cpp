/*
 * Writes a ContainerInfo as JSON through JsonWriter. It covers the file's object, each frame's
 * object, the problem lists, and the header bytes no decoder reads, each run with its offsets and
 * hex. Keys are written in alphabetical order by hand. Colour, frameCount, frames, unreadBytes and
 * video are written only for a recognised container.
 */
#include "format/words/container_json.h"

#include "format/containers/unread_header_bytes.h"
#include "format/words/plain_words.h"

namespace noxa {
namespace {

void WriteProblems(JsonWriter& json, const std::vector<std::string>& problems) {
  json.BeginArray();
  for (const std::string& p : problems) json.String(p);
  json.End();
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // Each byte becomes two lowercase digits, high nibble first: 0x3c gives "3c".
  for (const std::uint8_t b : bytes) hex += {kDigits[b >> 4], kDigits[b & 15]};
  return hex;
}

// Runs of bytes no decoder reads, each where it lies and as hex digits.
void WriteUnread(JsonWriter& json, const std::vector<UnreadBytes>& runs) {
  json.BeginArray();
  for (const UnreadBytes& run : runs) {
    json.BeginObject();
    json.Key("fileOffset").Number(run.fileOffset);
    json.Key("headerOffset").Number(run.headerOffset);
    json.Key("hex").String(Hex(run.bytes));
    json.End();
  }
  json.End();
}

// The file header's unread bytes, and a VIDEO 16 TAF's palette, which its
// decoder never reads either.
std::vector<UnreadBytes> FileUnread(const ContainerInfo& info) {
  std::vector<UnreadBytes> runs = FileHeaderUnreadBytes(*info.file, info.set);
  // The palette is read only when the seek succeeds. Read's count trims the vector, so a file cut
  // inside the palette gives a shorter run, and one ending before it gives none.
  if (info.set.container == ImageFormat::Taf && info.set.video != kVideo8 && info.file->Seek(kTafPaletteOffset)) {
    // The palette's place serves as both its file offset and its header offset.
    UnreadBytes palette{kTafPaletteOffset, int(kTafPaletteOffset), std::vector<std::uint8_t>(sizeof(Palette))};
    palette.bytes.resize(info.file->Read(palette.bytes.data(), palette.bytes.size()));
    if (!palette.bytes.empty()) runs.push_back(std::move(palette));
  }
  return runs;
}

}  // namespace

// info.file must be open, because the frame's unread header bytes are read from the file and not
// from the model.
void WriteFrameJson(JsonWriter& json, const ContainerInfo& info, int index) {
  const FrameInfo& f = info.frames[std::size_t(index)];
  json.BeginObject();
  json.Key("coding").String(CodingWords(info.set.video, f.entry.pakFlag));
  json.Key("height").Number(f.entry.height);
  json.Key("index").Number(index);
  json.Key("noDecoder").Bool(f.stream.noDecoder);
  json.Key("offset").Number(f.entry.dataOffset);
  json.Key("pakFlag").Number(f.entry.pakFlag);
  json.Key("problems");
  WriteProblems(json, f.problems);
  json.Key("runCut").Bool(f.stream.runCut);
  json.Key("streamBytes").Number(f.stream.bytesRead);
  json.Key("streamEndedEarly").Bool(f.stream.endedEarly);
  json.Key("streamOutsideFile").Bool(f.stream.streamOutsideFile);
  json.Key("unreadBytes");
  WriteUnread(json, FrameHeaderUnreadBytes(*info.file, info.set, index));
  json.Key("width").Number(f.entry.width);
  json.End();
}

void WriteContainerJson(JsonWriter& json, const ContainerInfo& info, FrameRows rows) {
  const bool recognised = info.set.container != ImageFormat::None;
  json.BeginObject();
  if (recognised) json.Key("colour").String(ColourWords(info.set.video));
  json.Key("container").String(FormatName(info.set.container));
  json.Key("damaged").Bool(info.Damaged());
  json.Key("file").String(info.path);
  if (recognised) {
    // A TBF always reports one frame, whatever numFrames holds.
    json.Key("frameCount").Number(info.set.container == ImageFormat::Tbf ? 1 : info.set.numFrames);
    if (rows == FrameRows::Written) {
      json.Key("frames").BeginArray();
      for (std::size_t i = 0; i < info.frames.size(); ++i) WriteFrameJson(json, info, int(i));
      json.End();
    }
  }
  json.Key("problems");
  WriteProblems(json, info.problems);
  if (recognised) {
    json.Key("unreadBytes");
    // These bytes are read from the file again at write time and are not kept in the
    // ContainerInfo.
    WriteUnread(json, FileUnread(info));
    json.Key("video").Number(info.set.video);
  }
  json.End();
}

std::string ContainerJson(const ContainerInfo& info) {
  // QtIndented layout, so the text matches what noxatool prints.
  JsonWriter json(JsonLayout::QtIndented);
  WriteContainerJson(json, info);
  return json.Text();
}

}  // namespace noxa
