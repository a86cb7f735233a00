/*
 * Checks how the readers turn TBF, TGP and TAF bytes into a frame set: recognising the format from
 * the first four bytes alone, reading signed 16-bit header fields, taking TGP frames from the
 * offset table at the file's end and TAF frames from a chain of 14-byte records starting at 787,
 * and reading the TAF palette. Most tests build a file with the fixtures, then poke counts,
 * offsets or records to reach cases a real file rarely holds. Later tests check what is read when
 * a count, offset or record lies out of reach, which problems the reader notes and which table a
 * refused count leaves unbuilt.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/containers/frame_set.h"
#include "format/reading/frame_set_reader.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

using test::Bytes;
using test::FrameRecipe;

// The stream is dropped on return, so tests that also check where the stream stands after reading
// build their own stream instead.
FrameSet ReadBytes(const Bytes& bytes) {
  auto file = FileStream::FromBytes(bytes);
  return ReadFrameSet(*file);
}

// Only the exact four-byte signatures are accepted: a TGP file begins 'N' 'G' 'S' 0, lowercase
// letters and a nonzero fourth byte are refused, and any bytes after the fourth are ignored.
TEST(Signature, OnlyTheFirstFourBytesDecide) {
  struct Case {
    Bytes bytes;
    ImageFormat want;
  } cases[] = {
      {{'T', 'B', 'F', 0, 9, 9}, ImageFormat::Tbf},
      {{'N', 'G', 'S', 0}, ImageFormat::Tgp},
      {{'T', 'A', 'F', 0, 1}, ImageFormat::Taf},
      {{'T', 'G', 'P', 0, 0, 0, 0, 0}, ImageFormat::None},  // the format's name is not its signature
      {{'T', 'B', 'F', 1}, ImageFormat::None},
      {{'t', 'b', 'f', 0}, ImageFormat::None},
      {{'T', 'B', 'F'}, ImageFormat::None},  // too short to hold a signature
      {{}, ImageFormat::None},
  };
  for (const Case& c : cases) {
    auto file = FileStream::FromBytes(c.bytes);
    // The bytes are shown as a string on failure so the signature that failed can be read in the
    // message.
    EXPECT_EQ(RecognizeFormat(*file), c.want) << std::string(c.bytes.begin(), c.bytes.end());
  }
}

// Overwriting the signature of a valid TGP with its format's name leaves it unrecognised even
// under a .tgp name, while an intact TGP under a .taf name is still read as TGP.
TEST(Signature, TheExtensionPlaysNoPart) {
  test::TempFolder folder;
  const Bytes tgp = test::MakeTgp({test::RawFrame(2, 1)});
  Bytes namedTgp = tgp;
  namedTgp[0] = 'T', namedTgp[1] = 'G', namedTgp[2] = 'P';
  auto notRecognised = FileStream::Open(folder.Write("hero.tgp", namedTgp));
  EXPECT_EQ(ReadFrameSet(*notRecognised).container, ImageFormat::None);

  auto readAsTgp = FileStream::Open(folder.Write("hero.taf", tgp));
  const FrameSet set = ReadFrameSet(*readAsTgp);
  EXPECT_EQ(set.container, ImageFormat::Tgp);
  ASSERT_EQ(set.frameTable.size(), 1u);
  EXPECT_EQ(set.frameTable[0].width, 2);
}

// 0x8000 - 0x10000 is -32768, stored as the bytes 00 80; reading it back as -32768 shows the
// height is taken as signed, as are the width of -3 and the pakFlag of 0x7FFF.
TEST(Tbf, HeaderFieldsAreSignedAndTheStreamStartsAt16) {
  Bytes bytes = test::MakeTbf({0x7FFF, -3, 0x8000 - 0x10000, test::Words({1, 2})});
  auto file = FileStream::FromBytes(bytes);
  const FrameHeader header = ReadFrameHeader(*file, 0);
  EXPECT_EQ(file->Tell(), 16);
  EXPECT_EQ(header.pakFlag, 0x7FFF);
  EXPECT_EQ(header.width, -3);
  EXPECT_EQ(header.height, -32768);
}

TEST(Tbf, UnreadHeaderBytesChangeNothing) {
  const FrameRecipe frame = test::RawFrame(3, 2);
  Bytes a = test::MakeTbf(frame), b = a;
  // Bytes 4, 5 and 8 to 11 of the header are read by no field, so zeroing them in one copy and
  // setting them to 0xFF in the other must give the same frame.
  for (std::size_t at : {4, 5, 8, 9, 10, 11}) a[at] = 0x00, b[at] = 0xFF;
  const FrameSet setA = ReadBytes(a), setB = ReadBytes(b);
  EXPECT_EQ(setA.container, ImageFormat::Tbf);
  EXPECT_EQ(setA.video, kVideo16);
  // A TBF has no count field: numFrames stays 0, yet FrameCountOf gives 1 and FrameOf gives the
  // lone frame with its header at 0 and its stream at 16.
  EXPECT_EQ(setA.numFrames, 0);
  EXPECT_EQ(FrameCountOf(setA), 1);
  EXPECT_EQ(FrameOf(setA, 0), (FrameEntry{0, 3, 2, 0, 16}));
  EXPECT_EQ(FrameOf(setB, 0), FrameOf(setA, 0));
}

// Frame 0's header sits at 8 and its stream at 24; its two pixel words take 4 bytes, so frame 1
// starts at 8 + 16 + 4 = 28, and frame 1's 4-byte coded stream puts frame 2 at 28 + 20 = 48.
TEST(Tgp, OffsetTableAtTheEndGivesEachFrameItsHeaderAndStream) {
  const std::vector<FrameRecipe> frames = {
      test::RawFrame(2, 1), {5, 4, 3, test::Words({4, 0x1111})}, test::RawFrame(1, 1)};
  const Bytes bytes = test::MakeTgp(frames);
  // The table is the last 12 bytes; frame 1 starts after frame 0's header
  // and two pixel words.
  const std::int32_t frame1 = 8 + 16 + 4;
  // The second of the three 4-byte offsets lies 8 bytes before the end; frame1 is below 256, so
  // checking its low byte suffices.
  ASSERT_EQ(bytes[bytes.size() - 8], frame1);
  const FrameSet set = ReadBytes(bytes);
  EXPECT_EQ(set.container, ImageFormat::Tgp);
  EXPECT_EQ(set.video, kVideo16);
  EXPECT_EQ(set.numFrames, 3);
  ASSERT_EQ(set.frameTable.size(), 3u);
  EXPECT_EQ(set.frameTable[0], (FrameEntry{0, 2, 1, 8, 24}));
  EXPECT_EQ(set.frameTable[1], (FrameEntry{5, 4, 3, frame1, frame1 + 16}));
  EXPECT_EQ(set.frameTable[2], (FrameEntry{0, 1, 1, frame1 + 20, frame1 + 36}));
}

// Zero and negative counts, down to -32768, give no rows, while any positive count gives that many
// rows however few frames the file holds; numFrames keeps the count as stored in every case.
TEST(Tgp, FrameCountsThatTheFileCannotBackStayWithinTheTable) {
  const std::vector<FrameRecipe> two = {test::RawFrame(2, 1), test::RawFrame(1, 1)};
  struct Case {
    int count;
    std::size_t rows;
  } cases[] = {{0, 0}, {-1, 0}, {0x8000 - 0x10000, 0}, {1, 1}, {1000, 1000}, {0x7FFF, 0x7FFF}};
  for (const Case& c : cases) {
    const FrameSet set = ReadBytes(test::MakeTgp(two, c.count));
    EXPECT_EQ(set.numFrames, c.count);
    ASSERT_EQ(set.frameTable.size(), c.rows) << "count " << c.count;
  }
  // 1000 offsets need 4000 bytes before the end of a 70-byte file: the table
  // is not there, every offset reads as 0.
  const FrameSet set = ReadBytes(test::MakeTgp(two, 1000));
  // An unread offset of 0 puts each row's header at the file's start and its stream 16 bytes on.
  for (const FrameEntry& row : set.frameTable) {
    EXPECT_EQ(row.recordOffset, 0);
    EXPECT_EQ(row.dataOffset, 16);
  }
}

// Each header offset is read as given and its stream offset is 16 more: 100000 gives 100016, -16
// gives 0, and 0x7FFFFFF8 + 16 = 0x80000008 wraps to INT32_MIN + 8; a header outside the file
// reads as zeros.
TEST(Tgp, OffsetsOutsideTheFileGiveEmptyHeaders) {
  Bytes bytes = test::MakeTgp({test::RawFrame(2, 1), test::RawFrame(2, 1), test::RawFrame(2, 1)});
  const std::size_t table = bytes.size() - 12;
  test::PokeLe32(bytes, table, 100000);          // past the end
  test::PokeLe32(bytes, table + 4, -16);         // before the start
  test::PokeLe32(bytes, table + 8, 0x7FFFFFF8);  // its stream offset wraps
  const FrameSet set = ReadBytes(bytes);
  ASSERT_EQ(set.frameTable.size(), 3u);
  EXPECT_EQ(set.frameTable[0], (FrameEntry{0, 0, 0, 100000, 100016}));
  EXPECT_EQ(set.frameTable[1], (FrameEntry{0, 0, 0, -16, 0}));
  EXPECT_EQ(set.frameTable[2], (FrameEntry{0, 0, 0, 0x7FFFFFF8, INT32_MIN + 8}));
}

// Every byte stays below 64, so each fits a six-bit palette value and the entries differ by
// position.
Palette CountingPalette() {
  Palette palette;
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<std::uint8_t>(i % 64);
  return palette;
}

// For video 16 the palette is left all zero, but its bytes are still skipped: the first record
// stays at 787 and its stream 14 bytes after it.
TEST(Taf, PaletteIsReadOnlyWhenVideoIsNot16) {
  const Palette palette = CountingPalette();
  const FrameSet with8 = ReadBytes(test::MakeTaf(19, {{0, 1, 1, {1, 5}}}, &palette));
  EXPECT_EQ(with8.video, 19);
  EXPECT_EQ(with8.palette, palette);

  const FrameSet with16 = ReadBytes(test::MakeTaf(16, {test::RawFrame(1, 1)}, &palette));
  EXPECT_EQ(with16.video, 16);
  EXPECT_EQ(with16.palette, Palette{});
  ASSERT_EQ(with16.frameTable.size(), 1u);
  EXPECT_EQ(with16.frameTable[0].dataOffset, 787 + 14);  // the directory is still at 787
}

// The file is cut 30 bytes into the palette, which starts at 12: byte 29 takes the file's 0xEE,
// and byte 30, past the end, keeps the 0x3F filled in before the read.
TEST(Taf, AShortPaletteLeavesTheEntriesItDoesNotReach) {
  Bytes bytes = test::MakeTaf(19, {});
  bytes.resize(12 + 30);
  auto file = FileStream::FromBytes(bytes);
  Palette palette;
  palette.fill(0x3F);
  ReadTafPalette(*file, palette);
  EXPECT_EQ(palette[29], 0xEE);
  EXPECT_EQ(palette[30], 0x3F);
}

// For each gap between records and streams, a row's record offset holds where the next record
// lies, 787 + 14 + gap for frame 0, and frame 1's stream follows frame 0's 4-byte one.
TEST(Taf, RecordsAreFoundThroughTheChain) {
  const std::vector<FrameRecipe> frames = {test::RawFrame(2, 1), {7, 3, 2, test::Words({6, 0x2222})}};
  for (std::size_t gap : {0, 5, 300}) {
    const FrameSet set = ReadBytes(test::MakeTaf(16, frames, nullptr, gap));
    const std::int32_t second = std::int32_t(787 + 14 + gap);
    const std::int32_t streams = second + std::int32_t(14 + gap);
    ASSERT_EQ(set.frameTable.size(), 2u);
    EXPECT_EQ(set.frameTable[0], (FrameEntry{0, 2, 1, second, streams})) << "gap " << gap;
    EXPECT_EQ(set.frameTable[1], (FrameEntry{7, 3, 2, streams, streams + 4})) << "gap " << gap;
  }
}

// A record of 14 bytes at `at`: pakFlag, width, height, next, stream.
void PutRecord(Bytes& bytes, std::size_t at, FrameEntry row) {
  Bytes record;
  test::PutLe16(record, row.pakFlag);
  test::PutLe16(record, row.width);
  test::PutLe16(record, row.height);
  test::PutLe32(record, row.recordOffset);
  test::PutLe32(record, row.dataOffset);
  if (bytes.size() < at + record.size()) bytes.resize(at + record.size(), 0xEE);
  std::copy(record.begin(), record.end(), bytes.begin() + std::ptrdiff_t(at));
}

// The records sit at 787, 1000 and 850, so the chain steps forward and then back; stream offsets
// of 2000 and more are kept as given, though no stream lies there.
TEST(Taf, AChainMayRunBackwardsAndTheFileEndsWhereItPoints) {
  Bytes bytes = test::MakeTaf(16, {}, nullptr, 0, 3);
  const FrameEntry rows[] = {{1, 10, 11, 1000, 2000}, {2, 20, 21, 850, 3000}, {3, 30, 31, 4321, 4000}};
  PutRecord(bytes, 787, rows[0]);
  PutRecord(bytes, 1000, rows[1]);
  PutRecord(bytes, 850, rows[2]);
  auto file = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*file);
  ASSERT_EQ(set.frameTable.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(set.frameTable[i], rows[i]) << "row " << i;
  EXPECT_EQ(file->Tell(), 4321);  // the chain is followed after the last record too
}

// The file ends five bytes into the second record, after four 0x11 bytes and then 0x44.
TEST(Taf, ARecordCutShortEndsTheChain) {
  Bytes bytes = test::MakeTaf(16, {}, nullptr, 0, 3);
  PutRecord(bytes, 787, {1, 2, 3, 787 + 14, 6});
  bytes.resize(787 + 14 + 5, 0x11);  // the second record stops inside its height
  bytes.back() = 0x44;
  const FrameSet cut = ReadBytes(bytes);
  ASSERT_EQ(cut.frameTable.size(), 3u);
  // The fields read whole keep the 0x11 bytes, the height gets only its low byte 0x44, and the
  // fields past the end read as 0; the third record, beyond the end, is empty.
  EXPECT_EQ(cut.frameTable[1], (FrameEntry{0x1111, 0x1111, 0x44, 0, 0}));
  EXPECT_EQ(cut.frameTable[2], FrameEntry{});
}

// A next offset before the file's start is a seek that fails: the following
// record is read from right after the one that named it, whatever lies there.
TEST(Taf, ANextOffsetBeforeTheStartReadsOnAfterTheRecord) {
  const std::vector<FrameRecipe> frames = {
      test::RawFrame(2, 1), {7, 3, 2, test::Words({6, 0x2222})}, test::RawFrame(1, 1)};
  const FrameSet built = ReadBytes(test::MakeTaf(16, frames));
  Bytes adjacent = test::MakeTaf(16, frames);
  test::SetTafNextRecord(adjacent, 0, -5);
  const FrameSet set = ReadBytes(adjacent);
  ASSERT_EQ(set.frameTable.size(), 3u);
  // Only frame 0's next offset differs from the built file: with no gap, the record right after
  // frame 0 is the real frame 1, so the later rows match.
  EXPECT_EQ(set.frameTable[0], (FrameEntry{0, 2, 1, -5, built.frameTable[0].dataOffset}));
  EXPECT_EQ(set.frameTable[1], built.frameTable[1]);
  EXPECT_EQ(set.frameTable[2], built.frameTable[2]);

  // Read on past a gap, the next record is made of the gap's bytes.
  Bytes gapped = test::MakeTaf(16, frames, nullptr, 3);
  test::SetTafNextRecord(gapped, 0, -1, 3);
  const FrameSet fromGap = ReadBytes(gapped);
  ASSERT_EQ(fromGap.frameTable.size(), 3u);
  // The next record is read from the gap's start, so its pakFlag is made of two gap bytes.
  EXPECT_EQ(fromGap.frameTable[1].pakFlag, std::int16_t(0xEEEE));
  EXPECT_EQ(fromGap.frameTable[1].width, std::int16_t(0x07EE));  // the gap's last byte, then the real pakFlag
}

// Every next offset fails as a seek, so the records are read end to end from 787 at 14-byte steps.
TEST(Taf, ReadingOnIsBoundedByTheCountAndTheFilesEnd) {
  const FrameEntry rows[] = {{1, 10, 11, -5, 2000}, {2, 20, 21, -1, 3000}, {3, 30, 31, INT32_MIN, 4000}};
  struct Case {
    int count;
    std::int64_t endsAt;  // where the file stands after the chain
    std::size_t rowsRead;
  } cases[] = {{2, 787 + 28, 2}, {3, 787 + 42, 3}, {5, 787 + 42, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Bytes bytes = test::MakeTaf(16, {}, nullptr, 0, c.count);
    for (std::size_t i = 0; i < 3; ++i) PutRecord(bytes, 787 + 14 * i, rows[i]);
    auto file = FileStream::FromBytes(bytes);
    const FrameSet set = ReadFrameSet(*file);
    ASSERT_EQ(set.frameTable.size(), std::size_t(c.count));
    for (std::size_t i = 0; i < set.frameTable.size(); ++i) {
      EXPECT_EQ(set.frameTable[i], i < c.rowsRead ? rows[i] : FrameEntry{}) << "row " << i;
    }
    EXPECT_EQ(file->Tell(), c.endsAt);
  }
}

// A negative count reads no records and builds no rows, though numFrames keeps the count as
// stored.
TEST(Taf, NegativeCountsReadNoRecords) {
  for (int count : {-1, -32768}) {
    const FrameSet set = ReadBytes(test::MakeTaf(16, {test::RawFrame(1, 1)}, nullptr, 0, count));
    EXPECT_EQ(set.numFrames, count);
    EXPECT_TRUE(set.frameTable.empty());
  }
}

// What the reader notes as it reads, each with the frame it belongs to, and
// which table a refused count leaves missing.
TEST(FrameSetProblems, AreNotedWhereTheReaderMeetsThem) {
  using Kind = ReadProblem::Kind;
  // The first two offsets are moved, one past the end and one before the start, to give one
  // problem each.
  Bytes tgpOffsets = test::MakeTgp({test::RawFrame(2, 1), test::RawFrame(2, 1), test::RawFrame(2, 1)});
  test::PokeLe32(tgpOffsets, tgpOffsets.size() - 12, 100000);
  test::PokeLe32(tgpOffsets, tgpOffsets.size() - 8, -16);
  Bytes tafChain = test::MakeTaf(16, {}, nullptr, 0, 3);
  // The chain leaves the file after record 0, so frames 1 and 2 are noted as missing as well.
  PutRecord(tafChain, 787, {1, 2, 3, 5000, 6});
  Bytes tafBeforeStart = test::MakeTaf(16, {test::RawFrame(1, 1), test::RawFrame(1, 1), test::RawFrame(1, 1)});
  test::SetTafNextRecord(tafBeforeStart, 1, -40);
  test::SetTafNextRecord(tafBeforeStart, 2, -7);  // after the last record no record is read: not noted
  // clang-format off
  struct Case {
    const char* name;
    Bytes file;
    std::vector<ReadProblem> want;
    FrameTableStatus table;
  } cases[] = {
      {"whole TGP", test::MakeTgp({test::RawFrame(2, 1)}), {}, FrameTableStatus::Built},
      {"TGP of a negative count", test::MakeTgp({}, -3), {{Kind::NegativeCount, -1, -3}},
       FrameTableStatus::NoOffsetTable},
      {"TGP whose count the file cannot hold", test::MakeTgp({test::RawFrame(2, 1), test::RawFrame(1, 1)}, 1000), {{Kind::OffsetTablePastFile, -1, 1000}},
       FrameTableStatus::Built},
      {"TGP with headers outside the file", tgpOffsets,
       {{Kind::HeaderPastFile, 0, 100000}, {Kind::HeaderPastFile, 1, -16}}, FrameTableStatus::Built},
      {"TAF of a negative count", test::MakeTaf(19, {}, nullptr, 0, -1), {{Kind::NegativeCount, -1, -1}},
       FrameTableStatus::NoFrameTable},
      {"TAF whose chain leaves the file", tafChain,
       {{Kind::NextRecordPastFile, 0, 5000}, {Kind::MissingFrame, 1}, {Kind::MissingFrame, 2}},
       FrameTableStatus::Built},
      {"TAF whose chain points before the start", tafBeforeStart, {{Kind::NextRecordPastFile, 1, -40}},
       FrameTableStatus::Built},
  };
  // clang-format on
  for (const Case& c : cases) {
    const FrameSet set = ReadBytes(c.file);
    EXPECT_EQ(set.problems, c.want) << c.name;
    EXPECT_EQ(set.tableStatus, c.table) << c.name;
  }
}

// A refused count empties the table it was given, here one of 3; a count of 2 gives two default
// rows, and a count of 0 is accepted and leaves the offset table empty.
TEST(FrameTables, AllocationRefusesNegativeCounts) {
  std::vector<FrameEntry> table(3);
  EXPECT_FALSE(AllocateFrameTable(-1, table));
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(AllocateFrameTable(2, table));
  EXPECT_EQ(table, std::vector<FrameEntry>(2));
  std::vector<std::int32_t> offsets(3, 9);
  EXPECT_FALSE(AllocateOffsetTable(-1, offsets));
  EXPECT_TRUE(AllocateOffsetTable(0, offsets));
  EXPECT_TRUE(offsets.empty());
}

}  // namespace
}  // namespace noxa
