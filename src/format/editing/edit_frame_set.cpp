#include "format/editing/edit_frame_set.h"
#include "format/reading/frame_set_reader.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "format/coding/picture_packer.h"
#include "format/coding/run_length_encoder.h"
#include "format/pixels/pixel_buffer.h"
#include "format/reading/tgp_cut.h"
#include "format/words/plain_words.h"

namespace noxa {

// A frame is either stored (a range of the file's bytes, kept exactly) or new
// (a stream coded here, with the header bytes it keeps from the frame it
// replaced).
struct EditFrame {
  std::int16_t pakFlag = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  // Where the frame's bytes lay in the file: a save lays the stored and the
  // new frames out in this order, so that a frame changed in place stays in
  // its place. New frames take the place of the frame they replaced.
  std::int64_t place = 0;
  bool stored = true;
  // Stored: the file's bytes [start, end): a TBF's stream; a TGP frame's
  // header, stream and the bytes after it; a TAF frame's stream and the bytes
  // after it. streamAt is where the stream starts in the file.
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::int64_t streamAt = 0;
  // TAF: the file's bytes after the frame's record up to the next thing the
  // file holds, and the next-record offset the record held.
  std::int64_t tailStart = 0;
  std::int64_t tailEnd = 0;
  // The file's bytes after the frame's pixels up to the next thing the file
  // holds (part of a stored frame's range): a frame that replaces it keeps
  // them after its own pixels.
  std::int64_t gapStart = 0;
  std::int64_t gapEnd = 0;
  std::int32_t storedNext = 0;
  // The frame whose record ends the file's chain, or one made in its place:
  // standing last, its record keeps the next-record value the file stored.
  bool endsChain = false;
  // New TBF or TGP frame: its 16 header bytes.
  std::array<std::uint8_t, 16> header{};
  std::vector<std::uint8_t> stream;  // new frame: its stream
  // Frames with one id have the same pixels (a copy keeps its frame's id).
  // A frame as read has its row number in the file (unless the rows are not
  // the file's frames, a cut TGP's); a frame made here has an id of
  // kMadePictures or more that no other frame has had.
  std::uint64_t picture = 0;
  // A new frame: where it lies when the set is read without a save (a
  // TGP's header, then the stream); 0 until the frame first comes into the
  // set. Kept from then on, so that its row never changes while it is in
  // the set; laid out again only when the places would pass the 32-bit
  // offsets (EditedFrameSet::State::Relay).
  mutable std::int64_t readingAt = 0;

  std::size_t Cost() const { return sizeof(EditFrame) + stream.capacity(); }
};

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Format(const char* format, long long a = 0, long long b = 0, long long c = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

void Put16(Bytes& out, int value) {
  out.push_back(std::uint8_t(value & 0xFF));
  out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::int64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t((value >> shift) & 0xFF));
}

void Poke16(std::uint8_t* at, int value) {
  at[0] = std::uint8_t(value & 0xFF);
  at[1] = std::uint8_t((value >> 8) & 0xFF);
}

bool Inside(std::int64_t offset, std::int64_t size, std::int64_t length) {
  return offset >= 0 && size >= 0 && offset <= length - size;
}

bool HasDecoder(int video) { return video == kVideo16 || video == kVideo8; }

std::int64_t PixelsOf(int width, int height) { return width <= 0 || height <= 0 ? 0 : std::int64_t(width) * height; }

// A colour as blue, green, red bytes, the key of colour tables.
std::uint32_t KeyOf(Bgr c) {
  return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
}
Bgr AsBgr(TrueColour c) { return {c.blue, c.green, c.red}; }
TrueColour AsTrueColour(Bgr c) { return {c.red, c.green, c.blue}; }

int Distance(Bgr a, Bgr b) {
  const int db = a.blue - b.blue, dg = a.green - b.green, dr = a.red - b.red;
  return db * db + dg * dg + dr * dr;
}

// How far `colour` is from the nearer of an entry's two widenings.
int EntryDistance(const Palette& palette, int index, Bgr colour) {
  const auto entry = std::uint8_t(index);
  return std::min(Distance(PaletteEntryToBgr(palette, entry), colour),
                  Distance(AsBgr(PaletteEntryToTrueColour(palette, entry)), colour));
}

std::vector<std::uint8_t> EncodeWords(std::span<const std::uint16_t> words, bool coded) {
  return coded ? EncodeRunLength16(words) : EncodeRaw16(words);
}

constexpr std::uint64_t kMadePictures = std::uint64_t(1) << 32;

std::uint64_t NewPictureId() {
  static std::atomic<std::uint64_t> last{kMadePictures};
  return last++;
}

}  // namespace

std::string PartlyClearText(std::size_t pixels) {
  return std::to_string(pixels) + (pixels == 1 ? " pixel is" : " pixels are") +
         " partly transparent (alpha 1-254) and " + (pixels == 1 ? "was" : "were") +
         " taken as opaque; a frame has no alpha";
}

namespace {

// One step of a change: the frames from `at` on that it took out and put in.
struct Step {
  std::size_t at = 0;
  std::vector<FrameHandle> before, after;
  Palette paletteBefore{}, paletteAfter{};
};

// What one undo takes back: one operation, or the steps of a group.
struct Change {
  std::string name;
  std::vector<Step> steps;
  std::size_t cost = 0;
};

// What a step keeps: its lists of handles and the frames it made (those
// after it that were not there before), each frame counted by the one
// step that made it.
std::size_t CostOf(const std::vector<FrameHandle>& before, const std::vector<FrameHandle>& after) {
  std::size_t cost = sizeof(Step) + (before.capacity() + after.capacity()) * sizeof(FrameHandle);
  std::unordered_set<const EditFrame*> had;
  for (const FrameHandle& frame : before) had.insert(frame.get());
  for (const FrameHandle& frame : after) {
    if (had.insert(frame.get()).second) cost += frame->Cost();
  }
  return cost;
}

// A frame's row where the set is read without a save: a stored frame's
// header and stream lie where the file holds them, a new frame's at its
// own place past the file's bytes (a TBF's new picture after the file's
// header).
FrameEntry ReadingRowOf(const EditFrame& frame, ImageFormat container) {
  if (frame.stored) {
    const std::int64_t header = container == ImageFormat::Tgp ? frame.start : 0;
    return {frame.pakFlag, frame.width, frame.height, std::int32_t(header), std::int32_t(frame.streamAt)};
  }
  if (container == ImageFormat::Tbf) return {frame.pakFlag, frame.width, frame.height, 0, kFrameHeaderSize};
  const std::int64_t header = container == ImageFormat::Tgp ? frame.readingAt : 0;
  const std::int64_t stream = frame.readingAt + (container == ImageFormat::Tgp ? kFrameHeaderSize : 0);
  return {frame.pakFlag, frame.width, frame.height, std::int32_t(header), std::int32_t(stream)};
}

// What a new frame takes of the reading's places: its header (a TGP's),
// its stream and a byte that reads as the end of the stream.
std::int64_t ReadingSpanOf(const EditFrame& frame, ImageFormat container) {
  return (container == ImageFormat::Tgp ? kFrameHeaderSize : 0) + std::int64_t(frame.stream.size()) + 1;
}

// What a frame adds at most to a save: a header or record, a table entry,
// its bytes.
std::int64_t SaveWeightOf(const EditFrame& frame) {
  const std::int64_t tail = frame.tailEnd - frame.tailStart;
  const std::int64_t gap = frame.gapEnd - frame.gapStart;
  return 2 * kFrameHeaderSize + tail +
         (frame.stored ? frame.end - frame.start : std::int64_t(frame.stream.size()) + gap);
}

// The frames' rows and picture ids as the set is read without a save, and
// what the set's new frames and save weight are, kept beside the list of
// handles and changed with it: a change costs what it changed, and a
// reading of the set shares what did not change.
struct FrameIndex {
  ImageFormat container = ImageFormat::None;
  SharedSequence<FrameEntry> rows;
  SharedSequence<std::uint64_t> pictures;
  std::int64_t weight = 0;
  std::size_t coded = 0;  // frames with a nonzero pakFlag
  // The new frames in the set, each with the number of its rows.
  struct Made {
    FrameHandle frame;
    std::size_t rows = 0;
  };
  std::unordered_map<const EditFrame*, Made> made;
  bool madeChanged = true;  // since the reading's pieces were last laid out

  static FrameIndex Of(const SharedSequence<FrameHandle>& frames, ImageFormat container) {
    FrameIndex index;
    index.container = container;
    std::vector<FrameHandle> all = frames.Flat();
    index.Splice(0, {}, all);
    return index;
  }
  void Splice(std::size_t at, std::span<const FrameHandle> out, std::span<const FrameHandle> in) {
    std::vector<FrameEntry> newRows;
    std::vector<std::uint64_t> newPictures;
    newRows.reserve(in.size());
    newPictures.reserve(in.size());
    for (const FrameHandle& frame : out) Count(frame, false);
    for (const FrameHandle& frame : in) {
      Count(frame, true);
      newRows.push_back(ReadingRowOf(*frame, container));
      newPictures.push_back(frame->picture);
    }
    rows.Splice(at, out.size(), newRows);
    pictures.Splice(at, out.size(), newPictures);
  }

 private:
  void Count(const FrameHandle& frame, bool in) {
    weight += (in ? 1 : -1) * SaveWeightOf(*frame);
    if (frame->pakFlag != 0) coded = in ? coded + 1 : coded - 1;
    if (frame->stored) return;
    if (in) {
      Made& entry = made[frame.get()];
      if (entry.rows++ == 0) entry.frame = frame, madeChanged = true;
    } else if (const auto it = made.find(frame.get()); it != made.end() && --it->second.rows == 0) {
      made.erase(it);
      madeChanged = true;
    }
  }
};

// Frames [at, at + out's size) become `in`, and their index with them.
void Apply(SharedSequence<FrameHandle>& frames, FrameIndex& index, std::size_t at, const std::vector<FrameHandle>& out,
           const std::vector<FrameHandle>& in) {
  frames.Splice(at, out.size(), in);
  index.Splice(at, out, in);
}

// The pixels of a picture taken into a set: 5-6-5 words or palette indices.
struct TakenPixels {
  std::vector<std::uint16_t> words;
  std::vector<std::uint8_t> indices;
  std::size_t nearest = 0;
  std::vector<MissingColour> missing;
  std::size_t partlyClear = 0;  // pixels of alpha 1 to 254
  std::string error;
};

}  // namespace

struct EditedFrameSet::State {
  std::shared_ptr<const Bytes> file;
  FrameSet read;
  FramesTaken taken = FramesTaken::Held;
  std::vector<std::string> lost;
  SharedSequence<FrameHandle> asRead, frames;
  FrameIndex index;  // of `frames`
  // Where the next new frame lies when the set is read without a save; the
  // pieces of the last reading, kept while the set's new frames stay.
  std::int64_t nextReadingAt = 0;
  std::shared_ptr<const std::vector<StreamPiece>> pieces;
  Palette paletteAsRead{}, palette{};
  // The file's own bytes around the frames: the header and whatever lies
  // before the first frame [0, leadEnd), and after the last [trailerStart, trailerEnd).
  std::int64_t leadEnd = 0;
  std::int64_t trailerStart = 0, trailerEnd = 0;
  std::deque<Change> undo;
  std::vector<Change> redo;
  std::size_t kept = 0;
  // An open group: its name, how deep it is nested, and whether its change
  // has been started on the undo list.
  std::string groupName;
  int groupDepth = 0;
  bool groupStarted = false;
  // What the last change (undo's last entry) put out of the lists: the redo
  // list it emptied and the oldest changes it pushed out of undo, moved here
  // rather than dropped, so that Withdraw and AbandonGroup can give them
  // back. Kept only while that change is the last thing done: an undo, a
  // redo or the next change lets them go.
  struct Displaced {
    std::vector<Change> redo;
    std::deque<Change> dropped;  // oldest first
    std::size_t kept = 0;        // `kept` before the change
  };
  std::optional<Displaced> displaced;

  std::span<const std::uint8_t> FileRange(std::int64_t from, std::int64_t to) const {
    from = std::clamp<std::int64_t>(from, 0, std::int64_t(file->size()));
    to = std::clamp<std::int64_t>(to, from, std::int64_t(file->size()));
    return {file->data() + from, std::size_t(to - from)};
  }

  FrameSet DecodingSet() const {
    FrameSet set;
    set.container = read.container;
    set.video = read.video;
    set.palette = palette;
    return set;
  }

  DecodeReport Decode(const FrameHandle& frame, const FrameDestination& to) const {
    const FrameSet set = DecodingSet();
    if (frame->stored) {
      auto stream = FileStream::FromView(file, FileRange(frame->start, frame->end));
      return DecodeFrame(*stream, set, {frame->streamAt - frame->start, frame->pakFlag != 0}, to);
    }
    auto stream = FileStream::FromView(frame, frame->stream);
    return DecodeFrame(*stream, set, {0, frame->pakFlag != 0}, to);
  }

  // The frame's pixels as the file stores them (words or indices); empty
  // when its size has no buffer.
  Bytes StoredPixels(const FrameHandle& frame) const {
    const std::int64_t pixels = PixelsOf(frame->width, frame->height);
    if (pixels == 0 || !FrameSizeAllowed(frame->width, frame->height)) return {};
    const PixelFormat format = read.video == kVideo8 ? PixelFormat::Index8 : PixelFormat::Rgb565;
    Bytes out(std::size_t(pixels) * std::size_t(BytesPerPixelOf(format)));
    Decode(frame, {format, frame->width, frame->height, out});
    return out;
  }

  // Whether `frame` is of that size and stores the very values `taken` holds.
  bool Stores(const FrameHandle& frame, int width, int height, const TakenPixels& taken) const {
    if (frame->width != width || frame->height != height) return false;
    const Bytes stored = StoredPixels(frame);
    if (read.video == kVideo8) return stored == taken.indices;
    if (stored.size() != taken.words.size() * 2) return false;
    for (std::size_t i = 0; i < taken.words.size(); ++i) {
      if ((stored[2 * i] | (stored[2 * i + 1] << 8)) != taken.words[i]) return false;
    }
    return true;
  }

  std::array<std::uint8_t, 16> HeaderOf(const EditFrame& frame) const {
    std::array<std::uint8_t, 16> header{};
    if (!frame.stored) return frame.header;
    const std::int64_t at = read.container == ImageFormat::Tbf ? 0 : frame.start;
    const auto bytes = FileRange(at, at + 16);
    std::copy(bytes.begin(), bytes.end(), header.begin());
    return header;
  }

  bool Coded() const { return read.video == kVideo8 || index.coded * 2 >= frames.size(); }

  void Open();
  // Row `number`, whose frame lies outside the file, as the viewer shows it:
  // a new frame of the row's size and flag, its pixels as `whole` gives
  // them (black), placed after the file's frames.
  FrameHandle OutsideFrame(const FrameEntry& row, int number, FileStream& whole, bool endsChain) const;
  void Record(std::string name, std::vector<FrameHandle> next, const Palette& nextPalette);
  // Frames [from, to) become `replacement` (the rest stay where they are).
  void Record(std::string name, std::size_t from, std::size_t to, std::vector<FrameHandle> replacement,
              const Palette& nextPalette);
  TakenPixels Take(const PictureIn& in, const ColourOptions& options, const FrameHandle* replaced) const;
  // A frame of `pixels`; one that replaces `old` keeps its header bytes, its
  // place and the file's bytes that lay around it.
  FrameHandle NewFrame(const TakenPixels& pixels, int width, int height, std::int16_t pakFlag, const EditFrame* old,
                       std::int64_t place);
  // Gives the new frames among `arriving` that have none their place in
  // the reading (EditFrame::readingAt).
  void PlaceForReading(std::span<const FrameHandle> arriving);
  // Takes the last change back as if it had not been made (see Displaced).
  void Withdraw();
  // Ends the open group, if any, leaving what it made.
  void CloseGroup();
  // Lays every new frame the set or its undo and redo hold out again from
  // the file's end, when the places would pass the 32-bit offsets.
  void Relay();
  std::string RefusePicture(const PictureIn& in) const;
  std::string RefuseOptions(const ColourOptions& options) const;
  std::optional<Bytes> Save(std::string& error) const;
  // The pieces a reading of `indexed` reads: the file's bytes, then the
  // headers and streams of its new frames.
  std::shared_ptr<const std::vector<StreamPiece>> PiecesOf(const FrameIndex& indexed) const;
  FrameSetReading ReadingOf(const FrameIndex& indexed, const Palette& palette) const;
};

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

std::string EditedFrameSet::State::RefusePicture(const PictureIn& in) const {
  const Picture& p = in.picture;
  if (p.width < 0 || p.height < 0) return Format("The picture is %lld x %lld pixels", p.width, p.height);
  if (p.width > kMaxFieldValue || p.height > kMaxFieldValue) {
    return Format("The picture is %lld x %lld pixels: a frame's sides are at most 32767 pixels", p.width, p.height);
  }
  if (!FrameSizeAllowed(p.width, p.height)) {
    return Format("The picture is %lld x %lld pixels: a frame holds at most 134217728 pixels", p.width, p.height);
  }
  const int bpp = BytesPerPixelOf(p.format);
  if (p.format != PixelFormat::Rgb24 && p.format != PixelFormat::Rgba32 && p.format != PixelFormat::Bgr24 &&
      p.format != PixelFormat::Index8) {
    return "The picture's pixels are of a kind a set does not take";
  }
  if (p.bytes.size() < std::size_t(PixelsOf(p.width, p.height)) * std::size_t(bpp)) {
    return "The picture holds fewer bytes than its size needs";
  }
  if (p.format == PixelFormat::Index8 && !in.palette) return "The indexed picture comes without its palette";
  if (!HasDecoder(read.video)) {
    return Format("The set's VIDEO %lld has no decoder: its frames cannot be made from pictures", read.video);
  }
  return {};
}

std::string EditedFrameSet::State::RefuseOptions(const ColourOptions& options) const {
  if (!options.transparent) return {};
  const std::uint32_t most = read.video == kVideo8 ? 255 : 0xFFFF;
  if (*options.transparent > most) {
    return Format(read.video == kVideo8 ? "The transparent colour %lld is no palette index (0 to 255)"
                                        : "The transparent colour %lld is no 5-6-5 word (0 to 65535)",
                  *options.transparent);
  }
  return {};
}

TakenPixels EditedFrameSet::State::Take(const PictureIn& in, const ColourOptions& options,
                                        const FrameHandle* replaced) const {
  TakenPixels out;
  const Picture& p = in.picture;
  const std::size_t count = std::size_t(PixelsOf(p.width, p.height));
  const int bpp = BytesPerPixelOf(p.format);
  const auto colourAt = [&](std::size_t i, bool& clear) -> Bgr {
    const std::uint8_t* px = p.bytes.data() + i * std::size_t(bpp);
    clear = false;
    switch (p.format) {
      case PixelFormat::Rgb24: return {px[2], px[1], px[0]};
      case PixelFormat::Rgba32: clear = px[3] == 0; return {px[2], px[1], px[0]};
      case PixelFormat::Bgr24: return {px[0], px[1], px[2]};
      default: clear = in.clearEntries[px[0]]; return AsBgr((*in.palette)[px[0]]);
    }
  };
  std::size_t clearPixels = 0;
  if (p.format == PixelFormat::Rgba32) {
    std::size_t partly = 0;
    for (std::size_t i = 0; i < count; ++i) partly += std::uint8_t(p.bytes[i * 4 + 3] - 1) < 254 ? 1 : 0;
    out.partlyClear = partly;
  }
  if (read.video == kVideo16) {
    out.words.resize(count);
    // The words of colours met before, in slots chosen by a hash of the
    // colour: a picture holds few colours, often in runs, and a slot is far
    // cheaper to read than a map or NearestWord.
    struct Known {
      std::uint32_t key = ~std::uint32_t(0);  // no colour's key
      std::uint16_t word = 0;
      bool exact = false;
    };
    constexpr int kKnownBits = 12;
    std::vector<Known> known(std::size_t(1) << kKnownBits);
    // A pixel of the colour before it takes that one's word without a
    // lookup: pictures are mostly runs. Each pixel format has a loop of its
    // own, so that no pixel asks which format it is in.
    // Pictures are mostly runs of one colour: each run's colour is looked up
    // once, and the run's pixels only compared and written, with the counts
    // kept per run. A clear pixel's key has bit 24 set, which no colour's
    // has, so that it ends a run. Keys are made in a register: a colour put
    // together in memory a byte at a time and read back whole waits on the
    // stores.
    constexpr std::uint32_t kClearKey = std::uint32_t(1) << 24;
    // `step`: the bytes of a pixel, known to the compiler so that comparing
    // two pixels is one load each.
    const auto takeWords = [&]<std::size_t step>(std::integral_constant<std::size_t, step>, auto keyOf) {
      std::uint16_t* const words = out.words.data();
      const auto clearWord = std::uint16_t(options.transparent.value_or(0));
      const std::uint8_t* const pixels = p.bytes.data();
      std::size_t nearest = 0, clear = 0;
      for (std::size_t i = 0; i < count;) {
        const std::uint32_t key = keyOf(pixels + i * step);
        std::uint16_t word = clearWord;
        bool exact = true;
        if (key == kClearKey) {
          ++clear;
        } else {
          Known& slot = known[std::size_t((key * 2654435761U) >> (32 - kKnownBits))];
          if (slot.key != key) {
            const Bgr colour{std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16)};
            slot.key = key;
            slot.word = NearestWord(colour);
            slot.exact = WidenedFrom(slot.word, colour);
          }
          word = slot.word;
          exact = slot.exact;
        }
        std::size_t end = i + 1;
        words[i] = word;
        if (key != kClearKey) {
          // A pixel of the same bytes has the same key: comparing them is
          // cheaper than making its key. One of another alpha but the same
          // colour ends the run here and starts one of the same word.
          const std::uint8_t* const first = pixels + i * step;
          while (end < count && std::memcmp(pixels + end * step, first, step) == 0) words[end++] = word;
          nearest += exact ? 0 : end - i;
        }
        i = end;
      }
      out.nearest += nearest;
      clearPixels += clear;
    };
    // Keys as KeyOf makes them: blue, green, red from the low byte up.
    const auto key = [](std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
      return std::uint32_t(blue) | (std::uint32_t(green) << 8) | (std::uint32_t(red) << 16);
    };
    constexpr std::integral_constant<std::size_t, 1> kOneByte;
    constexpr std::integral_constant<std::size_t, 3> kThreeBytes;
    constexpr std::integral_constant<std::size_t, 4> kFourBytes;
    switch (p.format) {
      case PixelFormat::Rgb24:
        takeWords(kThreeBytes, [&](const std::uint8_t* px) { return key(px[2], px[1], px[0]); });
        break;
      case PixelFormat::Rgba32:
        takeWords(kFourBytes,
                  [&](const std::uint8_t* px) { return px[3] == 0 ? kClearKey : key(px[2], px[1], px[0]); });
        break;
      case PixelFormat::Bgr24:
        takeWords(kThreeBytes, [&](const std::uint8_t* px) { return key(px[0], px[1], px[2]); });
        break;
      default:
        takeWords(kOneByte, [&](const std::uint8_t* px) {
          return in.clearEntries[px[0]] ? kClearKey : KeyOf(AsBgr((*in.palette)[px[0]]));
        });
        break;
    }
  } else {
    out.indices.resize(count);
    // An indexed picture whose used entries are the set's keeps its indices.
    bool sameEntries = p.format == PixelFormat::Index8;
    for (std::size_t i = 0; sameEntries && i < count; ++i) {
      const std::uint8_t index = p.bytes[i];
      sameEntries = (*in.palette)[index] == PaletteEntryToTrueColour(palette, index);
    }
    if (sameEntries) {
      std::copy_n(p.bytes.begin(), count, out.indices.begin());
      return out;
    }
    // Each colour the palette holds, in either widening, and its entries.
    struct Entries {
      std::array<std::uint64_t, 4> mask{};
      int lowest = -1;
    };
    std::unordered_map<std::uint32_t, Entries> exact;
    for (int e = 0; e < 256; ++e) {
      for (const Bgr c :
           {PaletteEntryToBgr(palette, std::uint8_t(e)), AsBgr(PaletteEntryToTrueColour(palette, std::uint8_t(e)))}) {
        Entries& entries = exact[KeyOf(c)];
        entries.mask[std::size_t(e) / 64] |= std::uint64_t(1) << (e % 64);
        if (entries.lowest < 0) entries.lowest = e;
      }
    }
    Bytes before;
    if (replaced && (*replaced)->width == p.width && (*replaced)->height == p.height) before = StoredPixels(*replaced);
    std::map<std::uint32_t, std::size_t> lacking;
    std::unordered_map<std::uint32_t, std::uint8_t> nearestOf;
    // What `exact` holds for colours met before, in slots as the 16-bit
    // words are kept above (null: a colour the palette lacks).
    struct Seen {
      std::uint32_t key = ~std::uint32_t(0);
      const Entries* entries = nullptr;
    };
    constexpr int kSeenBits = 12;
    std::vector<Seen> seen(std::size_t(1) << kSeenBits);
    for (std::size_t i = 0; i < count; ++i) {
      bool clear = false;
      const Bgr colour = colourAt(i, clear);
      if (clear) {
        ++clearPixels;
        out.indices[i] = std::uint8_t(options.transparent.value_or(0));
        continue;
      }
      const std::uint32_t key = KeyOf(colour);
      Seen& slot = seen[std::size_t((key * 2654435761U) >> (32 - kSeenBits))];
      if (slot.key != key) {
        const auto found = exact.find(key);
        slot = {key, found == exact.end() ? nullptr : &found->second};
      }
      if (slot.entries != nullptr) {
        const Entries& entries = *slot.entries;
        const int had = before.size() == count ? before[i] : -1;
        const bool keep = had >= 0 && (entries.mask[std::size_t(had) / 64] >> (had % 64) & 1);
        out.indices[i] = std::uint8_t(keep ? had : entries.lowest);
        continue;
      }
      ++lacking[KeyOf(colour)];
      auto [it, added] = nearestOf.try_emplace(KeyOf(colour), 0);
      if (added) {
        int best = 0, bestDistance = EntryDistance(palette, 0, colour);
        for (int e = 1; e < 256; ++e) {
          const int distance = EntryDistance(palette, e, colour);
          if (distance < bestDistance) best = e, bestDistance = distance;
        }
        it->second = std::uint8_t(best);
      }
      out.indices[i] = it->second;
      ++out.nearest;
    }
    for (const auto& [key, pixels] : lacking) {
      out.missing.push_back(
          {AsTrueColour({std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16)}), pixels});
    }
    std::stable_sort(out.missing.begin(), out.missing.end(),
                     [](const MissingColour& a, const MissingColour& b) { return a.pixels > b.pixels; });
    if (!out.missing.empty() && !options.nearest) {
      out.error = Counted((long long)out.missing.size(), "colour") + " of the picture " +
                  (out.missing.size() == 1 ? "is" : "are") + " not in the palette (" +
                  Counted((long long)out.nearest, "pixel") + "); the nearest entries can take them";
    }
  }
  if (clearPixels > 0 && !options.transparent) {
    out.error = Counted((long long)clearPixels, "pixel") + " of the picture " + (clearPixels == 1 ? "is" : "are") +
                " clear, and no transparent colour is given for them";
  }
  return out;
}

FrameHandle EditedFrameSet::State::NewFrame(const TakenPixels& pixels, int width, int height, std::int16_t pakFlag,
                                            const EditFrame* old, std::int64_t place) {
  auto frame = std::make_shared<EditFrame>();
  std::array<std::uint8_t, 16> header{};
  if (old) {
    header = HeaderOf(*old);
    frame->tailStart = old->tailStart;
    frame->tailEnd = old->tailEnd;
    frame->gapStart = old->gapStart;
    frame->gapEnd = old->gapEnd;
    frame->storedNext = old->storedNext;
    frame->endsChain = old->endsChain;
  }
  frame->stored = false;
  frame->picture = NewPictureId();
  frame->pakFlag = pakFlag;
  frame->width = std::int16_t(width);
  frame->height = std::int16_t(height);
  frame->place = place;
  frame->stream = read.video == kVideo8 ? EncodePairs8(pixels.indices) : EncodeWords(pixels.words, pakFlag != 0);
  frame->stream.shrink_to_fit();
  Poke16(&header[6], pakFlag);
  Poke16(&header[12], width);
  Poke16(&header[14], height);
  frame->header = header;
  return frame;
}

void EditedFrameSet::State::PlaceForReading(std::span<const FrameHandle> arriving) {
  std::int64_t spans = 0;
  for (const FrameHandle& frame : arriving) {
    if (!frame->stored && frame->readingAt == 0) spans += ReadingSpanOf(*frame, read.container);
  }
  if (spans == 0) return;
  if (nextReadingAt + spans > std::numeric_limits<std::int32_t>::max()) Relay();
  for (const FrameHandle& frame : arriving) {
    if (frame->stored || frame->readingAt != 0) continue;
    frame->readingAt = nextReadingAt;
    nextReadingAt += ReadingSpanOf(*frame, read.container);
  }
}

void EditedFrameSet::State::Relay() {
  nextReadingAt = std::int64_t(file->size()) + 1;
  std::unordered_set<const EditFrame*> placed;
  const auto place = [&](const FrameHandle& frame) {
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
  for (const Change& change : undo) placeSteps(change);
  for (const Change& change : redo) placeSteps(change);
  if (displaced) {
    for (const Change& change : displaced->redo) placeSteps(change);
    for (const Change& change : displaced->dropped) placeSteps(change);
  }
  index = FrameIndex::Of(frames, read.container);
}

void EditedFrameSet::State::Record(std::string name, std::vector<FrameHandle> next, const Palette& nextPalette) {
  Record(std::move(name), 0, frames.size(), std::move(next), nextPalette);
}

void EditedFrameSet::State::Record(std::string name, std::size_t from, std::size_t to,
                                   std::vector<FrameHandle> replacement, const Palette& nextPalette) {
  // Only what differs is kept: the frames alike at both ends of the range stay out of the step.
  std::size_t prefix = 0;
  while (from + prefix < to && prefix < replacement.size() && frames[from + prefix] == replacement[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < to - from - prefix && suffix < replacement.size() - prefix &&
         frames[to - 1 - suffix] == replacement[replacement.size() - 1 - suffix]) {
    ++suffix;
  }
  Step step;
  step.at = from + prefix;
  for (std::size_t i = from + prefix; i < to - suffix; ++i) step.before.push_back(frames[i]);
  step.after.assign(replacement.begin() + std::ptrdiff_t(prefix), replacement.end() - std::ptrdiff_t(suffix));
  step.paletteBefore = palette;
  step.paletteAfter = nextPalette;
  const std::size_t cost = CostOf(step.before, step.after);
  PlaceForReading(step.after);
  Apply(frames, index, step.at, step.before, step.after);
  palette = nextPalette;
  if (groupDepth > 0 && groupStarted) {
    // The group's first change emptied redo; what this one pushes out of
    // undo joins what that one did.
    kept += cost;
    undo.back().steps.push_back(std::move(step));
    undo.back().cost += cost;
  } else {
    displaced = Displaced{std::move(redo), {}, kept};
    redo.clear();
    for (const Change& dropped : displaced->redo) kept -= dropped.cost;
    kept += cost;
    Change change;
    change.name = groupDepth > 0 ? groupName : std::move(name);
    change.steps.push_back(std::move(step));
    change.cost = cost;
    undo.push_back(std::move(change));
    groupStarted = groupDepth > 0;
  }
  while (kept > kUndoBytes && undo.size() > 1) {
    kept -= undo.front().cost;
    displaced->dropped.push_back(std::move(undo.front()));
    undo.pop_front();
  }
}

void EditedFrameSet::State::Withdraw() {
  Change change = std::move(undo.back());
  undo.pop_back();
  for (auto step = change.steps.rbegin(); step != change.steps.rend(); ++step) {
    Apply(frames, index, step->at, step->after, step->before);
    palette = step->paletteBefore;
  }
  for (auto dropped = displaced->dropped.rbegin(); dropped != displaced->dropped.rend(); ++dropped) {
    undo.push_front(std::move(*dropped));
  }
  redo = std::move(displaced->redo);
  kept = displaced->kept;
  displaced.reset();
  CloseGroup();
}

void EditedFrameSet::State::CloseGroup() {
  groupDepth = 0;
  groupStarted = false;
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

// The public face.

EditedFrameSet::EditedFrameSet() : state_(std::make_unique<State>()) {}
EditedFrameSet::EditedFrameSet(EditedFrameSet&&) noexcept = default;
EditedFrameSet& EditedFrameSet::operator=(EditedFrameSet&&) noexcept = default;
EditedFrameSet::~EditedFrameSet() = default;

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

const FrameSet& EditedFrameSet::AsRead() const { return state_->read; }
const Bytes& EditedFrameSet::FileBytes() const { return *state_->file; }
const std::vector<std::string>& EditedFrameSet::LostOnSave() const { return state_->lost; }
ImageFormat EditedFrameSet::Container() const { return state_->read.container; }
int EditedFrameSet::Video() const { return state_->read.video; }
int EditedFrameSet::FrameCount() const { return int(state_->frames.size()); }
const Palette& EditedFrameSet::CurrentPalette() const { return state_->palette; }
std::vector<FrameHandle> EditedFrameSet::Frames() const { return state_->frames.Flat(); }

FrameEntry EditedFrameSet::FrameAt(int index) const {
  const FrameHandle& frame = state_->frames[std::size_t(index)];
  const std::int64_t data = frame->stored ? frame->streamAt - frame->start : 0;
  return {frame->pakFlag, frame->width, frame->height, 0, std::int32_t(data)};
}

DecodeReport EditedFrameSet::DecodeFrameAt(int index, const FrameDestination& to) const {
  return state_->Decode(state_->frames[std::size_t(index)], to);
}

namespace {

std::string OutOfRange(int index, std::size_t count) {
  if (count == 0) return Format("Frame %lld does not exist: the set has no frames", index);
  return Format("Frame %lld does not exist: the set has frames 0 to %lld", index, (long long)count - 1);
}

std::string TooMany(std::size_t count) {
  return Format("The set would have %lld frames: a set holds at most 32767", (long long)count);
}

const char* kOnlyReplace = "A TBF file holds one picture: it can be replaced, nothing more";

EditResult Refused(std::string error) {
  EditResult result;
  result.error = std::move(error);
  return result;
}

EditResult Applied(std::string name) {
  EditResult result;
  result.applied = true;
  result.name = std::move(name);
  return result;
}

// A list of distinct frame numbers of the set, or the line that says why not.
std::string CheckList(std::span<const int> list, std::size_t count) {
  if (list.empty()) return "No frames are given";
  std::vector<bool> seen(count, false);
  for (int index : list) {
    if (index < 0 || std::size_t(index) >= count) return OutOfRange(index, count);
    if (seen[std::size_t(index)]) return Format("Frame %lld is given twice", index);
    seen[std::size_t(index)] = true;
  }
  return {};
}

}  // namespace

EditResult EditedFrameSet::Replace(int index, const PictureIn& picture, const ColourOptions& options) {
  State& s = *state_;
  if (index < 0 || std::size_t(index) >= s.frames.size()) return Refused(OutOfRange(index, s.frames.size()));
  if (std::string why = s.RefusePicture(picture); !why.empty()) return Refused(why);
  if (std::string why = s.RefuseOptions(options); !why.empty()) return Refused(why);
  const FrameHandle& old = s.frames[std::size_t(index)];
  TakenPixels taken = s.Take(picture, options, &old);
  EditResult result;
  result.nearestPixels = taken.nearest;
  result.missing = taken.missing;
  result.partlyClearPixels = taken.partlyClear;
  if (!taken.error.empty()) {
    result.error = taken.error;
    return result;
  }
  result.name = s.read.container == ImageFormat::Tbf ? "Replace the picture" : "Replace frame " + std::to_string(index);
  if (s.Stores(old, picture.picture.width, picture.picture.height, taken)) {
    result.applied = result.unchanged = true;
    return result;
  }
  const std::int16_t pakFlag =
      s.read.video == kVideo16 && options.runLength ? std::int16_t(*options.runLength ? 1 : 0) : old->pakFlag;
  if (picture.picture.width != old->width || picture.picture.height != old->height) {
    result.resized = "frame " + std::to_string(index) + " becomes " + std::to_string(picture.picture.width) + " x " +
                     std::to_string(picture.picture.height) + " (was " + std::to_string(old->width) + " x " +
                     std::to_string(old->height) + ")";
  }
  FrameHandle made = s.NewFrame(taken, picture.picture.width, picture.picture.height, pakFlag, old.get(), old->place);
  result.applied = true;
  s.Record(result.name, std::size_t(index), std::size_t(index) + 1, {std::move(made)}, s.palette);
  return result;
}

EditResult EditedFrameSet::Insert(int before, std::span<const PictureIn> pictures, const ColourOptions& options) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  if (before < 0 || std::size_t(before) > s.frames.size()) {
    return Refused(
        Format("Frame %lld does not exist: pictures go before frames 0 to %lld", before, (long long)s.frames.size()));
  }
  if (pictures.empty()) return Refused("No pictures are given");
  if (std::string why = s.RefuseOptions(options); !why.empty()) return Refused(why);
  if (s.frames.size() + pictures.size() > std::size_t(kMaxFrames)) {
    return Refused(TooMany(s.frames.size() + pictures.size()));
  }
  const bool coded = s.Coded();
  std::int16_t pakFlag = coded ? 1 : 0;
  if (s.read.video == kVideo8 && !s.frames.empty()) pakFlag = s.frames.front()->pakFlag;
  if (s.read.video == kVideo16 && options.runLength) pakFlag = *options.runLength ? 1 : 0;
  // New frames lie beside the frame before them (or before the first).
  const std::int64_t place = s.frames.empty() ? 0
                             : before > 0     ? s.frames[std::size_t(before) - 1]->place
                                              : s.frames.front()->place;
  EditResult result;
  std::vector<FrameHandle> added;
  for (const PictureIn& picture : pictures) {
    if (std::string why = s.RefusePicture(picture); !why.empty()) return Refused(why);
    TakenPixels taken = s.Take(picture, options, nullptr);
    result.nearestPixels += taken.nearest;
    result.partlyClearPixels += taken.partlyClear;
    result.missing.insert(result.missing.end(), taken.missing.begin(), taken.missing.end());
    if (!taken.error.empty()) {
      result.error = taken.error;
      return result;
    }
    added.push_back(s.NewFrame(taken, picture.picture.width, picture.picture.height, pakFlag, nullptr, place));
  }
  const std::string what = added.size() == 1 ? "a frame" : std::to_string(added.size()) + " frames";
  result.applied = true;
  result.name = std::size_t(before) == s.frames.size() ? "Append " + what
                                                       : "Insert " + what + " before frame " + std::to_string(before);
  s.Record(result.name, std::size_t(before), std::size_t(before), std::move(added), s.palette);
  return result;
}

EditResult EditedFrameSet::Delete(std::span<const int> list) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  if (std::string why = CheckList(list, s.frames.size()); !why.empty()) return Refused(why);
  if (list.size() == s.frames.size()) return Refused("A set keeps at least one frame: this would delete them all");
  const auto [low, high] = std::minmax_element(list.begin(), list.end());
  const std::size_t from = std::size_t(*low), to = std::size_t(*high) + 1;
  std::vector<bool> gone(to - from, false);
  for (int index : list) gone[std::size_t(index) - from] = true;
  std::vector<FrameHandle> kept;
  for (std::size_t i = from; i < to; ++i) {
    if (!gone[i - from]) kept.push_back(s.frames[i]);
  }
  const std::string name = "Delete " + FrameNumbersText(list);
  s.Record(name, from, to, std::move(kept), s.palette);
  return Applied(name);
}

EditResult EditedFrameSet::Duplicate(int index) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  if (index < 0 || std::size_t(index) >= s.frames.size()) return Refused(OutOfRange(index, s.frames.size()));
  if (s.frames.size() + 1 > std::size_t(kMaxFrames)) return Refused(TooMany(s.frames.size() + 1));
  // A handle of its own, so that the copy is a frame of its own in a save.
  FrameHandle copy = std::make_shared<EditFrame>(*s.frames[std::size_t(index)]);
  const std::string name = "Duplicate frame " + std::to_string(index);
  const std::size_t after = std::size_t(index) + 1;
  s.Record(name, after, after, {std::move(copy)}, s.palette);
  return Applied(name);
}

EditResult EditedFrameSet::Move(std::span<const int> list, int to) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  if (std::string why = CheckList(list, s.frames.size()); !why.empty()) return Refused(why);
  if (to < 0 || std::size_t(to) > s.frames.size()) {
    return Refused(
        Format("Frame %lld does not exist: frames move before frames 0 to %lld", to, (long long)s.frames.size()));
  }
  // Only the frames from the first listed (or `to`) to the last listed (or
  // `to`) change places.
  const auto [low, high] = std::minmax_element(list.begin(), list.end());
  const std::size_t from = std::min(std::size_t(*low), std::size_t(to));
  const std::size_t end = std::max(std::size_t(*high) + 1, std::size_t(to));
  std::vector<bool> moved(end - from, false);
  for (int index : list) moved[std::size_t(index) - from] = true;
  std::vector<FrameHandle> next;
  std::size_t insertAt = std::size_t(-1);
  for (std::size_t i = from; i < end; ++i) {
    if (moved[i - from]) continue;
    if (insertAt == std::size_t(-1) && i >= std::size_t(to)) insertAt = next.size();
    next.push_back(s.frames[i]);
  }
  if (insertAt == std::size_t(-1)) insertAt = next.size();
  std::vector<FrameHandle> taken;
  for (int index : list) taken.push_back(s.frames[std::size_t(index)]);
  next.insert(next.begin() + std::ptrdiff_t(insertAt), taken.begin(), taken.end());
  const std::string where = std::size_t(to) == s.frames.size() ? "to the end" : "before frame " + std::to_string(to);
  const std::string name = "Move " + FrameOrderText(list) + " " + where;
  s.Record(name, from, end, std::move(next), s.palette);
  return Applied(name);
}

EditResult EditedFrameSet::Reverse(int first, int last) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  for (int index : {first, last}) {
    if (index < 0 || std::size_t(index) >= s.frames.size()) return Refused(OutOfRange(index, s.frames.size()));
  }
  if (first > last) return Refused(Format("Frames %lld-%lld run backwards: the first comes first", first, last));
  std::vector<FrameHandle> reversed;
  for (int i = last; i >= first; --i) reversed.push_back(s.frames[std::size_t(i)]);
  const std::string name = Format("Reverse frames %lld-%lld", first, last);
  s.Record(name, std::size_t(first), std::size_t(last) + 1, std::move(reversed), s.palette);
  return Applied(name);
}

EditResult EditedFrameSet::ReplacePalette(const PaletteRead& read, PaletteKeep keep, const ColourOptions& options) {
  const std::string entries = EntriesReplacedText(read.entries);
  return ReplacePalette(PaletteOver(read, state_->palette), keep, options, entries.empty() ? "" : ": " + entries);
}

EditResult EditedFrameSet::ReplacePalette(const Palette& newPalette, PaletteKeep keep, const ColourOptions& options) {
  return ReplacePalette(newPalette, keep, options, "");
}

EditResult EditedFrameSet::ReplacePalette(const Palette& newPalette, PaletteKeep keep, const ColourOptions& options,
                                          const std::string& said) {
  State& s = *state_;
  if (s.read.container != ImageFormat::Taf || s.read.video != kVideo8) {
    return Refused("Only a paletted set (VIDEO 19) has a palette to replace");
  }
  const std::string name =
      (keep == PaletteKeep::Indices ? "Replace the palette, keeping indices" : "Replace the palette, keeping colours") +
      said;
  if (keep == PaletteKeep::Indices) {
    s.Record(name, s.frames.Flat(), newPalette);
    return Applied(name);
  }
  // Each entry of the old palette goes to the entry of the new one with its
  // colour: itself where that holds it, else the lowest, else the nearest.
  std::array<std::uint8_t, 256> to{};
  std::array<bool, 256> exact{};
  for (int e = 0; e < 256; ++e) {
    const TrueColour colour = PaletteEntryToTrueColour(s.palette, std::uint8_t(e));
    int found = PaletteEntryToTrueColour(newPalette, std::uint8_t(e)) == colour ? e : -1;
    for (int n = 0; n < 256 && found < 0; ++n) {
      if (PaletteEntryToTrueColour(newPalette, std::uint8_t(n)) == colour) found = n;
    }
    exact[std::size_t(e)] = found >= 0;
    if (found < 0) {
      int bestDistance = std::numeric_limits<int>::max();
      for (int n = 0; n < 256; ++n) {
        const int distance = Distance(AsBgr(PaletteEntryToTrueColour(newPalette, std::uint8_t(n))), AsBgr(colour));
        if (distance < bestDistance) found = n, bestDistance = distance;
      }
    }
    to[std::size_t(e)] = std::uint8_t(found);
  }
  std::array<std::size_t, 256> uses{};
  std::vector<Bytes> pixels(s.frames.size());
  for (std::size_t i = 0; i < s.frames.size(); ++i) {
    pixels[i] = s.StoredPixels(s.frames[i]);
    for (std::uint8_t index : pixels[i]) ++uses[index];
  }
  EditResult result;
  std::map<std::uint32_t, std::size_t> lacking;
  for (int e = 0; e < 256; ++e) {
    if (exact[std::size_t(e)] || uses[std::size_t(e)] == 0) continue;
    lacking[KeyOf(AsBgr(PaletteEntryToTrueColour(s.palette, std::uint8_t(e))))] += uses[std::size_t(e)];
    result.nearestPixels += uses[std::size_t(e)];
  }
  for (const auto& [key, count] : lacking) {
    result.missing.push_back(
        {AsTrueColour({std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16)}), count});
  }
  std::stable_sort(result.missing.begin(), result.missing.end(),
                   [](const MissingColour& a, const MissingColour& b) { return a.pixels > b.pixels; });
  if (!result.missing.empty() && !options.nearest) {
    result.error = Counted((long long)result.missing.size(), "colour") + " of the frames " +
                   (result.missing.size() == 1 ? "is" : "are") + " not in the new palette (" +
                   Counted((long long)result.nearestPixels, "pixel") + "); the nearest entries can take them";
    return result;
  }
  std::vector<FrameHandle> next = s.frames.Flat();
  for (std::size_t i = 0; i < next.size(); ++i) {
    Bytes& indices = pixels[i];
    bool changes = false;
    for (std::uint8_t& index : indices) {
      changes |= to[index] != index;
      index = to[index];
    }
    if (!changes) continue;
    const FrameHandle& old = s.frames[i];
    TakenPixels taken;
    taken.indices = std::move(indices);
    next[i] = s.NewFrame(taken, old->width, old->height, old->pakFlag, old.get(), old->place);
  }
  result.applied = true;
  result.name = name;
  s.Record(name, std::move(next), newPalette);
  return result;
}

void EditedFrameSet::BeginGroup(std::string name) {
  State& s = *state_;
  if (s.groupDepth++ == 0) {
    s.groupName = std::move(name);
    s.groupStarted = false;
  }
}

bool EditedFrameSet::EndGroup() {
  State& s = *state_;
  if (s.groupDepth == 0) return false;
  if (--s.groupDepth > 0) return false;
  const bool made = s.groupStarted;
  s.groupStarted = false;
  return made;
}

void EditedFrameSet::AbandonGroup() {
  State& s = *state_;
  if (s.groupDepth == 0) return;
  // A group that has started its change is undo's last entry, and what its
  // first change displaced is still kept.
  if (s.groupStarted) {
    s.Withdraw();
  } else {
    s.CloseGroup();
  }
}

bool EditedFrameSet::Withdraw() {
  State& s = *state_;
  if (s.groupDepth > 0) {
    const bool made = s.groupStarted;
    AbandonGroup();
    return made;
  }
  if (!s.displaced || s.undo.empty()) return false;
  s.Withdraw();
  return true;
}

FrameSetReading EditedFrameSet::Reading() const {
  State& s = *state_;
  if (s.index.madeChanged || !s.pieces) {
    s.pieces = s.PiecesOf(s.index);
    s.index.madeChanged = false;
  }
  FrameSetReading reading = s.ReadingOf(s.index, s.palette);
  reading.pieces = s.pieces;
  return reading;
}
FrameSetReading EditedFrameSet::ReadingAsRead() const {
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

bool EditedFrameSet::Changed() const {
  return state_->frames != state_->asRead || state_->palette != state_->paletteAsRead;
}
bool EditedFrameSet::CanUndo() const { return !state_->undo.empty(); }
bool EditedFrameSet::CanRedo() const { return !state_->redo.empty(); }
std::string EditedFrameSet::UndoName() const { return CanUndo() ? state_->undo.back().name : std::string(); }
std::string EditedFrameSet::RedoName() const { return CanRedo() ? state_->redo.back().name : std::string(); }
std::size_t EditedFrameSet::KeptBytes() const { return state_->kept; }

bool EditedFrameSet::Undo() {
  State& s = *state_;
  if (s.undo.empty()) return false;
  s.CloseGroup();
  s.displaced.reset();
  Change change = std::move(s.undo.back());
  s.undo.pop_back();
  for (auto step = change.steps.rbegin(); step != change.steps.rend(); ++step) {
    Apply(s.frames, s.index, step->at, step->after, step->before);
    s.palette = step->paletteBefore;
  }
  s.redo.push_back(std::move(change));
  return true;
}

bool EditedFrameSet::Redo() {
  State& s = *state_;
  if (s.redo.empty()) return false;
  s.CloseGroup();
  s.displaced.reset();
  Change change = std::move(s.redo.back());
  s.redo.pop_back();
  for (const Step& step : change.steps) {
    Apply(s.frames, s.index, step.at, step.before, step.after);
    s.palette = step.paletteAfter;
  }
  s.undo.push_back(std::move(change));
  return true;
}

std::optional<Bytes> EditedFrameSet::Save(std::string& error) const { return state_->Save(error); }

}  // namespace noxa
