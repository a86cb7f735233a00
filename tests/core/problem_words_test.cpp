/*
 * Checks that DescribeProblems sorts each finding of the reader, held in a FrameSet, and of the
 * decode, held in one DecodeReport per frame, into words for the file or for the frame it
 * concerns. Every table case starts from the same sound two-frame TGP, changes one thing through
 * its spoil function and compares both lists exactly. A TAF whose record chain returns to an
 * earlier record is checked on its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/problem_text.h"

namespace noxa::tool {
namespace {

// A TGP of two frames of 4 x 4 in a file of 1000 bytes, its offset table at
// the end; each case spoils one thing.
FrameSet TwoFrames() {
  FrameSet set;
  set.container = ImageFormat::Tgp;
  set.video = kVideo16;
  set.numFrames = 2;
  set.fileLength = 1000;
  // Two 4 x 4 frames, headers and streams well before the table that ends the 1000-byte file.
  set.frameTable = {{.width = 4, .height = 4, .recordOffset = 100, .dataOffset = 120},
                    {.width = 4, .height = 4, .recordOffset = 200, .dataOffset = 220}};
  return set;
}

struct Case {
  const char* name;
  // Gets the set and both reports, as a finding can come from the reader's table or only from the
  // decode.
  void (*spoil)(FrameSet& set, std::vector<DecodeReport>& reports);
  std::vector<std::string> file;
  std::vector<std::string> frame1;
};

// Shared headers and headers inside the table are counted over all frames and said in the file's
// list; the shared-header words also name the first such frame.
const Case kCases[] = {
    {"whole", [](FrameSet&, std::vector<DecodeReport>&) {}, {}, {}},
    {"negative count",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.problems.push_back({ReadProblem::Kind::NegativeCount, -1, -3}); },
     {"frame count -3 is negative"}, {}},
    {"offset table past the file",
     [](FrameSet& s, std::vector<DecodeReport>&) {
       // Frame -1 sends the words to the file's list; the 2000 is 500 entries of 4 bytes.
       s.problems.push_back({ReadProblem::Kind::OffsetTablePastFile, -1, 500});
     },
     {"frame count 500 needs an offset table of 2000 bytes, more than the file holds"}, {}},
    {"header past the file",
     [](FrameSet& s, std::vector<DecodeReport>&) {
       // Frame 1 here sends the same kind of record to frame 1's list.
       s.problems.push_back({ReadProblem::Kind::HeaderPastFile, 1, 5000});
     },
     {}, {"frame header offset 5000 is past the end of the file"}},
    {"next record past the file",
     [](FrameSet& s, std::vector<DecodeReport>&) {
       s.problems.push_back({ReadProblem::Kind::NextRecordPastFile, 1, 9999});
     },
     {}, {"the next record's offset 9999 is past the end of the file"}},
    {"stream outside the file",
     [](FrameSet& s, std::vector<DecodeReport>& r) {
       s.frameTable[1].dataOffset = 7000;
       // The flag raises the words; the offset in them is read from frameTable.
       r[1].streamOutsideFile = true;
     },
     {}, {"pixel stream offset 7000 is past the end of the file"}},
    {"stream ends early and a run is cut",
     [](FrameSet&, std::vector<DecodeReport>& r) { r[1].endedEarly = r[1].runCut = true; },
     {}, {"the pixel stream ends before the frame is full", "a run passes the end of the frame"}},
    {"negative size", [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].width = -2; }, {},
     {"negative size -2 x 4"}},
    {"beyond the largest frame",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].width = s.frameTable[1].height = 32767; }, {},
     {"size 32767 x 32767 is beyond the largest frame shown or exported (2^27 pixels)"}},
    {"no decoder",
     [](FrameSet& s, std::vector<DecodeReport>& r) {
       // Both reports say noDecoder, yet the words come once, for the file.
       s.video = 7;
       r[0].noDecoder = r[1].noDecoder = true;
     },
     {"VIDEO 7 has no decoder: its frames show black"}, {}},
    {"shared header",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].recordOffset = 100; },
     {"1 frames share the frame header of an earlier frame (the first: frame 1)"}, {}},
    {"header inside the offset table",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].recordOffset = 995; },
     {"1 frames have their header inside the offset table"}, {}},
};

TEST(ProblemWords, EachFindingOfTheReaderAndTheDecodeInItsWordsWhereItBelongs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FrameSet set = TwoFrames();
    std::vector<DecodeReport> reports(2);
    c.spoil(set, reports);
    const ProblemWords words = DescribeProblems(set, reports);
    EXPECT_EQ(words.file, c.file);
    ASSERT_EQ(words.frames.size(), 2u);
    // Frame 0 is never spoiled, so words there would be a finding put in the wrong frame.
    EXPECT_TRUE(words.frames[0].empty());
    EXPECT_EQ(words.frames[1], c.frame1);
  }
}

// Frame 2's record is 900, the same as frame 0's, so the chain repeats from frame 2.
TEST(ProblemWords, ARecordChainThatLoopsBackIsSaidOnce) {
  FrameSet set;
  set.container = ImageFormat::Taf;
  set.video = kVideo16;
  set.numFrames = 3;
  set.fileLength = 2000;
  // Record 0 at the directory leads to 900, which leads back to the directory.
  set.frameTable = {{.recordOffset = 900}, {.recordOffset = std::int32_t(kTafDirectoryOffset)}, {.recordOffset = 900}};
  // Default reports, so only the chain can yield words; the exact one-word list means the repeat
  // is said once, not again as a shared header.
  const ProblemWords words = DescribeProblems(set, std::vector<DecodeReport>(3));
  EXPECT_EQ(words.file, std::vector<std::string>{"the record chain loops back: frame 2's record is frame 0's; the "
                                                 "frames from there on repeat"});
}

}  // namespace
}  // namespace noxa::tool
