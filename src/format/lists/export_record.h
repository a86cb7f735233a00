#pragma once
// The record an export leaves beside its list file: the file the frames came
// from (its name and size) and a checksum of each exported frame's stored
// bytes. Packing the list back reads it to tell whether the file still holds
// those frames where they were, to find a frame that moved and to refuse one
// that changed, so that a picture never replaces another frame than the one
// it was exported from. The list file stays as the viewer has always written
// it; the record is a JSON file of ours:
//
//   {
//     "source": "st.tgp",
//     "size": 12345,
//     "frames": [
//       {
//         "frame": 3,
//         "crc32": "0a1b2c3d"
//       }
//     ]
//   }
//
// Standard library only: noxatool's export and the page's ZIP of frames
// write the same record, and pack reads it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/words/container_info.h"

namespace noxa {

struct ExportedFrame {
  int frame = 0;  // its number in the file when it was exported
  std::uint32_t crc32 = 0;
  friend bool operator==(const ExportedFrame&, const ExportedFrame&) = default;
};

struct ExportRecord {
  std::string source;  // the file's name, without its folder
  std::int64_t size = 0;
  std::vector<ExportedFrame> frames;  // by frame number, each once
  friend bool operator==(const ExportRecord&, const ExportRecord&) = default;
};

// The record of the list at `listPath`: beside it, its name's stem and
// ".source.json" ("list.txt" has "list.source.json").
std::filesystem::path ExportRecordPath(const std::filesystem::path& listPath);

// The CRC-32 (as ZIP and PNG compute it) of `size` bytes, continuing `crc`.
std::uint32_t Crc32(const void* bytes, std::size_t size, std::uint32_t crc = 0);

// A frame's checksum: the CRC-32 of its stored bytes, its pakFlag, width
// and height as three 16-bit little-endian words and then its pixel stream
// as the file stores it, from its start to the word or pair that ends the
// frame (as far as the decoder read). A frame moved within its file, or
// kept by an edit of others, keeps its checksum; one coded again does not.
std::uint32_t FrameChecksum(FileStream& file, const FrameEntry& row, const DecodeReport& stream);

// Every frame's checksum, in frame order.
std::vector<std::uint32_t> FrameChecksums(ContainerInfo& info);

// The record of the frames `frames` of `info`, named `sourceName`.
ExportRecord MakeExportRecord(ContainerInfo& info, std::string_view sourceName, std::span<const int> frames);

std::string ExportRecordJson(const ExportRecord& record);
// Nothing, with `error` one line, for a text that is no such record.
std::optional<ExportRecord> ReadExportRecordJson(std::string_view json, std::string& error);

// Where the exported frames `wanted` (numbers the record holds) stand in a
// file whose frames now have the checksums `now`. A frame is found at its
// own number when its checksum is there, else at the one frame that has it;
// a checksum that several frames share, none at the frame's own number, or
// two frames found at one place, is refused, as is a frame that no frame
// matches (changed, or deleted).
struct FoundFrames {
  std::vector<int> at;                // for each of `wanted`, the frame it now is; empty when refused
  std::vector<std::string> moved;     // "frame 3 of the export is now frame 0", one line each
  std::vector<std::string> refusals;  // one line each; empty when every frame was found
  bool inPlace = true;                // every frame found at its own number
};
FoundFrames FindExportedFrames(const ExportRecord& record, std::span<const int> wanted,
                               std::span<const std::uint32_t> now);

// The record's checksum of frame `frame`, or nothing when it holds no such frame.
std::optional<std::uint32_t> RecordedChecksum(const ExportRecord& record, int frame);

}  // namespace noxa
