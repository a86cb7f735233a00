/*
 * Checks that DescribeProblems turns the reader's findings in a FrameSet and the decoder's
 * DecodeReports into words, each put either in the file's list or in the list of the frame it
 * concerns, and that DescribeFrameProblems does the same for a single frame. Each table case
 * starts from the same sound two-frame set, lets its spoil function change one field or report,
 * and compares both lists exactly. A looping TAF record chain and the one-frame form have tests of
 * their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "format/words/problem_text.h"

namespace noxa {
namespace {

// A TGP of two frames of 4 x 4 in a file of 1000 bytes, its offset table at
// the end; each case spoils one thing.
FrameSet TwoFrames() {
  FrameSet set;
  set.container = ImageFormat::Tgp;
  set.video = kVideo16;
  set.numFrames = 2;
  set.fileLength = 1000;
  // The words below put 4 bytes in each table entry, so two entries fill bytes 992 to 999 of the
  // 1000-byte file. Both headers and both streams lie well before that, so the untouched set
  // yields no words.
  set.frameTable = {{.width = 4, .height = 4, .recordOffset = 100, .dataOffset = 120},
                    {.width = 4, .height = 4, .recordOffset = 200, .dataOffset = 220}};
  return set;
}

struct Case {
  const char* name;
  // Takes both the set and the two reports, because some findings come from the reader and others
  // only from the decode.
  void (*spoil)(FrameSet& set, std::vector<DecodeReport>& reports);
  std::vector<std::string> file;
  std::vector<std::string> frame1;
};

// clang-format off
const Case kCases[] = {
    {"whole", [](FrameSet&, std::vector<DecodeReport>&) {}, {}, {}},
    {"negative count",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.problems.push_back({ReadProblem::Kind::NegativeCount, -1, -3}); },
     {"frame count -3 is negative"}, {}},
    {"offset table past the file",
     [](FrameSet& s, std::vector<DecodeReport>&) {
       // A frame of -1 puts the words in the file's list. The 2000 comes from the count in the
       // problem, not numFrames: 500 entries of 4 bytes.
       s.problems.push_back({ReadProblem::Kind::OffsetTablePastFile, -1, 500});
     },
     {"frame count 500 needs an offset table of 2000 bytes, more than the file holds"}, {}},
    {"header past the file",
     [](FrameSet& s, std::vector<DecodeReport>&) {
       // The same kind of record with frame 1 lands in frame 1's list instead.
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
       // Both are needed: the flag raises the words, and the offset they name is read from
       // frameTable.
       s.frameTable[1].dataOffset = 7000;
       r[1].streamOutsideFile = true;
     },
     {}, {"pixel stream offset 7000 is past the end of the file"}},
    {"stream ends early and a run is cut",
     [](FrameSet&, std::vector<DecodeReport>& r) {
       // Two flags give two words, in this order.
       r[1].endedEarly = r[1].runCut = true;
       // 4 x 4 is 16 pixels; 6 decoded leave 10 black, and the byte named is fileLength.
       r[1].pixelsDecoded = 6;
     },
     {}, {"the file ends at byte 1000; the last 10 pixels are black", "a run passes the end of the frame"}},
    {"stream ends one pixel short in a large file",
     [](FrameSet& s, std::vector<DecodeReport>& r) {
       s.fileLength = 1234567;
       r[1].endedEarly = true;
       // 15 of 16 leave one pixel, said in the singular, and the byte offset is written without
       // separators.
       r[1].pixelsDecoded = 15;
     },
     {}, {"the file ends at byte 1234567; the last pixel is black"}},
    {"stream ends before its first pixel",
     [](FrameSet& s, std::vector<DecodeReport>& r) {
       s.frameTable[1].width = s.frameTable[1].height = 100;
       // pixelsDecoded stays 0, so 100 x 100 gives 10,000 black, a count written with a separator.
       r[1].endedEarly = true;
     },
     {}, {"the file ends at byte 1000; the last 10,000 pixels are black"}},
    {"negative size", [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].width = -2; }, {},
     {"negative size -2 x 4"}},
    {"beyond the largest frame",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].width = s.frameTable[1].height = 32767; }, {},
     {"size 32767 x 32767 is beyond the largest frame shown or exported (2^27 pixels)"}},
    {"no decoder",
     [](FrameSet& s, std::vector<DecodeReport>& r) {
       s.video = 7;
       // Every report says noDecoder, yet the words come once, in the file's list, naming the
       // VIDEO value from the set.
       r[0].noDecoder = r[1].noDecoder = true;
     },
     {"VIDEO 7 has no decoder: its frames show black"}, {}},
    {"shared header",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].recordOffset = 100; },
     {"frame 1 shares the frame header of an earlier frame"}, {}},
    {"header inside the offset table",
     [](FrameSet& s, std::vector<DecodeReport>&) { s.frameTable[1].recordOffset = 995; },
     {"1 frame has its header inside the offset table"}, {}},
};
// clang-format on

TEST(ProblemWords, EachFindingOfTheReaderAndTheDecodeInItsWordsWhereItBelongs) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    FrameSet set = TwoFrames();
    std::vector<DecodeReport> reports(2);
    c.spoil(set, reports);
    const ProblemWords words = DescribeProblems(set, reports);
    EXPECT_EQ(words.file, c.file);
    ASSERT_EQ(words.frames.size(), 2u);
    // Frame 0 is never spoiled, so any words there would be a finding placed in the wrong frame.
    EXPECT_TRUE(words.frames[0].empty());
    EXPECT_EQ(words.frames[1], c.frame1);
  }
}

TEST(ProblemWords, ARecordChainThatLoopsBackIsSaidOnce) {
  FrameSet set;
  set.container = ImageFormat::Taf;
  set.video = kVideo16;
  set.numFrames = 3;
  set.fileLength = 2000;
  // Record 0 at the directory leads to 900, which leads back to the directory.
  set.frameTable = {{.recordOffset = 900}, {.recordOffset = std::int32_t(kTafDirectoryOffset)}, {.recordOffset = 900}};
  // Default reports, so only the chain can speak; the exact one-word list also means the repeat is
  // not said again as a shared header.
  const ProblemWords words = DescribeProblems(set, std::vector<DecodeReport>(3));
  EXPECT_EQ(words.file, std::vector<std::string>{"the record chain loops back: frame 2's record is frame 0's; the "
                                                 "frames from there on repeat"});
}

// One frame alone: the file's words, and the words of that frame only, its
// own report's and the reader's; other frames' findings stay unsaid.
TEST(ProblemWords, OneFrameAloneHasTheFilesWordsAndItsOwn) {
  FrameSet set = TwoFrames();
  // A header problem of frame 0 and a file-level table problem: only the second may be said for
  // frame 1.
  set.problems = {{ReadProblem::Kind::HeaderPastFile, 0, 5000}, {ReadProblem::Kind::OffsetTablePastFile, -1, 500}};
  set.frameTable[0].width = -2;
  // 4 of 4 x 4 decoded leave 12 black.
  const ProblemWords words = DescribeFrameProblems(set, 1, {.pixelsDecoded = 4, .endedEarly = true});
  EXPECT_EQ(words.file,
            std::vector<std::string>{"frame count 500 needs an offset table of 2000 bytes, more than the file holds"});
  EXPECT_EQ(words.frames,
            std::vector<std::vector<std::string>>{{"the file ends at byte 1000; the last 12 pixels are black"}});

  set.video = 7;
  // back() because the table's words still come first and the no-decoder words follow them.
  EXPECT_EQ(DescribeFrameProblems(set, 0, {.noDecoder = true}).file.back(),
            "VIDEO 7 has no decoder: its frames show black");
  // Index 2 is past the two-entry table.
  EXPECT_TRUE(DescribeFrameProblems(set, 2, {}).frames.empty()) << "a frame past the table has no words";
}

}  // namespace
}  // namespace noxa
