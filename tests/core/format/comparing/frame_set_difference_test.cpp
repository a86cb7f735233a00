// What differs between two frame sets, for pairs of files made from bytes
// here, each against the facts its change should give.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "format/coding/run_length_encoder.h"
#include "format/comparing/difference_words.h"
#include "format/comparing/frame_set_difference.h"
#include "format/comparing/sequence_alignment.h"
#include "format/reading/open_container.h"
#include "support/fixtures.h"

namespace noxa::test {
namespace {

ContainerInfo InfoOf(const Bytes& bytes) {
  return ContainerInfoOf("file", OpenContainer(FileStream::FromBytes(bytes)));
}

FrameSetDifference Compare(const Bytes& a, const Bytes& b) {
  ContainerInfo was = InfoOf(a), now = InfoOf(b);
  return CompareFrameSets(was, now);
}

// Five raw frames of 4 x 3, every pixel of each a word of its own.
std::vector<FrameRecipe> FiveFrames() {
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(RawFrame(4, 3, 0x1000 * (i + 1)));
  return frames;
}

// A frame change as the cases give it: kind, indices, pixels and flags.
struct Expected {
  FrameChangeKind kind;
  int before, after;
  std::int64_t pixels = 0;
  std::tuple<int, int, int, int> box{0, 0, 0, 0};  // left, top, width, height
  bool storedDiffers = false, codingChanged = false, headerBytes = false;
};

void ExpectFrames(const FrameSetDifference& d, const std::vector<Expected>& expected) {
  ASSERT_EQ(d.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const FrameChange& c = d.frames[i];
    const Expected& e = expected[i];
    EXPECT_EQ(c.kind, e.kind);
    EXPECT_EQ(c.before, e.before);
    EXPECT_EQ(c.after, e.after);
    EXPECT_EQ(c.pixels.count, e.pixels);
    EXPECT_EQ(std::make_tuple(c.pixels.left, c.pixels.top, c.pixels.width, c.pixels.height), e.box);
    EXPECT_EQ(c.storedDiffers, e.storedDiffers);
    EXPECT_EQ(c.codingChanged, e.codingChanged);
    EXPECT_EQ(c.headerBytesChanged, e.headerBytes);
  }
}

using K = FrameChangeKind;

TEST(FrameSetDifference, PairsOfFramesGiveTheFactsOfTheirChange) {
  const Bytes five = MakeTgp(FiveFrames());
  struct Case {
    const char* name;
    Bytes now;
    int framesNow;
    std::vector<Expected> frames;
  };
  std::vector<Case> cases;
  { cases.push_back({"the same file", five, 5, {}}); }
  {
    // Two pixels of frame 2: (1, 0) and (2, 2).
    std::vector<FrameRecipe> frames = FiveFrames();
    frames[2].stream[2 * 1] ^= 1;
    frames[2].stream[2 * (2 * 4 + 2)] ^= 1;
    cases.push_back({"one frame's pixels", MakeTgp(frames), 5, {{K::Changed, 2, 2, 2, {1, 0, 2, 3}, true}}});
  }
  {
    // Frame 1 goes after frame 3; the others stay paired in order.
    std::vector<FrameRecipe> frames = FiveFrames();
    std::rotate(frames.begin() + 1, frames.begin() + 2, frames.begin() + 4);
    cases.push_back({"a frame moved", MakeTgp(frames), 5, {{K::Moved, 1, 3}}});
  }
  {
    std::vector<FrameRecipe> frames = FiveFrames();
    frames.insert(frames.begin() + 2, FlatFrame(6, 2, 0x7777));
    cases.push_back({"a frame inserted", MakeTgp(frames), 6, {{K::Added, -1, 2}}});
  }
  {
    std::vector<FrameRecipe> frames = FiveFrames();
    frames.erase(frames.begin() + 4);
    frames.erase(frames.begin());
    cases.push_back({"frames removed", MakeTgp(frames), 3, {{K::Removed, 0, -1}, {K::Removed, 4, -1}}});
  }
  {
    // Frame 1 one pixel wider, its pixels counted on: row 0 differs in the
    // new column alone, rows 1 and 2 in every pixel (they start one later).
    std::vector<FrameRecipe> frames = FiveFrames();
    frames[1] = RawFrame(5, 3, 0x2000);
    cases.push_back({"a frame's size", MakeTgp(frames), 5, {{K::Changed, 1, 1, 11, {0, 0, 5, 3}, true}}});
  }
  {
    // The same pixels run-length coded.
    std::vector<FrameRecipe> frames = FiveFrames();
    const Bytes raw = frames[3].stream;
    std::vector<std::uint16_t> words;
    for (std::size_t i = 0; i < raw.size(); i += 2) words.push_back(std::uint16_t(raw[i] | raw[i + 1] << 8));
    frames[3] = {1, 4, 3, EncodeRunLength16(words)};
    cases.push_back({"a coding change only", MakeTgp(frames), 5, {{K::Changed, 3, 3, 0, {0, 0, 0, 0}, true, true}}});
  }
  {
    // Frame 0's header: a byte no decoder reads.
    Bytes bytes = five;
    bytes[8 + 1] ^= 0xFF;
    cases.push_back(
        {"an unread byte of a frame's header", bytes, 5, {{K::Changed, 0, 0, 0, {0, 0, 0, 0}, false, false, true}}});
  }
  {
    // Another frame in place of the last and one added after it.
    std::vector<FrameRecipe> frames = FiveFrames();
    frames[4] = FlatFrame(4, 3, 0);
    frames.push_back(FlatFrame(2, 2, 0));
    cases.push_back({"a frame replaced, one added",
                     MakeTgp(frames),
                     6,
                     {{K::Changed, 4, 4, 12, {0, 0, 4, 3}, true}, {K::Added, -1, 5}}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FrameSetDifference d = Compare(five, c.now);
    EXPECT_EQ(d.framesWas, 5);
    EXPECT_EQ(d.framesNow, c.framesNow);
    ExpectFrames(d, c.frames);
    EXPECT_TRUE(d.paletteEntries.empty());
    EXPECT_TRUE(d.fileHeaderBytes.empty());
    EXPECT_EQ(d.Same(), c.frames.empty() && c.framesNow == 5);
  }
}

TEST(FrameSetDifference, APaletteEntryIsChangedAndTheIndicesAreNot) {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t(i % 64);
  const std::vector<FrameRecipe> frames = {{0, 2, 2, {4, 7}}, {0, 3, 1, {1, 9, 2, 8}}};
  Palette changed = palette;
  changed[7 * 3 + 1] ^= 1;
  changed[200 * 3] ^= 1;
  const FrameSetDifference d = Compare(MakeTaf(kVideo8, frames, &palette), MakeTaf(kVideo8, frames, &changed));
  EXPECT_EQ(d.paletteEntries, (std::vector<int>{7, 200}));
  EXPECT_TRUE(d.frames.empty());
  EXPECT_EQ(DifferenceLines(d), (std::vector<std::string>{"palette: 2 entries changed: 7, 200"}));
}

TEST(FrameSetDifference, TheFileHeadersUnreadBytesAreSaidByPlace) {
  const Bytes was = MakeTgp(FiveFrames());
  Bytes now = was;
  now[5] = 0x01;
  const FrameSetDifference d = Compare(was, now);
  ASSERT_EQ(d.fileHeaderBytes.size(), 1u);
  EXPECT_EQ(d.fileHeaderBytes[0].headerOffset, 4);
  EXPECT_EQ(DifferenceLines(d), (std::vector<std::string>{"file header's unread bytes at 4: ee ee -> ee 01"}));
  EXPECT_FALSE(d.Same());
}

// Files coded unlike ours hold the same frames: what differs is said as
// the bytes do, and frames of the same pixels pair up.
TEST(FrameSetDifference, FilesCodedUnlikeOursDifferOnlyWhereTheirBytesDo) {
  const std::vector<FrameRecipe> frames = FiveFrames();
  {
    SCOPED_TRACE("frames stored backwards with bytes between them");
    const FrameSetDifference d = Compare(MakeTgp(frames), MakeTgpStoredBackwards(frames, 3));
    EXPECT_TRUE(d.frames.empty());
    EXPECT_EQ(d.outsideWas, OutsideBytes{});
    EXPECT_EQ(d.outsideNow.count, 15);
    EXPECT_EQ(d.outsideNow.runs, 5);
    EXPECT_EQ(DifferenceLines(d),
              (std::vector<std::string>{"bytes outside frames: 0 bytes in 0 runs -> 15 bytes in 5 runs"}));
  }
  {
    SCOPED_TRACE("frames stored backwards, nothing between");
    const FrameSetDifference d = Compare(MakeTgp(frames), MakeTgpStoredBackwards(frames, 0));
    EXPECT_TRUE(d.SameFacts());
    EXPECT_TRUE(d.bytesDiffer);
    EXPECT_EQ(DifferenceLines(d),
              (std::vector<std::string>{"the same frames and bytes, laid out otherwise in the file"}));
  }
  {
    SCOPED_TRACE("one run split in two");
    const std::vector<FrameRecipe> ours = {{1, 4, 1, Words({4, 0x1234})}};
    const std::vector<FrameRecipe> theirs = {{1, 4, 1, Words({2, 0x1234, 2, 0x1234})}};
    const FrameSetDifference d = Compare(MakeTgp(ours), MakeTgp(theirs));
    ExpectFrames(d, {{K::Changed, 0, 0, 0, {0, 0, 0, 0}, true}});
    EXPECT_EQ(DifferenceLines(d), (std::vector<std::string>{"frame 0: stored otherwise; the same pixels"}));
  }
  {
    SCOPED_TRACE("a TGP and a TAF of the same frames");
    const FrameSetDifference d = Compare(MakeTgp(frames), MakeTaf(kVideo16, frames));
    EXPECT_TRUE(d.frames.empty());
    EXPECT_EQ(DifferenceLines(d)[0], "container: TGP -> TAF");
  }
}

TEST(FrameSetDifference, ADamagedFileIsComparedAsReadItsDamageSaid) {
  const Bytes whole = MakeTgp(FiveFrames());
  // Cut inside frame 4's pixels: 8 + 4 x (16 + 24) = 168, its pixels from 184.
  const Bytes cut(whole.begin(), whole.begin() + 190);
  const FrameSetDifference d = Compare(whole, cut);
  EXPECT_TRUE(d.damageWas.empty());
  ASSERT_FALSE(d.damageNow.empty());
  ExpectFrames(d, {{K::Changed, 4, 4, 9, {0, 0, 4, 3}, true}});
  EXPECT_EQ(DifferenceLines(d)[0].rfind("now: ", 0), 0u);
  EXPECT_FALSE(d.Same());
}

TEST(FrameSetDifference, SetsOfUnlikePixelsCompareColours) {
  // A 16-bit frame of the word 0xFFFF and a paletted one of index 1, whose
  // entry is full white too; index 0 is black.
  Palette palette{};
  palette[3] = palette[4] = palette[5] = 63;
  const FrameSetDifference d =
      Compare(MakeTgp({FlatFrame(2, 1, 0xFFFF)}), MakeTaf(kVideo8, {{0, 2, 1, {1, 1, 1, 0}}}, &palette));
  ExpectFrames(d, {{K::Changed, 0, 0, 1, {1, 0, 1, 1}, true, true}});
}

TEST(SequenceAlignment, EqualKeysPairInOrderAsDiffAlignsLines) {
  const struct {
    std::vector<std::uint64_t> a, b;
    std::vector<AlignedPair> pairs;
  } cases[] = {
      {{1, 2, 3}, {1, 2, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{1, 2, 3}, {1, 9, 2, 3}, {{0, 0}, {1, 2}, {2, 3}}},
      {{1, 2, 3, 4}, {1, 3, 4}, {{0, 0}, {2, 1}, {3, 2}}},
      {{1, 2, 3, 4, 5}, {1, 4, 3, 2, 5}, {{0, 0}, {3, 1}, {4, 4}}},
      {{}, {1}, {}},
      {{7, 7, 7}, {7, 7}, {{0, 0}, {1, 1}}},
  };
  for (const auto& c : cases) {
    const std::vector<AlignedPair> pairs = AlignSequences(c.a, c.b);
    ASSERT_EQ(pairs.size(), c.pairs.size());
    // The longest common run; which of equal-length runs is taken is free,
    // so the count is held and each pair checked to be equal and rising.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      EXPECT_EQ(c.a[std::size_t(pairs[i].before)], c.b[std::size_t(pairs[i].after)]);
      if (i > 0) {
        EXPECT_LT(pairs[i - 1].before, pairs[i].before);
        EXPECT_LT(pairs[i - 1].after, pairs[i].after);
      }
    }
  }
}

// The longest common run's length by the textbook table, for checking.
std::size_t LongestCommonLength(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  std::vector<std::vector<std::size_t>> table(a.size() + 1, std::vector<std::size_t>(b.size() + 1, 0));
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      table[i][j] = a[i - 1] == b[j - 1] ? table[i - 1][j - 1] + 1 : std::max(table[i - 1][j], table[i][j - 1]);
    }
  }
  return table[a.size()][b.size()];
}

TEST(SequenceAlignment, RandomSequencesGiveTheLongestCommonRun) {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::uint64_t> a, b;
    const std::uint32_t alphabet = 2 + next(6);
    for (std::uint32_t i = next(40); i > 0; --i) a.push_back(next(alphabet));
    for (std::uint32_t i = next(40); i > 0; --i) b.push_back(next(alphabet));
    const std::vector<AlignedPair> pairs = AlignSequences(a, b);
    ASSERT_EQ(pairs.size(), LongestCommonLength(a, b)) << "round " << round;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      ASSERT_EQ(a[std::size_t(pairs[i].before)], b[std::size_t(pairs[i].after)]);
      if (i > 0) {
        ASSERT_TRUE(pairs[i - 1].before < pairs[i].before && pairs[i - 1].after < pairs[i].after);
      }
    }
  }
}

TEST(SequenceAlignment, ManyEditsStillPairInOrder) {
  // Beyond the edits the shortest edit traces, the greedy pairing still
  // gives equal keys, rising.
  std::vector<std::uint64_t> a, b;
  for (int i = 0; i < 10000; ++i) {
    a.push_back(std::uint64_t(i));
    b.push_back(i % 2 ? std::uint64_t(i) : std::uint64_t(100000 + i));
  }
  const std::vector<AlignedPair> pairs = AlignSequences(a, b);
  EXPECT_EQ(pairs.size(), 5000u);
  for (std::size_t i = 1; i < pairs.size(); ++i) EXPECT_LT(pairs[i - 1].after, pairs[i].after);
}

}  // namespace
}  // namespace noxa::test
