#include "format/editing/edited_frame_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <tuple>

#include "format/editing/edit_group.h"
#include "format/reading/frame_set_reader.h"
#include "support/fixtures.h"

namespace noxa {
namespace {

using test::Bytes;
using test::FrameRecipe;

using Pixels = std::vector<std::uint8_t>;

std::shared_ptr<const Bytes> Share(Bytes bytes) { return std::make_shared<const Bytes>(std::move(bytes)); }

EditedFrameSet OpenSet(const Bytes& bytes) {
  std::string error;
  std::optional<EditedFrameSet> set = EditedFrameSet::Open(Share(bytes), error);
  EXPECT_TRUE(set) << error;
  return std::move(*set);
}

// A frame's pixels as the file stores them: words for a 16-bit set, indices
// for a paletted one.
PixelFormat StoredFormat(int video) { return video == kVideo8 ? PixelFormat::Index8 : PixelFormat::Rgb565; }

Pixels ModelPixels(const EditedFrameSet& set, int index) {
  const FrameEntry row = set.FrameAt(index);
  const PixelFormat format = StoredFormat(set.Video());
  Pixels out(std::size_t(row.width) * row.height * BytesPerPixelOf(format));
  set.DecodeFrameAt(index, {format, row.width, row.height, out});
  return out;
}

// Every frame of a file as its reader and decoder give it.
struct ReadBack {
  FrameSet set;
  std::vector<Pixels> frames;
};

ReadBack Read(const Bytes& bytes) {
  auto file = FileStream::FromBytes(bytes);
  ReadBack back{ReadFrameSet(*file), {}};
  const PixelFormat format = StoredFormat(back.set.video);
  for (int i = 0; i < FrameCountOf(back.set); ++i) {
    const FrameEntry row = FrameOf(back.set, i);
    Pixels out(std::size_t(row.width) * row.height * BytesPerPixelOf(format));
    DecodeFrame(*file, back.set, StreamOf(row), {format, row.width, row.height, out});
    back.frames.push_back(std::move(out));
  }
  return back;
}

Bytes Saved(const EditedFrameSet& set) {
  std::string error;
  std::optional<Bytes> bytes = set.Save(error);
  EXPECT_TRUE(bytes) << error;
  return bytes.value_or(Bytes{});
}

// The saved file reads back as the model holds it.
void ExpectSavedAsModel(const EditedFrameSet& set) {
  const ReadBack back = Read(Saved(set));
  EXPECT_TRUE(back.set.problems.empty());
  ASSERT_EQ(FrameCountOf(back.set), set.FrameCount());
  for (int i = 0; i < set.FrameCount(); ++i) {
    EXPECT_EQ(back.frames[std::size_t(i)], ModelPixels(set, i)) << "frame " << i;
    EXPECT_EQ(FrameOf(back.set, i).pakFlag, set.FrameAt(i).pakFlag) << "frame " << i;
  }
  EXPECT_EQ(back.set.video, set.Video());
}

// A 16-bit picture in the tests' widening of choice: Rgb24 true colour.
PictureIn WordsPicture(int width, int height, std::uint16_t first) {
  PictureIn in;
  in.picture = {PixelFormat::Rgb24, width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    const TrueColour c = WordToTrueColour(std::uint16_t(first + i));
    in.picture.bytes.insert(in.picture.bytes.end(), {c.red, c.green, c.blue});
  }
  return in;
}

Pixels WordsOf(int count, std::uint16_t first) {
  Pixels out;
  for (int i = 0; i < count; ++i) test::PutLe16(out, (first + i) & 0xFFFF);
  return out;
}

Palette TestPalette() {
  Palette palette{};
  for (int e = 0; e < 256; ++e) {
    palette[3 * e] = std::uint8_t(e & 63);
    palette[3 * e + 1] = std::uint8_t((e >> 2) & 63);
    palette[3 * e + 2] = std::uint8_t((e * 7) & 63);
  }
  return palette;
}

// An indexed picture in the set's own palette.
PictureIn IndexPicture(int width, int height, std::uint8_t first, const Palette& palette) {
  PictureIn in;
  in.picture = {PixelFormat::Index8, width, height, {}};
  for (int i = 0; i < width * height; ++i) in.picture.bytes.push_back(std::uint8_t(first + i));
  std::array<TrueColour, 256> colours{};
  for (int e = 0; e < 256; ++e) colours[std::size_t(e)] = PaletteEntryToTrueColour(palette, std::uint8_t(e));
  in.palette = colours;
  return in;
}

FrameRecipe PairsFrame(int width, int height, std::uint8_t first) {
  FrameRecipe frame{1, width, height, {}};
  for (int i = 0; i < width * height; ++i) frame.stream.insert(frame.stream.end(), {1, std::uint8_t(first + i)});
  return frame;
}

// The three sets every operation is tried on, each frame's pixels different.
struct Kind {
  const char* name;
  int video;
  Bytes bytes;
};

std::vector<Kind> Kinds() {
  const Palette palette = TestPalette();
  FrameRecipe coded{1, 3, 2, test::Words({3, 0x2000, 0xFFFD, 0x2001, 0x2002, 0x2003})};
  return {
      {"tgp16", kVideo16,
       test::MakeTgp(
           {test::RawFrame(2, 2, 0x1000), coded, test::RawFrame(1, 3, 0x3000), test::RawFrame(2, 1, 0x4000)})},
      {"taf16", kVideo16,
       test::MakeTaf(kVideo16, {test::RawFrame(2, 2, 0x1000), coded, test::RawFrame(1, 3, 0x3000),
                                test::RawFrame(2, 1, 0x4000)})},
      {"taf8", kVideo8,
       test::MakeTaf(kVideo8, {PairsFrame(2, 2, 10), PairsFrame(3, 1, 20), PairsFrame(1, 3, 30), PairsFrame(2, 1, 40)},
                     &palette)},
  };
}

PictureIn NewPicture(int video, int n) {
  return video == kVideo8 ? IndexPicture(2, 3, std::uint8_t(100 + 10 * n), TestPalette())
                          : WordsPicture(2, 3, std::uint16_t(0x8000 + 0x100 * n));
}
Pixels NewPixels(int video, int n) {
  if (video == kVideo16) return WordsOf(6, std::uint16_t(0x8000 + 0x100 * n));
  Pixels out;
  for (int i = 0; i < 6; ++i) out.push_back(std::uint8_t(100 + 10 * n + i));
  return out;
}

struct Operation {
  const char* what;
  std::function<EditResult(EditedFrameSet&, int video)> apply;
  std::vector<int> expected;  // each frame: >= 0 the file's frame, -1 - n new picture n
  const char* name;
};

TEST(EditFrameSet, OperationsSaveAsTheModelAndUndoToTheFile) {
  const std::vector<Operation> operations = {
      {"replace",
       [](EditedFrameSet& s, int v) { return s.Replace(1, NewPicture(v, 0)); },
       {0, -1, 2, 3},
       "Replace frame 1"},
      {"insert",
       [](EditedFrameSet& s, int v) {
         const PictureIn pictures[] = {NewPicture(v, 0), NewPicture(v, 1)};
         return s.Insert(2, pictures);
       },
       {0, 1, -1, -2, 2, 3},
       "Insert 2 frames before frame 2"},
      {"insert first",
       [](EditedFrameSet& s, int v) { return s.Insert(0, std::vector<PictureIn>{NewPicture(v, 0)}); },
       {-1, 0, 1, 2, 3},
       "Insert a frame before frame 0"},
      {"append",
       [](EditedFrameSet& s, int v) { return s.Insert(4, std::vector<PictureIn>{NewPicture(v, 0)}); },
       {0, 1, 2, 3, -1},
       "Append a frame"},
      {"delete",
       [](EditedFrameSet& s, int) {
         return s.Delete(std::vector<int>{3, 1, 2});
       },
       {0},
       "Delete frames 1-3"},
      {"duplicate", [](EditedFrameSet& s, int) { return s.Duplicate(1); }, {0, 1, 1, 2, 3}, "Duplicate frame 1"},
      {"move",
       [](EditedFrameSet& s, int) {
         return s.Move(std::vector<int>{3, 0}, 2);
       },
       {
           1,
           3,
           0,
           2,
       },
       "Move frames 3, 0 before frame 2"},
      {"move onto itself",
       [](EditedFrameSet& s, int) {
         return s.Move(std::vector<int>{1, 2}, 2);
       },
       {0, 1, 2, 3},
       "Move frames 1-2 before frame 2"},
      {"move to the end",
       [](EditedFrameSet& s, int) { return s.Move(std::vector<int>{0}, 4); },
       {1, 2, 3, 0},
       "Move frame 0 to the end"},
      {"reverse", [](EditedFrameSet& s, int) { return s.Reverse(1, 3); }, {0, 3, 2, 1}, "Reverse frames 1-3"},
  };
  for (const Kind& kind : Kinds()) {
    const ReadBack asRead = Read(kind.bytes);
    for (const Operation& op : operations) {
      SCOPED_TRACE(std::string(kind.name) + " " + op.what);
      EditedFrameSet set = OpenSet(kind.bytes);
      EXPECT_EQ(Saved(set), kind.bytes);
      const EditResult result = op.apply(set, kind.video);
      ASSERT_TRUE(result.applied) << result.error;
      EXPECT_EQ(result.name, op.name);
      EXPECT_EQ(set.UndoName(), op.name);
      ASSERT_EQ(set.FrameCount(), int(op.expected.size()));
      for (std::size_t i = 0; i < op.expected.size(); ++i) {
        const int from = op.expected[i];
        const Pixels want = from >= 0 ? asRead.frames[std::size_t(from)] : NewPixels(kind.video, -1 - from);
        EXPECT_EQ(ModelPixels(set, int(i)), want) << "frame " << i;
      }
      ExpectSavedAsModel(set);
      const Bytes changed = Saved(set);
      // Bytes no decoder reads stay: the TGP header's, the TAF header's.
      EXPECT_EQ(Bytes(changed.begin() + 4, changed.begin() + 6), Bytes(kind.bytes.begin() + 4, kind.bytes.begin() + 6));
      ASSERT_TRUE(set.Undo());
      EXPECT_FALSE(set.Changed());
      EXPECT_EQ(Saved(set), kind.bytes);
      EXPECT_EQ(set.RedoName(), op.name);
      ASSERT_TRUE(set.Redo());
      EXPECT_EQ(Saved(set), changed);
    }
  }
}

TEST(EditFrameSet, ManyChangesUndoneGiveTheFileBack) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    EditedFrameSet set = OpenSet(kind.bytes);
    ASSERT_TRUE(set.Replace(0, NewPicture(kind.video, 0)).applied);
    ASSERT_TRUE(set.Duplicate(0).applied);
    ASSERT_TRUE(set.Move(std::vector<int>{4}, 0).applied);
    ASSERT_TRUE(set.Delete(std::vector<int>{2}).applied);
    ASSERT_TRUE(set.Replace(3, NewPicture(kind.video, 1)).applied);
    ExpectSavedAsModel(set);
    int undone = 0;
    while (set.Undo()) ++undone;
    EXPECT_EQ(undone, 5);
    EXPECT_EQ(Saved(set), kind.bytes);
    EXPECT_EQ(set.KeptBytes() > 0, true);
  }
}

// A replaced frame is coded as the frame it replaces: raw stays raw, a coded
// frame keeps its pakFlag.
TEST(EditFrameSet, ReplacedFramesKeepTheirCoding) {
  FrameRecipe coded{7, 2, 1, test::Words({2, 0x1234})};
  const Bytes tgp = test::MakeTgp({test::RawFrame(2, 1, 0x2222), coded});
  EditedFrameSet set = OpenSet(tgp);
  ASSERT_TRUE(set.Replace(0, WordsPicture(2, 1, 0x5555)).applied);
  ASSERT_TRUE(set.Replace(1, WordsPicture(3, 1, 0x6666)).applied);
  const ReadBack back = Read(Saved(set));
  EXPECT_EQ(FrameOf(back.set, 0).pakFlag, 0);
  EXPECT_EQ(FrameOf(back.set, 1).pakFlag, 7);
  EXPECT_EQ(back.frames[0], WordsOf(2, 0x5555));
  EXPECT_EQ(back.frames[1], WordsOf(3, 0x6666));
}

// Files made by another coder: literal runs of one pixel, frames stored out
// of order, bytes between frames and after the last, header bytes no decoder
// reads.
Bytes OtherCodersTgp() {
  Bytes out = {'N', 'G', 'S', 0, 0x12, 0x34};
  test::PutLe16(out, 3);
  out.insert(out.end(), {0xA0, 0xA1, 0xA2});  // before the first frame
  const auto frame = [&out](int pakFlag, int width, int height, const Bytes& stream, std::uint8_t filler) {
    const std::int64_t at = std::int64_t(out.size());
    const Bytes header = test::FrameHeaderBytes({pakFlag, width, height, {}}, filler);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), stream.begin(), stream.end());
    return at;
  };
  const std::int64_t f2 = frame(1, 3, 1, test::Words({0xFFFF, 0x1111, 0xFFFF, 0x1111, 0xFFFF, 0x2222}), 0x51);
  out.insert(out.end(), {0xB0, 0xB1});  // between frames
  const std::int64_t f0 = frame(0, 2, 1, test::Words({0x0F0F, 0xF0F0}), 0x52);
  const std::int64_t f1 = frame(1, 4, 1, test::Words({1, 0x3333, 1, 0x3333, 2, 0x4444}), 0x53);
  out.insert(out.end(), {0xC0, 0xC1, 0xC2, 0xC3, 0xC4});  // after the last
  for (std::int64_t at : {f0, f1, f2}) test::PutLe32(out, at);
  return out;
}

Bytes OtherCodersTaf() {
  const Palette palette = TestPalette();
  // Records with 3 bytes after each, streams whose runs are split in two.
  Bytes taf = test::MakeTaf(kVideo8, {{1, 2, 1, {1, 5, 1, 5}}, {1, 3, 1, {2, 6, 1, 6, 0, 9}}, {1, 1, 2, {1, 7, 1, 7}}},
                            &palette, 3);
  taf.insert(taf.end(), {0xD0, 0xD1});
  return taf;
}

bool Contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

TEST(EditFrameSet, OtherCodersFilesKeepUnchangedFramesByteForByte) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<Bytes> kept;  // runs of bytes a change elsewhere keeps
  };
  const Bytes tgp = OtherCodersTgp();
  const Bytes taf = OtherCodersTaf();
  const std::vector<Case> cases = {
      {"tgp",
       tgp,
       {Bytes(tgp.begin(), tgp.begin() + 11),                     // header and the bytes before the first frame
        Bytes(tgp.begin() + 11, tgp.begin() + 11 + 16 + 12 + 2),  // frame 2 and the bytes after it
        Bytes(tgp.end() - 12 - 5, tgp.end() - 12)}},              // the bytes after the last frame
      {"taf", taf, {Bytes(taf.begin(), taf.begin() + 787), Bytes(taf.end() - 2 - 4 - 6, taf.end())}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditedFrameSet set = OpenSet(c.bytes);
    EXPECT_TRUE(set.LostOnSave().empty());
    EXPECT_EQ(Saved(set), c.bytes);
    const ReadBack before = Read(c.bytes);
    // Frame 0's own pixels, brought back in.
    PictureIn same = set.Video() == kVideo8 ? IndexPicture(2, 1, 5, TestPalette()) : WordsPicture(2, 1, 0);
    if (set.Video() == kVideo8) {
      same.picture.bytes = {5, 5};
    } else {
      const TrueColour a = WordToTrueColour(0x0F0F), b = WordToTrueColour(0xF0F0);
      same.picture.bytes = {a.red, a.green, a.blue, b.red, b.green, b.blue};
    }
    ASSERT_TRUE(set.Replace(0, same).applied);
    const Bytes saved = Saved(set);
    for (const Bytes& run : c.kept) EXPECT_TRUE(Contains(saved, run));
    const ReadBack after = Read(saved);
    EXPECT_EQ(after.frames, before.frames);  // the same pixels went back
  }
}

// A frame replaced keeps the bytes that followed it in the file.
TEST(EditFrameSet, BytesAfterAReplacedFrameStay) {
  const Bytes tgp = OtherCodersTgp();
  EditedFrameSet set = OpenSet(tgp);
  ASSERT_TRUE(set.Replace(2, WordsPicture(5, 1, 0x7000)).applied);
  const Bytes saved = Saved(set);
  Bytes want = test::FrameHeaderBytes({1, 5, 1, {}}, 0x51);
  const Bytes stream = test::Words({0xFFFB, 0x7000, 0x7001, 0x7002, 0x7003, 0x7004, 0xB0B0});
  want.insert(want.end(), stream.begin(), stream.end() - 2);
  want.insert(want.end(), {0xB0, 0xB1});
  EXPECT_TRUE(Contains(saved, want));
  EXPECT_TRUE(Contains(saved, {0xC0, 0xC1, 0xC2, 0xC3, 0xC4}));
  ExpectSavedAsModel(set);
}

TEST(EditFrameSet, AReplacementOfAnotherSizeSaysTheNewSize) {
  EditedFrameSet set = OpenSet(OtherCodersTgp());
  const FrameEntry before = set.FrameAt(2);
  EXPECT_EQ(set.Replace(2, WordsPicture(before.width, before.height, 0x1234)).resized, "");
  const EditResult result = set.Replace(2, WordsPicture(before.width + 3, 2, 0x7000));
  ASSERT_TRUE(result.applied);
  EXPECT_EQ(result.resized, "frame 2 becomes " + std::to_string(before.width + 3) + " x 2 (was " +
                                std::to_string(before.width) + " x " + std::to_string(before.height) + ")");
}

TEST(EditFrameSet, SixteenBitColoursComeInExactlyOrAreCounted) {
  const Bytes tgp = test::MakeTgp({test::RawFrame(3, 1, 0)});
  EditedFrameSet set = OpenSet(tgp);
  const std::uint16_t words[] = {0x1234, 0xF81F, 0x07E0};
  struct Case {
    PixelFormat format;
    std::function<Bytes(std::uint16_t)> colour;
  };
  const Case cases[] = {
      {PixelFormat::Bgr24,
       [](std::uint16_t w) {
         const Bgr c = WordToBgr(w);
         return Bytes{c.blue, c.green, c.red};
       }},
      {PixelFormat::Rgb24,
       [](std::uint16_t w) {
         const TrueColour c = WordToTrueColour(w);
         return Bytes{c.red, c.green, c.blue};
       }},
      {PixelFormat::Rgba32,
       [](std::uint16_t w) {
         const TrueColour c = WordToTrueColour(w);
         return Bytes{c.red, c.green, c.blue, 200};
       }},
  };
  for (const Case& c : cases) {
    PictureIn in;
    in.picture = {c.format, 3, 1, {}};
    for (std::uint16_t w : words) {
      const Bytes px = c.colour(w);
      in.picture.bytes.insert(in.picture.bytes.end(), px.begin(), px.end());
    }
    const EditResult result = set.Replace(0, in);
    ASSERT_TRUE(result.applied) << result.error;
    EXPECT_EQ(result.nearestPixels, 0u);
    EXPECT_EQ(ModelPixels(set, 0), (Bytes{0x34, 0x12, 0x1F, 0xF8, 0xE0, 0x07}));
  }
  // Two pixels of a colour no word gives, one clear pixel.
  PictureIn odd;
  odd.picture = {PixelFormat::Rgba32, 3, 1, {0x01, 0x02, 0x03, 255, 0x01, 0x02, 0x03, 255, 9, 9, 9, 0}};
  EditResult result = set.Replace(0, odd);
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(result.error, "1 pixel of the picture is clear, and no transparent colour is given for them");
  result = set.Replace(0, odd, {.nearest = false, .transparent = 0xF81F, .runLength = std::nullopt});
  ASSERT_TRUE(result.applied) << result.error;
  EXPECT_EQ(result.nearestPixels, 2u);
  EXPECT_EQ(ModelPixels(set, 0), (Bytes{0x00, 0x00, 0x00, 0x00, 0x1F, 0xF8}));
}

TEST(EditFrameSet, PalettedColoursMatchExactlyOrAreRefused) {
  Palette palette = TestPalette();
  // Entries 5 and 9 hold one colour.
  for (int k = 0; k < 3; ++k) palette[3 * 9 + k] = palette[3 * 5 + k];
  const Bytes taf = test::MakeTaf(kVideo8, {{1, 3, 1, {1, 9, 1, 5, 1, 7}}}, &palette);
  EditedFrameSet set = OpenSet(taf);
  const auto colourOf = [&palette](int e) { return PaletteEntryToTrueColour(palette, std::uint8_t(e)); };
  PictureIn in;
  in.picture = {PixelFormat::Rgb24, 3, 1, {}};
  for (int e : {5, 5, 5}) {
    const TrueColour c = colourOf(e);
    in.picture.bytes.insert(in.picture.bytes.end(), {c.red, c.green, c.blue});
  }
  EditResult result = set.Replace(0, in);
  ASSERT_TRUE(result.applied) << result.error;
  // Where the frame had 9 or 5 it keeps it; elsewhere the lowest entry.
  EXPECT_EQ(ModelPixels(set, 0), (Bytes{9, 5, 5}));
  // Bgr24 in the decoders' widening matches too.
  PictureIn bgr;
  bgr.picture = {PixelFormat::Bgr24, 3, 1, {}};
  for (int e : {7, 7, 7}) {
    const Bgr c = PaletteEntryToBgr(palette, std::uint8_t(e));
    bgr.picture.bytes.insert(bgr.picture.bytes.end(), {c.blue, c.green, c.red});
  }
  result = set.Replace(0, bgr);
  ASSERT_TRUE(result.applied) << result.error;
  EXPECT_EQ(ModelPixels(set, 0), (Bytes{7, 7, 7}));
  // A colour the palette lacks: listed with its count, refused, then taken as the nearest.
  PictureIn lacking;
  const TrueColour near = colourOf(7);
  lacking.picture = {PixelFormat::Rgb24,
                     3,
                     1,
                     {near.red, near.green, std::uint8_t(near.blue ^ 1), near.red, near.green,
                      std::uint8_t(near.blue ^ 1), near.red, near.green, near.blue}};
  result = set.Replace(0, lacking);
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(result.error,
            "1 colour of the picture is not in the palette (2 pixels); the nearest entries can take them");
  ASSERT_EQ(result.missing.size(), 1u);
  EXPECT_EQ(result.missing[0].pixels, 2u);
  EXPECT_EQ(set.UndoName(), "Replace frame 0");
  result = set.Replace(0, lacking, {.nearest = true, .transparent = std::nullopt, .runLength = std::nullopt});
  ASSERT_TRUE(result.applied);
  EXPECT_EQ(result.nearestPixels, 2u);
  EXPECT_EQ(ModelPixels(set, 0), (Bytes{7, 7, 7}));
}

TEST(EditFrameSet, PaletteSwapOrColoursKept) {
  const Palette palette = TestPalette();
  const Bytes taf = test::MakeTaf(kVideo8, {PairsFrame(2, 1, 10), PairsFrame(2, 1, 12)}, &palette);
  const ReadBack before = Read(taf);
  Palette reversed{};
  for (int e = 0; e < 256; ++e) {
    for (int k = 0; k < 3; ++k) reversed[3 * std::size_t(e) + k] = palette[3 * std::size_t(255 - e) + k];
  }
  {
    EditedFrameSet set = OpenSet(taf);
    ASSERT_TRUE(set.ReplacePalette(reversed, PaletteKeep::Indices).applied);
    const Bytes saved = Saved(set);
    EXPECT_EQ(Bytes(saved.begin() + 12, saved.begin() + 780), Bytes(reversed.begin(), reversed.end()));
    EXPECT_EQ(Bytes(saved.begin() + 780, saved.end()), Bytes(taf.begin() + 780, taf.end()));
  }
  {
    EditedFrameSet set = OpenSet(taf);
    ASSERT_TRUE(set.ReplacePalette(reversed, PaletteKeep::Colours).applied);
    const ReadBack after = Read(Saved(set));
    EXPECT_EQ(after.frames[0], (Bytes{245, 244}));
    EXPECT_EQ(after.frames[1], (Bytes{243, 242}));
    set.Undo();
    EXPECT_EQ(Saved(set), taf);
  }
  {
    EditedFrameSet set = OpenSet(taf);
    Palette missing = reversed;
    missing[3 * 245] ^= 1;  // frame 0's first colour is gone
    EditResult result = set.ReplacePalette(missing, PaletteKeep::Colours);
    EXPECT_FALSE(result.applied);
    ASSERT_EQ(result.missing.size(), 1u);
    EXPECT_EQ(result.missing[0].pixels, 1u);
    result = set.ReplacePalette(missing, PaletteKeep::Colours,
                                {.nearest = true, .transparent = std::nullopt, .runLength = std::nullopt});
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.nearestPixels, 1u);
  }
}

TEST(EditFrameSet, RefusalsSayWhyAndChangeNothing) {
  const Bytes tgp = test::MakeTgp({test::RawFrame(1, 1), test::RawFrame(1, 1)});
  const Bytes tbf = test::MakeTbf(test::RawFrame(2, 1));
  const Bytes taf17 = test::MakeTaf(17, {test::RawFrame(1, 1)});
  const auto picture = [](int w, int h) { return PictureIn{{PixelFormat::Rgb24, w, h, {}}, std::nullopt}; };
  struct Case {
    const char* what;
    const Bytes* file;
    std::function<EditResult(EditedFrameSet&)> apply;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"negative", &tgp, [&](EditedFrameSet& s) { return s.Replace(0, picture(-1, 2)); },
       "The picture is -1 x 2 pixels"},
      {"wide", &tgp, [&](EditedFrameSet& s) { return s.Replace(0, picture(32768, 1)); },
       "The picture is 32768 x 1 pixels: a frame's sides are at most 32767 pixels"},
      {"many pixels", &tgp, [&](EditedFrameSet& s) { return s.Replace(0, picture(16384, 16384)); },
       "The picture is 16384 x 16384 pixels: a frame holds at most 134217728 pixels"},
      {"no frame", &tgp, [&](EditedFrameSet& s) { return s.Replace(2, WordsPicture(1, 1, 0)); },
       "Frame 2 does not exist: the set has frames 0 to 1"},
      {"negative", &tgp, [](EditedFrameSet& s) { return s.Duplicate(-1); },
       "Frame -1 does not exist: the set has frames 0 to 1"},
      {"delete all", &tgp,
       [](EditedFrameSet& s) {
         return s.Delete(std::vector<int>{1, 0});
       },
       "A set keeps at least one frame: this would delete them all"},
      {"twice", &tgp,
       [](EditedFrameSet& s) {
         return s.Delete(std::vector<int>{1, 1});
       },
       "Frame 1 is given twice"},
      {"insert past", &tgp,
       [](EditedFrameSet& s) { return s.Insert(3, std::vector<PictureIn>{WordsPicture(1, 1, 0)}); },
       "Frame 3 does not exist: pictures go before frames 0 to 2"},
      {"move past", &tgp, [](EditedFrameSet& s) { return s.Move(std::vector<int>{0}, 3); },
       "Frame 3 does not exist: frames move before frames 0 to 2"},
      {"backwards", &tgp, [](EditedFrameSet& s) { return s.Reverse(1, 0); },
       "Frames 1-0 run backwards: the first comes first"},
      {"transparent", &tgp,
       [](EditedFrameSet& s) {
         return s.Replace(0, WordsPicture(1, 1, 0),
                          {.nearest = false, .transparent = 0x10000, .runLength = std::nullopt});
       },
       "The transparent colour 65536 is no 5-6-5 word (0 to 65535)"},
      {"no decoder", &taf17, [](EditedFrameSet& s) { return s.Replace(0, WordsPicture(1, 1, 0)); },
       "The set's VIDEO 17 has no decoder: its frames cannot be made from pictures"},
      {"tbf insert", &tbf, [](EditedFrameSet& s) { return s.Insert(0, std::vector<PictureIn>{WordsPicture(1, 1, 0)}); },
       "A TBF file holds one picture: it can be replaced, nothing more"},
      {"tbf palette", &tbf, [](EditedFrameSet& s) { return s.ReplacePalette(Palette{}, PaletteKeep::Indices); },
       "Only a paletted set (VIDEO 19) has a palette to replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditedFrameSet set = OpenSet(*c.file);
    const EditResult result = c.apply(set);
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(result.error, c.error);
    EXPECT_FALSE(set.CanUndo());
    EXPECT_EQ(Saved(set), *c.file);
  }
}

TEST(EditFrameSet, ASetGrowsToNoMoreThan32767Frames) {
  std::vector<FrameRecipe> frames(32767, test::RawFrame(1, 1));
  EditedFrameSet set = OpenSet(test::MakeTgp(frames));
  EXPECT_EQ(set.Duplicate(0).error, "The set would have 32768 frames: a set holds at most 32767");
  ASSERT_TRUE(set.Delete(std::vector<int>{5}).applied);
  EXPECT_TRUE(set.Duplicate(0).applied);
}

TEST(EditFrameSet, TbfPictureReplacedKeepsItsHeaderAndTrailingBytes) {
  Bytes tbf = test::MakeTbf(test::RawFrame(2, 1, 0x1111));
  tbf.insert(tbf.end(), {0xE1, 0xE2});
  EditedFrameSet set = OpenSet(tbf);
  EXPECT_EQ(Saved(set), tbf);
  ASSERT_TRUE(set.Replace(0, WordsPicture(3, 1, 0x2222)).applied);
  const Bytes saved = Saved(set);
  Bytes want = test::MakeTbf(test::RawFrame(3, 1, 0x2222));
  want.insert(want.end(), {0xE1, 0xE2});
  EXPECT_EQ(saved, want);
}

// A file cut short is edited too: what a save cannot keep is said first.
TEST(EditFrameSet, CutFilesSayWhatASaveCannotKeep) {
  const Bytes whole = test::MakeTaf(kVideo16, {test::RawFrame(2, 2, 0x1000), test::RawFrame(4, 4, 0x2000)});
  const Bytes cut(whole.begin(), whole.end() - 6);
  EditedFrameSet set = OpenSet(cut);
  ASSERT_EQ(set.LostOnSave().size(), 1u);
  EXPECT_EQ(set.LostOnSave()[0],
            "Frame 1: the file ends before its pixels do; a save writes it whole, the missing pixels black");
  EXPECT_EQ(Saved(set), cut);
  ASSERT_TRUE(set.Replace(0, WordsPicture(2, 2, 0x3000)).applied);
  ExpectSavedAsModel(set);
  Pixels frame1 = WordsOf(16, 0x2000);
  std::fill(frame1.end() - 6, frame1.end(), 0);
  EXPECT_EQ(ModelPixels(set, 1), frame1);

  const Bytes tgp = test::MakeTgp({test::RawFrame(2, 2, 0x1000), test::RawFrame(2, 2, 0x2000)});
  EditedFrameSet cutTgp = OpenSet(Bytes(tgp.begin(), tgp.begin() + 8 + 24 + 10));
  EXPECT_EQ(cutTgp.FrameCount(), 1);
  ASSERT_EQ(cutTgp.LostOnSave().size(), 2u);
  EXPECT_EQ(cutTgp.LostOnSave()[1], "Frame 1 lies past the end of the file: a save leaves it out");
  ASSERT_TRUE(cutTgp.Duplicate(0).applied);
  ExpectSavedAsModel(cutTgp);
}

// A TGP whose count says more frames than it holds reads the rows before its
// table from its pixels: a save keeps the frames the table lists, in its
// order, not those rows, and says so in one line.
TEST(EditFrameSet, ATgpCountingMoreFramesThanItHoldsKeepsThoseItHolds) {
  // Pixels of small words, so that the rows read from them fall inside the file.
  std::vector<FrameRecipe> frames;
  for (int n = 0; n < 3; ++n) {
    FrameRecipe frame{0, 4, 4, {}};
    for (int i = 0; i < 16; ++i) test::PutLe16(frame.stream, i % 2 == 0 ? 8 + 12 * i + n : 0);
    frames.push_back(frame);
  }
  const Bytes damaged = test::MakeTgp(frames, 40);
  EditedFrameSet set = OpenSet(damaged);
  ASSERT_EQ(set.FrameCount(), 3);
  EXPECT_EQ(set.LostOnSave(), std::vector<std::string>{
                                  "The file's count says 40 frames, but it holds 3 and their table (rows 37-39); the "
                                  "rows before those are read from its pixels: a save keeps the 3 frames and writes "
                                  "the count 3"});
  EXPECT_EQ(Saved(set), damaged);
  ASSERT_TRUE(set.Reverse(0, 2).applied);
  const ReadBack back = Read(Saved(set));
  EXPECT_TRUE(back.set.problems.empty());
  ASSERT_EQ(back.frames.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back.frames[std::size_t(i)], frames[std::size_t(2 - i)].stream) << i;
}

TEST(EditFrameSet, FramesPastTheEndAreSaidInOneLine) {
  Bytes tgp = test::MakeTgp({test::RawFrame(2, 2, 0x1000), test::RawFrame(2, 2, 0x2000), test::RawFrame(1, 1)});
  test::PokeLe32(tgp, tgp.size() - 8, 5000);
  test::PokeLe32(tgp, tgp.size() - 4, 6000);
  EditedFrameSet set = OpenSet(tgp);
  EXPECT_EQ(set.FrameCount(), 1);
  EXPECT_EQ(set.LostOnSave(),
            std::vector<std::string>{"Frames 1-2 lie past the end of the file: a save leaves them out"});
  ASSERT_TRUE(set.Duplicate(0).applied);
  ExpectSavedAsModel(set);
}

// Taken as the viewer shows them, a damaged file's frames are its table's
// rows, whatever the rows hold: each frame of its row's size, its pixels as
// the viewer decodes them (black where the file has none), the file's bytes
// saved while nothing changed, and a save that reads back as shown.
struct ShownCase {
  const char* name;
  Bytes file;
  std::vector<std::string> lost;
};

class EditFrameSetAsShown : public ::testing::TestWithParam<ShownCase> {};

TEST_P(EditFrameSetAsShown, FramesAreTheRowsTheViewerShows) {
  const ShownCase& c = GetParam();
  std::string error;
  std::optional<EditedFrameSet> opened = EditedFrameSet::Open(Share(c.file), error, FramesTaken::AsShown);
  ASSERT_TRUE(opened) << error;
  EditedFrameSet& set = *opened;
  auto file = FileStream::FromBytes(c.file);
  const FrameSet read = ReadFrameSet(*file);
  ASSERT_EQ(set.FrameCount(), int(read.frameTable.size()));
  for (int i = 0; i < set.FrameCount(); ++i) {
    const FrameEntry& row = read.frameTable[std::size_t(i)];
    EXPECT_EQ(set.FrameAt(i).width, row.width) << i;
    EXPECT_EQ(set.FrameAt(i).height, row.height) << i;
    EXPECT_EQ(set.FrameAt(i).pakFlag, row.pakFlag) << i;
    Pixels shown(ModelPixels(set, i).size());
    DecodeFrame(*file, read, StreamOf(row), {PixelFormat::Rgb565, row.width, row.height, shown});
    EXPECT_EQ(ModelPixels(set, i), shown) << i;
  }
  EXPECT_EQ(set.LostOnSave(), c.lost);
  EXPECT_EQ(Saved(set), c.file);
  ASSERT_TRUE(set.Duplicate(0).applied);
  ExpectSavedAsModel(set);
  ASSERT_TRUE(set.Undo());
  EXPECT_EQ(Saved(set), c.file);
}

Bytes TgpRowsOutside() {
  Bytes tgp = test::MakeTgp({test::RawFrame(2, 2, 0x1000), test::RawFrame(2, 2, 0x2000), test::RawFrame(1, 1)});
  test::PokeLe32(tgp, tgp.size() - 8, 100000);
  test::PokeLe32(tgp, tgp.size() - 4, std::uint32_t(-50));
  return tgp;
}

Bytes TgpCutInItsTable() {
  const Bytes tgp = test::MakeTgp({test::RawFrame(2, 2, 0x1000), test::RawFrame(3, 1, 0x2000)});
  return Bytes(tgp.begin(), tgp.end() - 6);
}

// Its last row's header begins in the file's last bytes (its table's) and
// ends past them: that frame lies outside the file.
Bytes TgpHeaderHalfIn() {
  Bytes tgp = test::MakeTgp({test::RawFrame(2, 2, 0x1000), test::RawFrame(2, 2, 0x2000)});
  test::PokeLe32(tgp, tgp.size() - 4, std::uint32_t(tgp.size() - 6));
  return tgp;
}

// Its count says 12 frames, it holds 3 and their table: the rows before
// those are read from its pixels, small words that point inside it.
Bytes TgpCountingMoreThanItHolds() {
  std::vector<FrameRecipe> frames;
  for (int n = 0; n < 3; ++n) {
    FrameRecipe frame{0, 4, 4, {}};
    for (int i = 0; i < 16; ++i) test::PutLe16(frame.stream, i % 2 == 0 ? 8 + 12 * i + n : 0);
    frames.push_back(frame);
  }
  return test::MakeTgp(frames, 12);
}

Bytes TafCutBeforeItsLastRecord() {
  const Bytes taf = test::MakeTaf(kVideo16, {test::RawFrame(2, 2, 0x1000), test::RawFrame(1, 1)});
  return Bytes(taf.begin(), taf.begin() + 787 + 14 + 8);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, EditFrameSetAsShown,
    ::testing::Values(
        ShownCase{"rows outside",
                  TgpRowsOutside(),
                  {"Frames 1-2 lie outside the file: a save writes them as shown here, black"}},
        ShownCase{"cut in its table",
                  TgpCutInItsTable(),
                  {"The file is cut short and its offset table is gone: its frames are taken as the rows left in "
                   "the table's place give them, as shown here, and a save writes a new table",
                   "Frames 0-1 lie outside the file: a save writes them as shown here, black"}},
        ShownCase{"header half in",
                  TgpHeaderHalfIn(),
                  {"Frame 1 lies outside the file: a save writes it as shown here, black"}},
        ShownCase{"count says more",
                  TgpCountingMoreThanItHolds(),
                  {"The file's count says 12 frames, but it holds 3 and their table (rows 9-11); the rows before "
                   "those are read from its pixels: a save keeps every row as shown here, as frames",
                   "Frames 0, 7-8 lie outside the file: a save writes them as shown here, black",
                   "Frame 1: the file ends before its pixels do; a save writes it whole, the missing pixels black",
                   "Frame 3: the file ends before its pixels do; a save writes it whole, the missing pixels black",
                   "Frame 5: the file ends before its pixels do; a save writes it whole, the missing pixels black"}},
        ShownCase{"taf cut",
                  TafCutBeforeItsLastRecord(),
                  {"Frame 1 lies outside the file: a save writes it as shown here, black",
                   "Frame 0: the file ends before its pixels do; a save writes it whole, the missing pixels black"}}),
    [](const ::testing::TestParamInfo<ShownCase>& info) {
      std::string name = info.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

// Each frame of the set read as the viewer reads it while changes are not
// saved: from the reading's pieces, at the reading's rows.
std::vector<Pixels> ReadingPixels(const FrameSetReading& reading, const EditedFrameSet& set) {
  auto stream = FileStream::FromPieces(reading.pieces);
  FrameSet decoding;
  decoding.container = set.Container();
  decoding.video = set.Video();
  decoding.palette = reading.palette;
  const PixelFormat format = StoredFormat(set.Video());
  std::vector<Pixels> frames;
  for (const FrameEntry& row : reading.rows.Flat()) {
    Pixels out(std::size_t(row.width) * row.height * BytesPerPixelOf(format));
    DecodeFrame(*stream, decoding, StreamOf(row), {format, row.width, row.height, out});
    frames.push_back(std::move(out));
  }
  return frames;
}

// The set read without a save shows what the saved file will.
void ExpectReadingAsSaved(const EditedFrameSet& set) {
  const FrameSetReading reading = set.Reading();
  const Bytes saved = Saved(set);
  const ReadBack back = Read(saved);
  ASSERT_EQ(reading.rows.size(), std::size_t(FrameCountOf(back.set)));
  ASSERT_EQ(reading.pictures->size(), reading.rows.size());
  EXPECT_EQ(ReadingPixels(reading, set), back.frames);
  for (int i = 0; i < set.FrameCount(); ++i) {
    const FrameEntry want = FrameOf(back.set, i), got = reading.rows[std::size_t(i)];
    EXPECT_EQ(std::tie(got.pakFlag, got.width, got.height), std::tie(want.pakFlag, want.width, want.height))
        << "frame " << i;
  }
  EXPECT_GE(reading.saveBound, std::int64_t(saved.size()));
}

TEST(EditFrameSet, TheSetReadWithoutASaveIsTheSavedOne) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    EditedFrameSet set = OpenSet(kind.bytes);
    ExpectReadingAsSaved(set);
    const FrameSetReading asRead = set.Reading();
    const std::vector<Pixels> asReadPixels = ReadingPixels(asRead, set);
    const std::vector<std::uint64_t> ids = asRead.pictures->Flat();
    EXPECT_EQ(ids, (std::vector<std::uint64_t>{0, 1, 2, 3})) << "frames as read: their row numbers";
    ASSERT_TRUE(set.Replace(1, NewPicture(kind.video, 0)).applied);
    ASSERT_TRUE(set.Insert(0, std::vector<PictureIn>{NewPicture(kind.video, 1)}).applied);
    ASSERT_TRUE(set.Duplicate(2).applied);  // new picture 0
    ASSERT_TRUE(set.Move(std::vector<int>{4}, 0).applied);
    ASSERT_TRUE(set.Delete(std::vector<int>{5}).applied);
    ExpectReadingAsSaved(set);
    // Now: file frame 2, new 1, file 0, new 0, its copy; ids follow the pixels.
    const std::vector<std::uint64_t> now = set.Reading().pictures->Flat();
    ASSERT_EQ(now.size(), 5u);
    EXPECT_EQ(now[0], ids[2]);
    EXPECT_EQ(now[2], ids[0]);
    EXPECT_EQ(now[3], now[4]);
    for (std::uint64_t made : {now[1], now[3]}) EXPECT_EQ(std::count(ids.begin(), ids.end(), made), 0);
    EXPECT_NE(now[1], now[3]);
    // A reading made before the changes still reads the set as it was.
    EXPECT_EQ(ReadingPixels(asRead, set), asReadPixels);
    EXPECT_EQ(ReadingPixels(set.ReadingAsRead(), set), asReadPixels);
    while (set.Undo()) {
    }
    ExpectReadingAsSaved(set);
    EXPECT_EQ(set.Reading().pictures->Flat(), ids);
  }
  const Palette other = TestPalette();
  Palette swapped{};
  std::reverse_copy(other.begin(), other.end(), swapped.begin());
  EditedFrameSet paletted = OpenSet(Kinds()[2].bytes);
  ASSERT_TRUE(paletted.ReplacePalette(swapped, PaletteKeep::Indices).applied);
  EXPECT_EQ(paletted.Reading().palette, swapped);
  ExpectReadingAsSaved(paletted);
  EXPECT_EQ(paletted.ReadingAsRead().palette, other);
}

// A cut frame reads black where the file ends, as a save writes it; a TBF's
// new picture reads where a TBF's is, after its header.
TEST(EditFrameSet, CutFramesAndATbfPictureReadWithoutASaveAsSaved) {
  const Bytes whole = test::MakeTaf(kVideo16, {test::RawFrame(2, 2, 0x1000), test::RawFrame(4, 4, 0x2000)});
  EditedFrameSet cut = OpenSet(Bytes(whole.begin(), whole.end() - 6));
  ASSERT_TRUE(cut.Insert(2, std::vector<PictureIn>{WordsPicture(2, 3, 0x5000)}).applied);
  ExpectReadingAsSaved(cut);

  EditedFrameSet tbf = OpenSet(test::MakeTbf(test::RawFrame(2, 1, 0x1111)));
  ASSERT_TRUE(tbf.Replace(0, WordsPicture(3, 1, 0x2222)).applied);
  const FrameSetReading reading = tbf.Reading();
  ASSERT_EQ(reading.rows.size(), 1u);
  EXPECT_EQ(reading.rows[0].dataOffset, 16);
  EXPECT_EQ(ReadingPixels(reading, tbf), std::vector<Pixels>{WordsOf(3, 0x2222)});
}

TEST(EditFrameSet, AGroupOfChangesIsOneUndoWithTheGroupsName) {
  const Kind kind = Kinds()[0];
  EditedFrameSet set = OpenSet(kind.bytes);
  ASSERT_TRUE(set.Delete(std::vector<int>{3}).applied);
  const Bytes before = Saved(set);
  {
    EditGroup group(set, "Paste over frames 0-2");
    ASSERT_TRUE(set.Replace(0, NewPicture(kind.video, 0)).applied);
    {
      EditGroup inner(set, "inner");  // nested: the outer group names the change
      ASSERT_TRUE(set.Replace(2, NewPicture(kind.video, 1)).applied);
      inner.Commit();
    }
    ASSERT_FALSE(set.Replace(9, NewPicture(kind.video, 2)).applied);
    ASSERT_TRUE(set.Duplicate(1).applied);
    EXPECT_TRUE(group.Commit());
  }
  const Bytes grouped = Saved(set);
  EXPECT_EQ(set.UndoName(), "Paste over frames 0-2");
  ASSERT_TRUE(set.Undo());
  EXPECT_EQ(Saved(set), before);
  EXPECT_EQ(set.UndoName(), "Delete frame 3");
  EXPECT_EQ(set.RedoName(), "Paste over frames 0-2");
  ASSERT_TRUE(set.Redo());
  EXPECT_EQ(Saved(set), grouped);
  ExpectSavedAsModel(set);

  // A group in which nothing applied leaves no change; the next operation
  // after a group is a change of its own.
  {
    EditGroup group(set, "Nothing");
    EXPECT_FALSE(set.Delete(std::vector<int>{0, 1, 2, 3}).applied);
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_EQ(set.UndoName(), "Paste over frames 0-2");
  ASSERT_TRUE(set.Reverse(0, 1).applied);
  EXPECT_EQ(set.UndoName(), "Reverse frames 0-1");
  ASSERT_TRUE(set.Undo());
  EXPECT_EQ(Saved(set), grouped);

  // An undo inside a group ends it.
  {
    EditGroup group(set, "Broken off");
    ASSERT_TRUE(set.Duplicate(0).applied);
    ASSERT_TRUE(set.Undo());
    ASSERT_TRUE(set.Duplicate(1).applied);
    EXPECT_FALSE(group.Commit());
  }
  EXPECT_EQ(set.UndoName(), "Duplicate frame 1");
}

// A set with a change to undo ("Delete frame 3") and one to redo ("Reverse
// frames 0-1"): what a taken-back change must leave as it found it.
struct WaitingRedo {
  explicit WaitingRedo(const Bytes& bytes) : set(OpenSet(bytes)) {
    EXPECT_TRUE(set.Delete(std::vector<int>{3}).applied);
    EXPECT_TRUE(set.Reverse(0, 1).applied);
    reversed = Saved(set);
    EXPECT_TRUE(set.Undo());
    before = Saved(set);
    kept = set.KeptBytes();
  }
  EditedFrameSet set;
  Bytes reversed;  // the set with the redo made
  Bytes before;    // the set as it stands
  std::size_t kept = 0;
};

// Changes that must apply together or not at all: the group abandoned
// leaves the set, its undo list and its redo list (which its first change
// had emptied) as they were.
TEST(EditFrameSet, AnAbandonedGroupLeavesTheSetAndItsListsAsTheyWere) {
  for (const Kind& kind : Kinds()) {
    WaitingRedo waiting(kind.bytes);
    EditedFrameSet& set = waiting.set;
    const Bytes& reversed = waiting.reversed;
    const Bytes& before = waiting.before;
    const std::size_t kept = waiting.kept;
    {
      EditGroup group(set, "Frames from sheet.json");
      ASSERT_TRUE(set.Replace(0, NewPicture(kind.video, 0)).applied);
      EditGroup inner(set, "inner");
      ASSERT_TRUE(set.Insert(1, std::vector<PictureIn>{NewPicture(kind.video, 1)}).applied);
      inner.Abandon();
      EXPECT_EQ(Saved(set), before);
      EXPECT_EQ(set.KeptBytes(), kept);
      EXPECT_EQ(set.UndoName(), "Delete frame 3");
      EXPECT_EQ(set.RedoName(), "Reverse frames 0-1");
      ExpectSavedAsModel(set);
      // The group is over: the next change is one of its own.
      EXPECT_FALSE(group.Commit());
    }
    ASSERT_TRUE(set.Redo());
    EXPECT_EQ(Saved(set), reversed);
    ASSERT_TRUE(set.Duplicate(0).applied);
    EXPECT_EQ(set.UndoName(), "Duplicate frame 0");
  }
}

// A group its caller leaves without committing (an early return, a
// refusal halfway) takes back all it made, its nested groups' too, even
// committed ones: the set and its lists are as they were before it.
TEST(EditFrameSet, AGroupLeftUncommittedTakesBackAllItMade) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    WaitingRedo waiting(kind.bytes);
    EditedFrameSet& set = waiting.set;
    const auto replaceThenRefuse = [&] {
      EditGroup group(set, "Frames from sheet.json");
      EXPECT_TRUE(set.Replace(0, NewPicture(kind.video, 0)).applied);
      {
        EditGroup inner(set, "inner");
        EXPECT_TRUE(set.Insert(1, std::vector<PictureIn>{NewPicture(kind.video, 1)}).applied);
        inner.Commit();
      }
      if (!set.Replace(9, NewPicture(kind.video, 2)).applied) return;  // no Commit
      group.Commit();
    };
    replaceThenRefuse();
    EXPECT_EQ(Saved(set), waiting.before);
    EXPECT_EQ(set.KeptBytes(), waiting.kept);
    EXPECT_EQ(set.UndoName(), "Delete frame 3");
    EXPECT_EQ(set.RedoName(), "Reverse frames 0-1");
    EXPECT_FALSE(set.Withdraw()) << "nothing of the group is left to withdraw";
  }
}

// The set knows which of its states is the one saved: undo past it and
// redo back finds it again; a change made after undoing past it leaves it
// out of reach for good; a change withdrawn or a group abandoned puts the
// set back at it.
TEST(EditFrameSet, TheSavedPointIsFoundAgainThroughUndoAndRedo) {
  const Kind kind = Kinds()[0];
  EditedFrameSet set = OpenSet(kind.bytes);
  EXPECT_TRUE(set.AtSavedPoint()) << "the set as read is the file on disk";
  ASSERT_TRUE(set.Delete(std::vector<int>{3}).applied);
  EXPECT_FALSE(set.AtSavedPoint());
  set.MarkSaved();
  EXPECT_TRUE(set.AtSavedPoint());

  ASSERT_TRUE(set.Reverse(0, 1).applied);
  // Each step of undo and redo, and whether it lands on the saved state.
  const std::vector<std::pair<bool (EditedFrameSet::*)(), bool>> walk = {
      {&EditedFrameSet::Undo, true},  {&EditedFrameSet::Undo, false}, {&EditedFrameSet::Redo, true},
      {&EditedFrameSet::Redo, false}, {&EditedFrameSet::Undo, true},
  };
  for (std::size_t i = 0; i < walk.size(); ++i) {
    ASSERT_TRUE((set.*walk[i].first)());
    EXPECT_EQ(set.AtSavedPoint(), walk[i].second) << "step " << i;
  }

  // A change withdrawn, and a group abandoned, leave the set at the saved state.
  ASSERT_TRUE(set.Duplicate(0).applied);
  EXPECT_FALSE(set.AtSavedPoint());
  ASSERT_TRUE(set.Withdraw());
  EXPECT_TRUE(set.AtSavedPoint());
  {
    EditGroup group(set, "Paste over frames 0-1");
    ASSERT_TRUE(set.Replace(0, NewPicture(kind.video, 0)).applied);
    ASSERT_TRUE(set.Replace(1, NewPicture(kind.video, 1)).applied);
    EXPECT_FALSE(set.AtSavedPoint());
  }
  EXPECT_TRUE(set.AtSavedPoint());

  // Undone past the saved state, then changed: no state reaches it again.
  ASSERT_TRUE(set.Undo());
  ASSERT_TRUE(set.Duplicate(0).applied);
  EXPECT_FALSE(set.AtSavedPoint());
  ASSERT_TRUE(set.Undo());
  EXPECT_FALSE(set.AtSavedPoint()) << "the set as read is not what was saved";
  ASSERT_TRUE(set.Redo());
  EXPECT_FALSE(set.AtSavedPoint());

  set.MarkSaved();
  EXPECT_TRUE(set.AtSavedPoint());
  set.MarkNoneSaved();
  EXPECT_FALSE(set.AtSavedPoint());
}

// A change the set cannot keep is taken back as if it had never been made:
// the redo list it emptied is back, and it is not left to redo.
TEST(EditFrameSet, AWithdrawnChangeLeavesTheSetAndItsListsAsTheyWere) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    WaitingRedo waiting(kind.bytes);
    EditedFrameSet& set = waiting.set;
    const Bytes& reversed = waiting.reversed;
    const Bytes& before = waiting.before;
    const std::size_t kept = waiting.kept;
    EXPECT_FALSE(set.Withdraw()) << "an undo is no change to withdraw";
    EXPECT_EQ(set.RedoName(), "Reverse frames 0-1");

    ASSERT_TRUE(set.Replace(0, NewPicture(kind.video, 0)).applied);
    ASSERT_FALSE(set.CanRedo());
    ASSERT_TRUE(set.Withdraw());
    EXPECT_EQ(Saved(set), before);
    EXPECT_EQ(set.KeptBytes(), kept);
    EXPECT_EQ(set.UndoName(), "Delete frame 3");
    EXPECT_EQ(set.RedoName(), "Reverse frames 0-1");
    EXPECT_FALSE(set.Withdraw()) << "only the last change is withdrawn";
    ExpectSavedAsModel(set);

    // A group is withdrawn whole, open or ended.
    {
      EditGroup group(set, "Paste over frames 0-1");
      ASSERT_TRUE(set.Replace(0, NewPicture(kind.video, 1)).applied);
      ASSERT_TRUE(set.Replace(1, NewPicture(kind.video, 2)).applied);
      group.Commit();
    }
    ASSERT_TRUE(set.Withdraw());
    EXPECT_EQ(Saved(set), before);
    {
      EditGroup group(set, "Duplicate frames 0-1");
      ASSERT_TRUE(set.Duplicate(1).applied);
      ASSERT_TRUE(set.Duplicate(0).applied);
      ASSERT_TRUE(set.Withdraw());
    }
    EXPECT_EQ(Saved(set), before);
    EXPECT_EQ(set.KeptBytes(), kept);
    ASSERT_TRUE(set.Duplicate(0).applied);
    EXPECT_EQ(set.UndoName(), "Duplicate frame 0") << "the group ended with its withdrawal";
    ASSERT_TRUE(set.Withdraw());

    ASSERT_TRUE(set.Redo());
    EXPECT_EQ(Saved(set), reversed);
    ASSERT_TRUE(set.Undo());
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(Saved(set), kind.bytes);
  }
}

// The one way a change fails after it is made: the saved file would pass
// the 2 GiB its 32-bit offsets reach. The reading's bound says a save may
// fail, the save says so, and the change is withdrawn.
TEST(EditFrameSet, AChangeTooLargeToSaveIsWithdrawn) {
  const Bytes file = test::MakeSharedStreamTaf(255, 2048, 2048);
  EditedFrameSet set = OpenSet(file);
  ASSERT_EQ(set.FrameCount(), 255);
  std::vector<int> most(250);
  for (int i = 0; i < 250; ++i) most[std::size_t(i)] = i + 5;
  ASSERT_TRUE(set.Delete(most).applied);
  EXPECT_LE(set.Reading().saveBound, std::numeric_limits<std::int32_t>::max());
  const Bytes five = Saved(set);
  ASSERT_TRUE(set.Undo());

  ASSERT_TRUE(set.Duplicate(0).applied);
  EXPECT_GT(set.Reading().saveBound, std::numeric_limits<std::int32_t>::max());
  std::string error;
  EXPECT_FALSE(set.Save(error));
  EXPECT_EQ(error, "The saved file would pass 2 GiB, the most its offsets reach");
  ASSERT_TRUE(set.Withdraw());
  EXPECT_EQ(set.FrameCount(), 255);
  EXPECT_EQ(Saved(set), file);
  EXPECT_FALSE(set.CanUndo());
  EXPECT_EQ(set.RedoName(), "Delete frames 5-254");
  ASSERT_TRUE(set.Redo());
  EXPECT_EQ(Saved(set), five);
}

TEST(EditFrameSet, NamesOfFrameLists) {
  EXPECT_EQ(FrameNumbersText(std::vector<int>{3}), "frame 3");
  EXPECT_EQ(FrameNumbersText(std::vector<int>{5, 3, 4}), "frames 3-5");
  EXPECT_EQ(FrameNumbersText(std::vector<int>{1, 4, 7, 8, 9}), "frames 1, 4, 7-9");
}

}  // namespace
}  // namespace noxa

namespace noxa {
namespace {

// A table that names one frame's bytes for several frames: one frame to the
// model, written out once for each place it holds in a save.
TEST(EditFrameSet, RowsNamingTheSameBytesAreOneFrame) {
  Bytes tgp = {'N', 'G', 'S', 0, 0, 0};
  test::PutLe16(tgp, 3);
  const Bytes header = test::FrameHeaderBytes({0, 2, 1, {}});
  tgp.insert(tgp.end(), header.begin(), header.end());
  const Bytes stream = test::Words({0x1234, 0x5678});
  tgp.insert(tgp.end(), stream.begin(), stream.end());
  for (int i = 0; i < 3; ++i) test::PutLe32(tgp, 8);
  EditedFrameSet set = OpenSet(tgp);
  ASSERT_EQ(set.FrameCount(), 3);
  EXPECT_EQ(set.Frames()[0], set.Frames()[2]);
  EXPECT_EQ(Saved(set), tgp);
  ASSERT_TRUE(set.Replace(1, WordsPicture(1, 1, 0x4321)).applied);
  ExpectSavedAsModel(set);
  EXPECT_EQ(ModelPixels(set, 2), (Bytes{0x34, 0x12, 0x78, 0x56}));
}

// A picture that gives the values a frame stores leaves the frame's stored
// bytes as they are, however the file coded them (runs split otherwise than
// we split them, bytes between frames), and is no change: nothing to undo,
// the file's own bytes on a save.
TEST(EditFrameSet, APictureOfTheStoredValuesLeavesTheFrameAsStored) {
  const Palette palette = TestPalette();
  // 7, 7, 7, 9 as runs of 2 and 1 (ours would be one run of 3), then 4 bytes
  // no decoder reads before the next frame.
  FrameRecipe split{1, 2, 2, {2, 7, 1, 7, 1, 9, 0xAB, 0xAB, 0xAB, 0xAB}};
  const Bytes taf = test::MakeTaf(kVideo8, {split, PairsFrame(2, 1, 3)}, &palette, 3);
  // A run-length 16-bit frame of one run split in two (our encoder writes one).
  Bytes runs;
  for (int word : {3, 0x1234, 2, 0x1234}) test::PutLe16(runs, word);
  const Bytes tgp = test::MakeTgp({{1, 5, 1, runs}, test::RawFrame(2, 1, 0x3000)});
  for (const Bytes* file : {&taf, &tgp}) {
    EditedFrameSet set = OpenSet(*file);
    const bool paletted = set.Video() == kVideo8;
    PictureIn same = paletted ? IndexPicture(2, 2, 0, palette) : WordsPicture(5, 1, 0);
    const TrueColour colour = WordToTrueColour(0x1234);
    same.picture.bytes.clear();
    if (paletted) same.picture.bytes = {7, 7, 7, 9};
    for (int i = 0; i < 5 && !paletted; ++i)
      same.picture.bytes.insert(same.picture.bytes.end(), {colour.red, colour.green, colour.blue});
    const EditResult result = set.Replace(0, same, {.nearest = false, .transparent = std::nullopt, .runLength = false});
    ASSERT_TRUE(result.applied) << result.error;
    EXPECT_TRUE(result.unchanged);
    EXPECT_FALSE(set.Changed());
    EXPECT_FALSE(set.CanUndo());
    EXPECT_EQ(Saved(set), *file);
    // In a group with a change that is one, the frame still keeps its bytes.
    {
      EditGroup group(set, "Frames from a sheet");
      EXPECT_TRUE(set.Replace(0, same).unchanged);
      const EditResult other = set.Replace(1, paletted ? IndexPicture(2, 1, 40, palette) : WordsPicture(2, 1, 0x4000));
      ASSERT_TRUE(other.applied) << other.error;
      EXPECT_FALSE(other.unchanged);
      EXPECT_TRUE(group.Commit());
    }
    EXPECT_EQ(set.UndoName(), "Frames from a sheet");
    const Bytes saved = Saved(set);
    const std::size_t at = paletted ? 787 + 2 * (14 + 3) : 8;
    const std::size_t length = paletted ? split.stream.size() : 16 + runs.size();
    EXPECT_TRUE(std::equal(file->begin() + std::ptrdiff_t(at), file->begin() + std::ptrdiff_t(at + length),
                           saved.begin() + std::ptrdiff_t(at)));
    // A group of no change makes none.
    {
      EditGroup group(set, "Nothing");
      EXPECT_TRUE(set.Replace(0, same).unchanged);
      EXPECT_FALSE(group.Commit());
    }
    EXPECT_EQ(set.UndoName(), "Frames from a sheet");
  }
}

// Empty frames (0 x N, N x 0, 0 x 0) come and go as pictures of no pixels.
TEST(EditFrameSet, PicturesOfNoPixelsMakeAndKeepEmptyFrames) {
  const Bytes tgp = test::MakeTgp({test::RawFrame(2, 1), {0, 0, 5, {}}, {1, 5, 0, {}}, {0, 0, 0, {}}});
  EditedFrameSet set = OpenSet(tgp);
  ASSERT_EQ(set.FrameCount(), 4);
  for (const auto& [frame, width, height] : {std::tuple{1, 0, 5}, {2, 5, 0}, {3, 0, 0}}) {
    const EditResult result = set.Replace(frame, PictureIn{{PixelFormat::Rgb24, width, height, {}}, std::nullopt});
    ASSERT_TRUE(result.applied) << result.error;
    EXPECT_TRUE(result.unchanged) << frame;
  }
  EXPECT_EQ(Saved(set), tgp);
  ASSERT_TRUE(set.Replace(0, PictureIn{{PixelFormat::Rgb24, 0, 3, {}}, std::nullopt}).applied);
  ASSERT_TRUE(set.Insert(4, std::vector<PictureIn>{{{PixelFormat::Rgba32, 7, 0, {}}, std::nullopt}}).applied);
  ExpectSavedAsModel(set);
  const ReadBack back = Read(Saved(set));
  EXPECT_EQ(FrameOf(back.set, 0).height, 3);
  EXPECT_EQ(FrameOf(back.set, 4).width, 7);
}

// An indexed picture's entries marked clear: where a paletted set keeps its
// indices they are indices like any other; where its colours are taken,
// clear pixels that need --transparent.
TEST(EditFrameSet, ClearEntriesAreIndicesWhereIndicesAreKept) {
  const Palette palette = TestPalette();
  const Bytes taf = test::MakeTaf(kVideo8, {PairsFrame(3, 1, 10)}, &palette);
  const Bytes tgp = test::MakeTgp({test::RawFrame(3, 1)});
  PictureIn keyed = IndexPicture(3, 1, 0, palette);
  keyed.picture.bytes = {0, 12, 0};
  keyed.clearEntries[0] = true;
  EditedFrameSet paletted = OpenSet(taf);
  ASSERT_TRUE(paletted.Replace(0, keyed).applied);
  EXPECT_EQ(ModelPixels(paletted, 0), (Pixels{0, 12, 0}));
  // Another palette: colours are taken, and the clear pixels ask for a colour.
  PictureIn otherPalette = keyed;
  (*otherPalette.palette)[12] = {1, 2, 3};
  EditResult result =
      paletted.Replace(0, otherPalette, {.nearest = true, .transparent = std::nullopt, .runLength = std::nullopt});
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(result.error, "2 pixels of the picture are clear, and no transparent colour is given for them");
  EXPECT_TRUE(
      paletted.Replace(0, otherPalette, {.nearest = true, .transparent = 200, .runLength = std::nullopt}).applied);
  EXPECT_EQ(ModelPixels(paletted, 0)[0], 200);
  EditedFrameSet words = OpenSet(tgp);
  EXPECT_FALSE(words.Replace(0, keyed).applied);
  ASSERT_TRUE(words.Replace(0, keyed, {.nearest = false, .transparent = 0xF81F, .runLength = std::nullopt}).applied);
  EXPECT_EQ(ModelPixels(words, 0)[0], 0x1F);
}

TEST(EditFrameSet, PartlyClearPixelsAreTakenOpaqueAndCounted) {
  EditedFrameSet set = OpenSet(test::MakeTgp({test::RawFrame(4, 1)}));
  PictureIn in;
  in.picture = {PixelFormat::Rgba32, 4, 1, {255, 0, 0, 255, 255, 0, 0, 1, 255, 0, 0, 254, 255, 0, 0, 128}};
  const EditResult result = set.Replace(0, in);
  ASSERT_TRUE(result.applied) << result.error;
  EXPECT_EQ(result.partlyClearPixels, 3u);
  EXPECT_EQ(ModelPixels(set, 0), (Pixels{0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8}));
  EXPECT_EQ(PartlyClearText(3),
            "3 pixels are partly transparent (alpha 1-254) and were taken as opaque; a frame has no alpha");
  EXPECT_EQ(PartlyClearText(1),
            "1 pixel is partly transparent (alpha 1-254) and was taken as opaque; a frame has no alpha");
}

}  // namespace
}  // namespace noxa
