// The layout of a set's bytes: which of the file's bytes belong to each
// frame (Open), and the file those frames and the set's new ones make
// (Save). Both read the file the same way, so they live together.

#include <algorithm>
#include <limits>
#include <map>
#include <tuple>

#include "format/editing/edit_state.h"
#include "format/reading/frame_set_reader.h"
#include "format/reading/tgp_cut.h"

namespace noxa {
namespace {

// Where each frame's bytes begin, and where the bytes that belong to it end:
// at the next thing the file holds.
class Regions {
 public:
  void Add(std::int64_t offset) { starts_.push_back(offset); }
  void Seal() {
    std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
  }
  // The first start after `offset`, or `limit` (whichever is first); past
  // the limit, `length`.
  std::int64_t EndOf(std::int64_t offset, std::int64_t limit, std::int64_t length) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::int64_t bound = offset < limit ? limit : length;
    return next == starts_.end() ? bound : std::min(*next, bound);
  }
  std::int64_t Last() const { return starts_.empty() ? -1 : starts_.back(); }

 private:
  std::vector<std::int64_t> starts_;
};

}  // namespace

void EditedFrameSet::State::Open() {
  const std::int64_t length = std::int64_t(file->size());
  palette = paletteAsRead = read.palette;
  auto whole = FileStream::FromView(file, *file);
  const bool asShown = taken == FramesTaken::AsShown;
  // The rows as the viewer reads them are the file's frames unless the file
  // is a cut TGP, whose frames are those followed from its start.
  const bool rowsAreFrames = asShown || read.cutRows.empty();
  std::vector<FrameEntry> rows = rowsAreFrames ? read.frameTable : read.cutRows;
  // A TGP whose count says more frames than it holds: its last rows are the
  // table of the frames it holds, and the rows before them, read from its
  // pixels, are no frames of it. As the viewer shows them, they are kept.
  std::size_t firstRow = 0, tableRows = read.frameTable.size();
  if (read.container == ImageFormat::Tgp && read.cutRows.empty() && !read.problems.empty()) {
    const std::optional<std::vector<FrameEntry>> held = TgpFramesHeld(*whole, read.numFrames);
    if (held && !held->empty() && held->size() < rows.size()) {
      std::vector<std::int32_t> followed, listed;
      for (const FrameEntry& row : *held) followed.push_back(row.recordOffset);
      for (std::size_t i = rows.size() - held->size(); i < rows.size(); ++i) listed.push_back(rows[i].recordOffset);
      std::sort(followed.begin(), followed.end());
      std::sort(listed.begin(), listed.end());
      if (followed == listed) {
        const std::size_t heldFrom = rows.size() - held->size();
        const std::string count = std::to_string(held->size());
        const std::string said = "The file's count says " + std::to_string(rows.size()) + " frames, but it holds " +
                                 count + " and their table (rows " + std::to_string(heldFrom) + "-" +
                                 std::to_string(rows.size() - 1) + "); the rows before those are read from its pixels";
        if (asShown) {
          lost.push_back(said + ": a save keeps every row as shown here, as frames");
        } else {
          firstRow = heldFrom;
          tableRows = held->size();
          lost.push_back(said + ": a save keeps the " + count + " frames and writes the count " + count);
        }
      }
    }
  }
  std::vector<bool> missing(rows.size(), false);
  for (const ReadProblem& problem : read.problems) {
    if (problem.frame >= 0 && std::size_t(problem.frame) < rows.size() &&
        (problem.kind == ReadProblem::Kind::MissingFrame || problem.kind == ReadProblem::Kind::HeaderPastFile)) {
      missing[std::size_t(problem.frame)] = true;
    }
  }
  if (asShown && read.container == ImageFormat::Tgp) {
    // The table's own rows: a cut file's problems speak of the frames
    // followed from its start.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      missing[i] = !Inside(rows[i].recordOffset, kFrameHeaderSize, length);
    }
  }
  struct Found {
    FrameEntry row;
    std::int64_t start = 0, recordAt = -1;
    int number = 0;  // in the file
    DecodeReport report;
    bool measured = false;
    bool outside = false;  // a row whose frame lies outside the file, kept as the viewer shows it
  };
  std::vector<Found> found;
  const auto add = [&found](const FrameEntry& row, std::int64_t start, std::int64_t recordAt) {
    Found f;
    f.number = int(found.size());
    f.row = row;
    f.start = start;
    f.recordAt = recordAt;
    found.push_back(f);
  };
  Regions regions;
  std::vector<int> gone;  // rows whose frame lies past the file's end
  // A row outside the file: left out, or kept as the viewer shows it.
  const auto outside = [&](std::size_t i) {
    gone.push_back(int(i));
    if (!asShown) return;
    add(rows[i], length, -1);
    found.back().number = int(i);
    found.back().outside = true;
  };
  if (read.container == ImageFormat::Tbf) {
    add(FrameOf(read, 0), kFrameHeaderSize, -1);
    found.back().number = 0;
    regions.Add(kFrameHeaderSize);
    leadEnd = std::min<std::int64_t>(kFrameHeaderSize, length);
  } else if (read.container == ImageFormat::Tgp) {
    if (!read.cutRows.empty() && !asShown) {
      lost.push_back(
          "The file is cut short and its offset table is gone: its frames are taken as they follow one "
          "another from the start, and a save writes a new table");
    } else if (!read.cutRows.empty()) {
      lost.push_back(
          "The file is cut short and its offset table is gone: its frames are taken as the rows left in the "
          "table's place give them, as shown here, and a save writes a new table");
    }
    leadEnd = std::min<std::int64_t>(8, length);
    std::int64_t first = length;
    for (std::size_t i = firstRow; i < rows.size(); ++i) {
      if (missing[i]) {
        outside(i);
        continue;
      }
      add(rows[i], rows[i].recordOffset, -1);
      found.back().number = int(i);
      regions.Add(rows[i].recordOffset);
      first = std::min<std::int64_t>(first, rows[i].recordOffset);
    }
    leadEnd = std::max(leadEnd, std::min(first, length));
  } else {
    leadEnd = kTafDirectoryOffset;
    std::int64_t recordAt = kTafDirectoryOffset;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (missing[i]) {
        outside(i);
      } else {
        add(rows[i], rows[i].dataOffset, recordAt);
        found.back().number = int(i);
        regions.Add(recordAt);
        if (Inside(rows[i].dataOffset, 0, length)) regions.Add(rows[i].dataOffset);
      }
      recordAt = NextTafRecordAt(recordAt, rows[i].recordOffset);
    }
  }
  regions.Seal();
  if (!gone.empty()) {
    std::string frames = FrameNumbersText(gone);
    frames[0] = 'F';
    if (asShown) {
      lost.push_back(frames + (gone.size() == 1 ? " lies outside the file: a save writes it as shown here, black"
                                                : " lie outside the file: a save writes them as shown here, black"));
    } else {
      lost.push_back(frames + (gone.size() == 1 ? " lies past the end of the file: a save leaves it out"
                                                : " lie past the end of the file: a save leaves them out"));
    }
  }
  // A TGP's table fills its last bytes, unless the file was cut and the
  // table is gone.
  std::int64_t limit = length;
  if (read.container == ImageFormat::Tgp && read.cutRows.empty()) {
    limit = std::max(leadEnd, length - 4 * std::int64_t(tableRows));
  }
  trailerStart = trailerEnd = limit;
  // Rows that name the same bytes (a table that repeats an offset, a chain
  // that loops) are one frame, measured and kept once.
  std::vector<std::size_t> sameAs(found.size());
  {
    using Key = std::tuple<std::int64_t, std::int64_t, int, int, int, std::int32_t, std::int32_t>;
    std::map<Key, std::size_t> firstOf;
    for (std::size_t k = 0; k < found.size(); ++k) {
      const Found& f = found[k];
      const Key key{f.start,      f.recordAt,         f.row.pakFlag,   f.row.width,
                    f.row.height, f.row.recordOffset, f.row.dataOffset};
      sameAs[k] = firstOf.try_emplace(key, k).first->second;
    }
  }
  const FrameSet decoding = DecodingSet();
  for (std::size_t k = 0; k < found.size(); ++k) {
    Found& f = found[k];
    if (sameAs[k] != k || f.outside || !HasDecoder(read.video) || PixelsOf(f.row.width, f.row.height) == 0) continue;
    f.report = DecodeFrame(*whole, decoding, StreamOf(f.row), {PixelFormat::None, f.row.width, f.row.height, {}});
    f.measured = true;
  }
  const std::int64_t last = regions.Last();
  nextReadingAt = length + 1;
  std::vector<FrameHandle> list;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (sameAs[k] != k) {
      list.push_back(list[sameAs[k]]);
      continue;
    }
    Found& f = found[k];
    if (f.outside) {
      list.push_back(OutsideFrame(f.row, f.number, *whole, k + 1 == found.size()));
      continue;
    }
    auto frame = std::make_shared<EditFrame>();
    frame->picture = rowsAreFrames ? std::uint64_t(f.number) : NewPictureId();
    frame->endsChain = k + 1 == found.size();
    frame->pakFlag = f.row.pakFlag;
    frame->width = f.row.width;
    frame->height = f.row.height;
    frame->streamAt = read.container == ImageFormat::Tgp ? f.start + kFrameHeaderSize : f.row.dataOffset;
    frame->start = frame->place = f.start;
    const std::int64_t headerEnd = read.container == ImageFormat::Tgp ? f.start + kFrameHeaderSize : f.start;
    const std::int64_t streamEnd = f.measured ? frame->streamAt + f.report.bytesRead : headerEnd;
    frame->end = std::max(regions.EndOf(f.start, limit, length), std::max(headerEnd, streamEnd));
    if (!Inside(f.start, 0, length)) frame->start = frame->end = frame->streamAt = length;
    frame->end = std::min(frame->end, length);
    // The bytes after the last frame's pixels are the file's, not the
    // frame's: they stay at the end whatever becomes of the frame.
    if (f.start == last && f.measured && !f.report.endedEarly && !f.report.streamOutsideFile && frame->end == limit) {
      frame->end = std::max(headerEnd, streamEnd);
      trailerStart = frame->end;
    }
    if (f.measured && !f.report.endedEarly && !f.report.streamOutsideFile) {
      frame->gapStart = std::min(std::max(headerEnd, streamEnd), frame->end);
      frame->gapEnd = frame->end;
    }
    if (f.recordAt >= 0) {
      frame->tailStart = f.recordAt + kTafRecordSize;
      frame->tailEnd = std::max(frame->tailStart, std::min(regions.EndOf(f.recordAt, limit, length), length));
      if (frame->tailEnd > length) frame->tailStart = frame->tailEnd = length;
      frame->storedNext = f.row.recordOffset;
    }
    if (f.measured && (f.report.endedEarly || f.report.streamOutsideFile)) {
      // The file lacks some of its pixels: a save writes the frame whole,
      // coded as it was, the missing pixels black.
      const int number = f.number;
      if (FrameSizeAllowed(f.row.width, f.row.height)) {
        FrameHandle asStored = frame;
        Bytes pixels = StoredPixels(asStored);
        frame->header = HeaderOf(*asStored);
        frame->stored = false;
        if (read.video == kVideo8) {
          frame->stream = EncodePairs8(pixels);
        } else {
          std::vector<std::uint16_t> words(pixels.size() / 2);
          for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = std::uint16_t(pixels[2 * i] | (pixels[2 * i + 1] << 8));
          frame->stream = EncodeWords(words, frame->pakFlag != 0);
        }
        lost.push_back(
            Format("Frame %lld: the file ends before its pixels do; a save writes it whole, the missing "
                   "pixels black",
                   number));
      } else {
        lost.push_back(
            Format("Frame %lld: the file ends before its pixels do, and a save keeps what it holds", number));
      }
    }
    list.push_back(std::move(frame));
  }
  if (read.container == ImageFormat::Tbf && list.size() == 1) trailerStart = std::max(trailerStart, list[0]->end);
  if (read.container == ImageFormat::Tbf) trailerEnd = length;
  if (read.container == ImageFormat::Taf && length < kTafDirectoryOffset) {
    lost.push_back(Format("The file ends at byte %lld, inside its header: a save fills the rest with zeros", length));
  }
  asRead = frames = SharedSequence<FrameHandle>(list);
  PlaceForReading(list);
  index = FrameIndex::Of(frames, read.container);
}

FrameHandle EditedFrameSet::State::OutsideFrame(const FrameEntry& row, int number, FileStream& whole,
                                                bool endsChain) const {
  auto frame = std::make_shared<EditFrame>();
  frame->stored = false;
  frame->picture = std::uint64_t(number);
  frame->pakFlag = row.pakFlag;
  frame->width = row.width;
  frame->height = row.height;
  frame->place = frame->start = frame->end = frame->streamAt = std::int64_t(file->size());
  frame->storedNext = row.recordOffset;
  frame->endsChain = endsChain;
  Poke16(&frame->header[6], row.pakFlag);
  Poke16(&frame->header[12], row.width);
  Poke16(&frame->header[14], row.height);
  // A size no buffer takes keeps no pixels: its stream ends at once, as
  // the file's does.
  const std::int64_t pixels = PixelsOf(row.width, row.height);
  if (pixels == 0 || !FrameSizeAllowed(row.width, row.height) || !HasDecoder(read.video)) return frame;
  const PixelFormat format = read.video == kVideo8 ? PixelFormat::Index8 : PixelFormat::Rgb565;
  Bytes shown(std::size_t(pixels) * std::size_t(BytesPerPixelOf(format)));
  FrameSet decoding = DecodingSet();
  DecodeFrame(whole, decoding, StreamOf(row), {format, row.width, row.height, shown});
  if (read.video == kVideo8) {
    frame->stream = EncodePairs8(shown);
  } else {
    std::vector<std::uint16_t> words(shown.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = std::uint16_t(shown[2 * i] | (shown[2 * i + 1] << 8));
    frame->stream = EncodeWords(words, row.pakFlag != 0);
  }
  return frame;
}

std::optional<Bytes> EditedFrameSet::State::Save(std::string& error) const {
  if (frames == asRead && palette == paletteAsRead) return *file;
  const auto append = [](Bytes& out, std::span<const std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  // A frame's bytes after its header: a stored frame's range, or a new
  // frame's stream and the file's bytes it keeps after it.
  const auto streamOf = [this](const FrameHandle& frame) -> std::span<const std::uint8_t> {
    if (frame->stored) return FileRange(frame->start, frame->end);
    return frame->stream;
  };
  const auto gapOf = [this](const FrameHandle& frame) -> std::span<const std::uint8_t> {
    if (frame->stored) return {};
    return FileRange(frame->gapStart, frame->gapEnd);
  };
  const auto sizeOf = [&](const FrameHandle& frame) {
    return std::int64_t(streamOf(frame).size() + gapOf(frame).size());
  };
  if (frames.size() > std::size_t(kMaxFrames)) {
    error = "The set holds more than 32767 frames";
    return std::nullopt;
  }
  // The frames in the order their bytes are laid out.
  std::vector<std::size_t> order(frames.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t a, std::size_t b) { return frames[a]->place < frames[b]->place; });
  Bytes out;
  std::size_t total = file->size();
  for (std::size_t i = 0; i < frames.size(); ++i) total += frames[i]->stored ? 0 : frames[i]->stream.size() + 16;
  out.reserve(total + 64);
  const auto tooFar = [&error] {
    error = "The saved file would pass 2 GiB, the most its offsets reach";
    return std::nullopt;
  };
  if (read.container == ImageFormat::Tbf) {
    const FrameHandle& frame = frames[0];
    const auto header = HeaderOf(*frame);
    append(out, header);
    append(out, streamOf(frame));
    append(out, gapOf(frame));
    append(out, FileRange(trailerStart, trailerEnd));
    return out;
  }
  if (read.container == ImageFormat::Tgp) {
    append(out, FileRange(0, leadEnd));
    out.resize(std::max<std::size_t>(out.size(), 8), 0);
    Poke16(&out[6], int(frames.size()));
    std::vector<std::int64_t> at(frames.size());
    for (std::size_t i : order) {
      const FrameHandle& frame = frames[i];
      at[i] = std::int64_t(out.size());
      if (!frame->stored) append(out, frame->header);
      append(out, streamOf(frame));
      append(out, gapOf(frame));
    }
    append(out, FileRange(trailerStart, trailerEnd));
    for (std::int64_t offset : at) {
      if (offset + kFrameHeaderSize > std::numeric_limits<std::int32_t>::max()) return tooFar();
      Put32(out, offset);
    }
    return out;
  }
  // TAF: the header, the records in the chain's order (each with the bytes
  // that followed it), then the streams.
  append(out, FileRange(0, kTafDirectoryOffset));
  out.resize(kTafDirectoryOffset, 0);
  Poke16(&out[6], int(frames.size()));
  if (palette != paletteAsRead) std::copy(palette.begin(), palette.end(), out.begin() + kTafPaletteOffset);
  std::vector<std::int64_t> recordAt(frames.size()), streamAt(frames.size());
  std::int64_t next = kTafDirectoryOffset;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    recordAt[i] = next;
    next += kTafRecordSize + std::int64_t(FileRange(frames[i]->tailStart, frames[i]->tailEnd).size());
  }
  for (std::size_t i : order) {
    streamAt[i] = next;
    next += sizeOf(frames[i]);
  }
  if (next > std::numeric_limits<std::int32_t>::max()) return tooFar();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameHandle& frame = frames[i];
    Put16(out, frame->pakFlag);
    Put16(out, frame->width);
    Put16(out, frame->height);
    const bool endsAsStored =
        i + 1 == frames.size() && (frame->endsChain || (!asRead.empty() && frame == asRead.back()));
    Put32(out, i + 1 < frames.size() ? recordAt[i + 1] : endsAsStored ? frame->storedNext : next);
    Put32(out, frame->stored ? streamAt[i] + (frame->streamAt - frame->start) : streamAt[i]);
    append(out, FileRange(frame->tailStart, frame->tailEnd));
  }
  for (std::size_t i : order) {
    append(out, streamOf(frames[i]));
    append(out, gapOf(frames[i]));
  }
  append(out, FileRange(trailerStart, trailerEnd));
  return out;
}

std::optional<EditedFrameSet> EditedFrameSet::Open(std::shared_ptr<const Bytes> file, std::string& error,
                                                   FramesTaken taken) {
  if (!file) file = std::make_shared<const Bytes>();
  auto stream = FileStream::FromView(file, *file);
  EditedFrameSet set;
  State& s = *set.state_;
  s.file = std::move(file);
  s.taken = taken;
  s.read = ReadFrameSet(*stream);
  if (s.read.container == ImageFormat::None) {
    error = "The file is not a TBF, TGP or TAF file";
    return std::nullopt;
  }
  if (s.read.tableStatus != FrameTableStatus::Built) {
    error = Format("The file's frame table cannot be built (frame count %lld)", s.read.numFrames);
    return std::nullopt;
  }
  s.Open();
  return set;
}

std::optional<Bytes> EditedFrameSet::Save(std::string& error) const { return state_->Save(error); }

}  // namespace noxa
