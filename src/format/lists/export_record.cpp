/*
 * Records which frames were exported from a container, each keyed by a CRC-32 of its header fields
 * and stored bytes, writes and reads that record as JSON, and later finds those frames again in a
 * file that may have changed. MakeExportRecord and FrameChecksums both hash through FrameChecksum,
 * so a record's checksums and the file's current ones compare directly. Both builders of a record
 * leave its frames sorted and unique by number, which the binary search in RecordedChecksum relies
 * on. FindExportedFrames matches each wanted frame first at its own index, then by a checksum that
 * exactly one current frame holds.
 */
#include "format/lists/export_record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <unordered_map>

#include "format/containers/frame_table.h"
#include "format/words/json_reader.h"
#include "format/words/json_writer.h"
#include "format/words/plain_words.h"

namespace noxa {
namespace {

// One entry per byte value, built at compile time; each is that byte put through eight
// shift-and-xor steps.
constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

// Only exactly eight hex digits pass: "1a2b3c4d" parses, while "1a2b3c" is too short and
// "1a2b3c4g" stops early, so both give nothing.
std::optional<std::uint32_t> FromHex8(const std::string& text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 8 || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Accepts only non-negative whole numbers up to `most`; 3.5, -1 or a non-number give nothing.
std::optional<std::int64_t> WholeNumber(const JsonValue& value, double most) {
  if (value.kind != JsonValue::Kind::Number || value.number < 0 || value.number > most ||
      std::floor(value.number) != value.number) {
    return std::nullopt;
  }
  return std::int64_t(value.number);
}

// These order and compare by frame number alone, for the sort, unique and adjacent_find steps
// below.
bool ByNumber(const ExportedFrame& a, const ExportedFrame& b) { return a.frame < b.frame; }
bool SameNumber(const ExportedFrame& a, const ExportedFrame& b) { return a.frame == b.frame; }

}  // namespace

// For example, dir/list.txt gives dir/list.source.json.
std::filesystem::path ExportRecordPath(const std::filesystem::path& listPath) {
  return listPath.parent_path() / (listPath.stem().string() + ".source.json");
}

std::uint32_t Crc32(const void* bytes, std::size_t size, std::uint32_t crc) {
  const auto* at = static_cast<const std::uint8_t*>(bytes);
  // The value is inverted on entry and on exit, so passing an earlier result back as `crc`
  // continues one checksum over more bytes, as FrameChecksum does chunk by chunk.
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = kCrcTable[(crc ^ at[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t FrameChecksum(FileStream& file, const FrameEntry& row, const DecodeReport& stream) {
  std::array<std::uint8_t, 6> header{};
  // The three fields go in as little-endian byte pairs, so a pakFlag of -1 becomes FF FF; a change
  // of flag or size changes the checksum even when the stored bytes do not.
  const std::array<std::int16_t, 3> fields{row.pakFlag, row.width, row.height};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    header[2 * i] = std::uint8_t(std::uint16_t(fields[i]) & 0xFF);
    header[2 * i + 1] = std::uint8_t(std::uint16_t(fields[i]) >> 8);
  }
  std::uint32_t crc = Crc32(header.data(), header.size());
  // When the stream lies outside the file, read nothing or cannot be sought to, the checksum
  // covers the header alone.
  if (stream.streamOutsideFile || stream.bytesRead <= 0 || !file.Seek(row.dataOffset)) return crc;
  std::array<std::uint8_t, 16384> chunk;  // filled by each read before it is used
  // Reads at most 16 KB at a time until bytesRead is used up; a short read of zero ends the loop
  // and keeps what was hashed.
  for (std::int64_t left = stream.bytesRead; left > 0;) {
    const std::size_t got = file.Read(chunk.data(), std::size_t(std::min<std::int64_t>(left, chunk.size())));
    if (got == 0) break;
    crc = Crc32(chunk.data(), got, crc);
    left -= std::int64_t(got);
  }
  return crc;
}

std::vector<std::uint32_t> FrameChecksums(ContainerInfo& info) {
  std::vector<std::uint32_t> checksums;
  // Without an open file the list is empty rather than one entry per frame.
  if (!info.file) return checksums;
  checksums.reserve(info.frames.size());
  for (const FrameInfo& frame : info.frames) checksums.push_back(FrameChecksum(*info.file, frame.entry, frame.stream));
  return checksums;
}

ExportRecord MakeExportRecord(ContainerInfo& info, std::string_view sourceName, std::span<const int> frames) {
  ExportRecord record{std::string(sourceName), info.file ? info.file->Size() : 0, {}};
  record.frames.reserve(frames.size());
  for (const int index : frames) {
    // A missing file or an index out of range is skipped without a note.
    if (!info.file || index < 0 || std::size_t(index) >= info.frames.size()) continue;
    const FrameInfo& frame = info.frames[std::size_t(index)];
    record.frames.push_back({index, FrameChecksum(*info.file, frame.entry, frame.stream)});
  }
  std::sort(record.frames.begin(), record.frames.end(), ByNumber);
  // Sorting first puts repeated requests for one frame side by side, so unique leaves a single
  // entry for each.
  record.frames.erase(std::unique(record.frames.begin(), record.frames.end(), SameNumber), record.frames.end());
  return record;
}

std::string ExportRecordJson(const ExportRecord& record) {
  JsonWriter json;
  // The record is written as one object holding source, size and an array of frame and crc32
  // pairs.
  json.BeginObject().Key("source").String(record.source).Key("size").Number(record.size).Key("frames").BeginArray();
  for (const ExportedFrame& frame : record.frames) {
    json.BeginObject().Key("frame").Number(frame.frame).Key("crc32").String(Hex8(frame.crc32)).End();
  }
  json.End().End();
  return json.Text();
}

std::optional<ExportRecord> ReadExportRecordJson(std::string_view json, std::string& error) {
  const std::optional<JsonValue> document = ReadJson(json, error);
  if (!document) return std::nullopt;
  const JsonValue& frames = (*document)["frames"];
  // 2^53 is the largest bound under which a double still holds every whole number exactly.
  const auto size = WholeNumber((*document)["size"], 9007199254740992.0);
  if (!document->IsObject() || !(*document)["source"].IsString() || !size || !frames.IsArray()) {
    error = "not an export's record (it needs \"source\", \"size\" and \"frames\")";
    return std::nullopt;
  }
  ExportRecord record{(*document)["source"].text, *size, {}};
  for (const JsonValue& row : frames.items) {
    // Frame numbers are bounded by kMaxFrames, so the int conversion below cannot overflow.
    const auto frame = WholeNumber(row["frame"], kMaxFrames);
    const auto crc = row["crc32"].IsString() ? FromHex8(row["crc32"].text) : std::nullopt;
    if (!frame || !crc) {
      error = "not an export's record (entry " + std::to_string(record.frames.size()) +
              " of its frames has no \"frame\" number or \"crc32\" of 8 hex digits)";
      return std::nullopt;
    }
    record.frames.push_back({int(*frame), *crc});
  }
  // Sorting puts equal numbers next to each other, so one adjacent_find spots a frame named twice,
  // and it leaves the order that RecordedChecksum searches.
  std::sort(record.frames.begin(), record.frames.end(), ByNumber);
  const auto twice = std::adjacent_find(record.frames.begin(), record.frames.end(), SameNumber);
  if (twice != record.frames.end()) {
    error = "not an export's record (it names frame " + std::to_string(twice->frame) + " twice)";
    return std::nullopt;
  }
  return record;
}

std::optional<std::uint32_t> RecordedChecksum(const ExportRecord& record, int frame) {
  // This binary search needs record.frames sorted by number, as both builders leave it.
  const auto found =
      std::lower_bound(record.frames.begin(), record.frames.end(), frame,
                       [](const ExportedFrame& exported, int number) { return exported.frame < number; });
  if (found == record.frames.end() || found->frame != frame) return std::nullopt;
  return found->crc32;
}

FoundFrames FindExportedFrames(const ExportRecord& record, std::span<const int> wanted,
                               std::span<const std::uint32_t> now) {
  FoundFrames found;
  // An ordered map, so the clash refusals are listed by current frame number.
  std::map<int, std::vector<int>> takenBy;  // a frame of the file, and the exported frames found there
  std::unordered_map<std::uint32_t, std::vector<int>> holding;  // a checksum, and the frames that now have it
  for (std::size_t i = 0; i < now.size(); ++i) holding[now[i]].push_back(int(i));
  for (const int frame : wanted) {
    const std::optional<std::uint32_t> crc = RecordedChecksum(record, frame);
    if (!crc) {
      found.refusals.push_back("frame " + std::to_string(frame) + " is not in the export's record");
      continue;
    }
    // A frame whose own index still holds its recorded checksum is found in place and is not
    // looked up by checksum.
    if (frame >= 0 && std::size_t(frame) < now.size() && now[std::size_t(frame)] == *crc) {
      found.at.push_back(frame);
      takenBy[frame].push_back(frame);
      continue;
    }
    // Set for a moved frame and for a lost one alike, but not for a frame missing from the record.
    found.inPlace = false;
    static const std::vector<int> none;
    const auto held = holding.find(*crc);
    const std::vector<int>& holders = held == holding.end() ? none : held->second;
    const std::string exported = "frame " + std::to_string(frame) + " of the export";
    // No current frame holds the bytes, or several do; only a single holder counts as a move.
    if (holders.empty()) {
      found.refusals.push_back(exported + " is in it no more (changed or deleted since the export)");
    } else if (holders.size() > 1) {
      found.refusals.push_back(exported + " moved, and " + FrameNumbersText(holders) +
                               " hold its bytes alike: which one it is cannot be told");
    } else {
      found.at.push_back(holders.front());
      takenBy[holders.front()].push_back(frame);
      found.moved.push_back(exported + " is now frame " + std::to_string(holders.front()));
    }
  }
  // Two exported frames can land on one current frame: if exported 3 and 7 held equal bytes and 3
  // has since changed, 7 is found in place and 3 moves to 7, so both are refused here.
  for (const auto& [at, frames] : takenBy) {
    if (frames.size() < 2) continue;
    found.refusals.push_back(FrameNumbersText(frames) +
                             " of the export hold the same bytes and are all found at frame " + std::to_string(at) +
                             " alone: which one it is cannot be told");
  }
  // Any refusal clears every match and move, so a caller gets all the frames or none; inPlace
  // keeps its value.
  if (!found.refusals.empty()) found.at.clear(), found.moved.clear();
  return found;
}

}  // namespace noxa
