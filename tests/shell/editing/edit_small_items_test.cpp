// The editing window's smaller behaviours, offscreen: the Move and Reverse
// dialogs refusing before OK, the Edit commands enabled only where they
// apply, the frames a change made selected in the overview, the message
// pane's lines of a change, the folder the edit commands' dialogs start in,
// and a save whose folder takes no file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusTipEvent>

#include "app/dialogs/checked_text_dlg.h"
#include "app/docks/frame_overview.h"
#include "app/docks/frame_overview_model.h"
#include "app/docks/overview_list_view.h"
#include "app/window/status_panes.h"
#include "format/decoding/pixel_convert.h"
#include "shell/shown_window.h"
#include "viewer/viewer_commands.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::FlatFrame;
using noxa::test::FrameRecipe;
using noxa::testing::ColourOfWord;

constexpr int kFirstWord = 0x0841;  // frame i of the set holds word kFirstWord + i everywhere
constexpr const char* kIdle = "What are you wating for...";

class EditSmallItemsTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override { ShowWindow(800, 560, true); }

  void OpenWalk() {
    std::vector<FrameRecipe> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(FlatFrame(6, 4, kFirstWord + i));
    path = folder.Write("walk.tgp", noxa::test::MakeTgp(frames));
    Open(path);
    ASSERT_EQ(state.frames.numFrames, 5);
  }
  // Which frame of the file each frame of the set on show is (-1: another picture).
  std::vector<int> FrameOrder() {
    std::vector<int> order;
    const int shown = state.currentFrame;
    for (int i = 0; i < state.frames.numFrames; ++i) {
      noxa::ShowFrameNumber(state, ui, i);
      int which = -1;
      for (int f = 0; f < 5; ++f) {
        if (Decoded(0, 0) == ColourOfWord(kFirstWord + f)) which = f;
      }
      order.push_back(which);
    }
    noxa::ShowFrameNumber(state, ui, shown);
    return order;
  }
  void ShowOverview() {
    Run(kIdViewFrameOverview);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame.Overview()->List()));
  }
  QString Message() { return frame.Panes().MessageText(); }

  std::string path;
};

// A text the set's frames do not fit is refused inside the dialog, which
// stays open for another; no message box is shown.
TEST_F(EditSmallItemsTest, MoveAndReverseRefuseBeforeOkAndStayOpen) {
  OpenWalk();
  ui.Clear();
  const struct {
    int command;
    const char* refused;
    const char* refusal;
    const char* taken;
    std::vector<int> order;
  } cases[] = {
      {kIdReverseFrames,
       "5-9",
       "Reverse takes a range of the set's frames 0 to 4, such as 2-6, not \"5-9\"",
       "1-3",
       {0, 3, 2, 1, 4}},
      {kIdReverseFrames,
       "3-1",
       "Reverse takes a range of the set's frames 0 to 4, such as 2-6, not \"3-1\"",
       "0-4",
       {4, 3, 2, 1, 0}},
      {kIdMoveFrames, "0-9:2", "The set has frames 0 to 4: \"0-9:2\" names others", "4:0", {4, 0, 1, 2, 3}},
      {kIdMoveFrames,
       "4 to 0",
       "Move takes the frames and where they go, such as 7-9:0, not \"4 to 0\"",
       "0:5",
       {1, 2, 3, 4, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refused);
    bool stayedOpen = false;
    QString refusal;
    noxa::testing::AnswerNextDialog<CheckedTextDlg>([&](CheckedTextDlg& dialog) {
      dialog.Field()->setText(QString::fromLatin1(c.refused));
      QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
      stayedOpen = dialog.isVisible();
      refusal = dialog.Refusal();
      EXPECT_EQ(dialog.Field()->selectedText(), QString::fromLatin1(c.refused)) << "selected, to be typed over";
      // Every wrapped line of the refusal shows, under the field.
      QApplication::processEvents();
      for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() != refusal) continue;
        EXPECT_GE(label->y(), dialog.Field()->geometry().bottom());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      }
      dialog.Field()->setText(QString::fromLatin1(c.taken));
      QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    Run(c.command);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
    EXPECT_EQ(FrameOrder(), c.order);
    Run(kIdUndo);
    EXPECT_EQ(FrameOrder(), (std::vector<int>{0, 1, 2, 3, 4}));
  }
  EXPECT_TRUE(ui.Messages().empty());
}

// The Edit commands and Try Palette are disabled, item and key, where they
// cannot apply to the set on show; the File, View and Help commands stay
// enabled whatever is shown.
TEST_F(EditSmallItemsTest, EditCommandsAreEnabledOnlyWhereTheyApply) {
  noxa::Palette palette{};
  const std::vector<int> ids = {kIdCopyFrame,       kIdPasteFrame,     kIdReplaceFrame, kIdInsertFrames,
                                kIdDeleteFrames,    kIdDuplicateFrame, kIdMoveFrames,   kIdReverseFrames,
                                kIdFramesFromSheet, kIdEditPalette,    kIdTryPalette};
  const struct {
    const char* name;
    Bytes file;  // none: nothing on show
    std::vector<bool> enabled;
  } cases[] = {
      {"none", {}, {false, false, false, false, false, false, false, false, false, false, false}},
      {"one.tbf",
       noxa::test::MakeTbf(FlatFrame(2, 2, 1)),
       {true, true, true, false, false, false, false, false, true, false, false}},
      {"one.tgp",
       noxa::test::MakeTgp({FlatFrame(2, 2, 1)}),
       {true, true, true, true, false, true, false, false, true, false, false}},
      {"two.tgp",
       noxa::test::MakeTgp({FlatFrame(2, 2, 1), FlatFrame(2, 2, 2)}),
       {true, true, true, true, true, true, true, true, true, false, false}},
      {"two.taf",
       noxa::test::MakeTaf(noxa::kVideo8, {{0, 2, 1, {4, 1}}, {0, 2, 1, {4, 2}}}, &palette),
       {true, true, true, true, true, true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file.empty()) Open(folder.Write(c.name, c.file));
    for (std::size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(frame.CommandAction(ids[i])->isEnabled(), c.enabled[i]) << ids[i];
      if (QAction* key = frame.AcceleratorAction(ids[i])) {
        EXPECT_EQ(key->isEnabled(), c.enabled[i]) << ids[i];
      }
    }
    for (int id : {kIdFileOpen, kIdSaveOneTga, kIdSaveAllTga, kIdExport, kIdGotoFrame, kIdNextFrame, kIdReload,
                   kIdFileInfo, kIdFrameInfo, kIdAppAbout}) {
      EXPECT_TRUE(frame.CommandAction(id)->isEnabled()) << id;
    }
  }
}

// Whatever a change made or moved is selected in the overview and is its
// current row: the copies, the frames moved where they now stand, a
// reversed range, pictures pasted or inserted.
TEST_F(EditSmallItemsTest, TheFramesAChangeMadeAreSelected) {
  OpenWalk();
  ShowOverview();
  FrameOverview& overview = *frame.Overview();
  const auto selected = [&] { return overview.SelectedFrames(); };
  const auto current = [&] { return overview.List().currentIndex().row(); };
  frame.Editing().SetPrompts(
      {.choosePictures =
           [&](QWidget*, const QString&, bool, const QString&) {
             return QStringList{QString::fromStdString((folder.Path() / "red.png").string())};
           },
       .askText = [](QWidget*, const QString&, const QString&, const QString&,
                     const std::function<QString(const QString&)>&) { return std::optional<QString>("1-3"); }});
  QImage red(6, 4, QImage::Format_RGB32);
  red.fill(qRgb(255, 0, 0));
  ASSERT_TRUE(red.save(QString::fromStdString((folder.Path() / "red.png").string())));
  QGuiApplication::clipboard()->setImage(red);

  overview.SelectFrames({1, 3});
  Run(kIdDuplicateFrame);
  EXPECT_EQ(FrameOrder(), (std::vector<int>{0, 1, 1, 2, 3, 3, 4}));
  EXPECT_EQ(selected(), (std::vector<int>{2, 5}));
  EXPECT_EQ(current(), 2);

  frame.Editing().MoveFramesBefore({0, 2}, 5);  // as a drag in the overview asks
  EXPECT_EQ(FrameOrder(), (std::vector<int>{1, 2, 3, 0, 1, 3, 4}));
  EXPECT_EQ(selected(), (std::vector<int>{3, 4}));

  Run(kIdReverseFrames);
  EXPECT_EQ(FrameOrder(), (std::vector<int>{1, 0, 3, 2, 1, 3, 4}));
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3}));

  overview.SelectFrames({5, 6});
  Run(kIdPasteFrame);
  EXPECT_EQ(FrameOrder(), (std::vector<int>{1, 0, 3, 2, 1, -1, -1}));
  EXPECT_EQ(selected(), (std::vector<int>{5, 6}));

  overview.SelectFrames({0});
  Run(kIdInsertFrames);
  EXPECT_EQ(FrameOrder(), (std::vector<int>{1, -1, 0, 3, 2, 1, -1, -1}));
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  EXPECT_EQ(current(), 1);
}

// A change's lines stay in the message pane until a prompt, the next
// command or another file; then the idle text returns.
TEST_F(EditSmallItemsTest, AChangesLineLastsUntilThePromptCommandOrFileAfterIt) {
  OpenWalk();
  QImage small(3, 2, QImage::Format_RGB32);
  small.fill(qRgb(255, 0, 0));
  QGuiApplication::clipboard()->setImage(small);
  const QString line = QStringLiteral("frame 0 becomes 3 x 2 (was 6 x 4)");

  Run(kIdPasteFrame);
  EXPECT_EQ(Message(), line);
  EXPECT_EQ(state.width, 3);
  QStatusTipEvent prompt(QStringLiteral("Open files."));
  QApplication::sendEvent(&frame, &prompt);
  EXPECT_EQ(Message(), QStringLiteral("Open files."));
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(&frame, &none);
  EXPECT_EQ(Message(), QString::fromLatin1(kIdle));

  Run(kIdUndo);
  EXPECT_EQ(state.width, 6) << "Undo gives the frame its size back";
  Run(kIdRedo);
  Run(kIdPasteFrame);  // the same picture again: no change, and said so
  EXPECT_EQ(Message(), QStringLiteral("Replace frame 0: the picture is the frame as it is; nothing changed."));
  Run(kIdNextFrame);
  EXPECT_EQ(Message(), QString::fromLatin1(kIdle));

  // Several frames: the first lines, then a count of the rest.
  ShowOverview();
  frame.Overview()->SelectFrames({1, 2, 3, 4});
  Run(kIdPasteFrame);
  EXPECT_EQ(Message(), QStringLiteral("frame 1 becomes 3 x 2 (was 6 x 4); frame 2 becomes 3 x 2 (was 6 x 4); frame 3 "
                                      "becomes 3 x 2 (was 6 x 4); and 1 more"));
  ASSERT_TRUE(frame.OpenFileWithoutDialog(
      QString::fromStdString(folder.Write("other.tgp", noxa::test::MakeTgp({FlatFrame(2, 2, 1)})))));
  EXPECT_EQ(Message(), QString::fromLatin1(kIdle)) << "another file";
}

// Replace, Insert and Frames from Sheet start in the folder last exported
// to or chosen: the one the application shares (Open's, Save one's, Save
// all's), which a file chosen in them moves.
TEST_F(EditSmallItemsTest, EditDialogsStartInTheFolderLastExportedToOrChosen) {
  OpenWalk();
  QString shared = QStringLiteral("/exports/tga");
  frame.Editing().ShareDialogFolder([&] { return shared; }, [&](const QString& folder) { shared = folder; });
  QStringList startedIn;
  const QString chosen = QString::fromStdString((folder.Path() / "pictures" / "red.png").string());
  frame.Editing().SetPrompts({.choosePictures =
                                  [&](QWidget*, const QString&, bool, const QString& where) {
                                    startedIn.append(where);
                                    return QStringList{chosen};
                                  },
                              .chooseFile =
                                  [&](QWidget*, const QString&, const QString&, const QString& where) {
                                    startedIn.append(where);
                                    return QString();
                                  }});
  Run(kIdReplaceFrame);  // the picture does not exist: refused, but chosen
  Run(kIdInsertFrames);
  Run(kIdFramesFromSheet);
  const QString pictures = QString::fromStdString((folder.Path() / "pictures").string());
  EXPECT_EQ(startedIn, (QStringList{"/exports/tga", pictures, pictures}));
  EXPECT_EQ(shared, pictures);
}

// A folder that takes no file is said to need another folder, and the Save
// As that follows starts in another one: the folder last chosen.
TEST_F(EditSmallItemsTest, ASaveRefusedByItsFolderOffersAnotherFolder) {
  OpenWalk();
  Run(kIdDeleteFrames);
  frame.Editing().SetDialogFolder(QString::fromStdString((folder.Path() / "saved").string()));
  // The file's folder gone since it was read: it takes no temporary file.
  const std::string gone = (folder.Path() / "gone" / "walk.tgp").string();
  state.filePath = gone;
  QString suggested;
  // Saving where the file was is asked first, the file being gone too.
  frame.Editing().SetPrompts({.chooseSaveName =
                                  [&](QWidget*, const QString& name) {
                                    suggested = name;
                                    return QString();
                                  },
                              .askSaveDeleted = [](QWidget*, const QString&) { return true; }});
  ui.Clear();
  Run(kIdSaveFrameSet);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_TRUE(ui.Messages().front().find("does not take a temporary file") != std::string::npos);
  EXPECT_TRUE(ui.Messages().front().ends_with("nothing written (save it in another folder)")) << ui.Messages().front();
  EXPECT_EQ(suggested, QString::fromStdString((folder.Path() / "saved" / "walk.tgp").string()));
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
}

}  // namespace
