// The edited set's public face and its operations: each checks what it is
// given, takes pictures' colours, makes the frames it needs and records
// the change for undo.

#include <algorithm>
#include <limits>
#include <map>

#include "format/editing/edit_state.h"
#include "format/words/plain_words.h"

namespace noxa {
namespace {

// Swaps the field order between the two colour structs. ColourDistance takes Bgr while palette
// lookups give TrueColour, so ReplacePalette converts through here.
Bgr AsBgr(TrueColour c) { return {c.blue, c.green, c.red}; }
TrueColour AsTrueColour(Bgr c) { return {c.red, c.green, c.blue}; }

// A colour as blue, green, red bytes, the key of colour tables.
std::uint32_t KeyOf(Bgr c) {
  // Blue is the low byte and red the high one, so blue 1, green 2, red 3 gives 0x030201. The
  // std::map in ReplacePalette orders its missing colours by this key before it sorts them by
  // pixel count.
  return std::uint32_t(c.blue) | (std::uint32_t(c.green) << 8) | (std::uint32_t(c.red) << 16);
}

}  // namespace

// Singular and plural both depend on the count: 1 gives "1 pixel is ... and was taken", 3 gives "3
// pixels are ... and were taken".
std::string PartlyClearText(std::size_t pixels) {
  return std::to_string(pixels) + (pixels == 1 ? " pixel is" : " pixels are") +
         " partly transparent (alpha 1-254) and " + (pixels == 1 ? "was" : "were") +
         " taken as opaque; a frame has no alpha";
}

// The public face.

EditedFrameSet::EditedFrameSet() : state_(std::make_unique<State>()) {}
// These are defaulted here, where State is a complete type, because std::unique_ptr<State> can
// only destroy and move-assign a complete type.
EditedFrameSet::EditedFrameSet(EditedFrameSet&&) noexcept = default;
EditedFrameSet& EditedFrameSet::operator=(EditedFrameSet&&) noexcept = default;
EditedFrameSet::~EditedFrameSet() = default;

const FrameSet& EditedFrameSet::AsRead() const { return state_->read; }
const Bytes& EditedFrameSet::FileBytes() const { return *state_->file; }
const std::vector<std::string>& EditedFrameSet::LostOnSave() const { return state_->lost; }
ImageFormat EditedFrameSet::Container() const { return state_->read.container; }
int EditedFrameSet::Video() const { return state_->read.video; }
// Narrows the list's size to int. Insert and Duplicate refuse any change that would take the count
// past kMaxFrames.
int EditedFrameSet::FrameCount() const { return int(state_->frames.size()); }
const Palette& EditedFrameSet::CurrentPalette() const { return state_->palette; }
std::vector<FrameHandle> EditedFrameSet::Frames() const { return state_->frames.Flat(); }

// Precondition: index lies in [0, FrameCount()), because nothing here checks it.
FrameEntry EditedFrameSet::FrameAt(int index) const {
  const FrameHandle& frame = state_->frames[std::size_t(index)];
  // For a stored frame this is the distance from the frame's start to its stream. A frame made by
  // a change has no stored bytes, so it reports 0. The fourth field (recordOffset) is always 0
  // here.
  const std::int64_t data = frame->stored ? frame->streamAt - frame->start : 0;
  return {frame->pakFlag, frame->width, frame->height, 0, std::int32_t(data)};
}

DecodeReport EditedFrameSet::DecodeFrameAt(int index, const FrameDestination& to) const {
  return state_->Decode(state_->frames[std::size_t(index)], to);
}

// An empty string means the picture is accepted. The checks run in this order: negative sides, a
// side over kMaxFieldValue, the total pixel count, the pixel format, the byte count, the palette
// of an indexed picture, and last the set's decoder. Only the first failure is reported.
std::string EditedFrameSet::State::RefusePicture(const PictureIn& in) const {
  const Picture& p = in.picture;
  if (p.width < 0 || p.height < 0) return Format("The picture is %lld x %lld pixels", p.width, p.height);
  if (p.width > kMaxFieldValue || p.height > kMaxFieldValue) {
    return Format("The picture is %lld x %lld pixels: a frame's sides are at most 32767 pixels", p.width, p.height);
  }
  if (!FrameSizeAllowed(p.width, p.height)) {
    return Format("The picture is %lld x %lld pixels: a frame holds at most 134217728 pixels", p.width, p.height);
  }
  // bpp is computed before the format check but is only used after it, in the byte-count test.
  const int bpp = BytesPerPixelOf(p.format);
  if (p.format != PixelFormat::Rgb24 && p.format != PixelFormat::Rgba32 && p.format != PixelFormat::Bgr24 &&
      p.format != PixelFormat::Index8) {
    return "The picture's pixels are of a kind a set does not take";
  }
  // The sides are already bounded by the checks above. A 4 x 3 picture needs 12 * bpp bytes, and
  // extra bytes are allowed.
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
  // A paletted set takes an index up to 255, and any other set takes a 5-6-5 word up to 65535. For
  // example, transparent = 300 is refused only in a paletted set.
  const std::uint32_t most = read.video == kVideo8 ? 255 : 0xFFFF;
  if (*options.transparent > most) {
    return Format(read.video == kVideo8 ? "The transparent colour %lld is no palette index (0 to 255)"
                                        : "The transparent colour %lld is no 5-6-5 word (0 to 65535)",
                  *options.transparent);
  }
  return {};
}

// Always returns the taken colours, even when it fills `error`, so callers can still report the
// nearest, missing and partly clear counts. If both the palette and the clear-pixel tests fail,
// the clear-pixel line is written last and is the one left in `error`.
TakenColours EditedFrameSet::State::Take(const PictureIn& in, const ColourOptions& options, const FrameHandle* replaced,
                                         std::string& error) const {
  TakenColours out;
  if (read.video == kVideo16) {
    out = TakeWords(ColoursOf(in), std::uint16_t(options.transparent.value_or(0)));
  } else {
    Bytes before;
    // The replaced frame's stored indices go to TakeIndices only when the picture has that frame's
    // exact size. Otherwise `before` stays empty.
    if (replaced && (*replaced)->width == in.picture.width && (*replaced)->height == in.picture.height) {
      before = StoredPixels(*replaced);
    }
    out = TakeIndices(ColoursOf(in), palette, before, std::uint8_t(options.transparent.value_or(0)));
    if (!out.missing.empty() && !options.nearest) {
      error = Counted((long long)out.missing.size(), "colour") + " of the picture " +
              (out.missing.size() == 1 ? "is" : "are") + " not in the palette (" +
              Counted((long long)out.nearest, "pixel") + "); the nearest entries can take them";
    }
  }
  if (out.clear > 0 && !options.transparent) {
    error = Counted((long long)out.clear, "pixel") + " of the picture " + (out.clear == 1 ? "is" : "are") +
            " clear, and no transparent colour is given for them";
  }
  return out;
}

// With `old`, the new frame inherits its 16-byte header and its tail, gap and chain fields, so the
// bytes stored around it carry over. Only the pakFlag (offset 6), width (12) and height (14)
// fields are rewritten. Without `old`, every other header byte is zero.
FrameHandle EditedFrameSet::State::NewFrame(const TakenColours& pixels, int width, int height, std::int16_t pakFlag,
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
  // The frame is marked unstored and gets a fresh picture id, so FrameAt reports no stored offset
  // for it.
  frame->stored = false;
  frame->picture = NewPictureId();
  frame->pakFlag = pakFlag;
  frame->width = std::int16_t(width);
  frame->height = std::int16_t(height);
  frame->place = place;
  // A paletted set codes index pairs. Other sets code words, run-length when pakFlag is nonzero
  // and raw when it is 0.
  frame->stream = read.video == kVideo8 ? EncodePairs8(pixels.indices) : EncodeWords(pixels.words, pakFlag != 0);
  // Drops spare capacity so the stream held for undo takes only its own bytes.
  frame->stream.shrink_to_fit();
  Poke16(&header[6], pakFlag);
  Poke16(&header[12], width);
  Poke16(&header[14], height);
  frame->header = header;
  return frame;
}

namespace {

// With count 0 there is no range to name, so the message says the set is empty instead of "0 to
// -1".
std::string OutOfRange(int index, std::size_t count) {
  if (count == 0) return Format("Frame %lld does not exist: the set has no frames", index);
  return Format("Frame %lld does not exist: the set has frames 0 to %lld", index, (long long)count - 1);
}

std::string TooMany(std::size_t count) {
  return Format("The set would have %lld frames: a set holds at most 32767", (long long)count);
}

// Every operation except Replace refuses a TBF with this line.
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
  // Each entry is checked for range before repeats. With 3 frames, {2, 0, 2} gives "Frame 2 is
  // given twice", and {0, 5} gives the out-of-range line for 5.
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
  // The checks run in this order: index, picture, options. Only then are colours taken, so a
  // refusal here leaves no counts in the result.
  if (index < 0 || std::size_t(index) >= s.frames.size()) return Refused(OutOfRange(index, s.frames.size()));
  if (std::string why = s.RefusePicture(picture); !why.empty()) return Refused(why);
  if (std::string why = s.RefuseOptions(options); !why.empty()) return Refused(why);
  const FrameHandle& old = s.frames[std::size_t(index)];
  std::string takeError;
  TakenColours taken = s.Take(picture, options, &old, takeError);
  EditResult result;
  // The counts are filled in before the take error is tested, so a refused result still says what
  // was missing.
  result.nearestPixels = taken.nearest;
  result.missing = taken.missing;
  result.partlyClearPixels = taken.partlyClear;
  if (!takeError.empty()) {
    result.error = takeError;
    return result;
  }
  result.name = s.read.container == ImageFormat::Tbf ? "Replace the picture" : "Replace frame " + std::to_string(index);
  // When the frame already stores these very values, the result is applied but unchanged, and
  // nothing is recorded for undo.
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
  // Passing the old frame and its place keeps the replacement's header bytes, trailing bytes and
  // position in the file.
  FrameHandle made = s.NewFrame(taken, picture.picture.width, picture.picture.height, pakFlag, old.get(), old->place);
  result.applied = true;
  // Frames [index, index + 1) become the one new frame, and the current palette is kept.
  s.Record(result.name, std::size_t(index), std::size_t(index) + 1, {std::move(made)}, s.palette);
  return result;
}

EditResult EditedFrameSet::Insert(int before, std::span<const PictureIn> pictures, const ColourOptions& options) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  // `before` may equal the count, which appends the pictures.
  if (before < 0 || std::size_t(before) > s.frames.size()) {
    return Refused(
        Format("Frame %lld does not exist: pictures go before frames 0 to %lld", before, (long long)s.frames.size()));
  }
  if (pictures.empty()) return Refused("No pictures are given");
  if (std::string why = s.RefuseOptions(options); !why.empty()) return Refused(why);
  if (s.frames.size() + pictures.size() > std::size_t(kMaxFrames)) {
    return Refused(TooMany(s.frames.size() + pictures.size()));
  }
  // A 16-bit set starts from Coded(). A non-empty paletted set instead copies its first frame's
  // pakFlag. An explicit runLength overrides either for a 16-bit set.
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
    // Each picture is checked as its turn comes. Frames made for earlier pictures are simply
    // dropped on a refusal, because Record runs only after the loop.
    if (std::string why = s.RefusePicture(picture); !why.empty()) return Refused(why);
    std::string takeError;
    TakenColours taken = s.Take(picture, options, nullptr, takeError);
    // The counts add up over every picture taken so far, including the one whose take failed.
    result.nearestPixels += taken.nearest;
    result.partlyClearPixels += taken.partlyClear;
    result.missing.insert(result.missing.end(), taken.missing.begin(), taken.missing.end());
    if (!takeError.empty()) {
      result.error = takeError;
      return result;
    }
    added.push_back(s.NewFrame(taken, picture.picture.width, picture.picture.height, pakFlag, nullptr, place));
  }
  const std::string what = added.size() == 1 ? "a frame" : std::to_string(added.size()) + " frames";
  result.applied = true;
  // before equal to the count gives "Append a frame" or "Append 2 frames". Otherwise the name is,
  // for example, "Insert 2 frames before frame 4".
  result.name = std::size_t(before) == s.frames.size() ? "Append " + what
                                                       : "Insert " + what + " before frame " + std::to_string(before);
  // The empty span [before, before) means the added frames are only inserted.
  s.Record(result.name, std::size_t(before), std::size_t(before), std::move(added), s.palette);
  return result;
}

EditResult EditedFrameSet::Delete(std::span<const int> list) {
  State& s = *state_;
  if (s.read.container == ImageFormat::Tbf) return Refused(kOnlyReplace);
  if (std::string why = CheckList(list, s.frames.size()); !why.empty()) return Refused(why);
  // This check needs CheckList first: the list is then distinct and in range, so its size equals
  // the count only when it names every frame.
  if (list.size() == s.frames.size()) return Refused("A set keeps at least one frame: this would delete them all");
  const auto [low, high] = std::minmax_element(list.begin(), list.end());
  // Only the span from the lowest to the highest listed frame is rewritten. With list {5, 2}, from
  // is 2 and to is 6, so kept holds frames 3 and 4, and they stand in place of frames 2 to 5.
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
  // With index 4, the copy is inserted at 5, and the old frames 5 and up shift by one.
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
  // The rewritten span runs from the lower of the first listed frame and `to` to the higher of the
  // last listed frame + 1 and `to`.
  const std::size_t from = std::min(std::size_t(*low), std::size_t(to));
  const std::size_t end = std::max(std::size_t(*high) + 1, std::size_t(to));
  std::vector<bool> moved(end - from, false);
  for (int index : list) moved[std::size_t(index) - from] = true;
  std::vector<FrameHandle> next;
  // std::size_t(-1) marks that no unlisted frame at or past `to` has been met yet.
  std::size_t insertAt = std::size_t(-1);
  for (std::size_t i = from; i < end; ++i) {
    if (moved[i - from]) continue;
    // Taking 10 frames, list {7, 2} and to = 5 as an example: the span is 2 to 8, next is 3, 4, 5,
    // 6, and insertAt is 2, the place of frame 5.
    if (insertAt == std::size_t(-1) && i >= std::size_t(to)) insertAt = next.size();
    next.push_back(s.frames[i]);
  }
  // No unlisted frame at or after `to` lies in the span (to = count, or `to` and everything after
  // it up to the span's end are listed), so the frames go at the span's end.
  if (insertAt == std::size_t(-1)) insertAt = next.size();
  std::vector<FrameHandle> taken;
  for (int index : list) taken.push_back(s.frames[std::size_t(index)]);
  // In the example, the span becomes 3, 4, 7, 2, 5, 6. The listed frames keep the list's order,
  // not the set's order.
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
  // first == last is accepted and recorded as a change of one frame.
  if (first > last) return Refused(Format("Frames %lld-%lld run backwards: the first comes first", first, last));
  std::vector<FrameHandle> reversed;
  // For first 2 and last 5, this gives frames 5, 4, 3, 2, which stand in place of 2 to 5.
  for (int i = last; i >= first; --i) reversed.push_back(s.frames[std::size_t(i)]);
  const std::string name = Format("Reverse frames %lld-%lld", first, last);
  s.Record(name, std::size_t(first), std::size_t(last) + 1, std::move(reversed), s.palette);
  return Applied(name);
}

EditResult EditedFrameSet::ReplacePalette(const PaletteRead& read, PaletteKeep keep, const ColourOptions& options) {
  const std::string entries = EntriesReplacedText(read.entries);
  // A partial palette file is laid over the current palette. The name suffix is added only when
  // EntriesReplacedText says something.
  return ReplacePalette(PaletteOver(read, state_->palette), keep, options, entries.empty() ? "" : ": " + entries);
}

EditResult EditedFrameSet::ReplacePalette(const Palette& newPalette, PaletteKeep keep, const ColourOptions& options) {
  return ReplacePalette(newPalette, keep, options, "");
}

EditResult EditedFrameSet::ReplacePalette(const Palette& newPalette, PaletteKeep keep, const ColourOptions& options,
                                          const std::string& said) {
  State& s = *state_;
  // Only a TAF whose video is kVideo8 is accepted. Every other set, including a paletted TBF or
  // TGP, is refused.
  if (s.read.container != ImageFormat::Taf || s.read.video != kVideo8) {
    return Refused("Only a paletted set (VIDEO 19) has a palette to replace");
  }
  const std::string name =
      (keep == PaletteKeep::Indices ? "Replace the palette, keeping indices" : "Replace the palette, keeping colours") +
      said;
  if (keep == PaletteKeep::Indices) {
    // Keeping indices changes only the palette: the same frame handles are recorded with the new
    // palette.
    s.Record(name, s.frames.Flat(), newPalette);
    return Applied(name);
  }
  // Each entry of the old palette goes to the entry of the new one with its
  // colour: itself where that holds it, else the lowest, else the nearest.
  std::array<std::uint8_t, 256> to{};
  std::array<bool, 256> exact{};
  for (int e = 0; e < 256; ++e) {
    const TrueColour colour = PaletteEntryToTrueColour(s.palette, std::uint8_t(e));
    // Tries, in this order, the same index, then the lowest index holding the same colour, then
    // the nearest by ColourDistance. A strict < keeps the lowest index on a tie.
    int found = PaletteEntryToTrueColour(newPalette, std::uint8_t(e)) == colour ? e : -1;
    for (int n = 0; n < 256 && found < 0; ++n) {
      if (PaletteEntryToTrueColour(newPalette, std::uint8_t(n)) == colour) found = n;
    }
    exact[std::size_t(e)] = found >= 0;
    if (found < 0) {
      int bestDistance = std::numeric_limits<int>::max();
      for (int n = 0; n < 256; ++n) {
        const int distance =
            ColourDistance(AsBgr(PaletteEntryToTrueColour(newPalette, std::uint8_t(n))), AsBgr(colour));
        if (distance < bestDistance) found = n, bestDistance = distance;
      }
    }
    to[std::size_t(e)] = std::uint8_t(found);
  }
  std::array<std::size_t, 256> uses{};
  std::vector<Bytes> pixels(s.frames.size());
  for (std::size_t i = 0; i < s.frames.size(); ++i) {
    // Every frame's stored pixels are read and counted, even if the palette change is refused
    // below.
    pixels[i] = s.StoredPixels(s.frames[i]);
    for (std::uint8_t index : pixels[i]) ++uses[index];
  }
  EditResult result;
  std::map<std::uint32_t, std::size_t> lacking;
  for (int e = 0; e < 256; ++e) {
    // An old entry counts as missing only when it has no exact colour in the new palette and at
    // least one pixel uses it.
    if (exact[std::size_t(e)] || uses[std::size_t(e)] == 0) continue;
    // Keying by colour merges old entries that share a colour into one missing colour with their
    // pixel counts summed.
    lacking[KeyOf(AsBgr(PaletteEntryToTrueColour(s.palette, std::uint8_t(e))))] += uses[std::size_t(e)];
    result.nearestPixels += uses[std::size_t(e)];
  }
  for (const auto& [key, count] : lacking) {
    result.missing.push_back(
        {AsTrueColour({std::uint8_t(key), std::uint8_t(key >> 8), std::uint8_t(key >> 16)}), count});
  }
  // The sort is stable, so colours with equal counts stay in key order.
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
    // A frame whose indices all map to themselves keeps its handle and its stored bytes. Only
    // frames that change are re-coded, with their old pakFlag, header and place.
    if (!changes) continue;
    const FrameHandle& old = s.frames[i];
    TakenColours taken;
    taken.indices = std::move(indices);
    next[i] = s.NewFrame(taken, old->width, old->height, old->pakFlag, old.get(), old->place);
  }
  result.applied = true;
  result.name = name;
  s.Record(name, std::move(next), newPalette);
  return result;
}

bool EditedFrameSet::Changed() const {
  // True when the frame list or the palette differs from the ones read from the file.
  return state_->frames != state_->asRead || state_->palette != state_->paletteAsRead;
}

}  // namespace noxa
