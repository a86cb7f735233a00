// The changed set against the file on disk, in the real window on the
// offscreen platform: a save over a file another program changed or deleted
// since it was read asks first; a damaged file keeps the frames Open showed
// through a change, Undo and Discard, and a save of it says first what it
// cannot keep; what a change leaves of the viewer's own fields (a TBF's
// frame number, a 16-bit set's stored palette).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstring>
#include <filesystem>

#include "format/editing/edited_frame_set.h"
#include "shell/shown_window.h"
#include "viewer/viewer_commands.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::FlatFrame;
using noxa::test::FrameRecipe;
using noxa::test::MakeTgp;
namespace fs = std::filesystem;

// The model's bytes of `file` with its frame 0 deleted.
Bytes FirstDeleted(const Bytes& file) {
  std::string error;
  auto set = noxa::EditedFrameSet::Open(std::make_shared<const Bytes>(file), error);
  EXPECT_TRUE(set) << error;
  if (!set) return {};
  const std::vector<int> first{0};
  set->Delete(first);
  return set->Save(error).value_or(Bytes{});
}

// What the viewer shows of one frame: its row and its decoded pixels.
struct ShownFrame {
  noxa::FrameEntry row;
  Bytes pixels;
  friend bool operator==(const ShownFrame&, const ShownFrame&) = default;
};

class FrameSetDiskTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override {
    ShowWindow(640, 480);
    frame.Editing().SetPrompts({.askUnsaved = [this](QWidget*, const QString&) { return UnsavedAnswer::Discard; },
                                .askReloadChanged =
                                    [this](QWidget*, const QString& name) {
                                      asked.append("reload " + name);
                                      return false;
                                    },
                                .askReplaceChanged =
                                    [this](QWidget*, const QString& name) {
                                      asked.append("replace " + name);
                                      return agree;
                                    },
                                .askSaveDeleted =
                                    [this](QWidget*, const QString& name) {
                                      asked.append("deleted " + name);
                                      return agree;
                                    },
                                .askSaveWithLosses =
                                    [this](QWidget*, const QString& lines) {
                                      asked.append("losses " + lines);
                                      return agree;
                                    }});
  }

  // Every frame as the viewer shows it, the frame on show left where it was.
  std::vector<ShownFrame> Frames() {
    std::vector<ShownFrame> frames;
    const int shown = state.currentFrame;
    for (int i = 0; i < state.frames.numFrames; ++i) {
      noxa::ShowFrameNumber(state, ui, i);
      ShownFrame one{state.frames.frameTable.at(std::size_t(i)), {}};
      one.row.recordOffset = one.row.dataOffset = 0;  // where it lies is no part of the picture
      if (state.pixelBuffer) {
        const std::size_t size = std::size_t(state.width) * std::size_t(state.height) * 4;
        one.pixels.assign(state.pixelBuffer.get(), state.pixelBuffer.get() + size);
      }
      frames.push_back(std::move(one));
    }
    noxa::ShowFrameNumber(state, ui, shown);
    return frames;
  }
  bool Starred() const { return frame.windowTitle().startsWith('*'); }

  QStringList asked;
  bool agree = false;
};

// After "No" to reading it again, and for a file changed without a word, a
// save asks before it replaces another program's change; Cancel keeps that
// change and the set's changes, Replace writes the set.
TEST_F(FrameSetDiskTest, ASaveOverAFileChangedSinceItWasReadAsksFirst) {
  const Bytes original = MakeTgp({FlatFrame(4, 2, 0x0841), FlatFrame(4, 2, 0x1234)});
  const std::string path = folder.Write("ball_v2.tgp", original);
  Open(path);
  Run(kIdDeleteFrames);
  const Bytes theirs = MakeTgp({FlatFrame(2, 2, 0xF800)});
  noxa::test::WriteAll(path, theirs);
  frame.Editing().FileChangedOnDisk();
  EXPECT_EQ(asked, QStringList{"reload ball_v2.tgp"});

  asked.clear();
  Run(kIdSaveFrameSet);
  EXPECT_EQ(asked, QStringList{"replace ball_v2.tgp"});
  EXPECT_EQ(noxa::test::ReadAll(path), theirs) << "Cancel: the other program's file stays";
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
  EXPECT_TRUE(Starred());

  // The question before closing goes the same way: Cancel keeps the window.
  frame.Editing().SetPrompts({.askUnsaved = [](QWidget*, const QString&) { return UnsavedAnswer::Save; }});
  asked.clear();
  frame.close();
  EXPECT_EQ(asked, QStringList{"replace ball_v2.tgp"});
  EXPECT_TRUE(frame.isVisible());

  agree = true;
  asked.clear();
  Run(kIdSaveFrameSet);
  EXPECT_EQ(asked, QStringList{"replace ball_v2.tgp"});
  EXPECT_EQ(noxa::test::ReadAll(path), FirstDeleted(original));
  EXPECT_FALSE(frame.Editing().Session().Unsaved());

  // The file saved is the one read from now on: the next save asks nothing.
  asked.clear();
  Run(kIdDuplicateFrame);
  Run(kIdSaveFrameSet);
  EXPECT_TRUE(asked.isEmpty()) << asked.join(", ").toStdString();
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
}

TEST_F(FrameSetDiskTest, ASaveOverAFileDeletedSinceItWasReadAsksFirst) {
  const Bytes original = MakeTgp({FlatFrame(4, 2, 0x0841), FlatFrame(4, 2, 0x1234)});
  const std::string path = folder.Write("gem.tgp", original);
  Open(path);
  Run(kIdDeleteFrames);
  fs::remove(path);

  Run(kIdSaveFrameSet);
  EXPECT_EQ(asked, QStringList{"deleted gem.tgp"});
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(frame.Editing().Session().Unsaved());

  agree = true;
  asked.clear();
  Run(kIdSaveFrameSet);
  EXPECT_EQ(asked, QStringList{"deleted gem.tgp"});
  EXPECT_EQ(noxa::test::ReadAll(path), FirstDeleted(original));
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
}

// Damaged TGP files: a table whose rows point outside the file (8, 100000,
// -50), and a file cut inside its table.
Bytes TableOutsideTheFile() {
  Bytes file = MakeTgp({FlatFrame(3, 2, 0x0841)});
  file.resize(file.size() - 4);
  file[6] = 3;
  for (std::int32_t offset : {8, 100000, -50}) noxa::test::PutLe32(file, std::uint32_t(offset));
  return file;
}

Bytes CutInsideItsTable() {
  Bytes file = MakeTgp({FlatFrame(3, 2, 0x0841), FlatFrame(2, 2, 0x1234), FlatFrame(4, 1, 0xF800)});
  file.resize(file.size() - 6);
  return file;
}

// Through a change, Undo and Discard the frames are those Open showed (the
// count, each frame's size and pixels), and the star follows; a save first
// says what it cannot keep, and Cancel saves nothing.
TEST_F(FrameSetDiskTest, ADamagedFileKeepsTheFramesOpenShowed) {
  for (const auto& [name, bytes] :
       {std::pair{"outside.tgp", TableOutsideTheFile()}, std::pair{"cut.tgp", CutInsideItsTable()}}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Write(name, bytes);
    Open(path);
    ASSERT_EQ(state.fileOpen, 1);
    const std::vector<ShownFrame> opened = Frames();
    const std::vector<noxa::FrameEntry> openedTable = state.frames.frameTable;
    ASSERT_EQ(opened.size(), 3u);

    Run(kIdDuplicateFrame);
    std::vector<ShownFrame> duplicated = opened;
    duplicated.insert(duplicated.begin() + 1, opened[0]);
    EXPECT_EQ(state.frames.numFrames, 4);
    EXPECT_TRUE(Frames() == duplicated);
    EXPECT_TRUE(Starred());

    Run(kIdUndo);
    EXPECT_TRUE(Frames() == opened);
    EXPECT_EQ(state.frames.frameTable, openedTable) << "the rows as Open read them";
    EXPECT_FALSE(Starred());
    Run(kIdRedo);
    EXPECT_TRUE(Frames() == duplicated);
    EXPECT_TRUE(Starred());

    asked.clear();
    agree = false;
    Run(kIdSaveFrameSet);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("losses ")) << asked[0].toStdString();
    EXPECT_EQ(noxa::test::ReadAll(path), bytes) << "Cancel: nothing saved";
    EXPECT_TRUE(Starred());

    frame.Editing().DropChanges();
    EXPECT_TRUE(Frames() == opened);
    EXPECT_EQ(state.frames.frameTable, openedTable);
    EXPECT_FALSE(Starred());
  }
}

// The saved file holds the frames shown: read again, it shows them.
TEST_F(FrameSetDiskTest, ADamagedFileSavedShowsTheFramesItShowed) {
  const std::string path = folder.Write("outside.tgp", TableOutsideTheFile());
  Open(path);
  Run(kIdDuplicateFrame);
  const std::vector<ShownFrame> shown = Frames();
  agree = true;
  Run(kIdSaveFrameSet);
  ASSERT_FALSE(frame.Editing().Session().Unsaved());
  EXPECT_TRUE(Frames() == shown);
  Run(kIdReload);
  EXPECT_TRUE(Frames() == shown);
  EXPECT_TRUE(state.frames.problems.empty());
}

// A TBF's frame number, which Go to sets, and the palette a 16-bit set
// leaves in the viewer stay as they were after a change.
TEST_F(FrameSetDiskTest, AChangeLeavesTheViewersOwnFields) {
  noxa::Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = std::uint8_t(i % 64);
  Open(folder.Write("gem.taf", noxa::test::MakeTaf(noxa::kVideo8, {FrameRecipe{1, 2, 1, {2, 7}}}, &palette)));
  Open(folder.Write("walk.tgp", MakeTgp({FlatFrame(4, 2, 0x0841), FlatFrame(4, 2, 0x1234)})));
  ASSERT_EQ(state.frames.palette, palette) << "a 16-bit set reads no palette";
  Run(kIdDeleteFrames);
  EXPECT_EQ(state.frames.palette, palette);
  frame.Editing().DropChanges();
  EXPECT_EQ(state.frames.palette, palette);

  Open(folder.Write("pic.tbf", noxa::test::MakeTbf(FlatFrame(4, 2, 0x0841))));
  ui.gotoAnswers.push_back(-2);
  Run(kIdGotoFrame);
  ASSERT_EQ(state.currentFrame, -2);
  QImage red(4, 2, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  QGuiApplication::clipboard()->setImage(red);
  Run(kIdPasteFrame);
  ASSERT_TRUE(frame.Editing().Session().Unsaved());
  EXPECT_EQ(state.currentFrame, -2);
  EXPECT_EQ(state.frames.palette, palette);
  Run(kIdUndo);
  EXPECT_EQ(state.currentFrame, -2);
}

}  // namespace
