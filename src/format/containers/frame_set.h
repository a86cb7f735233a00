#pragma once
// The model of an open file: its container, VIDEO, frame count, palette and
// frame table, and what the reader found wrong with it. One reader makes it
// from the file's bytes; the viewer's Open reads into a model of its own
// first and then takes its fields over in the order its messages need, while
// the command-line tool and the fuzz targets use the model as it comes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/containers/file_stream.h"
#include "format/containers/frame_table.h"

namespace noxa {

// How far the reader got with the frame table of a TGP or TAF file. A table
// is refused for a negative count or when memory is short; the viewer tells
// the two tables apart in its messages.
enum class FrameTableStatus { Built, NoOffsetTable, NoFrameTable };

// Something wrong that the reader met, where it met it.
struct ReadProblem {
  enum class Kind {
    NegativeCount,        // value: the count
    OffsetTablePastFile,  // TGP: value: the count, whose table the file cannot hold
    HeaderPastFile,       // TGP: frame's header offset (value) lies outside the file
    NextRecordPastFile,   // TAF: the next record's offset (value) lies outside the file; when
                          // before its start, the chain reads on from right after the record
    // TGP cut short (end: the file's length): the offsets its table held
    // were pixel data, so the frames were followed from the start instead.
    EndsInFileHeader,  // the 8 bytes before the first frame
    EndsInHeader,      // frame `value`'s header
    EndsInStream,      // frame `value`'s pixels
    EndsInTable,       // the offset table after the last frame
    MissingFrame,      // TGP, TAF: the frame lies past the cut
    EndsInTafHeader,   // TAF: the header and palette before the first record
  };
  Kind kind;
  int frame = -1;  // the frame the problem belongs to; -1 for the file as a whole
  std::int64_t value = 0;
  std::int64_t end = 0;  // the Ends kinds: where the file ends
  friend bool operator==(const ReadProblem&, const ReadProblem&) = default;
};

struct FrameSet {
  ImageFormat container = ImageFormat::None;
  int video = 0;      // 16 for TBF and TGP, the header's value for TAF
  int numFrames = 0;  // TGP and TAF: as stored, so 0 or negative too; TBF: 0
  std::int64_t fileLength = 0;
  FrameHeader picture;                 // TBF: its one picture, whose stream starts at 16
  std::vector<FrameEntry> frameTable;  // TGP and TAF: numFrames rows, or none when refused
  FrameTableStatus tableStatus = FrameTableStatus::Built;
  Palette palette{};  // TAF whose VIDEO is not 16; other files leave it zero
  // How many leading bytes of the palette the file held: a palette cut short
  // by the file's end fills only these.
  std::size_t paletteBytes = 0;
  std::vector<ReadProblem> problems;
  // A TGP cut short: its frames as followed from the start, one row for each
  // row of frameTable (zero past the cut). The viewer shows the table as the
  // file's last bytes give it; the tool and the page, which say what a file
  // holds, take these rows instead (TakeFramesFollowedFromTheStart).
  std::vector<FrameEntry> cutRows;
};

// How many pictures a frame set offers: a TBF's one picture, or the rows of
// the frame table.
int FrameCountOf(const FrameSet& set);
// Picture `index` (below FrameCountOf) as a row: a TBF's picture is its
// header's fields with the stream at 16.
FrameEntry FrameOf(const FrameSet& set, int index);

// The cut TGP's frames as followed from its start in place of the rows its
// cut table gave; nothing for any other set.
void TakeFramesFollowedFromTheStart(FrameSet& set);

}  // namespace noxa
