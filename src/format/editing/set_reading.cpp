/*
 * Keeps the reading view of an edited set in step with its list of frames, and places new frames'
 * bytes where a reading without a save finds them. Apply splices the frame sequence and its
 * FrameIndex together, so rows, picture ids, save weight, coded count and the map of new frames
 * always match the list. PlaceForReading gives each new, unplaced frame an offset past the file's
 * end; Relay packs all known new frames again when those offsets would pass the 32-bit range.
 * Reading lays out the pieces again only when the set of new frames has changed.
 */
#include <limits>
#include <map>
#include <unordered_set>

#include "format/editing/edit_state.h"

namespace noxa {
namespace editing {

FrameEntry ReadingRowOf(const EditFrame& frame, ImageFormat container) {
  if (frame.stored) {
    // A stored frame reads from the file itself: a TGP's header at its start, other containers
    // with a record offset of 0.
    const std::int64_t header = container == ImageFormat::Tgp ? frame.start : 0;
    return {frame.pakFlag, frame.width, frame.height, std::int32_t(header), std::int32_t(frame.streamAt)};
  }
  if (container == ImageFormat::Tbf) return {frame.pakFlag, frame.width, frame.height, 0, kFrameHeaderSize};
  const std::int64_t header = container == ImageFormat::Tgp ? frame.readingAt : 0;
  // For example, a TGP frame at readingAt 5001 has its header at 5001 and its stream at 5001 plus
  // the header size.
  const std::int64_t stream = frame.readingAt + (container == ImageFormat::Tgp ? kFrameHeaderSize : 0);
  return {frame.pakFlag, frame.width, frame.height, std::int32_t(header), std::int32_t(stream)};
}

std::int64_t ReadingSpanOf(const EditFrame& frame, ImageFormat container) {
  // A TGP frame with a 100-byte stream takes kFrameHeaderSize + 101 places; other containers take
  // 101.
  return (container == ImageFormat::Tgp ? kFrameHeaderSize : 0) + std::int64_t(frame.stream.size()) + 1;
}

std::int64_t SaveWeightOf(const EditFrame& frame) {
  const std::int64_t tail = frame.tailEnd - frame.tailStart;
  const std::int64_t gap = frame.gapEnd - frame.gapStart;
  // Twice the header size bounds the record or header plus the table entry; a stored frame brings
  // its file range, a new one its stream and kept gap.
  return 2 * kFrameHeaderSize + tail +
         (frame.stored ? frame.end - frame.start : std::int64_t(frame.stream.size()) + gap);
}

FrameIndex FrameIndex::Of(const SharedSequence<FrameHandle>& frames, ImageFormat container) {
  FrameIndex index;
  index.container = container;
  std::vector<FrameHandle> all = frames.Flat();
  index.Splice(0, {}, all);
  return index;
}

void FrameIndex::Splice(std::size_t at, std::span<const FrameHandle> out, std::span<const FrameHandle> in) {
  std::vector<FrameEntry> newRows;
  std::vector<std::uint64_t> newPictures;
  newRows.reserve(in.size());
  newPictures.reserve(in.size());
  // Removals are counted first, so a frame both leaving and arriving can drop to zero rows, leave
  // the map and come back, which marks madeChanged.
  for (const FrameHandle& frame : out) Count(frame, false);
  for (const FrameHandle& frame : in) {
    Count(frame, true);
    newRows.push_back(ReadingRowOf(*frame, container));
    newPictures.push_back(frame->picture);
  }
  rows.Splice(at, out.size(), newRows);
  pictures.Splice(at, out.size(), newPictures);
}

void FrameIndex::Count(const FrameHandle& frame, bool in) {
  weight += (in ? 1 : -1) * SaveWeightOf(*frame);
  if (frame->pakFlag != 0) coded = in ? coded + 1 : coded - 1;
  if (frame->stored) return;
  if (in) {
    Made& entry = made[frame.get()];
    // The first row of a new frame records its handle; further rows of the same frame only raise
    // the count.
    if (entry.rows++ == 0) entry.frame = frame, madeChanged = true;
  } else if (const auto it = made.find(frame.get()); it != made.end() && --it->second.rows == 0) {
    made.erase(it);
    madeChanged = true;
  }
}

void Apply(SharedSequence<FrameHandle>& frames, FrameIndex& index, std::size_t at, const std::vector<FrameHandle>& out,
           const std::vector<FrameHandle>& in) {
  frames.Splice(at, out.size(), in);
  index.Splice(at, out, in);
}

}  // namespace editing

void EditedFrameSet::State::PlaceForReading(std::span<const FrameHandle> arriving) {
  std::int64_t spans = 0;
  for (const FrameHandle& frame : arriving) {
    if (!frame->stored && frame->readingAt == 0) spans += ReadingSpanOf(*frame, read.container);
  }
  if (spans == 0) return;
  // Relay gives every new frame a nonzero readingAt again, so the loop below places only what
  // Relay did not reach.
  if (nextReadingAt + spans > std::numeric_limits<std::int32_t>::max()) Relay();
  for (const FrameHandle& frame : arriving) {
    if (frame->stored || frame->readingAt != 0) continue;
    frame->readingAt = nextReadingAt;
    nextReadingAt += ReadingSpanOf(*frame, read.container);
  }
}

void EditedFrameSet::State::Relay() {
  // Places start one past the file's end, so a placed frame never has readingAt 0, the mark of an
  // unplaced one.
  nextReadingAt = std::int64_t(file->size()) + 1;
  std::unordered_set<const EditFrame*> placed;
  const auto place = [&](const FrameHandle& frame) {
    // The same frame can appear in the set, the as-read list and several changes; it is placed
    // only once.
    if (frame->stored || !placed.insert(frame.get()).second) return;
    frame->readingAt = nextReadingAt;
    nextReadingAt += ReadingSpanOf(*frame, read.container);
  };
  // The set's own frames first: those are the ones a reading reads.
  for (std::size_t i = 0; i < frames.size(); ++i) place(frames[i]);
  for (std::size_t i = 0; i < asRead.size(); ++i) place(asRead[i]);
  const auto placeSteps = [&place](const Change& change) {
    for (const Step& step : change.steps) {
      for (const FrameHandle& frame : step.before) place(frame);
      for (const FrameHandle& frame : step.after) place(frame);
    }
  };
  for (const Change& change : history.undo) placeSteps(change);
  for (const Change& change : history.redo) placeSteps(change);
  if (history.displaced) {
    for (const Change& change : history.displaced->redo) placeSteps(change);
    for (const Change& change : history.displaced->dropped) placeSteps(change);
  }
  // Rows carry readingAt, so the index is rebuilt after any renumbering.
  index = FrameIndex::Of(frames, read.container);
}

FrameSetReading EditedFrameSet::Reading() const {
  State& s = *state_;
  // Pieces depend only on the new frames, so they are kept until madeChanged is set or none exist
  // yet.
  if (s.index.madeChanged || !s.pieces) {
    s.pieces = s.PiecesOf(s.index);
    s.index.madeChanged = false;
  }
  FrameSetReading reading = s.ReadingOf(s.index, s.palette);
  reading.pieces = s.pieces;
  return reading;
}
FrameSetReading EditedFrameSet::ReadingAsRead() const {
  // Built fresh on each call from the as-read list; nothing here is cached.
  const FrameIndex asRead = FrameIndex::Of(state_->asRead, state_->read.container);
  FrameSetReading reading = state_->ReadingOf(asRead, state_->paletteAsRead);
  reading.pieces = state_->PiecesOf(asRead);
  return reading;
}

std::shared_ptr<const std::vector<StreamPiece>> EditedFrameSet::State::PiecesOf(const FrameIndex& indexed) const {
  auto pieces = std::make_shared<std::vector<StreamPiece>>();
  if (read.container == ImageFormat::Tbf) {
    // A TBF's picture is read at 16, after its header, whatever it is.
    if (indexed.made.empty()) {
      pieces->push_back({0, *file, file});
    } else {
      const FrameHandle& frame = indexed.made.begin()->second.frame;
      pieces->push_back({0, FileRange(0, kFrameHeaderSize), file});
      pieces->push_back({kFrameHeaderSize, frame->stream, frame});
    }
    return pieces;
  }
  pieces->push_back({0, *file, file});
  // The pieces lie in the order of their places; a frame and its copies
  // (a duplicated new frame) share one place.
  std::map<std::int64_t, FrameHandle> placed;
  // Copies of a new frame share one readingAt; try_emplace keeps a single piece for that place.
  for (const auto& [key, made] : indexed.made) placed.try_emplace(made.frame->readingAt, made.frame);
  for (const auto& [at, owner] : placed) {
    std::int64_t streamAt = at;
    if (read.container == ImageFormat::Tgp) {
      pieces->push_back({at, owner->header, owner});
      streamAt += kFrameHeaderSize;
    }
    pieces->push_back({streamAt, owner->stream, owner});
  }
  return pieces;
}

FrameSetReading EditedFrameSet::State::ReadingOf(const FrameIndex& indexed, const Palette& colours) const {
  FrameSetReading reading;
  reading.palette = colours;
  reading.rows = indexed.rows;
  reading.pictures = std::make_shared<const SharedSequence<std::uint64_t>>(indexed.pictures);
  // The file's own bytes and a TAF header the file may lack, then the frames.
  reading.saveBound = std::int64_t(file->size()) + kTafDirectoryOffset + indexed.weight;
  return reading;
}

}  // namespace noxa
