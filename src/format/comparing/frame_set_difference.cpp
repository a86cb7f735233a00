/*
 * Compares two opened containers and collects what differs into a FrameSetDifference. Frames are
 * first paired by a hash of their stored bytes. The gaps between those pairs are then paired by a
 * checksum of decoded pixels, leftover frames are matched anywhere as moved, and whatever is still
 * unpaired in each gap is paired in order as changed or else listed as removed or added.
 * PixelCache decodes frames on demand and keeps only their keys. After the frames, the palette,
 * the file header's unread bytes, the bytes outside every known structure, and the whole-file
 * equality are compared.
 */
#include "format/comparing/frame_set_difference.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "format/comparing/sequence_alignment.h"
#include "format/decoding/frame_decode.h"
#include "format/lists/export_record.h"
#include "format/words/plain_words.h"

namespace noxa {
namespace {

// A key of a checksum and a length: two frames of one key are taken as
// equal for aligning, and their pixels then say whether they are.
std::uint64_t Key(std::uint32_t crc, std::int64_t length) { return (std::uint64_t(crc) << 32) | std::uint32_t(length); }

// A 64-bit hash of bytes, eight at a time: keys for aligning, where the
// CRC-32 of the stored bytes would be slower and collide sooner.
class BytesHash {
 public:
  // Whole 8-byte words are mixed directly only while no partial word is pending. Other bytes are
  // gathered low byte first into tail_, and tail_ is mixed once it holds 8. For example, adding 10
  // bytes mixes one word and leaves 2 pending, and a following call of 6 bytes completes and mixes
  // that word.
  void Add(const std::uint8_t* bytes, std::size_t size) {
    std::size_t i = 0;
    for (; pending_ == 0 && i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, 8);
      Mix(word);
    }
    for (; i < size; ++i) {
      tail_ |= std::uint64_t(bytes[i]) << (8 * pending_);
      if (++pending_ == 8) {
        Mix(tail_);
        tail_ = 0;
        pending_ = 0;
      }
    }
    length_ += size;
  }
  // Bytes still pending in tail_ and the total length are folded in here. Without that, trailing
  // bytes that never completed a word would not count, and inputs of different lengths could share
  // a value.
  std::uint64_t Value() const {
    std::uint64_t h = state_ ^ tail_ ^ (length_ * 0xD6E8FEB86659FD93ull);
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return h ^ (h >> 32);
  }

 private:
  void Mix(std::uint64_t word) {
    state_ = (state_ ^ word) * 0x9E3779B97F4A7C15ull;
    state_ ^= state_ >> 29;
  }
  // length_ counts every byte added; pending_ counts the bytes in tail_, from 0 to 7.
  std::uint64_t state_ = 0x243F6A8885A308D3ull, tail_ = 0, length_ = 0;
  unsigned pending_ = 0;
};

// The key of a frame's stored bytes: its pakFlag, width and height and its
// stream as far as the decoder read, as export's checksum takes them.
std::uint64_t StoredKey(FileStream& file, const FrameInfo& frame) {
  BytesHash hash;
  // The three fields are hashed in their in-memory byte layout, so a change of coding or size
  // alone changes the key even when the stream bytes agree.
  const std::array<std::int16_t, 3> fields{frame.entry.pakFlag, frame.entry.width, frame.entry.height};
  hash.Add(reinterpret_cast<const std::uint8_t*>(fields.data()), sizeof fields);
  // With no stream bytes to read, or a failed seek, the key covers only the three fields.
  if (frame.stream.streamOutsideFile || frame.stream.bytesRead <= 0 || !file.Seek(frame.entry.dataOffset)) {
    return hash.Value();
  }
  // Reads through the stream's buffer in whatever pieces Fill offers, and stops early if Fill
  // returns nothing. A truncated file therefore hashes only the bytes it has.
  for (std::int64_t left = frame.stream.bytesRead; left > 0;) {
    const std::size_t got = std::min<std::size_t>(file.Fill(), std::size_t(left));
    if (got == 0) break;
    hash.Add(file.Cursor(), got);
    file.Skip(got);
    left -= std::int64_t(got);
  }
  return hash.Value();
}

std::vector<std::uint64_t> StoredKeys(ContainerInfo& info) {
  std::vector<std::uint64_t> keys;
  keys.reserve(info.frames.size());
  for (const FrameInfo& frame : info.frames) keys.push_back(StoredKey(*info.file, frame));
  return keys;
}

// Only kVideo8 counts as paletted; every other video value is treated as 16-bit.
bool Paletted(int video) { return video == kVideo8; }

// Both sets' pixels compared as stored values when they store the same kind.
bool CompareAsColours(const ContainerInfo& was, const ContainerInfo& now) {
  // When one set is paletted and the other is not, stored values cannot be compared, so both sides
  // are decoded to Rgb24.
  return Paletted(was.set.video) != Paletted(now.set.video);
}

// The pixels of each frame as compared, and their keys, made when first
// asked for. Only the keys are kept: a set whose every frame changed keeps
// no more than two pictures at a time.
class PixelCache {
 public:
  PixelCache(ContainerInfo& info, bool asColours, std::uint64_t refusedKeys)
      : info_(info), asColours_(asColours), refusedKeys_(refusedKeys) {}
  Picture At(int index) const { return ComparedPixels(info_, index, asColours_); }
  // The first call decodes the frame and stores its key; later calls return the stored key without
  // decoding again. The picture is dropped on return.
  std::uint64_t KeyOf(int index) {
    auto found = keys_.find(index);
    if (found != keys_.end()) return found->second;
    const Picture picture = At(index);
    const FrameEntry& row = info_.frames[std::size_t(index)].entry;
    // A frame too large to decode pairs with no other by its pixels.
    const bool refused = picture.Empty() && row.width > 0 && row.height > 0;
    // A refused frame gets a key that depends on its index. The two sets count down from different
    // starts (all ones, and all ones shifted right once), so no refused frame can pair with
    // another refused frame by key.
    const std::uint64_t key = refused ? refusedKeys_ - std::uint64_t(index)
                                      : Key(PixelsChecksum(picture), std::int64_t(picture.bytes.size()));
    keys_.emplace(index, key);
    return key;
  }

 private:
  ContainerInfo& info_;
  bool asColours_;
  std::uint64_t refusedKeys_;  // the first of the keys that stand for no pixels, counting down
  std::unordered_map<int, std::uint64_t> keys_;
};

// Scans the union of both sizes; a pixel that lies in only one picture, or whose picture has no
// bytes, counts as differing. For example, a 2 x 2 and a 3 x 2 picture that agree where they
// overlap give count 2 and a box at (2, 0), 1 wide and 2 high.
PixelChange ComparePixels(const Picture& a, const Picture& b) {
  PixelChange change;
  const int width = std::max(a.width, b.width);
  const int height = std::max(a.height, b.height);
  // The bytes per pixel come from a, or from b when a is empty. Both are decoded to one format
  // chosen by ComparedPixels, so one size serves both.
  const int bytes = BytesPerPixelOf(a.format == PixelFormat::None ? b.format : a.format);
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inA = x < a.width && y < a.height && !a.bytes.empty();
      const bool inB = x < b.width && y < b.height && !b.bytes.empty();
      bool differs = inA != inB;
      if (inA && inB) {
        const std::uint8_t* pa = a.bytes.data() + (std::size_t(y) * a.width + x) * bytes;
        const std::uint8_t* pb = b.bytes.data() + (std::size_t(y) * b.width + x) * bytes;
        differs = !std::equal(pa, pa + bytes, pb);
      }
      if (!differs) continue;
      ++change.count;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  // With no differing pixel, the box fields keep their defaults rather than the sentinel values
  // left, top, right and bottom.
  if (change.count > 0) {
    change.left = left;
    change.top = top;
    change.width = right - left + 1;
    change.height = bottom - top + 1;
  }
  return change;
}

// Offsets are dropped, so runs of equal bytes placed at different header offsets compare as equal.
std::vector<std::uint8_t> Joined(const std::vector<UnreadBytes>& runs) {
  std::vector<std::uint8_t> bytes;
  for (const UnreadBytes& run : runs) bytes.insert(bytes.end(), run.bytes.begin(), run.bytes.end());
  return bytes;
}

// Both streams are moved to the start and left wherever reading stops. Each chunk of a is matched
// with exactly as many bytes of b, and equal sizes mean both reach the end together.
bool SameFileBytes(FileStream& a, FileStream& b) {
  if (a.Size() != b.Size()) return false;
  a.Seek(0);
  b.Seek(0);
  std::array<std::uint8_t, 16384> left, right;  // filled by each read before use
  for (;;) {
    const std::size_t got = a.Read(left.data(), left.size());
    if (got == 0) return true;
    if (b.Read(right.data(), got) != got ||
        !std::equal(left.begin(), left.begin() + std::ptrdiff_t(got), right.begin()))
      return false;
  }
}

// The CRC is chained across runs in order, so runs with the same total bytes but different content
// or order give different checksums.
OutsideBytes Summed(const std::vector<OutsideRun>& runs) {
  OutsideBytes outside;
  for (const OutsideRun& run : runs) {
    outside.count += std::int64_t(run.bytes.size());
    outside.crc32 = Crc32(run.bytes.data(), run.bytes.size(), outside.crc32);
    ++outside.runs;
  }
  return outside;
}

// Aligns the frames between two pairs of `anchors` by their pixels, adding
// what pairs to `pairs`; the frames left stay unpaired.
void AlignGapsByPixels(const std::vector<AlignedPair>& anchors, int countWas, int countNow, PixelCache& was,
                       PixelCache& now, std::vector<AlignedPair>& pairs) {
  int fromWas = 0, fromNow = 0;
  // Aligns only the frames strictly between the previous anchor and the next one. Indices returned
  // by AlignSequences are relative to the gap and are moved back by its start. A gap that is empty
  // on either side pairs nothing and decodes nothing.
  auto gap = [&](int toWas, int toNow) {
    if (toWas > fromWas && toNow > fromNow) {
      std::vector<std::uint64_t> keysWas, keysNow;
      for (int i = fromWas; i < toWas; ++i) keysWas.push_back(was.KeyOf(i));
      for (int j = fromNow; j < toNow; ++j) keysNow.push_back(now.KeyOf(j));
      for (const AlignedPair& pair : AlignSequences(keysWas, keysNow)) {
        pairs.push_back({fromWas + pair.before, fromNow + pair.after});
      }
    }
  };
  // Anchors are taken in order; each moves the gap start past its own pair, and the last gap runs
  // to the end of both sets.
  for (const AlignedPair& anchor : anchors) {
    gap(anchor.before, anchor.after);
    fromWas = anchor.before + 1;
    fromNow = anchor.after + 1;
  }
  gap(countWas, countNow);
}

}  // namespace

// bytesDiffer is left out on purpose, so a difference in layout alone can be told apart from a
// difference in facts.
bool FrameSetDifference::SameFacts() const {
  return kindWas == kindNow && videoWas == videoNow && framesWas == framesNow && frames.empty() &&
         paletteEntries.empty() && fileHeaderBytes.empty() && outsideWas == outsideNow;
}

// Returns an empty picture for a missing file, an index out of range, or a failed decode. Without
// asColours, paletted sets compare raw Index8 values and others compare Rgb565 words.
Picture ComparedPixels(ContainerInfo& info, int index, bool asColours) {
  if (!info.file || index < 0 || std::size_t(index) >= info.frames.size()) return {};
  PixelFormat format = PixelFormat::Rgb24;
  if (!asColours) format = Paletted(info.set.video) ? PixelFormat::Index8 : PixelFormat::Rgb565;
  DecodedPicture decoded = DecodePicture(*info.file, info.set, info.frames[std::size_t(index)].entry, format);
  return decoded ? std::move(decoded.picture) : Picture{};
}

// Width and height are hashed first as four bytes each, low byte first. Two pictures with the same
// bytes in different shapes, such as 2 x 3 and 3 x 2, therefore get different checksums.
std::uint32_t PixelsChecksum(const Picture& pixels) {
  const std::array<std::uint8_t, 8> size{std::uint8_t(pixels.width),        std::uint8_t(pixels.width >> 8),
                                         std::uint8_t(pixels.width >> 16),  std::uint8_t(pixels.width >> 24),
                                         std::uint8_t(pixels.height),       std::uint8_t(pixels.height >> 8),
                                         std::uint8_t(pixels.height >> 16), std::uint8_t(pixels.height >> 24)};
  return Crc32(pixels.bytes.data(), pixels.bytes.size(), Crc32(size.data(), size.size()));
}

// A non-negative frame selects that frame's header runs and a negative one selects the file
// header. For 16-bit Taf files the 768 palette bytes also count as unread, and runs are sorted by
// offset so they line up by position with the other file's runs.
std::vector<UnreadBytes> UnreadHeaderBytes(ContainerInfo& info, int frame) {
  if (!info.file) return {};
  if (frame >= 0) return FrameHeaderUnreadBytes(*info.file, info.set, frame);
  std::vector<UnreadBytes> runs = FileHeaderUnreadBytes(*info.file, info.set);
  if (info.set.container == ImageFormat::Taf && info.set.video == kVideo16) {
    UnreadBytes palette{kTafPaletteOffset, int(kTafPaletteOffset), std::vector<std::uint8_t>(768)};
    info.file->Seek(kTafPaletteOffset);
    // A short read shrinks the run to what was read, and a palette of which nothing could be read
    // is left out.
    palette.bytes.resize(info.file->Read(palette.bytes.data(), palette.bytes.size()));
    if (!palette.bytes.empty()) runs.push_back(std::move(palette));
    std::sort(runs.begin(), runs.end(),
              [](const UnreadBytes& a, const UnreadBytes& b) { return a.headerOffset < b.headerOffset; });
  }
  return runs;
}

// Collects every known structure as a [start, end) span, sorts the spans, and reads the bytes in
// the holes between them. For example, with length 100 and spans [0, 10) and [20, 30), the runs
// are [10, 20) and [30, 100).
std::vector<OutsideRun> OutsideRuns(ContainerInfo& info) {
  std::vector<OutsideRun> runs;
  if (!info.file) return runs;
  const std::int64_t length = info.file->Size();
  // What the file's structures hold, as [start, end) spans.
  std::vector<std::pair<std::int64_t, std::int64_t>> held;
  const int count = int(info.frames.size());
  switch (info.set.container) {
    case ImageFormat::Tbf: held.emplace_back(0, kFrameHeaderSize); break;
    case ImageFormat::Tgp:
      held.emplace_back(0, 8);
      for (const FrameInfo& frame : info.frames) {
        held.emplace_back(frame.entry.recordOffset, frame.entry.recordOffset + kFrameHeaderSize);
        if (!frame.stream.streamOutsideFile && frame.stream.bytesRead > 0) {
          held.emplace_back(frame.entry.dataOffset, frame.entry.dataOffset + frame.stream.bytesRead);
        }
      }
      // The last 4 bytes per frame of a Tgp file are counted as held, measured back from the end
      // of the file.
      if (info.set.numFrames > 0) held.emplace_back(length - 4 * std::int64_t(info.set.numFrames), length);
      break;
    case ImageFormat::Taf: {
      held.emplace_back(0, kTafDirectoryOffset);
      // Taf directory records follow a chain: each next record's position comes from
      // NextTafRecordAt, using the current position and the frame's recordOffset.
      std::int64_t record = kTafDirectoryOffset;
      for (int i = 0; i < count; ++i) {
        held.emplace_back(record, record + kTafRecordSize);
        record = NextTafRecordAt(record, info.frames[std::size_t(i)].entry.recordOffset);
      }
      break;
    }
    case ImageFormat::None: return runs;
  }
  // Tgp data spans were added in its own case above, so they are not added twice here.
  if (info.set.container != ImageFormat::Tgp) {
    for (const FrameInfo& frame : info.frames) {
      if (frame.stream.streamOutsideFile || frame.stream.bytesRead <= 0) continue;
      held.emplace_back(frame.entry.dataOffset, frame.entry.dataOffset + frame.stream.bytesRead);
    }
  }
  // Most files hold their parts in order already.
  if (!std::is_sorted(held.begin(), held.end())) std::sort(held.begin(), held.end());
  std::int64_t at = 0;
  // Ends are clipped to the file length, and an empty or backward span is skipped. A short read
  // shrinks the run to the bytes actually read.
  auto take = [&](std::int64_t end) {
    end = std::min(end, length);
    if (end <= at) return;
    OutsideRun run{at, std::vector<std::uint8_t>(std::size_t(end - at))};
    info.file->Seek(at);
    run.bytes.resize(info.file->Read(run.bytes.data(), run.bytes.size()));
    runs.push_back(std::move(run));
  };
  for (const auto& [start, end] : held) {
    if (start > at) take(start);
    // at only moves forward, so overlapping or nested spans never create a run, and a span that
    // reaches past the end of the file stops at its length.
    at = std::max(at, std::min(end, length));
  }
  take(length);
  return runs;
}

// The order matters: each stage pairs only what earlier stages left unpaired, and pairedWith and
// nowPaired record every pair made so far.
FrameSetDifference CompareFrameSets(ContainerInfo& was, ContainerInfo& now) {
  FrameSetDifference difference;
  difference.kindWas = was.set.container;
  difference.kindNow = now.set.container;
  difference.videoWas = was.set.video;
  difference.videoNow = now.set.video;
  difference.framesWas = int(was.frames.size());
  difference.framesNow = int(now.frames.size());
  difference.damageWas = ProblemLines(was);
  difference.damageNow = ProblemLines(now);
  // Without both files, only counts, kinds and damage are reported; the frames and file bytes stay
  // empty, as if they were the same.
  if (!was.file || !now.file) return difference;

  // Frames paired by their stored bytes, then what lies between by their
  // pixels; what is still unpaired is looked for elsewhere (moved) before
  // the gaps' frames are paired in order as changed.
  const std::vector<std::uint64_t> storedWas = StoredKeys(was), storedNow = StoredKeys(now);
  const std::vector<AlignedPair> same = AlignSequences(storedWas, storedNow);
  const bool asColours = CompareAsColours(was, now);
  // The two caches start their refused-frame keys at different values, as KeyOf explains.
  PixelCache pixelsWas(was, asColours, ~std::uint64_t(0)), pixelsNow(now, asColours, ~std::uint64_t(0) >> 1);
  std::vector<AlignedPair> recoded;
  AlignGapsByPixels(same, difference.framesWas, difference.framesNow, pixelsWas, pixelsNow, recoded);

  // pairedWith maps a was index to its now index; nowPaired marks now frames already taken by any
  // stage.
  std::vector<int> pairedWith(std::size_t(difference.framesWas), -1);  // -1: unpaired
  std::vector<bool> nowPaired(std::size_t(difference.framesNow), false);
  std::vector<FrameChange> changes;
  auto rowsOf = [&](FrameChange& change) {
    if (change.before >= 0) change.was = was.frames[std::size_t(change.before)].entry;
    if (change.after >= 0) change.now = now.frames[std::size_t(change.after)].entry;
    change.codingChanged = change.before >= 0 && change.after >= 0 &&
                           std::string_view(CodingWords(was.set.video, change.was.pakFlag)) !=
                               CodingWords(now.set.video, change.now.pakFlag);
  };
  // Headers of unlike containers hold unlike bytes; the container's change says it.
  auto headerBytesDiffer = [&](int i, int j) {
    // Reads both headers again on every call. Headers of different container kinds are never
    // compared.
    return was.set.container == now.set.container &&
           Joined(UnreadHeaderBytes(was, i)) != Joined(UnreadHeaderBytes(now, j));
  };
  // Frames with equal stored bytes are reported only when their header's unread bytes differ.
  for (const AlignedPair& pair : same) {
    pairedWith[std::size_t(pair.before)] = pair.after;
    nowPaired[std::size_t(pair.after)] = true;
    if (!headerBytesDiffer(pair.before, pair.after)) continue;
    FrameChange change;
    change.before = pair.before;
    change.after = pair.after;
    change.headerBytesChanged = true;
    rowsOf(change);
    changes.push_back(change);
  }
  // These pairs share pixels but not stored bytes. Their pixels field keeps count 0, which the
  // lines show as the same pixels stored otherwise.
  for (const AlignedPair& pair : recoded) {
    pairedWith[std::size_t(pair.before)] = pair.after;
    nowPaired[std::size_t(pair.after)] = true;
    FrameChange change;
    change.before = pair.before;
    change.after = pair.after;
    change.storedDiffers = true;
    rowsOf(change);
    change.headerBytesChanged = headerBytesDiffer(pair.before, pair.after);
    changes.push_back(change);
  }

  // Moved: an unpaired frame whose stored bytes, else pixels, an unpaired
  // frame of the other set has, taken in order.
  std::unordered_map<std::uint64_t, std::vector<int>> unpairedByStored, unpairedByPixels;
  // Filled from the highest index down, so back() yields the lowest unpaired now index first, and
  // matches are taken in order.
  for (int j = difference.framesNow - 1; j >= 0; --j) {
    if (!nowPaired[std::size_t(j)]) unpairedByStored[storedNow[std::size_t(j)]].push_back(j);
  }
  // Skips candidates that the other map has already paired. A frame can sit in both maps, so it is
  // removed from the second one only when it is reached there.
  auto takeFrom = [&](std::unordered_map<std::uint64_t, std::vector<int>>& places, std::uint64_t key) {
    for (auto found = places.find(key); found != places.end() && !found->second.empty();) {
      const int j = found->second.back();
      found->second.pop_back();
      if (!nowPaired[std::size_t(j)]) return j;
    }
    return -1;
  };
  std::vector<int> unpairedWas;
  for (int i = 0; i < difference.framesWas; ++i) {
    if (pairedWith[std::size_t(i)] < 0) unpairedWas.push_back(i);
  }
  // Decoding every unpaired now frame is costly, so it happens only when some was frame still
  // needs a match.
  if (!unpairedWas.empty()) {
    for (int j = difference.framesNow - 1; j >= 0; --j) {
      if (!nowPaired[std::size_t(j)]) unpairedByPixels[pixelsNow.KeyOf(j)].push_back(j);
    }
  }
  std::vector<bool> moved(std::size_t(difference.framesWas), false);
  for (const int i : unpairedWas) {
    bool byStored = true;
    int j = takeFrom(unpairedByStored, storedWas[std::size_t(i)]);
    if (j < 0) {
      byStored = false;
      j = takeFrom(unpairedByPixels, pixelsWas.KeyOf(i));
    }
    if (j < 0) continue;
    moved[std::size_t(i)] = true;
    pairedWith[std::size_t(i)] = j;
    nowPaired[std::size_t(j)] = true;
    FrameChange change;
    change.kind = FrameChangeKind::Moved;
    change.before = i;
    change.after = j;
    // A move found by stored bytes keeps storedDiffers false; one found only by pixels marks the
    // stored bytes as different.
    change.storedDiffers = !byStored;
    rowsOf(change);
    change.headerBytesChanged = headerBytesDiffer(i, j);
    changes.push_back(change);
  }

  // The frames left in each gap between pairs kept in order: paired in
  // order as changed, the rest removed or added.
  std::vector<AlignedPair> anchors;
  // Moved pairs are not anchors, so the frames around a move still fall into the gaps on both
  // sides.
  for (int i = 0; i < difference.framesWas; ++i) {
    if (pairedWith[std::size_t(i)] >= 0 && !moved[std::size_t(i)]) anchors.push_back({i, pairedWith[std::size_t(i)]});
  }
  int fromWas = 0, fromNow = 0;
  auto gap = [&](int toWas, int toNow) {
    std::vector<int> left, right;
    for (int i = fromWas; i < toWas; ++i) {
      if (pairedWith[std::size_t(i)] < 0) left.push_back(i);
    }
    for (int j = fromNow; j < toNow; ++j) {
      if (!nowPaired[std::size_t(j)]) right.push_back(j);
    }
    // Zips the unpaired frames of the gap in order. The first min(left, right) become Changed,
    // surplus was frames become Removed, and surplus now frames become Added.
    for (std::size_t k = 0; k < std::max(left.size(), right.size()); ++k) {
      FrameChange change;
      change.before = k < left.size() ? left[k] : -1;
      change.after = k < right.size() ? right[k] : -1;
      change.kind = change.after < 0    ? FrameChangeKind::Removed
                    : change.before < 0 ? FrameChangeKind::Added
                                        : FrameChangeKind::Changed;
      rowsOf(change);
      if (change.kind == FrameChangeKind::Changed) {
        change.storedDiffers = true;
        // Only these pairs get a pixel comparison; both pictures are decoded again here, since the
        // cache keeps only keys.
        change.pixels = ComparePixels(pixelsWas.At(change.before), pixelsNow.At(change.after));
        change.headerBytesChanged = headerBytesDiffer(change.before, change.after);
      }
      changes.push_back(change);
    }
  };
  for (const AlignedPair& anchor : anchors) {
    gap(anchor.before, anchor.after);
    fromWas = anchor.before + 1;
    fromNow = anchor.after + 1;
  }
  gap(difference.framesWas, difference.framesNow);

  // In the first set's order; an added frame after the other frames of its
  // gap, before the pair that ends the gap.
  std::vector<int> nextAnchor(std::size_t(difference.framesNow) + 1, difference.framesWas);
  // For each now index j, finds the was index of the first anchor whose now index lies after j, or
  // framesWas when there is none. The anchors are walked backwards together with j.
  for (std::size_t k = anchors.size(), j = std::size_t(difference.framesNow); j-- > 0;) {
    while (k > 0 && anchors[k - 1].after > int(j)) --k;
    nextAnchor[j] = k < anchors.size() ? anchors[k].before : difference.framesWas;
  }
  // A frame with a was index goes at 2 * before + 1; an added frame goes at 2 * nextAnchor, just
  // before its gap's closing anchor. For example, with anchor (3, 4), an added now frame 2 gets
  // place 6, between was frame 2 at 5 and anchor 3 at 7. Ties are broken by the now index.
  auto place = [&](const FrameChange& c) {
    return std::make_pair(c.before >= 0 ? 2 * c.before + 1 : 2 * nextAnchor[std::size_t(c.after)], c.after);
  };
  std::sort(changes.begin(), changes.end(),
            [&](const FrameChange& a, const FrameChange& b) { return place(a) < place(b); });
  difference.frames = std::move(changes);

  // Entries are compared as stored three-byte triples, and only when both sets are paletted.
  if (Paletted(was.set.video) && Paletted(now.set.video)) {
    for (int entry = 0; entry < 256; ++entry) {
      const std::size_t at = std::size_t(entry) * 3;
      if (!std::equal(was.set.palette.begin() + std::ptrdiff_t(at), was.set.palette.begin() + std::ptrdiff_t(at + 3),
                      now.set.palette.begin() + std::ptrdiff_t(at))) {
        difference.paletteEntries.push_back(entry);
      }
    }
  }
  if (was.set.container == now.set.container) {
    const std::vector<UnreadBytes> a = UnreadHeaderBytes(was, -1), b = UnreadHeaderBytes(now, -1);
    for (std::size_t k = 0; k < std::max(a.size(), b.size()); ++k) {
      // Runs are matched by position k, not by offset. A run present on one side only is compared
      // against an empty byte list.
      HeaderBytesChange change{k < a.size() ? a[k].headerOffset : b[k].headerOffset,
                               k < a.size() ? a[k].bytes : std::vector<std::uint8_t>{},
                               k < b.size() ? b[k].bytes : std::vector<std::uint8_t>{}};
      if (change.was != change.now) difference.fileHeaderBytes.push_back(std::move(change));
    }
  }
  difference.outsideWas = Summed(OutsideRuns(was));
  difference.outsideNow = Summed(OutsideRuns(now));
  // Reads both files from the start to the end, so this comes after every other read of them.
  difference.bytesDiffer = !SameFileBytes(*was.file, *now.file);
  return difference;
}

}  // namespace noxa
