#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "format/containers/frame_set.h"
#include "format/containers/unread_header_bytes.h"
#include "format/pixels/pixel_format.h"
#include "format/reading/frame_set_reader.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

using test::Bytes;

struct Unread {
  std::vector<UnreadBytes> file, frame;
};

Unread UnreadOf(const Bytes& bytes, int index) {
  auto stream = FileStream::FromBytes(bytes);
  const FrameSet set = ReadFrameSet(*stream);
  return {FileHeaderUnreadBytes(*stream, set), FrameHeaderUnreadBytes(*stream, set, index)};
}

Bytes Numbered(std::size_t from, std::size_t count) {
  Bytes out;
  for (std::size_t i = 0; i < count; ++i) out.push_back(std::uint8_t(from + i));
  return out;
}

// Each header's unread bytes as the file holds them, found where the frame
// table says; the fields the reader takes are never among them.
TEST(UnreadHeaderBytes, EachContainersUnreadBytesWhereTheyLie) {
  Bytes tgp = test::MakeTgp({test::RawFrame(1, 1), test::RawFrame(2, 1)});
  const std::size_t second = 8 + 16 + 2;  // after the header and the first frame
  for (std::size_t i = 0; i < 16; ++i)
    tgp[second + i] = i == 6 || i == 7 || i >= 12 ? tgp[second + i] : std::uint8_t(i);
  tgp[4] = 0xA1;
  tgp[5] = 0xA2;
  const Unread tgpUnread = UnreadOf(tgp, 1);
  EXPECT_EQ(tgpUnread.file, (std::vector<UnreadBytes>{{4, 4, {0xA1, 0xA2}}}));
  EXPECT_EQ(tgpUnread.frame, (std::vector<UnreadBytes>{{std::int64_t(second), 0, Numbered(0, 6)},
                                                       {std::int64_t(second) + 8, 8, Numbered(8, 4)}}));

  Bytes taf = test::MakeTaf(16, {test::RawFrame(1, 1)});
  for (std::size_t i = 0; i < 4; ++i) taf[8 + i] = std::uint8_t(0x10 + i);
  for (std::size_t i = 0; i < 7; ++i) taf[780 + i] = std::uint8_t(0x20 + i);
  const Unread tafUnread = UnreadOf(taf, 0);
  EXPECT_EQ(tafUnread.file, (std::vector<UnreadBytes>{{8, 8, Numbered(0x10, 4)}, {780, 780, Numbered(0x20, 7)}}));
  EXPECT_TRUE(tafUnread.frame.empty()) << "a record is read whole";

  const Unread tbf = UnreadOf(test::MakeTbf(test::RawFrame(1, 1)), 0);
  EXPECT_TRUE(tbf.file.empty());
  EXPECT_EQ(tbf.frame, (std::vector<UnreadBytes>{{4, 4, {0xEE, 0xEE}}, {8, 8, {0xEE, 0xEE, 0xEE, 0xEE}}}));
}

// A header the file's end cuts, or that lies outside the file, gives only
// the bytes the file has; a frame outside the table gives none.
TEST(UnreadHeaderBytes, OnlyTheBytesTheFileHolds) {
  Bytes tgp = test::MakeTgp({test::RawFrame(1, 1)});
  tgp.resize(tgp.size() - 4);
  test::PutLe32(tgp, std::int64_t(tgp.size()) - 2);  // the header starts 2 bytes before the table
  const Unread cut = UnreadOf(tgp, 0);
  EXPECT_EQ(cut.frame,
            (std::vector<UnreadBytes>{{std::int64_t(tgp.size()) - 6, 0, {0x00, 0x10, 0x18, 0x00, 0x00, 0x00}}}));

  test::PokeLe32(tgp, tgp.size() - 4, 1 << 30);
  EXPECT_TRUE(UnreadOf(tgp, 0).frame.empty());
  test::PokeLe32(tgp, tgp.size() - 4, -8);
  EXPECT_TRUE(UnreadOf(tgp, 0).frame.empty());
  EXPECT_TRUE(UnreadOf(tgp, 1).frame.empty());
  EXPECT_TRUE(UnreadOf(tgp, -1).frame.empty());
  EXPECT_TRUE(UnreadOf(Bytes{'T', 'A', 'F', 0, 16, 0}, 0).file.empty()) << "a file that ends inside its header";
}

// A TGP cut inside its second frame, its frames followed from the start as
// the tool and the page take them: the first frame's header is found, and
// the third, past the cut, has none (its row is zero, where the file's
// signature lies).
TEST(UnreadHeaderBytes, AFramePastTheCutHasNone) {
  Bytes tgp = test::MakeTgp({test::RawFrame(4, 4), test::RawFrame(4, 4), test::RawFrame(4, 4)});
  tgp.resize(8 + 16 + 32 + 16 + 10);
  auto stream = FileStream::FromBytes(tgp);
  FrameSet set = ReadFrameSet(*stream);
  TakeFramesFollowedFromTheStart(set);
  ASSERT_TRUE(std::any_of(set.problems.begin(), set.problems.end(), [](const ReadProblem& problem) {
    return problem.kind == ReadProblem::Kind::MissingFrame && problem.frame == 2;
  }));
  EXPECT_EQ(FrameHeaderUnreadBytes(*stream, set, 0).size(), 2u);
  EXPECT_TRUE(FrameHeaderUnreadBytes(*stream, set, 2).empty());
}

// The outputs other than TGA repeat a field's top bits: 0 stays 0 and a
// full field is 255, at 5 and at 6 bits alike.
TEST(TrueColour, WideningRepeatsTheTopBits) {
  EXPECT_EQ(WordToTrueColour(0x0000), (TrueColour{0, 0, 0}));
  EXPECT_EQ(WordToTrueColour(0xFFFF), (TrueColour{255, 255, 255}));
  EXPECT_EQ(WordToTrueColour(0x8410), (TrueColour{0x84, 0x82, 0x84}));  // red 16, green 32, blue 16
  EXPECT_EQ(WordToTrueColour(0xF800), (TrueColour{255, 0, 0}));
  EXPECT_EQ(WordToTrueColour(0x07E0), (TrueColour{0, 255, 0}));
  Palette palette{};
  palette[3] = 63, palette[4] = 1, palette[5] = 32 + 64;  // entry 1; blue's bit 6 is not the DAC's
  EXPECT_EQ(PaletteEntryToTrueColour(palette, 1), (TrueColour{255, 4, 0x82}));
  EXPECT_EQ(PaletteEntryToTrueColour(palette, 0), (TrueColour{0, 0, 0}));
}

}  // namespace
}  // namespace noxa
