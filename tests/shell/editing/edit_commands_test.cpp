// Changing a frame set in the window on the offscreen platform: the Edit
// commands on the frames selected in the overview or the frame on show,
// drags and drops on the overview, paste, undo and redo with their names,
// the save (the bytes the editing model and noxatool edit write), and the
// question before anything drops changes not saved.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QUrl>

#include "app/docks/frame_info_dock.h"
#include "app/docks/frame_overview.h"
#include "app/docks/frame_overview_model.h"
#include "app/docks/overview_list_view.h"
#include "app/window/status_panes.h"
#include "format/decoding/pixel_convert.h"
#include "format/editing/edited_frame_set.h"
#include "shell/shown_window.h"
#include "viewer/viewer_commands.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::FlatFrame;
using noxa::test::FrameRecipe;
using noxa::test::MakeTgp;
using noxa::testing::ColourOfWord;

constexpr int kDeadlineMilliseconds = 20000;
constexpr int kFirstWord = 0x0841;  // frame i holds word kFirstWord + i everywhere

Bytes FiveFrames() {
  std::vector<FrameRecipe> frames;
  for (int i = 0; i < 5; ++i) frames.push_back(FlatFrame(6, 4, kFirstWord + i));
  return MakeTgp(frames);
}

// The model's bytes for `edit` applied to `file`.
Bytes ModelSave(const Bytes& file, const std::function<void(noxa::EditedFrameSet&)>& edit) {
  std::string error;
  auto set = noxa::EditedFrameSet::Open(std::make_shared<const Bytes>(file), error);
  EXPECT_TRUE(set) << error;
  if (!set) return {};
  edit(*set);
  return set->Save(error).value_or(Bytes{});
}

class FrameSetEditTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override {
    ShowWindow(800, 560, true);
    frame.Editing().SetPrompts({.askUnsaved =
                                    [this](QWidget*, const QString& name) {
                                      asked.append(name);
                                      return answer;
                                    },
                                .askReloadChanged =
                                    [this](QWidget*, const QString& name) {
                                      asked.append(name);
                                      return false;
                                    }});
    original = FiveFrames();
    path = folder.Write("walk.tgp", original);
    Open(path);
    frame.SetDocumentTitle(QStringLiteral("walk.tgp"));
    ASSERT_EQ(state.frames.numFrames, 5);
  }

  void ShowOverview() {
    Run(kIdViewFrameOverview);
    ASSERT_TRUE(frame.IsFrameOverviewShown());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List()));
  }
  FrameOverviewModel& Model() { return frame.Overview()->Model(); }
  OverviewListView& List() { return frame.Overview()->List(); }
  QPoint LeftOf(int row) {
    const QRect cell = List().visualRect(Model().index(row));
    return {cell.left() + 2, cell.center().y()};
  }
  void Click(int row, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseClick(List().viewport(), Qt::LeftButton, modifiers, List().visualRect(Model().index(row)).center());
  }
  void Drop(QMimeData* data, QPoint at) {
    // As a drag does: entered (which makes the list the drop's target), then dropped.
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(List().viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(List().viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    delete data;
  }
  // The word each frame of the set on show holds, read through the viewer.
  std::vector<int> FrameWords() {
    std::vector<int> words;
    const int shown = state.currentFrame;
    for (int i = 0; i < state.frames.numFrames; ++i) {
      noxa::ShowFrameNumber(state, ui, i);
      const QRgb colour = Decoded(0, 0);
      int word = -1;
      for (int w = 0; w < 0x10000 && word < 0; ++w) {
        if (ColourOfWord(w) == colour) word = w;
      }
      words.push_back(word - kFirstWord);
    }
    noxa::ShowFrameNumber(state, ui, shown);
    return words;
  }
  Bytes OnDisk() { return noxa::test::ReadAll(path); }

  Bytes original;
  std::string path;
  UnsavedAnswer answer = UnsavedAnswer::Cancel;
  QStringList asked;
};

TEST_F(FrameSetEditTest, NothingChangesUntilTheFirstChange) {
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("walk.tgp - Noxa"));
  EXPECT_FALSE(frame.CommandAction(kIdUndo)->isEnabled());
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(), QStringLiteral("&Undo\tCtrl+Z"));
  EXPECT_EQ(state.editedPieces, nullptr);
  Run(kIdReload);
  frame.close();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(OnDisk(), original);
}

// Shift and Ctrl clicks select; Delete acts on them, a drag moves frames,
// Undo and Redo name what they do, and the save writes what the model and
// noxatool edit write from the same operations.
TEST_F(FrameSetEditTest, DeleteMoveUndoAndSaveWriteWhatTheModelWrites) {
  ShowOverview();
  Click(1);
  Click(3, Qt::ShiftModifier);
  EXPECT_EQ(frame.Overview()->SelectedFrames(), (std::vector<int>{1, 2, 3}));
  Click(2, Qt::ControlModifier);
  EXPECT_EQ(frame.Overview()->SelectedFrames(), (std::vector<int>{1, 3}));
  Run(kIdDeleteFrames);
  EXPECT_EQ(state.frames.numFrames, 3);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("*walk.tgp - Noxa"));
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(), QStringLiteral("&Undo Delete frames 1, 3\tCtrl+Z"));
  EXPECT_TRUE(frame.CommandAction(kIdUndo)->isEnabled());
  EXPECT_EQ(Model().rowCount(), 3) << "the overview lists the changed set";
  EXPECT_EQ(OnDisk(), original) << "nothing written before a save";

  // Frame 2 (the file's frame 4) dragged before frame 0.
  Drop(FramesMimeData({2}), LeftOf(0));
  EXPECT_EQ(FrameWords(), (std::vector<int>{4, 0, 2}));
  Run(kIdUndo);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 2, 4}));
  EXPECT_EQ(frame.CommandAction(kIdRedo)->text().section(' ', 0, 0), QStringLiteral("&Redo"));
  EXPECT_TRUE(frame.CommandAction(kIdRedo)->isEnabled());
  Run(kIdRedoShifted);
  EXPECT_EQ(FrameWords(), (std::vector<int>{4, 0, 2}));

  Run(kIdSaveFrameSet);
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("walk.tgp - Noxa"));
  const Bytes expected = ModelSave(original, [](noxa::EditedFrameSet& set) {
    const std::vector<int> gone{1, 3};
    set.Delete(gone);
    const std::vector<int> moved{2};
    set.Move(moved, 0);
  });
  EXPECT_EQ(OnDisk(), expected);

  // The window's own save is not a change from outside: nothing is read again.
  const void* shown = state.file.get();
  frame.Editing().FileChangedOnDisk();
  EXPECT_EQ(state.file.get(), shown);
  EXPECT_TRUE(frame.CommandAction(kIdUndo)->isEnabled());

  const std::string copy = folder.Write("copy.tgp", original);
  QProcess tool;
  tool.start(QStringLiteral(NOXATOOL_PATH), {"edit", QString::fromStdString(copy), "--delete", "1,3", "--move", "2:0"});
  ASSERT_TRUE(tool.waitForFinished(kDeadlineMilliseconds));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  EXPECT_EQ(noxa::test::ReadAll(copy), expected);
}

// Without the overview, Delete, Duplicate and Paste act on the frame on show.
// A frame pasted back as it is is no change: nothing to undo or save, the
// status bar says so.
TEST_F(FrameSetEditTest, AFramePastedBackAsItIsChangesNothing) {
  noxa::ShowFrameNumber(state, ui, 2);
  Run(kIdCopyFrame);
  Run(kIdPasteFrame);
  EXPECT_FALSE(frame.CommandAction(kIdUndo)->isEnabled());
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("walk.tgp - Noxa"));
  EXPECT_EQ(frame.Panes().MessageText(),
            QStringLiteral("Replace frame 2: the picture is the frame as it is; nothing changed."));
}

TEST_F(FrameSetEditTest, PasteAndDuplicateActOnTheFrameOnShow) {
  noxa::ShowFrameNumber(state, ui, 2);
  QImage red(6, 4, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  QGuiApplication::clipboard()->setImage(red);
  Run(kIdPasteFrame);
  EXPECT_EQ(state.currentFrame, 2);
  EXPECT_EQ(Decoded(3, 2), ColourOfWord(0xF800));
  Run(kIdDuplicateFrame);
  EXPECT_EQ(state.frames.numFrames, 6);
  const std::vector<int> words = FrameWords();
  EXPECT_EQ(words[2], words[3]);
  EXPECT_EQ(words[2], 0xF800 - kFirstWord);
  Run(kIdUndo);
  Run(kIdUndo);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("walk.tgp - Noxa")) << "every change undone: nothing to save";
}

// One command over several frames is one change: one Undo takes it back.
TEST_F(FrameSetEditTest, DuplicateAndPasteOverSeveralFramesAreOneUndoEach) {
  ShowOverview();
  Click(1);
  Click(3, Qt::ControlModifier);
  Run(kIdDuplicateFrame);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 1, 1, 2, 3, 3, 4}));
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(), QStringLiteral("&Undo Duplicate frames 1, 3\tCtrl+Z"));

  Click(0);
  Click(2, Qt::ShiftModifier);
  QImage red(6, 4, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  QGuiApplication::clipboard()->setImage(red);
  Run(kIdPasteFrame);
  const int pasted = 0xF800 - kFirstWord;
  EXPECT_EQ(FrameWords(), (std::vector<int>{pasted, pasted, pasted, 2, 3, 3, 4}));
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(), QStringLiteral("&Undo Replace frames 0-2\tCtrl+Z"));

  Run(kIdUndo);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 1, 1, 2, 3, 3, 4}));
  Run(kIdUndo);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(frame.CommandAction(kIdUndo)->isEnabled());
  EXPECT_EQ(frame.windowTitle(), QStringLiteral("walk.tgp - Noxa"));
  Run(kIdRedo);
  Run(kIdRedo);
  EXPECT_EQ(FrameWords(), (std::vector<int>{pasted, pasted, pasted, 2, 3, 3, 4}));
  EXPECT_FALSE(frame.CommandAction(kIdRedo)->isEnabled());
}

// A change keeps the overview's pictures of the frames it left as they were,
// wherever they now stand: only a frame it made is decoded again.
TEST_F(FrameSetEditTest, TheOverviewKeepsThePicturesOfFramesAChangeLeft) {
  ShowOverview();
  const auto decoded = [&](int row) { return Model().Thumbnails().IsDecoded(row); };
  const auto middle = [&](int row) {
    return Model().index(row).data(Qt::DecorationRole).value<QImage>().pixel(32, 32);
  };
  const auto allDecoded = [&] {
    bool all = true;
    for (int row = 0; row < Model().rowCount(); ++row) {
      Model().index(row).data(Qt::DecorationRole);
      all = all && decoded(row);
    }
    return all;
  };
  ASSERT_TRUE(QTest::qWaitFor(allDecoded, kDeadlineMilliseconds));
  Click(1);
  Run(kIdDeleteFrames);
  ASSERT_EQ(Model().rowCount(), 4);
  for (int row = 0; row < 4; ++row) {
    ASSERT_TRUE(decoded(row)) << row;
    EXPECT_EQ(middle(row), ColourOfWord(kFirstWord + std::vector<int>{0, 2, 3, 4}[std::size_t(row)])) << row;
  }
  Run(kIdUndo);
  for (int row = 0; row < 5; ++row) EXPECT_TRUE(decoded(row)) << row;

  QImage red(6, 4, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  QGuiApplication::clipboard()->setImage(red);
  Click(2);
  Run(kIdPasteFrame);
  EXPECT_FALSE(decoded(2)) << "the pasted frame's picture is made anew";
  for (int row : {0, 1, 3, 4}) EXPECT_TRUE(decoded(row)) << row;
  EXPECT_TRUE(QTest::qWaitFor([&] { return middle(2) == ColourOfWord(0xF800); }, kDeadlineMilliseconds));
}

// A picture file dropped on the overview is inserted before the frame where it lands.
TEST_F(FrameSetEditTest, PictureDroppedOnTheOverviewIsInsertedWhereItLands) {
  ShowOverview();
  QImage blue(6, 4, QImage::Format_RGB32);
  blue.fill(qRgb(0, 0, 255));
  const QString picture = QString::fromStdString((folder.Path() / "blue.png").string());
  ASSERT_TRUE(blue.save(picture));
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(picture)});
  Drop(data, LeftOf(1));
  EXPECT_EQ(state.frames.numFrames, 6);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 0x001F - kFirstWord, 1, 2, 3, 4}));
}

// Each command that would drop changes asks first: Cancel leaves everything
// as it was (Open's dialog not shown); Discard runs the command as before;
// Save writes the set, then the command runs.
TEST_F(FrameSetEditTest, CommandsThatDropChangesAskFirst) {
  const std::string next = folder.Write("xwalk.tgp", MakeTgp({FlatFrame(2, 2, 0x1234)}));
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"Open", [&] { Open(next); }},
      {"Page Down", [&] { Run(kIdNextFile); }},
      {"F5", [&] { Run(kIdReload); }},
      {"close", [&] { frame.close(); }},
  };
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    frame.show();
    Open(path);
    Run(kIdDeleteFrames);
    ASSERT_EQ(state.frames.numFrames, 4);
    asked.clear();
    ui.Clear();
    ui.openAnswers.clear();

    answer = UnsavedAnswer::Cancel;
    command();
    EXPECT_EQ(asked, QStringList{"walk.tgp"});
    EXPECT_EQ(state.frames.numFrames, 4) << "still the changed set";
    EXPECT_EQ(state.filePath, path);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(ui.events.empty()) << "no dialog, no message";
    EXPECT_TRUE(frame.Editing().Session().Unsaved());

    answer = UnsavedAnswer::Discard;
    ui.openAnswers.clear();
    command();
    EXPECT_FALSE(frame.Editing().Session().Unsaved());
    EXPECT_EQ(OnDisk(), original) << "discarded, not saved";
    if (std::string(name) == "close") {
      EXPECT_FALSE(frame.isVisible());
    } else if (std::string(name) == "F5") {
      EXPECT_EQ(state.frames.numFrames, 5) << "read again";
    } else {
      EXPECT_EQ(state.filePath, next);
    }
  }

  // Save: written, then the command runs.
  frame.show();
  Open(path);
  Run(kIdDeleteFrames);
  answer = UnsavedAnswer::Save;
  Run(kIdReload);
  EXPECT_EQ(state.frames.numFrames, 4) << "the saved file read again";
  EXPECT_EQ(OnDisk(), ModelSave(original, [](noxa::EditedFrameSet& set) {
              const std::vector<int> first{0};
              set.Delete(first);
            }));
}

// Runs noxatool with `arguments`; its exit code.
int RunNoxatool(const QStringList& arguments) {
  QProcess tool;
  tool.start(QStringLiteral(NOXATOOL_PATH), arguments);
  if (!tool.waitForFinished(kDeadlineMilliseconds)) return -1;
  if (tool.exitCode() != 0) ADD_FAILURE() << tool.readAllStandardError().toStdString();
  return tool.exitCode();
}

// A sheet's frames go back onto the set, the set taking the map's count when
// the user agrees: the same bytes as noxatool edit --from-sheet --resize.
TEST_F(FrameSetEditTest, FramesFromSheetWriteWhatNoxatoolEditWrites) {
  const QString sheet = QString::fromStdString((folder.Path() / "sheet.png").string());
  ASSERT_EQ(RunNoxatool({"sheet", QString::fromStdString(path), "-o", sheet}), 0);
  const QString map = QString::fromStdString((folder.Path() / "sheet.json").string());
  QStringList questions;
  bool agree = false;
  frame.Editing().SetPrompts(
      {.chooseFile = [&](QWidget*, const QString&, const QString&, const QString&) { return map; },
       .confirm =
           [&](QWidget*, const QString& question) {
             questions.append(question);
             return agree;
           }});
  Run(kIdDeleteFrames);  // frame 0: four frames left, the map has five
  Run(kIdFramesFromSheet);
  EXPECT_EQ(questions, QStringList{"The map has 5 frames, the set 4. Give the set the map's count?"});
  EXPECT_EQ(state.frames.numFrames, 4) << "refused: nothing changed";
  agree = true;
  Run(kIdFramesFromSheet);
  EXPECT_EQ(FrameWords(), (std::vector<int>{0, 1, 2, 3, 4}));
  Run(kIdSaveFrameSet);
  const std::string copy = folder.Write("copy.tgp", original);
  ASSERT_EQ(RunNoxatool({"edit", QString::fromStdString(copy), "--delete", "0", "--from-sheet", map, "--resize"}), 0);
  EXPECT_EQ(OnDisk(), noxa::test::ReadAll(copy));
}

// Save Frame Set As writes another file, which becomes the one on show; the
// file as opened stays as it was.
TEST_F(FrameSetEditTest, SaveAsWritesAnotherFileThatBecomesTheOneOnShow) {
  const std::string other = (folder.Path() / "other.tgp").string();
  frame.Editing().SetPrompts(
      {.chooseSaveName = [&](QWidget*, const QString&) { return QString::fromStdString(other); }});
  QStringList opened;
  QObject::connect(&frame, &CMainFrame::fileOpened, [&](const QString& name) { opened.append(name); });
  Run(kIdDeleteFrames);
  Run(kIdSaveFrameSetAs);
  const Bytes expected = ModelSave(original, [](noxa::EditedFrameSet& set) {
    const std::vector<int> first{0};
    set.Delete(first);
  });
  EXPECT_EQ(noxa::test::ReadAll(other), expected);
  EXPECT_EQ(OnDisk(), original);
  EXPECT_EQ(opened, QStringList{QString::fromStdString(other)});
  EXPECT_EQ(state.filePath, other);
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
  Run(kIdUndo);
  EXPECT_TRUE(frame.Editing().Session().Unsaved()) << "the changes stay undoable after a save";
}

// A set of frames is not saved under a TBF's name, which holds one picture:
// the name with the set's own extension is offered, or nothing is saved.
TEST_F(FrameSetEditTest, SaveAsUnderAnotherKindsNameOffersTheSetsOwn) {
  const std::string tbf = (folder.Path() / "Walk.TBF").string();
  const std::string tgp = (folder.Path() / "Walk.tgp").string();
  QStringList questions;
  bool agree = false;
  frame.Editing().SetPrompts({.chooseSaveName = [&](QWidget*, const QString&) { return QString::fromStdString(tbf); },
                              .confirm =
                                  [&](QWidget*, const QString& question) {
                                    questions.append(question);
                                    return agree;
                                  }});
  Run(kIdDeleteFrames);
  Run(kIdSaveFrameSetAs);
  EXPECT_EQ(questions,
            QStringList{"Walk.TBF is a name for a TBF file, but this set is saved as the TGP file it is "
                        "(a TBF file holds one picture; the set has 4 frames). Save it as Walk.tgp instead?"});
  EXPECT_FALSE(QFile::exists(QString::fromStdString(tbf)));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(tgp)));
  EXPECT_TRUE(frame.Editing().Session().Unsaved()) << "refused: nothing saved";
  EXPECT_EQ(state.filePath, path);

  agree = true;
  Run(kIdSaveFrameSetAs);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(tbf)));
  EXPECT_EQ(noxa::test::ReadAll(tgp), ModelSave(original, [](noxa::EditedFrameSet& set) {
              const std::vector<int> first{0};
              set.Delete(first);
            }));
  EXPECT_EQ(state.filePath, tgp);
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
}

// A paletted set: a colour its palette lacks is listed with its pixel count;
// Cancel changes nothing, the nearest entries are taken when asked for.
// A window showing a paletted set of two red frames (entry 1 red).
class FrameSetEditColours : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame.Create());
    frame.show();
    palette[3] = 63;  // entry 1 red
  }
  void OpenTwoRedFrames() {
    path = folder.Write("gem.taf", noxa::test::MakeTaf(noxa::kVideo8, {red, red}, &palette));
    ui.openAnswers.push_back(noxa::test::ChooseFile(path));
    frame.CommandAction(kIdFileOpen)->trigger();
    ASSERT_EQ(state.frames.numFrames, 2);
  }

  noxa::test::TempFolder folder;
  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  CMainFrame frame{state, ui};
  noxa::Palette palette{};
  const FrameRecipe red{0, 4, 2, {8, 1}};
  std::string path;
};

TEST_F(FrameSetEditColours, MissingColoursAreListedAndTakenOnlyWhenAsked) {
  palette[7] = 63;  // entry 2 green
  ASSERT_NO_FATAL_FAILURE(OpenTwoRedFrames());
  QStringList lists;
  bool nearest = false;
  frame.Editing().SetPrompts({.askNearest = [&](QWidget*, const QString& list) {
    lists.append(list);
    return nearest;
  }});
  QImage picture(4, 2, QImage::Format_RGB32);
  picture.fill(qRgb(0, 0, 255));
  picture.setPixel(0, 0, qRgb(0, 255, 0));
  QGuiApplication::clipboard()->setImage(picture);
  frame.CommandAction(kIdPasteFrame)->trigger();
  EXPECT_EQ(lists, QStringList{"#0000FF: 7 pixels"});
  EXPECT_FALSE(frame.Editing().Session().Unsaved()) << "cancelled";
  nearest = true;
  frame.CommandAction(kIdPasteFrame)->trigger();
  ASSERT_TRUE(frame.Editing().Session().Unsaved());
  // Green is entry 2 exactly; blue is nearest to black (entry 0).
  const auto shown = [&](int i) {
    const std::uint8_t* p = &state.pixelBuffer[std::size_t(i) * 4];
    return qRgb(p[2], p[1], p[0]);
  };
  EXPECT_EQ(shown(0), qRgb(0, 252, 0)) << "entry 2, as the viewer widens its 6 bits";
  EXPECT_EQ(shown(1), qRgb(0, 0, 0));
}

// A sheet whose later frame has a colour the palette lacks, the nearest
// entries declined: the frames already put back are taken back too, and the
// set, its undo and its redo are as they were.
TEST_F(FrameSetEditColours, FramesFromSheetDeclinedPartWayChangesNothing) {
  noxa::Palette withBlue = palette;
  withBlue[11] = 63;  // entry 3 blue, which the set's palette lacks
  const FrameRecipe blue{0, 4, 2, {8, 3}};
  const std::string source = folder.Write("source.taf", noxa::test::MakeTaf(noxa::kVideo8, {red, blue}, &withBlue));
  const QString map = QString::fromStdString((folder.Path() / "sheet.json").string());
  ASSERT_EQ(RunNoxatool({"sheet", QString::fromStdString(source), "-o",
                         QString::fromStdString((folder.Path() / "sheet.png").string())}),
            0);
  ASSERT_NO_FATAL_FAILURE(OpenTwoRedFrames());
  int asked = 0;
  frame.Editing().SetPrompts(
      {.chooseFile = [&](QWidget*, const QString&, const QString&, const QString&) { return map; },
       .askNearest =
           [&](QWidget*, const QString&) {
             ++asked;
             return false;
           }});
  // A change undone, so that redo has something to keep.
  frame.CommandAction(kIdDeleteFrames)->trigger();
  frame.CommandAction(kIdUndo)->trigger();
  ASSERT_FALSE(frame.Editing().Session().Unsaved());
  ASSERT_FALSE(frame.Editing().Session().Set()->RedoName().empty());
  const std::string redo = frame.Editing().Session().Set()->RedoName();

  frame.CommandAction(kIdFramesFromSheet)->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
  EXPECT_FALSE(frame.Editing().Session().Set()->CanUndo());
  EXPECT_EQ(frame.Editing().Session().Set()->RedoName(), redo);
  std::string error;
  EXPECT_EQ(frame.Editing().Session().Set()->Save(error), noxa::test::ReadAll(path)) << error;
  EXPECT_EQ(state.frames.numFrames, 2);
}

// A change that would make the file pass the 2 GiB its offsets reach is
// said and taken back as if never made: the set, undo, redo and the caption
// are as they were, and Redo makes what it made before.
TEST_F(FrameSetEditTest, AChangeTooLargeToSaveLeavesUndoAndRedoAsTheyWere) {
  // 255 frames of 8 MiB save within 2 GiB; a 256th passes it.
  Open(folder.Write("big.taf", noxa::test::MakeSharedStreamTaf(255, 2048, 2048)));
  ASSERT_EQ(state.frames.numFrames, 255);
  Run(kIdDeleteFrames);
  ASSERT_EQ(state.frames.numFrames, 254);
  Run(kIdUndo);
  ASSERT_EQ(state.frames.numFrames, 255);
  ASSERT_TRUE(ui.Messages().empty());
  const QString title = frame.windowTitle();

  Run(kIdDuplicateFrame);
  EXPECT_EQ(ui.Messages(),
            std::vector<std::string>{"Noxa|The saved file would pass 2 GiB, the most its offsets reach"});
  EXPECT_EQ(state.frames.numFrames, 255);
  EXPECT_FALSE(frame.CommandAction(kIdUndo)->isEnabled());
  EXPECT_EQ(frame.CommandAction(kIdRedo)->text(), QStringLiteral("&Redo Delete frame 0\tCtrl+Y"));
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
  EXPECT_EQ(frame.windowTitle(), title);
  Run(kIdRedo);
  EXPECT_EQ(state.frames.numFrames, 254);
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
}

// The recent list and a drop on the view ask too: Cancel passes nothing on
// to the application, Discard passes the file on to be opened as before.
TEST_F(FrameSetEditTest, RecentFileAndDropOnTheViewAskFirst) {
  QSignalSpy recent(&frame, &CMainFrame::recentFileChosen);
  QSignalSpy dropped(&frame, &CMainFrame::fileDropped);
  frame.SetRecentFiles({QStringLiteral("&1 walk.tgp")});
  QAction* entry = nullptr;
  for (QAction* item : frame.menuBar()->actions().at(0)->menu()->actions()) {
    if (item->text() == QStringLiteral("&1 walk.tgp")) entry = item;
  }
  ASSERT_NE(entry, nullptr);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
  const auto dropOnView = [&] {
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QDropEvent drop(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
  };
  Run(kIdDeleteFrames);
  answer = UnsavedAnswer::Cancel;
  entry->trigger();
  dropOnView();
  EXPECT_EQ(asked.size(), 2);
  EXPECT_EQ(recent.count(), 0);
  EXPECT_EQ(dropped.count(), 0);
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
  answer = UnsavedAnswer::Discard;
  entry->trigger();
  EXPECT_EQ(recent.count(), 1);
  Run(kIdDeleteFrames);
  dropOnView();
  EXPECT_EQ(dropped.count(), 1);
  EXPECT_EQ(OnDisk(), original);
}

// Ctrl+A in the overview stays Save all: it selects no frames.
TEST_F(FrameSetEditTest, CtrlAInTheOverviewStaysSaveAll) {
  ShowOverview();
  List().setFocus();
  QSignalSpy saveAll(frame.AcceleratorAction(kIdSaveAllTga), &QAction::triggered);
  QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(saveAll.count(), 1);
  EXPECT_LE(frame.Overview()->SelectedFrames().size(), 1u);
}

// Try Palette shows the set through a palette file and changes nothing; Back
// shows the set's own again; Apply is a change like Palette... A palette of
// fewer than 256 colours (here a .act of 2) changes only those entries.
TEST(FrameSetEditPalette, TriedPaletteChangesNothingUntilApplied) {
  noxa::test::TempFolder folder;
  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  CMainFrame frame{state, ui};
  ASSERT_TRUE(frame.Create());
  frame.show();
  noxa::Palette palette{};
  palette[3] = 63;  // entry 1 red
  palette[7] = 63;  // entry 2 green
  const FrameRecipe red{0, 4, 2, {8, 1}}, green{0, 4, 2, {8, 2}};
  const Bytes file = noxa::test::MakeTaf(noxa::kVideo8, {red, green}, &palette);
  const std::string path = folder.Write("gem.taf", file);
  Bytes act(772, 0);
  act[5] = 255;  // entry 1 blue
  act[769] = 2;  // of 2 colours: entry 2 stays green
  const std::string actPath = folder.Write("blue.act", act);
  ui.openAnswers.push_back(noxa::test::ChooseFile(path));
  frame.CommandAction(kIdFileOpen)->trigger();
  frame.Editing().SetPrompts({.chooseFile = [&](QWidget*, const QString&, const QString&, const QString&) {
    return QString::fromStdString(actPath);
  }});
  const auto shown = [&] {
    const std::uint8_t* p = &state.pixelBuffer[0];
    return qRgb(p[2], p[1], p[0]);
  };
  EXPECT_EQ(shown(), qRgb(252, 0, 0));
  frame.CommandAction(kIdTryPalette)->trigger();
  EXPECT_TRUE(frame.Editing().TryingPalette());
  EXPECT_EQ(shown(), qRgb(0, 0, 252));
  noxa::ShowFrameNumber(state, ui, 1);
  EXPECT_EQ(shown(), qRgb(0, 252, 0)) << "an entry past the file's as it was";
  noxa::ShowFrameNumber(state, ui, 0);
  EXPECT_FALSE(frame.Editing().Session().Active());
  frame.Editing().BackFromTriedPalette();
  EXPECT_FALSE(frame.Editing().TryingPalette());
  EXPECT_EQ(shown(), qRgb(252, 0, 0));

  frame.CommandAction(kIdTryPalette)->trigger();
  frame.Editing().ApplyTriedPalette(noxa::PaletteKeep::Indices);
  EXPECT_FALSE(frame.Editing().TryingPalette());
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
  EXPECT_EQ(shown(), qRgb(0, 0, 252));
  noxa::ShowFrameNumber(state, ui, 1);
  EXPECT_EQ(shown(), qRgb(0, 252, 0));
  EXPECT_TRUE(frame.CommandAction(kIdUndo)->text().contains("entries 0-1 replaced, 2-255 kept"))
      << frame.CommandAction(kIdUndo)->text().toStdString();
  frame.CommandAction(kIdUndo)->trigger();
  noxa::ShowFrameNumber(state, ui, 0);
  EXPECT_EQ(shown(), qRgb(252, 0, 0));
  EXPECT_EQ(noxa::test::ReadAll(path), file);
}

// A change by another program while changes are not saved asks instead of reading the file again.
TEST_F(FrameSetEditTest, ChangeOnDiskWithUnsavedChangesAsks) {
  Run(kIdDeleteFrames);
  folder.Write("walk.tgp", MakeTgp({FlatFrame(2, 2, 0x1234)}));
  frame.Editing().FileChangedOnDisk();
  EXPECT_EQ(asked, QStringList{"walk.tgp"});
  EXPECT_EQ(state.frames.numFrames, 4) << "kept: the user said no";
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
}

}  // namespace

// Until the set is saved, the information dock describes it as changed and
// read as the view reads it: its frame count, each frame's own header bytes
// (a frame made by a change keeps those of the frame it replaced), and no
// problem of a file layout it no longer has. Once saved, the dock says what
// reading the saved file says.
TEST_F(FrameSetEditTest, TheInformationDockDescribesTheChangedSetUntilSaved) {
  // The header bytes no decoder reads of frame i hold 0x10 * (i + 1) + their place.
  Bytes marked = original;
  const std::size_t frameBytes = 16 + 6 * 4 * 2;
  for (std::size_t i = 0; i < 5; ++i) {
    for (std::size_t b : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11})
      marked[8 + i * frameBytes + b] = std::uint8_t(0x10 * (i + 1) + b);
  }
  path = folder.Write("marked.tgp", marked);
  Open(path);
  Run(kIdViewFrameInformation);
  FrameInfoDock& dock = *frame.FrameInformation();
  ASSERT_TRUE(QTest::qWaitFor([&] { return dock.isVisible(); }));
  for (int i = 0; i < 3; ++i) Run(kIdNextFrame);
  const QString third = dock.Text();
  ASSERT_TRUE(third.contains("Frame: 3 of 5")) << third.toStdString();
  ASSERT_TRUE(third.contains("(file offset 200): 40 41 42 43 44 45")) << third.toStdString();

  Run(kIdPrevFrame);
  Run(kIdDeleteFrames);  // frame 2 goes: the file's frame 3 is frame 2 of 4
  QString want = third;
  want.replace("Frame: 3 of 5", "Frame: 2 of 4");
  EXPECT_EQ(dock.Text().toStdString(), want.toStdString());

  // A frame made by a change keeps the header bytes of the frame it replaced.
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(qRgb(200, 100, 50));
  QGuiApplication::clipboard()->setImage(picture);
  Run(kIdPasteFrame);
  const QString pasted = dock.Text();
  EXPECT_TRUE(pasted.contains("Frame: 2 of 4")) << pasted.toStdString();
  EXPECT_TRUE(pasted.contains("Unread frame header bytes: 0-5 (file offset ")) << pasted.toStdString();
  EXPECT_TRUE(pasted.contains("): 40 41 42 43 44 45; 8-11 (file offset ")) << pasted.toStdString();
  EXPECT_TRUE(pasted.endsWith("\nProblems: none")) << pasted.toStdString();

  Run(kIdSaveFrameSet);
  ASSERT_FALSE(frame.Editing().Session().Unsaved());
  const QString saved = dock.Text();
  EXPECT_TRUE(saved.contains("(file offset 136): 40 41 42 43 44 45")) << "where the saved file holds the frame\n"
                                                                      << saved.toStdString();
  EXPECT_TRUE(state.frames.problems.empty());
  // The file read again from disk (Reload keeps the frame on show): the same words.
  const void* savedFile = state.file.get();
  Run(kIdReload);
  ASSERT_TRUE(QTest::qWaitFor([&] { return state.file.get() != savedFile; }, kDeadlineMilliseconds));
  ASSERT_EQ(state.currentFrame, 2);
  EXPECT_EQ(dock.Text().toStdString(), saved.toStdString());
}

// A save shows the file as saved, whatever its kind: the frame on show
// keeps what the change made, now read from the saved bytes, and undo goes
// on from there.
TEST_F(FrameSetEditTest, ASaveShowsTheSavedFileOfEachKind) {
  noxa::Palette palette{};
  palette[3] = 63;  // entry 1 red
  palette[7] = 63;  // entry 2 green
  const FrameRecipe red{0, 4, 2, {8, 1}};
  struct Case {
    const char* name;
    Bytes bytes;
    QRgb shown;  // the pasted green as the viewer shows it
  } cases[] = {
      {"one.tbf", noxa::test::MakeTbf(FlatFrame(6, 4, kFirstWord)), ColourOfWord(0x07E0)},
      {"sixteen.taf", noxa::test::MakeTaf(noxa::kVideo16, {FlatFrame(6, 4, kFirstWord), FlatFrame(6, 4, kFirstWord)}),
       ColourOfWord(0x07E0)},
      {"paletted.taf", noxa::test::MakeTaf(noxa::kVideo8, {red, red}, &palette), qRgb(0, 252, 0)},
  };
  answer = UnsavedAnswer::Discard;
  QImage picture(6, 4, QImage::Format_RGB32);
  picture.fill(qRgb(0, 255, 0));
  QGuiApplication::clipboard()->setImage(picture);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = folder.Write(c.name, c.bytes);
    Open(file);
    const QRgb before = Decoded(0, 0);
    Run(kIdPasteFrame);
    ASSERT_TRUE(frame.Editing().Session().Unsaved());
    EXPECT_EQ(Decoded(0, 0), c.shown);
    Run(kIdSaveFrameSet);
    EXPECT_FALSE(frame.Editing().Session().Unsaved());
    EXPECT_EQ(state.editedPieces, nullptr) << "the saved bytes are on show";
    EXPECT_EQ(state.frames.fileLength, std::int64_t(noxa::test::ReadAll(file).size()));
    EXPECT_EQ(Decoded(0, 0), c.shown);
    Run(kIdUndo);
    EXPECT_TRUE(frame.Editing().Session().Unsaved());
    EXPECT_EQ(Decoded(0, 0), before);
  }
}
