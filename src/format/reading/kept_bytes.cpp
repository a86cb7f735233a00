#include "format/reading/kept_bytes.h"
#include "format/reading/frame_set_reader.h"

#include <algorithm>

#include "format/containers/unread_header_bytes.h"

namespace noxa {
namespace {

// Each run of `from` goes where the run of the same place in its header lies
// in the packed file.
std::size_t CopyRuns(const std::vector<UnreadBytes>& from, const std::vector<UnreadBytes>& to,
                     std::vector<std::uint8_t>& packed) {
  std::size_t copied = 0;
  for (const UnreadBytes& run : from) {
    const auto target =
        std::find_if(to.begin(), to.end(), [&](const UnreadBytes& t) { return t.headerOffset == run.headerOffset; });
    if (target == to.end()) continue;
    const std::size_t count = std::min(run.bytes.size(), target->bytes.size());
    std::copy_n(run.bytes.begin(), count, packed.begin() + target->fileOffset);
    copied += count;
  }
  return copied;
}

}  // namespace

std::size_t KeepUnreadBytes(std::vector<std::uint8_t>& packed, FileStream& source, const FrameSet& sourceSet) {
  const auto packedFile = FileStream::FromBytes(packed);
  const FrameSet packedSet = ReadFrameSet(*packedFile);
  if (packedSet.container != sourceSet.container || packedSet.container == ImageFormat::None) return 0;
  // Every run is found in both files before any byte is copied: the packed
  // file's runs are read from its own bytes.
  std::vector<std::pair<std::vector<UnreadBytes>, std::vector<UnreadBytes>>> pairs;
  pairs.emplace_back(FileHeaderUnreadBytes(source, sourceSet), FileHeaderUnreadBytes(*packedFile, packedSet));
  const int frames = std::min(FrameCountOf(sourceSet), FrameCountOf(packedSet));
  for (int i = 0; i < frames; ++i) {
    pairs.emplace_back(FrameHeaderUnreadBytes(source, sourceSet, i), FrameHeaderUnreadBytes(*packedFile, packedSet, i));
  }
  std::size_t copied = 0;
  for (const auto& [from, to] : pairs) copied += CopyRuns(from, to, packed);
  // The reader leaves a palette it does not use unread, so it is taken from
  // the source's bytes.
  if (packedSet.container == ImageFormat::Taf && packedSet.video != kVideo8 && sourceSet.video != kVideo8 &&
      packed.size() >= std::size_t(kTafPaletteOffset) + sizeof(Palette) && source.Seek(kTafPaletteOffset)) {
    copied += source.Read(packed.data() + kTafPaletteOffset, sizeof(Palette));
  }
  return copied;
}

}  // namespace noxa
