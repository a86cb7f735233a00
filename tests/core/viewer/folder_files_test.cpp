// Next file and Previous file: the folder's picture files by content, in
// natural order, opened through Open's own steps, wrapping at the ends.

#include "viewer/folder_files.h"

#include "core/viewer/viewer_commands_fixture.h"

namespace noxa::test {
namespace {

TEST(NaturalLess, NumbersCompareByValue) {
  const std::vector<std::string> sorted = {
      "a",          "a1",     "a01b",    "a2", "A2B",  "a2c", "a10", "a10.tbf", "b", "ball.tgp", "BALL_UPPER.TGP",
      "ball_x.tgp", "frame9", "Frame10", "X7", "x007", "x7"};
  // X7, x007 and x7 are equal as numbers and without case; plain order then
  // decides.
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    EXPECT_TRUE(NaturalLess(sorted[i], sorted[i + 1])) << sorted[i] << " before " << sorted[i + 1];
    EXPECT_FALSE(NaturalLess(sorted[i + 1], sorted[i])) << sorted[i + 1] << " after " << sorted[i];
  }
  EXPECT_FALSE(NaturalLess("a2", "a2"));
}

class FolderViewer : public Viewer {
 public:
  FolderViewer() {
    folder.Write("walk10.taf", MakeTaf(16, {RawFrame(3, 3), RawFrame(1, 1)}));
    folder.Write("walk2.tgp", MakeTgp({RawFrame(2, 2)}));
    folder.Write("walk1.tbf", MakeTbf(RawFrame(4, 1)));
    folder.Write("zpicture", MakeTbf(RawFrame(1, 5)));  // a TBF by its bytes, without an extension
    folder.Write("notes.txt", {'h', 'i', '\n'});
    folder.Write("walk3.tgp", {'N', 'G', 'X', 0, 1, 2});  // a name but not the bytes
    std::filesystem::create_directory(folder.Path() / "walk4.tbf");
  }
  std::string Name(const std::filesystem::path& path) const { return path.filename().string(); }
};

TEST(FolderFiles, PictureFilesAreFoundByContentInNaturalOrder) {
  FolderViewer v;
  std::vector<std::string> names;
  for (const auto& file : PictureFilesOf(v.folder.Path())) names.push_back(v.Name(file));
  EXPECT_EQ(names, (std::vector<std::string>{"walk1.tbf", "walk2.tgp", "walk10.taf", "zpicture"}));
}

TEST(FolderFiles, NextAndPreviousFileOpenThroughOpenAndWrap) {
  FolderViewer v;
  v.OpenPath((v.folder.Path() / "walk2.tgp").string());
  std::vector<std::string> opened;
  for (int i = 0; i < 3; ++i) {
    OnNextFile(v.state, v.ui);
    opened.push_back(v.state.fileName + "." + v.state.fileExt);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"walk10.taf", "zpicture.", "walk1.tbf"}));
  OnPrevFile(v.state, v.ui);
  EXPECT_EQ(v.state.fileName, "zpicture");
  EXPECT_EQ(v.state.fileExt, "");
  EXPECT_EQ(PaintViewOf(v.state), (PaintView{1, true, 1, 5, 0, 0}));
  OnPrevFile(v.state, v.ui);
  OnPrevFile(v.state, v.ui);
  EXPECT_EQ(v.state.fileName, "walk2");
  EXPECT_EQ(v.state.multiFrame, 1) << "Open's own steps: the frame set is shown at frame 0";
  EXPECT_EQ(PaintViewOf(v.state), (PaintView{1, true, 2, 2, 1, 0}));
  EXPECT_TRUE(v.ui.Messages().empty());
}

// A file that is not one of them is stepped from where its name would stand.
TEST(FolderFiles, StepsFromWhereANameWouldStand) {
  FolderViewer v;
  const auto from = [&](const char* name, int step) {
    const auto next = NeighbourPictureFile(v.folder.Path() / name, step);
    return next ? v.Name(*next) : std::string("none");
  };
  EXPECT_EQ(from("walk3.tgp", 1), "walk10.taf");
  EXPECT_EQ(from("walk3.tgp", -1), "walk2.tgp");
  EXPECT_EQ(from("aaa", -1), "zpicture");
  EXPECT_EQ(from("zzz", 1), "walk1.tbf");
  const TempFolder empty;
  EXPECT_FALSE(NeighbourPictureFile(empty.Path() / "x.tbf", 1));
}

TEST(FolderFiles, NothingHappensBeforeAFileWasOpened) {
  FolderViewer v;
  OnNextFile(v.state, v.ui);
  OnPrevFile(v.state, v.ui);
  EXPECT_TRUE(v.ui.events.empty());
  EXPECT_EQ(v.state.fileOpen, 0);
}

}  // namespace
}  // namespace noxa::test
