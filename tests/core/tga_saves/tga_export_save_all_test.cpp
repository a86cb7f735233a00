#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/tga_saves/tga_export_test_state.h"
#include "tga_saves/tga_export.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::FrameRecipe;
using Kind = test::UiEvent::Kind;

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// "0", the index, ".tga", built by appending (GCC 12 warns wrongly about
// "literal" + std::string at -O3).
std::string FrameFile(int index) {
  std::string name = "0";
  name += std::to_string(index);
  name += ".tga";
  return name;
}

std::string ListHeader(const std::string& path, int count) {
  return "List file:\nResource:" + path + "\nNum:" + std::to_string(count) + "\n" + std::string(51, '*') + "\n";
}

std::set<std::string> FilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// The list goes to out/, away from the opened file, so that the frames are
// seen to land beside the list.
class SaveAllTga : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(Out()); }
  fs::path Out() const { return folder.Path() / "out"; }
  std::string ListPath() const { return (Out() / "list.txt").string(); }
  void SaveAll() {
    ui.saveAnswers.push_back(ListPath());
    OnSaveAllTga(state, ui);
  }
  Bytes Open(const std::string& name, const Bytes& bytes) {
    test::OpenFixture(state, folder, name, bytes);
    return bytes;
  }

  test::TempFolder folder;
  ViewerState state;
  test::FakeUserInterface ui;
};

TEST_F(SaveAllTga, ThreeFramesAndTheirList) {
  const Bytes taf = Open("hero.taf", test::MakeTaf(16, {test::RawFrame(2, 2), test::RawFrame(3, 1, 0x7000),
                                                        FrameRecipe{1, 5, 1, test::Words({5, 0xF800})}}));
  SaveAll();

  EXPECT_EQ(Text(test::ReadAll(ListPath())),
            ListHeader(state.filePath, 3) + "hero\\00.tga\nhero\\01.tga\nhero\\02.tga\n");
  EXPECT_EQ(FilesIn(Out() / "hero"), (std::set<std::string>{"00.tga", "01.tga", "02.tga"}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(test::ReadAll(Out() / "hero" / FrameFile(i)), test::ExpectedFrameTga(state, taf, i)) << "frame " << i;
  }
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Save All|Jobs Done!"}));
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::SaveDialog, Kind::Repaint, Kind::Repaint, Kind::Message}));
  const FileDialogRequest& request = ui.events.at(0).request;
  EXPECT_EQ(request.defaultExtension, "txt");
  EXPECT_EQ(request.initialName, "list");
  EXPECT_EQ(request.flags, 4100u);
  EXPECT_EQ(request.filter, "List file (list.txt)|list.txt||");
  // The last frame's flag is left behind; the frame on show is not touched.
  EXPECT_EQ(state.compressed, 1);
  EXPECT_EQ(state.currentFrame, 0);
  EXPECT_EQ(state.width, 2);
  EXPECT_EQ(state.savingFlag, 0);
  EXPECT_EQ(state.savingText, "Saving files! Wait a little ...");
}

TEST_F(SaveAllTga, NoticeIsUpWhileFramesAreWritten) {
  Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2)}));
  std::vector<std::pair<int, bool>> seen;  // savingFlag, frame file exists
  ui.onRepaint = [&] { seen.emplace_back(state.savingFlag, fs::exists(Out() / "hero" / "00.tga")); };
  SaveAll();
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
}

TEST_F(SaveAllTga, IndicesAreNotPadded) {
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < 11; ++i) frames.push_back(test::RawFrame(1 + i, 1, 0x100 * i));
  const Bytes tgp = Open("hero.tgp", test::MakeTgp(frames));
  SaveAll();

  std::string lines;
  std::set<std::string> names;
  for (int i = 0; i < 11; ++i) {
    lines += "hero\\" + FrameFile(i) + "\n";
    names.insert(FrameFile(i));
  }
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 11) + lines);
  EXPECT_EQ(FilesIn(Out() / "hero"), names);
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "010.tga"), test::ExpectedFrameTga(state, tgp, 10));
}

TEST_F(SaveAllTga, CountZeroWritesTheListHeaderAlone) {
  Open("none.tgp", test::MakeTgp({}));
  SaveAll();
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 0));
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Save All|Jobs Done!"}));
}

TEST_F(SaveAllTga, CancelSaysNothingSavedThenJobsDone) {
  Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2)}));
  OnSaveAllTga(state, ui);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Save ALL|Nothing saved!", "Save All|Jobs Done!"}));
  EXPECT_EQ(test::EventKinds(ui),
            (std::vector<Kind>{Kind::SaveDialog, Kind::Message, Kind::Repaint, Kind::Repaint, Kind::Message}));
  EXPECT_TRUE(fs::is_empty(Out()));
  EXPECT_EQ(state.savingFlag, 0);
}

TEST_F(SaveAllTga, SinglePicturesDoNothingAtAll) {
  const Bytes tbf = test::MakeTbf(test::RawFrame(2, 2));
  for (const Bytes& bytes : {tbf, Bytes(40, 0x77)}) {  // a TBF, and a file left Unshown
    Open("pic.tbf", bytes);
    SaveAll();
    EXPECT_TRUE(ui.events.empty());
    EXPECT_TRUE(fs::is_empty(Out()));
    ui.saveAnswers.clear();
  }
}

// The list names only the frames written: a name in it is a file beside it.
TEST_F(SaveAllTga, FramesThatCannotBeCreatedAreEachReportedAndLeftOutOfTheList) {
  Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(2, 2), test::RawFrame(2, 2)}));
  std::ofstream(Out() / "hero") << "in the way";
  SaveAll();
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 3));
  EXPECT_EQ(ui.Messages(),
            (std::vector<std::string>{"NOXA|Can`t create file. Skiping!", "NOXA|Can`t create file. Skiping!",
                                      "NOXA|Can`t create file. Skiping!", "Save All|Jobs Done!"}));
}

TEST_F(SaveAllTga, ExistingFilesAreReplaced) {
  const Bytes tgp = Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2)}));
  fs::create_directory(Out() / "hero");
  std::ofstream(Out() / "hero" / "00.tga") << std::string(5000, 'x');
  std::ofstream(ListPath()) << std::string(5000, 'y');
  SaveAll();
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 1) + "hero\\00.tga\n");
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "00.tga"), test::ExpectedFrameTga(state, tgp, 0));
}

// A list chosen over a picture file (the open one, or another) ends as a
// cancel does, before the notice, the folder or any file.
TEST_F(SaveAllTga, ListOverAPictureFileSavesNothing) {
  const Bytes tgp = Open("ball.tgp", test::MakeTgp({test::RawFrame(2, 2)}));
  const std::string victim = (Out() / "victim.taf").string();
  const Bytes taf = test::MakeTaf(16, {test::RawFrame(1, 1)});
  test::WriteAll(victim, taf);
  for (const std::string& path : {state.filePath, victim}) {
    SCOPED_TRACE(path);
    test::FakeUserInterface asked;
    asked.saveAnswers.push_back(path);
    OnSaveAllTga(state, asked);
    EXPECT_EQ(asked.Messages(), (std::vector<std::string>{"Save ALL|" + fs::path(path).filename().string() +
                                                              " is a TBF, TGP or TAF file. Nothing saved!",
                                                          "Save All|Jobs Done!"}));
    EXPECT_EQ(test::EventKinds(asked),
              (std::vector<Kind>{Kind::SaveDialog, Kind::Message, Kind::Repaint, Kind::Repaint, Kind::Message}));
    EXPECT_EQ(state.savingText, "");
  }
  EXPECT_EQ(test::ReadAll(state.filePath), tgp);
  EXPECT_EQ(test::ReadAll(victim), taf);
  EXPECT_EQ(FilesIn(folder.Path()), (std::set<std::string>{"ball.tgp", "out"}));
  EXPECT_EQ(FilesIn(Out()), (std::set<std::string>{"victim.taf"}));
}

// A frame's file that is a picture file cannot be created: it stays, the
// list leaves it out, and the other frames and a TGA in the way go as ever.
TEST_F(SaveAllTga, FrameFileThatIsAPictureFileIsSkipped) {
  const Bytes tgp = Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(2, 1), test::RawFrame(1, 1)}));
  const Bytes other = test::MakeTgp({test::RawFrame(1, 1)});
  test::WriteAll(Out() / "hero" / "01.tga", other);
  test::WriteAll(Out() / "hero" / "02.tga", Bytes(300, 'x'));
  SaveAll();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|Can`t create file. Skiping!", "Save All|Jobs Done!"}));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "01.tga"), other);
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "00.tga"), test::ExpectedFrameTga(state, tgp, 0));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "02.tga"), test::ExpectedFrameTga(state, tgp, 2));
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 3) + "hero\\00.tga\nhero\\02.tga\n");
}

TEST_F(SaveAllTga, ListThatCannotBeCreatedIsReportedAndFramesStillGo) {
  const Bytes tgp = Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(3, 3)}));
  fs::create_directory(ListPath());  // a folder where the list should be
  SaveAll();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|Can`t create file. Skiping!", "Save All|Jobs Done!"}));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "01.tga"), test::ExpectedFrameTga(state, tgp, 1));
}

std::string DiskFullMessage(const fs::path& path) {
  return "NOXA|Disk is full! Can`t write file:\n" + path.string() + "\nSaving stopped!";
}

// A full disk (/dev/full refuses every write with ENOSPC) ends the set at
// the frame that met it, with one message: every later frame would fail
// the same way. The list names the frames written before it.
TEST_F(SaveAllTga, FullDiskEndsTheSetAtTheFrameThatMetIt) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Bytes tgp =
      Open("hero.tgp",
           test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(100, 50), test::RawFrame(2, 2), test::RawFrame(2, 2)}));
  fs::create_directory(Out() / "hero");
  fs::create_symlink("/dev/full", Out() / "hero" / "01.tga");
  SaveAll();
  EXPECT_EQ(ui.Messages(),
            (std::vector<std::string>{DiskFullMessage(Out() / "hero" / "01.tga"), "Save All|Jobs Done!"}));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "00.tga"), test::ExpectedFrameTga(state, tgp, 0));
  EXPECT_EQ(FilesIn(Out() / "hero"), (std::set<std::string>{"00.tga", "01.tga"}));
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 4) + "hero\\00.tga\n");
  EXPECT_EQ(state.savingFlag, 0);
}

TEST_F(SaveAllTga, ListOnAFullDiskIsReportedOnce) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Bytes tgp = Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2)}));
  fs::create_symlink("/dev/full", ListPath());
  SaveAll();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{DiskFullMessage(ListPath()), "Save All|Jobs Done!"}));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "00.tga"), test::ExpectedFrameTga(state, tgp, 0));
}

// A frame that fails part-way for another cause (here the process's limit
// on a file's size) is reported, leaves no file behind, not even its
// temporary one, and the set goes on.
TEST_F(SaveAllTga, PartlyWrittenFrameLeavesNoFile) {
  const Bytes tgp =
      Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(40, 40), test::RawFrame(3, 1)}));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 1024;  // 01.tga takes 4818 bytes, the rest far less
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SaveAll();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|Can`t write file. Skiping!", "Save All|Jobs Done!"}));
  EXPECT_EQ(FilesIn(Out() / "hero"), (std::set<std::string>{"00.tga", "02.tga"}));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "02.tga"), test::ExpectedFrameTga(state, tgp, 2));
  EXPECT_EQ(Text(test::ReadAll(ListPath())), ListHeader(state.filePath, 3) + "hero\\00.tga\nhero\\02.tga\n");
}

// A disk of a given size, for the check Save all makes before writing.
class DiskOfSize : public FreeSpace {
 public:
  explicit DiskOfSize(std::int64_t bytes) : bytes_(bytes) {}
  std::optional<std::int64_t> FreeBytes(const fs::path& folder) override {
    asked.push_back(folder);
    return bytes_;
  }
  std::vector<fs::path> asked;

 private:
  std::int64_t bytes_;
};

// The bytes are the list (its header, one line per frame of at most the
// last frame's length) and each TGA file, header and pixels. One byte short
// of them and nothing is written: one box names the file and both figures,
// then the command ends as a cancelled Save all does.
TEST_F(SaveAllTga, ExportThatDoesNotFitOnTheDiskWritesNothing) {
  const Bytes tgp = Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(3, 1)}));
  const std::int64_t needed = std::int64_t(ListHeader(state.filePath, 2).size()) + 2 * 12 + (18 + 12) + (18 + 9);
  struct Case {
    std::int64_t free;
    bool fits;
  } cases[] = {{needed, true}, {needed - 1, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free);
    fs::remove_all(Out());
    fs::create_directory(Out());
    ui.Clear();
    DiskOfSize disk(c.free);
    ui.saveAnswers.push_back(ListPath());
    OnSaveAllTga(state, ui, disk);
    EXPECT_EQ(disk.asked, std::vector<fs::path>{Out()});
    EXPECT_EQ(state.savingFlag, 0);
    if (c.fits) {
      EXPECT_EQ(ui.Messages(), std::vector<std::string>{"Save All|Jobs Done!"});
      EXPECT_EQ(FilesIn(Out()), (std::set<std::string>{"hero", "list.txt"}));
      continue;
    }
    const std::string box = "Save All|Not enough disk space!\nFile:" + state.filePath +
                            "\nNeed:" + std::to_string(needed) + " bytes\nFree:" + std::to_string(c.free) +
                            " bytes\nNothing saved!";
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{box, "Save All|Jobs Done!"}));
    EXPECT_EQ(test::EventKinds(ui),
              (std::vector<Kind>{Kind::SaveDialog, Kind::Message, Kind::Repaint, Kind::Repaint, Kind::Message}));
    EXPECT_TRUE(FilesIn(Out()).empty());
  }
}

TEST_F(SaveAllTga, RefusedFrameSizeIsReportedAndTheSetGoesOn) {
  const Bytes tgp =
      Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), FrameRecipe{0, -4, 2, {}}, test::RawFrame(3, 1)}));
  SaveAll();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|Can`t create data buffer!Skiping!", "Save All|Jobs Done!"}));
  EXPECT_EQ(FilesIn(Out() / "hero"), (std::set<std::string>{"00.tga", "02.tga"}));
  EXPECT_EQ(test::ReadAll(Out() / "hero" / "02.tga"), test::ExpectedFrameTga(state, tgp, 2));
}

// Pixels the decoder does not reach are black, even where the buffer of the
// frame before, just freed, held other pixels.
TEST_F(SaveAllTga, UnreachedPixelsAreBlack) {
  const FrameRecipe shortFrame{0, 16, 16, test::Words({0x1111, 0x2222})};
  Open("hero.taf", test::MakeTaf(16, {test::RawFrame(16, 16, 0x4321), shortFrame}));
  SaveAll();
  const Bytes written = test::ReadAll(Out() / "hero" / "01.tga");
  ASSERT_EQ(written.size(), 18u + 16 * 16 * 3);
  EXPECT_NE(written[18], 0);
  EXPECT_TRUE(std::all_of(written.begin() + 18 + 6, written.end(), [](std::uint8_t b) { return b == 0; }));
}

// A stream offset no seek can reach gives black, not the bytes where the
// frame before ended (here frame 1's real stream).
TEST_F(SaveAllTga, FrameAtANegativeOffsetIsBlack) {
  Bytes taf = test::MakeTaf(16, {test::RawFrame(2, 2), test::RawFrame(2, 2, 0x5555)});
  test::PokeLe32(taf, std::size_t(kTafDirectoryOffset) + test::kTafRecordSize + 10, -100);
  Open("hero.taf", taf);
  ASSERT_EQ(state.frames.frameTable[1].dataOffset, -100);
  SaveAll();
  const Bytes written = test::ReadAll(Out() / "hero" / "01.tga");
  ASSERT_EQ(written.size(), 18u + 2 * 2 * 3);
  EXPECT_TRUE(std::all_of(written.begin() + 18, written.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(SaveAllTga, CountBeyondTheTableIsRefusedBeforeTheDialog) {
  Open("hero.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(2, 2)}));
  state.frames.frameTable.resize(1);  // an Open that stopped part-way
  SaveAll();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Warning!|Can`t do that!"}));
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::Message}));
  EXPECT_TRUE(fs::is_empty(Out()));
}

}  // namespace
}  // namespace noxa
