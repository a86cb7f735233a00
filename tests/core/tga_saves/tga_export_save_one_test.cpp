/*
 * Runs the Save one command against a temporary folder and a fake user interface whose save dialog
 * answers from a queue; with nothing queued, the dialog is cancelled. Each test opens a picture or
 * frame set into ViewerState, runs OnSaveOneTga, and compares the written bytes with a file built
 * by the test helpers. It then checks the messages and the order of dialog, repaint and message
 * events. Together the tests fix when the saving notice is up, which frame and flag are saved,
 * which chosen files are refused by their content, and how create, write and size failures are
 * reported without a false "File Saved!".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/tga_saves/tga_export_test_state.h"
#include "tga_saves/tga_export.h"

namespace noxa {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::FrameRecipe;
using Kind = test::UiEvent::Kind;

// Each test gets a fresh folder, state and fake interface, so queued answers and recorded events
// never carry over between tests.
class SaveOneTga : public ::testing::Test {
 protected:
  // Runs Save one with the dialog answering `path`.
  void SaveTo(const std::string& path) {
    // The answer must be queued before the command runs, because the dialog takes it from the
    // queue during OnSaveOneTga.
    ui.saveAnswers.push_back(path);
    OnSaveOneTga(state, ui);
  }
  std::string OutPath() const { return (folder.Path() / "out.tga").string(); }

  test::TempFolder folder;
  ViewerState state;
  test::FakeUserInterface ui;
};

TEST_F(SaveOneTga, PictureIsTakenFromByte16AndSaved) {
  // Raw 2 x 1: words 0x1234 and 0xFFFF at 24 bits.
  test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf({0, 2, 1, test::Words({0x1234, 0xFFFF})}));
  SaveTo(OutPath());

  // Eighteen header bytes: bytes 12 to 15 give width 2 and height 1 low byte first, then 24 bits
  // and the 0x20 descriptor. Three bytes follow for each pixel, 6 in all, so 0xFFFF comes out as
  // white.
  const Bytes want = {0, 0, 2, 0, 0, 0, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20, 0xA7, 0x46, 0x17, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(test::ReadAll(OutPath()), want);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|File Saved!"}));
  const FileDialogRequest& request = ui.events.at(0).request;
  EXPECT_EQ(request.defaultExtension, "tga");
  EXPECT_EQ(request.initialName, "");
  EXPECT_EQ(request.flags, 4100u);
  EXPECT_EQ(request.filter, "TGA file (*.tga)|*.tga||");
}

// The recipe's first field is 1, so the picture is coded; the expected file decodes it that way
// and state.compressed is left at 1.
TEST_F(SaveOneTga, CodedPictureKeepsTheFlagOfItsHeader) {
  const Bytes tbf = test::MakeTbf({1, 5, 1, test::Words({3, 0xF800, 0xFFFE, 0x07E0, 0x001F})});
  test::OpenFixture(state, folder, "pic.tbf", tbf);
  SaveTo(OutPath());
  EXPECT_EQ(test::ReadAll(OutPath()), test::ExpectedTga(tbf, 16, 5, 1, kVideo16, 1));
  EXPECT_EQ(state.compressed, 1);
}

// 320 x 240 pixels at 3 bytes each is 230400 bytes, plus the 18-byte header, gives 230418.
TEST_F(SaveOneTga, Frame320x240MakesA230418ByteFile) {
  const Bytes tbf = test::MakeTbf(test::RawFrame(320, 240));
  test::OpenFixture(state, folder, "big.tbf", tbf);
  SaveTo(OutPath());
  const Bytes written = test::ReadAll(OutPath());
  ASSERT_EQ(written.size(), 230418u);
  EXPECT_EQ(written, test::ExpectedTga(tbf, 16, 320, 240, kVideo16, 0));
}

// The frame on show of a frame set: its row's stream and flag, not whatever
// the state's compressed flag says.
struct FrameSetCase {
  const char* name;
  Bytes bytes;
  int frame;
  // Names each parameter in gtest output by file and frame, since the Bytes member would print
  // unreadably.
  friend void PrintTo(const FrameSetCase& c, std::ostream* out) { *out << c.name << " frame " << c.frame; }
};

class SaveOneFrameSet : public SaveOneTga, public ::testing::WithParamInterface<FrameSetCase> {};

TEST_P(SaveOneFrameSet, WritesTheCurrentFrame) {
  const FrameSetCase& c = GetParam();
  test::OpenFixture(state, folder, c.name, c.bytes);
  test::ShowFrame(state, c.frame);
  // The row's pakFlag is reduced to 0 or 1, and state.compressed is set to its opposite. If the
  // save read the state's flag instead of the row's, both the bytes and the check below would
  // fail.
  const int rowFlag = state.frames.frameTable[std::size_t(c.frame)].pakFlag != 0;
  state.compressed = !rowFlag;
  SaveTo(OutPath());
  EXPECT_EQ(test::ReadAll(OutPath()), test::ExpectedFrameTga(state, c.bytes, c.frame));
  EXPECT_EQ(state.compressed, rowFlag);
  EXPECT_EQ(state.currentFrame, c.frame);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|File Saved!"}));
}

// The same coded 5 x 1 recipe as in CodedPictureKeepsTheFlagOfItsHeader, reused inside the frame
// sets.
const FrameRecipe kCoded5x1{1, 5, 1, test::Words({3, 0xF800, 0xFFFE, 0x07E0, 0x001F})};
const FrameRecipe kPairs4x1{0, 4, 1, {3, 1, 0, 2, 1, 2}};

// Entries are i * 7 taken mod 64, so each stays in 0..63; entry 10, for example, is 70 % 64 = 6.
Palette TestPalette() {
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t(i * 7 % 64);
  return palette;
}
const Palette kPalette = TestPalette();

// The four cases cover a coded frame after a raw one, a raw frame after a coded one, the last
// frame of a TAF, and a coded frame at video 19 with a palette.
INSTANTIATE_TEST_SUITE_P(
    Containers, SaveOneFrameSet,
    ::testing::Values(
        FrameSetCase{"set.tgp", test::MakeTgp({test::RawFrame(2, 2), kCoded5x1, test::RawFrame(3, 1, 0x2000)}), 1},
        FrameSetCase{"set.tgp", test::MakeTgp({kCoded5x1, test::RawFrame(3, 2)}), 1},
        FrameSetCase{"set.taf", test::MakeTaf(16, {test::RawFrame(2, 2), kCoded5x1, test::RawFrame(3, 2)}), 2},
        FrameSetCase{"set.taf", test::MakeTaf(19, {kPairs4x1, FrameRecipe{1, 2, 2, {4, 9}}}, &kPalette), 1}));

TEST_F(SaveOneTga, NoticeIsShownBeforeTheFileIsMadeAndTakenDownAfter) {
  test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf(test::RawFrame(2, 2)));
  std::vector<std::pair<int, bool>> seen;  // savingFlag, output exists
  // Each repaint records the notice flag and whether the file exists yet. The expected trace, up
  // before the file and down after it, shows the notice brackets the write.
  ui.onRepaint = [&] { seen.emplace_back(state.savingFlag, fs::exists(OutPath())); };
  SaveTo(OutPath());
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, false}, {0, true}}));
  EXPECT_EQ(state.savingText, "Saving files! Wait a little ...");
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::SaveDialog, Kind::Repaint, Kind::Repaint, Kind::Message}));
}

// No answer is queued, so the dialog cancels. The notice never goes up, yet both repaints still
// follow the message.
TEST_F(SaveOneTga, CancelSaysNothingSavedAndNothingElse) {
  test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf(test::RawFrame(2, 2)));
  OnSaveOneTga(state, ui);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Save One|Nothing saved!"}));
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::SaveDialog, Kind::Message, Kind::Repaint, Kind::Repaint}));
  EXPECT_EQ(state.savingFlag, 0);
  EXPECT_EQ(state.savingText, "");
}

TEST_F(SaveOneTga, FileThatCannotBeCreatedIsReportedAndNotSaved) {
  test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf(test::RawFrame(2, 2)));
  // The parent folder does not exist, so creation fails after the first repaint. The message comes
  // while the notice is up, and the last repaint takes it down.
  SaveTo((folder.Path() / "missing" / "out.tga").string());
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|Can`t create file. Skiping!"}));
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::SaveDialog, Kind::Repaint, Kind::Message, Kind::Repaint}));
  EXPECT_EQ(state.savingFlag, 0);
}

TEST_F(SaveOneTga, ExistingFileIsReplaced) {
  const Bytes tbf = test::MakeTbf(test::RawFrame(2, 2));
  test::OpenFixture(state, folder, "pic.tbf", tbf);
  folder.Write("out.tga", Bytes(5000, 0x5A));
  SaveTo(OutPath());
  // The old file held 5000 bytes and the new one holds 18 + 12. Equality shows the file is
  // truncated, not overwritten in place.
  EXPECT_EQ(test::ReadAll(OutPath()), test::ExpectedTga(tbf, 16, 2, 2, kVideo16, 0));
}

// A name chosen over a picture file (the open one, or another) saves nothing
// and ends as a cancel does; every other file is still replaced.
struct ChosenFileCase {
  const char* name;     // the file the dialog answers, in the folder
  Bytes before;         // what it holds (nothing: the open file itself)
  const char* message;  // the one message; "" for a save
  friend void PrintTo(const ChosenFileCase& c, std::ostream* out) { *out << c.name; }
};

class SaveOneOver : public SaveOneTga, public ::testing::WithParamInterface<ChosenFileCase> {};

TEST_P(SaveOneOver, PictureFilesAreNeverReplaced) {
  const ChosenFileCase& c = GetParam();
  const Bytes tgp = test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(3, 1)});
  test::OpenFixture(state, folder, "ball.tgp", tgp);
  // An empty `before` means the open file itself is chosen; otherwise folder.Write makes the file
  // and returns its path.
  const std::string path = c.before.empty() ? state.filePath : folder.Write(c.name, c.before);
  const Bytes before = test::ReadAll(path);
  SaveTo(path);
  // An empty message marks a case where the file must be replaced and "File Saved!" shown.
  if (*c.message == '\0') {
    EXPECT_EQ(test::ReadAll(path), test::ExpectedFrameTga(state, tgp, 0));
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|File Saved!"}));
    return;
  }
  EXPECT_EQ(test::ReadAll(path), before);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{c.message}));
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::SaveDialog, Kind::Message, Kind::Repaint, Kind::Repaint}));
  EXPECT_EQ(state.savingFlag, 0);
  EXPECT_EQ(state.savingText, "");  // the notice never went up
  // The folder must hold only the opened file, plus the chosen file when one was written, so no
  // temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()),
            c.before.empty() ? 1 : 2);  // no file made beside them
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveOneOver,
    ::testing::Values(ChosenFileCase{"ball.tgp", {}, "Save One|ball.tgp is a TBF, TGP or TAF file. Nothing saved!"},
                      ChosenFileCase{"victim.taf", test::MakeTaf(16, {test::RawFrame(1, 1)}),
                                     "Save One|victim.taf is a TBF, TGP or TAF file. Nothing saved!"},
                      // By its signature, whatever its name says.
                      ChosenFileCase{"hero.tga", test::MakeTbf(test::RawFrame(1, 1)),
                                     "Save One|hero.tga is a TBF, TGP or TAF file. Nothing saved!"},
                      ChosenFileCase{"old.tga",
                                     test::ExpectedTga(test::MakeTbf(test::RawFrame(1, 1)), 16, 1, 1, kVideo16, 0), ""},
                      ChosenFileCase{"notes.tgp", Bytes{'N', 'G', 'S'}, ""}));

// A write that fails is reported and never followed by "File Saved!": a
// small frame fails only when the stream is flushed at the close, a large
// one already while its pixels are written.
class SaveOneToFullDevice : public SaveOneTga, public ::testing::WithParamInterface<int> {};

// A width of 1 gives 318 bytes, which fail only at the flush on close; a width of 200 gives 60018
// bytes, which fail during the pixel writes. Either way the last event is the repaint that takes
// the notice down.
TEST_P(SaveOneToFullDevice, IsReportedAsNotWritten) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf(test::RawFrame(GetParam(), 100)));
  SaveTo("/dev/full");
  EXPECT_EQ(ui.Messages(),
            (std::vector<std::string>{"NOXA|Disk is full! Can`t write file:\n/dev/full\nSaving stopped!"}));
  EXPECT_EQ(state.savingFlag, 0);
  EXPECT_EQ(ui.events.back().kind, Kind::Repaint);
}

INSTANTIATE_TEST_SUITE_P(FrameWidths, SaveOneToFullDevice, ::testing::Values(1, 200));

// Negative sizes and sizes past the frame limit are refused like a failed
// allocation: no file is left, and nothing is said saved.
class SaveOneRefusedSize : public SaveOneTga, public ::testing::WithParamInterface<std::pair<int, int>> {};

// No file may exist afterwards, so the size check has to run before the output is created, or a
// partly written file is removed.
TEST_P(SaveOneRefusedSize, LeavesNoFile) {
  const auto [width, height] = GetParam();
  test::OpenFixture(state, folder, "pic.tbf", test::MakeTbf({0, width, height, test::Words({1, 2, 3})}));
  SaveTo(OutPath());
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|Can`t create data buffer!Skiping!"}));
  EXPECT_FALSE(fs::exists(OutPath()));
  EXPECT_EQ(state.savingFlag, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SaveOneRefusedSize,
                         ::testing::Values(std::pair{-5, 2}, std::pair{2, -1}, std::pair{-3, -3},
                                           std::pair{32767, 32767}, std::pair{32767, 4097}));

TEST_F(SaveOneTga, UnshownFileIsSavedAsAPictureWithTheFieldsLeftBehind) {
  // The set is opened first only to leave width 3 and height 2 in the state for the unreadable
  // file that follows.
  test::OpenFixture(state, folder, "set.tgp", test::MakeTgp({test::RawFrame(3, 2)}));
  Bytes junk = {'J', 'U', 'N', 'K'};
  // "JUNK" is padded with 0xEE to 16 bytes, so the six words start at byte 16, where a picture's
  // pixels are read.
  junk.resize(16, 0xEE);
  const Bytes words = test::Words({0x1111, 0x2222, 0x3333, 0x4444, 0x5555, 0x6666});
  junk.insert(junk.end(), words.begin(), words.end());
  test::OpenFixture(state, folder, "junk.bin", junk);
  ASSERT_EQ(state.fileOpen, 0);

  SaveTo(OutPath());
  // With fileOpen 0 the file is still saved, read as a raw 3 x 2 picture from its byte 16 using
  // the leftover size.
  EXPECT_EQ(test::ReadAll(OutPath()), test::ExpectedTga(junk, 16, 3, 2, kVideo16, 0));
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"NOXA|File Saved!"}));
}

TEST_F(SaveOneTga, UnshownFileWithNothingEverShownGivesTheHeaderAlone) {
  test::OpenFixture(state, folder, "junk.bin", Bytes(40, 0x77));
  SaveTo(OutPath());
  // Nothing was ever shown, so the size is 0 x 0 and the file is the 18-byte header with no
  // pixels.
  const TgaHeader header = MakeTgaHeader(0, 0);
  EXPECT_EQ(test::ReadAll(OutPath()), Bytes(header.begin(), header.end()));
}

// Video mode 7 has no decoder, so the 4 x 3 frame gives 36 zero pixel bytes after the header, 54
// bytes in all.
TEST_F(SaveOneTga, FrameWithoutADecoderIsBlack) {
  const Palette palette{};
  test::OpenFixture(state, folder, "odd.taf", test::MakeTaf(7, {test::RawFrame(4, 3)}, &palette));
  SaveTo(OutPath());
  const Bytes written = test::ReadAll(OutPath());
  ASSERT_EQ(written.size(), 18u + 4 * 3 * 3);
  EXPECT_TRUE(std::all_of(written.begin() + 18, written.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(SaveOneTga, CurrentFrameOutsideTheTableIsRefusedBeforeTheDialog) {
  test::OpenFixture(state, folder, "set.tgp", test::MakeTgp({test::RawFrame(2, 2), test::RawFrame(2, 2)}));
  test::ShowFrame(state, 1);
  // Shrinking the table leaves currentFrame 1 past its end; the command must refuse with one
  // message and never open the dialog.
  state.frames.frameTable.resize(1);  // an Open that stopped part-way
  OnSaveOneTga(state, ui);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Warning!|Can`t do that!"}));
  EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::Message}));
}

TEST(SaveWithoutFile, BothCommandsSayOnlyCantDoThat) {
  for (auto command : {OnSaveOneTga, OnSaveAllTga}) {
    ViewerState state;
    state.multiFrame = 1;  // gated by the file alone
    state.fileOpen = 1;
    test::FakeUserInterface ui;
    // An answer is queued so that a dialog, if it were wrongly opened, would not cancel; the
    // single Message event shows it never opens.
    ui.saveAnswers.push_back("/nonexistent/x");
    command(state, ui);
    EXPECT_EQ(test::EventKinds(ui), (std::vector<Kind>{Kind::Message}));
    EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Warning!|Can`t do that!"}));
    EXPECT_EQ(state.savingFlag, 0);
  }
}

}  // namespace
}  // namespace noxa
