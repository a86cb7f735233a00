#include "format/editing/sheet_onto_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace noxa {
namespace {

using test::Bytes;

// A 16-bit set of two raw 2 x 1 frames.
EditedFrameSet TwoFrames(const Bytes& bytes) {
  std::string error;
  std::optional<EditedFrameSet> set = EditedFrameSet::Open(std::make_shared<const Bytes>(bytes), error);
  EXPECT_TRUE(set) << error;
  return std::move(*set);
}

// A 6 x 1 sheet of three 2 x 1 frames, each pixel another 5-6-5 word's
// true colour; `clearAt` makes that pixel clear.
PictureIn Sheet(int clearAt = -1) {
  PictureIn sheet;
  sheet.picture = {PixelFormat::Rgba32, 6, 1, {}};
  for (int i = 0; i < 6; ++i) {
    const TrueColour c = WordToTrueColour(std::uint16_t(0x8000 + 0x111 * i));
    sheet.picture.bytes.insert(sheet.picture.bytes.end(),
                               {c.red, c.green, c.blue, std::uint8_t(i == clearAt ? 0 : 255)});
  }
  return sheet;
}

std::vector<SheetMapFrame> Map(int frames) {
  std::vector<SheetMapFrame> map;
  for (int i = 0; i < frames; ++i) map.push_back({"sheet.png", "f" + std::to_string(i), 2LL * i, 0, 2, 1});
  return map;
}

Bytes SavedOf(const EditedFrameSet& set) {
  std::string error;
  return set.Save(error).value_or(Bytes{});
}

TEST(SheetOntoSet, CutsARectangleOrSaysItLeavesThePicture) {
  PictureIn sheet;
  sheet.picture = {PixelFormat::Index8, 4, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
  sheet.palette.emplace();
  std::string error;
  const auto cut = CutSheetRectangle(sheet, {"s.png", "b", 1, 1, 2, 2}, error);
  ASSERT_TRUE(cut) << error;
  EXPECT_EQ(std::vector<std::uint8_t>(cut->picture.bytes.begin(), cut->picture.bytes.end()),
            (std::vector<std::uint8_t>{5, 6, 9, 10}));
  EXPECT_TRUE(cut->palette.has_value());
  EXPECT_FALSE(CutSheetRectangle(sheet, {"s.png", "c", 3, 0, 2, 1}, error));
  EXPECT_EQ(error, "frame c (2 x 1 at 3,0) leaves the sheet's picture of 4 x 3");
}

// The map's frames replace the set's, the frames past the set's are added
// and those past the map's deleted, all as one change; each operation is
// heard in order.
TEST(SheetOntoSet, TheMapsFramesBecomeTheSetsAsOneChange) {
  const Bytes file = test::MakeTgp({test::RawFrame(2, 1, 0x1000), test::RawFrame(2, 1, 0x2000)});
  struct Case {
    int mapped;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {3, {"Replace frame 0", "Replace frame 1", "Append a frame"}},
      {1, {"Replace frame 0", "Delete frame 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mapped);
    EditedFrameSet set = TwoFrames(file);
    ASSERT_TRUE(set.Delete(std::vector<int>{1}).applied);
    ASSERT_TRUE(set.Undo());  // a redo the change empties
    const PictureIn sheet = Sheet();
    std::vector<std::string> heard;
    SheetOntoSet how;
    how.sheetOf = [&](const SheetMapFrame&, std::size_t) { return &sheet; };
    how.takeCount = [](int, int) { return true; };
    how.applied = [&](const EditResult& result) { heard.push_back(result.name); };
    const SheetOntoSetOutcome outcome = PutSheetOntoSet(set, Map(c.mapped), "Frames from sheet.json", how);
    EXPECT_EQ(outcome.stop, SheetOntoSetOutcome::Stop::None);
    EXPECT_TRUE(outcome.made);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(set.FrameCount(), c.mapped);
    std::vector<std::uint8_t> words(4);
    set.DecodeFrameAt(c.mapped - 1, {PixelFormat::Rgb565, 2, 1, words});
    EXPECT_EQ(words[0] | words[1] << 8, 0x8000 + 0x111 * 2 * (c.mapped - 1));
    EXPECT_EQ(set.UndoName(), "Frames from sheet.json");
    EXPECT_FALSE(set.CanRedo());
    ASSERT_TRUE(set.Undo());
    EXPECT_EQ(SavedOf(set), file) << "one undo takes it all back";
  }
}

// Whatever stops it, the set, its undo list and its redo list are as they
// were; a map of another count stops before any picture is asked for.
TEST(SheetOntoSet, AStopLeavesTheSetAndItsListsAsTheyWere) {
  using Stop = SheetOntoSetOutcome::Stop;
  const Bytes file = test::MakeTgp({test::RawFrame(2, 1, 0x1000), test::RawFrame(2, 1, 0x2000)});
  struct Case {
    const char* what;
    int mapped;
    bool countTaken;
    int clearAt;       // a clear pixel, with no transparent colour given
    int missingSheet;  // the map's frame whose sheet cannot be had
    int outsideFrame;  // the map's frame whose rectangle leaves the sheet
    Stop stop;
    std::size_t asked;  // sheets asked for
  };
  const Case cases[] = {
      {"count", 3, false, -1, -1, -1, Stop::Count, 0},
      {"picture", 2, true, -1, 1, -1, Stop::Picture, 2},
      {"rectangle", 2, true, -1, -1, 1, Stop::Rectangle, 2},
      {"refused last", 2, true, 3, -1, -1, Stop::Refused, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditedFrameSet set = TwoFrames(file);
    ASSERT_TRUE(set.Delete(std::vector<int>{1}).applied);
    ASSERT_TRUE(set.Undo());
    const PictureIn sheet = Sheet(c.clearAt);
    std::size_t asked = 0;
    SheetOntoSet how;
    how.sheetOf = [&](const SheetMapFrame&, std::size_t i) -> const PictureIn* {
      ++asked;
      return int(i) == c.missingSheet ? nullptr : &sheet;
    };
    how.takeCount = [&](int, int) { return c.countTaken; };
    std::vector<SheetMapFrame> map = Map(c.mapped);
    if (c.outsideFrame >= 0) map[std::size_t(c.outsideFrame)].x = 5;
    const SheetOntoSetOutcome outcome = PutSheetOntoSet(set, map, "Frames from sheet.json", how);
    EXPECT_EQ(outcome.stop, c.stop);
    EXPECT_EQ(asked, c.asked);
    EXPECT_FALSE(outcome.made);
    if (c.stop == Stop::Rectangle) {
      EXPECT_EQ(outcome.error, "frame f1 (2 x 1 at 5,0) leaves the sheet's picture of 6 x 1");
    }
    if (c.stop == Stop::Refused) {
      EXPECT_NE(outcome.refused.error.find("clear"), std::string::npos);
    }
    EXPECT_EQ(SavedOf(set), file);
    EXPECT_FALSE(set.CanUndo());
    EXPECT_EQ(set.RedoName(), "Delete frame 1");
  }
}

// A paletted set asks about the colours its palette lacks once, and takes
// the nearest for the rest of the sheet when told to.
TEST(SheetOntoSet, ColoursAPaletteLacksAreAskedAboutOnce) {
  Palette palette{};  // entry e: grey of 6-bit level e & 63
  for (int e = 0; e < 256; ++e) palette[3 * e] = palette[3 * e + 1] = palette[3 * e + 2] = std::uint8_t(e & 63);
  test::FrameRecipe pairs{1, 2, 1, {2, 5}};
  const Bytes file = test::MakeTaf(kVideo8, {pairs, pairs}, &palette);
  for (const bool take : {true, false}) {
    SCOPED_TRACE(take);
    EditedFrameSet set = TwoFrames(file);
    const PictureIn sheet = Sheet();  // no greys: every colour is lacking
    int asked = 0;
    SheetOntoSet how;
    how.sheetOf = [&](const SheetMapFrame&, std::size_t) { return &sheet; };
    how.takeNearest = [&](const EditResult& refused) {
      ++asked;
      EXPECT_EQ(refused.missing.size(), 2u);
      return take;
    };
    const SheetOntoSetOutcome outcome = PutSheetOntoSet(set, Map(2), "Frames from sheet.json", how);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(outcome.stop, take ? SheetOntoSetOutcome::Stop::None : SheetOntoSetOutcome::Stop::Declined);
    EXPECT_EQ(outcome.made, take);
    EXPECT_EQ(SavedOf(set) == file, !take);
  }
}

}  // namespace
}  // namespace noxa
