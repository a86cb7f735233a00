#pragma once
// An edited frame set: a TBF, TGP or TAF file as read, and the changes made
// to it since, in memory only (bytes in, bytes out). noxatool, the window and
// the page all change files through it.
//
// A save writes a container of the kind that was read. A frame that was not
// changed keeps its stored bytes exactly: its header with the bytes no decoder
// reads, its pixel stream raw or run-length coded as it was stored, and the
// bytes that follow it up to the next frame. The file's own unread bytes (the
// TGP header's, the TAF header's, a TAF palette no decoder reads, bytes before
// the first frame and after the last) stay. A changed frame is coded as the
// frame it replaced was; a new one as most of the set's frames are. A set
// with no change, or with every change undone, saves as the very bytes read.
//
// Every change can be undone and redone. A change keeps only what it changed:
// the frame list is a list of handles to frames, shared between the states
// that hold them, so no change copies the set's pixels.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/coding/colour_taking.h"
#include "format/containers/container_writer.h"
#include "format/containers/file_stream.h"
#include "format/containers/frame_set.h"
#include "format/decoding/decoders.h"
#include "format/editing/shared_sequence.h"
#include "format/palettes/palette_file.h"
#include "format/pixels/picture.h"
#include "format/pixels/pixel_format.h"
#include "format/words/plain_words.h"  // FrameNumbersText, the words of change names

namespace noxa {

// How the colours of a picture are taken into the set's pixels.
struct ColourOptions {
  // Take the nearest 5-6-5 word or palette entry for a colour the set cannot
  // hold exactly. Without it, a paletted set refuses a picture with colours
  // its palette lacks; a 16-bit set always takes the nearest word and says
  // how many pixels changed.
  bool nearest = false;
  // What a clear pixel (alpha 0 in Rgba32) becomes: a 5-6-5 word in a 16-bit
  // set, a palette index in a paletted one. Without it a picture with a clear
  // pixel is refused.
  std::optional<std::uint32_t> transparent;
  // How a 16-bit set's changed and new frames are coded: run-length (true)
  // or raw (false). Unset, a changed frame is coded as the frame it replaces
  // and a new one as the set's frames mostly are. A paletted set's pairs
  // are always coded.
  std::optional<bool> runLength;
};

// What an operation did, or the one line that says why it did nothing.
struct EditResult {
  bool applied = false;
  std::string error;  // set when refused: one line, no trailing newline
  std::string name;   // the change's name for the Undo and Redo menus: "Delete frames 3-5"
  // Pixels that took the nearest word or entry (16-bit sets, or with
  // ColourOptions::nearest).
  std::size_t nearestPixels = 0;
  // A paletted set: the colours its palette lacks, commonest first, listed
  // whether or not the change went ahead.
  std::vector<MissingColour> missing;
  // Pixels of alpha 1 to 254, taken as opaque: a frame has no alpha.
  std::size_t partlyClearPixels = 0;
  // Applied, but the set is as it was: a picture whose values (words or
  // indices) are the very ones the frame stores leaves the frame's stored
  // bytes as they are, and nothing is kept for undo.
  bool unchanged = false;
  // A replacement by a picture of another size than the frame's, said the
  // same way by noxatool's summary, the window and the page: "frame 3
  // becomes 32 x 32 (was 96 x 96)". Empty when the size stays.
  std::string resized;
};

// A palette given to a paletted set keeps either the frames' indices (each
// pixel takes the new colour of its entry: a palette swap) or their colours
// (each pixel takes the entry of the new palette with its colour, exact, or
// nearest when allowed).
enum class PaletteKeep { Indices, Colours };

// One frame of the edited set, shared by every state of the set that holds
// it. Its contents are the model's own.
struct EditFrame;
using FrameHandle = std::shared_ptr<const EditFrame>;

// The set as it stands, laid out to be read as a file is, without a save:
// the file's bytes at their own offsets and each new frame's stream past
// them, each alone between bytes that read as the end of the stream. A
// frame reads from it exactly as from the file a save writes.
struct FrameSetReading {
  // For FileStream::FromPieces; the pieces keep the frames they read alive.
  std::shared_ptr<const std::vector<StreamPiece>> pieces;
  // The set's frame table in that layout: pakFlag, width, height, and
  // dataOffset where the frame's stream lies among the pieces; a TGP's
  // recordOffset where its frame's header lies (a TAF's is 0). Shared with
  // the set and with other readings: a change makes only the rows it
  // changed (TakeChange brings a copy up to date).
  SharedSequence<FrameEntry> rows;
  // For each frame, the id of its pixels: frames with one id look the same,
  // and an id stays with its frame through every change, so that what was
  // drawn of a frame can be kept when others come, go or move. A frame as
  // read has its row number in the file (so that what was drawn of the file
  // as read is kept too), unless a cut TGP's rows are not its frames; a
  // frame made by a change has an id above any row number.
  std::shared_ptr<const SharedSequence<std::uint64_t>> pictures;
  Palette palette{};  // the palette the frames are decoded through
  // No fewer than the bytes a save writes: a set whose bound stays within
  // the signed 32-bit offsets saves.
  std::int64_t saveBound = 0;
};

// Which rows of a damaged file become the set's frames.
enum class FramesTaken {
  // The frames the file holds: a cut TGP's as followed from its start, a
  // TGP whose count says more than it holds taken as the frames it holds,
  // frames that lie past the file's end left out. What noxatool and the
  // page say a file holds.
  Held,
  // Every row of the frame table as the viewer's Open reads it, each frame
  // as it shows it: a frame that lies outside the file is one of its row's
  // size, black. What the window shows.
  AsShown,
};

class EditedFrameSet {
 public:
  // The most a set may hold (format/containers/frame_table.h).
  static constexpr int kMaxFrames = noxa::kMaxFrames;
  // Undo keeps changes while their frames take at most this many bytes
  // beyond the file as read; the oldest are dropped beyond it. Redo keeps
  // what undo gave back. What a change pushes out of either list is held
  // until the next change, undo or redo, for Withdraw.
  static constexpr std::size_t kUndoBytes = std::size_t(256) << 20;

  // The set in `file`; nothing, with `error` set to one line, when the bytes
  // are no TBF, TGP or TAF file or its frame table could not be built.
  static std::optional<EditedFrameSet> Open(std::shared_ptr<const std::vector<std::uint8_t>> file, std::string& error,
                                            FramesTaken taken = FramesTaken::Held);

  EditedFrameSet(EditedFrameSet&&) noexcept;
  EditedFrameSet& operator=(EditedFrameSet&&) noexcept;
  ~EditedFrameSet();

  // The set as read from the file, and the file's bytes.
  const FrameSet& AsRead() const;
  const std::vector<std::uint8_t>& FileBytes() const;

  // What of the file a save cannot keep as it is (frames missing past its
  // end, frames whose pixels the file cut short and that a save writes out
  // whole with the missing pixels black, the rows a TGP's count gives
  // beyond the frames it holds), in plain words, one line each. Empty for a
  // file read without problems. Say them before the first save; noxatool
  // writes such a file over only with --overwrite.
  const std::vector<std::string>& LostOnSave() const;

  // The set as it now stands.
  ImageFormat Container() const;
  int Video() const;
  int FrameCount() const;
  const Palette& CurrentPalette() const;
  // Frame `index`'s pakFlag, width and height, and its stream's place in the
  // bytes DecodeFrameAt reads (dataOffset; recordOffset is 0).
  FrameEntry FrameAt(int index) const;
  // Decodes frame `index` (below FrameCount) as DecodeFrame does, through
  // the set's current palette. A stored frame decodes from its stored bytes,
  // a changed one from its new stream, exactly as the saved file will.
  DecodeReport DecodeFrameAt(int index, const FrameDestination& to) const;
  // The handles of the frames, in order (equal handles: the same frame).
  std::vector<FrameHandle> Frames() const;
  // The set as it stands, to be read without a save; it stays valid, and
  // unchanged, through later changes.
  FrameSetReading Reading() const;
  // The set as read from the file, the same way: what the changes leave
  // when they are dropped.
  FrameSetReading ReadingAsRead() const;

  // The operations. Frame numbers count from 0 in the set as it stands
  // before the operation. Each either applies and is kept for undo, or
  // refuses with a line and changes nothing. A TBF takes Replace only.

  // Frame `index` becomes `picture`, unless the picture is of the frame's
  // size and gives the values it stores: then the frame stays as stored
  // (`unchanged`), whatever ColourOptions::runLength asks. A picture of no
  // pixels (0 x N, N x 0) makes an empty frame.
  EditResult Replace(int index, const PictureIn& picture, const ColourOptions& options = {});
  // `pictures` go before frame `before`; `before` equal to the count appends.
  EditResult Insert(int before, std::span<const PictureIn> pictures, const ColourOptions& options = {});
  // Removes the frames listed (any order, no repeats); the last frame stays.
  EditResult Delete(std::span<const int> frames);
  // A copy of frame `index` goes right after it.
  EditResult Duplicate(int index);
  // The frames listed, in the list's order, go before frame `to` of the set
  // as it was (`to` equal to the count: to the end). When `to` is itself
  // listed, they go before the first frame from `to` on that is not listed.
  EditResult Move(std::span<const int> frames, int to);
  // Frames `first` to `last` (both included) in reverse order.
  EditResult Reverse(int first, int last);
  // A paletted set's palette (6-bit values, as the file stores them).
  EditResult ReplacePalette(const Palette& palette, PaletteKeep keep, const ColourOptions& options = {});
  // A palette file's colours: a file of fewer than 256 replaces that many
  // entries and the set keeps the rest (PaletteOver), whichever `keep`, and
  // the change's name says so ("...: entries 0-15 replaced, 16-255 kept").
  EditResult ReplacePalette(const PaletteRead& palette, PaletteKeep keep, const ColourOptions& options = {});

  // Several changes made as one go through an EditGroup (format/editing/edit_group.h).

  // Takes back the last change as if it had never been made: the set and
  // its undo and redo lists (the redo list the change emptied, the oldest
  // changes it pushed out of undo) are again as they were before it, and
  // nothing of it is left to redo. For a change the set cannot keep, such as
  // one that makes it too large to save. Inside an open group the change is
  // the group's: Withdraw abandons it. False, with nothing changed, when
  // the last thing done was no change (an Undo or a Redo, or nothing yet)
  // or the open group made none.
  bool Withdraw();

  // Whether a save would write other bytes than the file's.
  bool Changed() const;
  bool CanUndo() const;
  bool CanRedo() const;
  // The names of the change undo would take back and of the one redo would
  // make again; empty when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  bool Undo();
  bool Redo();
  // The bytes the undo and redo lists keep beyond the file as read.
  std::size_t KeptBytes() const;

  // Whether the set stands as it stood when last saved (or as read, before
  // any save), undone and redone back to it or never left: what the
  // window's caption and the page's marks say, and what the questions
  // before a command that drops changes ask about. A change made after
  // undoing past the saved state leaves it out of reach.
  bool AtSavedPoint() const;
  // The set as it now stands is the one on disk.
  void MarkSaved();
  // No state undo or redo reaches is the one on disk (what was saved is not
  // the set as it stands).
  void MarkNoneSaved();

  // The whole file as the set now stands: the file's bytes when nothing is
  // changed. Nothing, with `error` set, when an offset would pass the signed
  // 32-bit range.
  std::optional<std::vector<std::uint8_t>> Save(std::string& error) const;

 private:
  friend class EditGroup;
  // The changes made from BeginGroup to its EndGroup are one change named
  // `name`: one Undo takes them all back, one Redo makes them again. Groups
  // nest (the outermost one names the change); a group in which nothing
  // applied leaves no change. An Undo or Redo inside a group ends it.
  void BeginGroup(std::string name);
  // True when the outermost group ends having made a change.
  bool EndGroup();
  // Ends the open group, every level of it, and takes back all it made: the
  // set and its undo and redo lists are again as they were at the outermost
  // BeginGroup. For changes that apply together or not at all.
  void AbandonGroup();

  struct State;
  EditedFrameSet();
  // The palette's change, `said` after its name.
  EditResult ReplacePalette(const Palette& palette, PaletteKeep keep, const ColourOptions& options,
                            const std::string& said);
  std::unique_ptr<State> state_;
};

// The line that says `pixels` partly transparent pixels (alpha 1 to 254)
// were taken as opaque: "3 pixels are partly transparent (alpha 1-254) and
// were taken as opaque; a frame has no alpha".
std::string PartlyClearText(std::size_t pixels);

}  // namespace noxa
