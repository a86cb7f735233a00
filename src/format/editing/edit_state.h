#pragma once
// The inside of an edited set, shared by the files that each do one of its
// jobs: the layout of the file's bytes (Open and Save, frame_set_layout.cpp),
// the reading view (set_reading.cpp), the history (edit_history.cpp) and
// the operations (edited_frame_set.cpp). Inside the editing model only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "format/coding/colour_taking.h"
#include "format/editing/edit_history.h"
#include "format/editing/edited_frame.h"
#include "format/editing/edited_frame_set.h"
#include "format/editing/set_reading.h"
#include "format/editing/shared_sequence.h"
#include "format/pixels/pixel_buffer.h"

namespace noxa {

using namespace editing;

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
  EditHistory history;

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
  bool Stores(const FrameHandle& frame, int width, int height, const TakenColours& taken) const {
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
  // The picture's pixels as the set takes them; `error` set when the set
  // cannot take them so. A picture that replaces a frame of its size keeps
  // that frame's index where two entries have one colour.
  TakenColours Take(const PictureIn& in, const ColourOptions& options, const FrameHandle* replaced,
                    std::string& error) const;
  // A frame of `pixels`; one that replaces `old` keeps its header bytes, its
  // place and the file's bytes that lay around it.
  FrameHandle NewFrame(const TakenColours& pixels, int width, int height, std::int16_t pakFlag, const EditFrame* old,
                       std::int64_t place);
  // Gives the new frames among `arriving` that have none their place in
  // the reading (EditFrame::readingAt).
  void PlaceForReading(std::span<const FrameHandle> arriving);
  // Takes the last change back as if it had not been made (see
  // EditHistory::Displaced).
  void Withdraw();
  // Takes back or makes again one change's steps.
  void Unmake(const Change& change);
  void Make(const Change& change);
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

}  // namespace noxa
