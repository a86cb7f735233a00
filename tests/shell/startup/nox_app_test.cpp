// Start-up from the command line, the view's refusal, the recent-file list
// kept across runs, and the ways a desktop opens a file: the command line,
// a recent-file entry, Open and a drop, each into the viewer.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdio>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "app/settings/recent_file_store.h"
#include "app/startup/nox_app.h"
#include "app/startup/start_arguments.h"
#include "app/window/command_table.h"
#include "shell/file_dialog_answers.h"
#include "shell/shell_test_support.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using noxa::MessageIcon;

// Program settings are cleared before and after each test. The recent-file list and the last
// dialog folder stored by one test therefore never reach the next. The settings themselves live in
// the temporary folder the test main sets up.
class NoxAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    noxa::shell::OpenProgramSettings()->clear();
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override { noxa::shell::OpenProgramSettings()->clear(); }

  // Writes the bytes "TBF" and a terminating zero, which is enough where a test only needs the
  // file to exist. The full path is returned for comparing with the recent list.
  QString MakeFile(const QString& name) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TBF", 4);
    return path;
  }
  // A file that is not a picture, used to show that folder scans and drops pass such files over.
  void MakeText(const QString& name) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes");
  }
  // A TBF holding a width x height picture.
  QString MakePicture(const QString& name, int width, int height) {
    // The bytes of a TBF file for a raw frame of that size, written out as is.
    const noxa::test::Bytes bytes = noxa::test::MakeTbf(noxa::test::RawFrame(width, height));
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
  }
  // The viewer state that a successful open leaves: the path, fileOpen set to 1, the frame's size
  // and a surface to paint from.
  void ExpectShown(const QString& path, int width, int height) {
    EXPECT_EQ(state.filePath, path.toStdString());
    EXPECT_EQ(state.fileOpen, 1);
    EXPECT_EQ(state.width, width);
    EXPECT_EQ(state.height, height);
    EXPECT_NE(state.imageSurface, nullptr);
  }
  // Add puts each path at the front, so adding from the oldest to the newest reproduces the given
  // order. For example, {newer, older} adds older and then newer, which gives newer, older.
  void StoreRecent(const QStringList& newestFirst) {
    noxa::shell::RecentFileList list;
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) list.Add(*it);
    noxa::shell::SaveRecentFiles(*noxa::shell::OpenProgramSettings(), list);
  }
  // Walks the first menu of the menu bar and keeps the visible items whose command id falls in the
  // recent-file range. With no entries this is one placeholder item, "Recent File".
  static QStringList RecentMenuTexts(CMainFrame& frame) {
    QStringList texts;
    for (QAction* item : frame.menuBar()->actions().at(0)->menu()->actions()) {
      const int id = item->data().toInt();
      if (item->isVisible() && id >= noxa::shell::kIdRecentFileFirst && id <= noxa::shell::kIdRecentFileLast) {
        texts.append(item->text());
      }
    }
    return texts;
  }

  // Options whose message boxes are recorded in `log`.
  CNOXApp::Options Recorded(CNOXApp::Options options = {}) {
    options.showMessageBox = log.Shower();
    return options;
  }

  QTemporaryDir folder;
  noxa::testing::MessageLog log;
  noxa::ViewerState state;
};

TEST_F(NoxAppTest, EmptyCommandLineStartsWithTheDefaultTitle) {
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->isVisible());
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("v.1.005b - Noxa"));
  // With nothing stored, the single visible recent item is the placeholder.
  EXPECT_EQ(RecentMenuTexts(*app.MainFrame()), QStringList{"Recent File"});
  EXPECT_TRUE(log.messages.empty());
}

// A file named on the command line sets the caption and the recent list, and is shown in the
// viewer.
TEST_F(NoxAppTest, FileNameSetsTitleAndRecentListAndShowsItsPicture) {
  const QString path = MakePicture("hero.tbf", 7, 5);
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({path}));
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("hero.tbf - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{path});
  EXPECT_EQ(RecentMenuTexts(*app.MainFrame()).size(), 1);
  // The first entry gets the "&1 " mnemonic prefix from RecentFileMenuText.
  EXPECT_TRUE(RecentMenuTexts(*app.MainFrame()).at(0).startsWith("&1 "));
  ExpectShown(path, 7, 5);
  // The name and the extension are stored apart, without the dot.
  EXPECT_EQ(state.fileName, "hero");
  EXPECT_EQ(state.fileExt, "tbf");
  EXPECT_TRUE(log.messages.empty());
  EXPECT_FALSE(app.Document().IsModified());
  // close() returning true means the window closed without a prompt, since the document is
  // unmodified.
  EXPECT_TRUE(app.MainFrame()->close());  // closing asks nothing
}

// A file that is no picture still becomes the caption and a recent entry. The viewer stays empty
// and no box is shown.
TEST_F(NoxAppTest, FileNameOfAnotherKindIsTitledButShowsNothing) {
  const QString path = folder.filePath("notes.txt");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("plain words, no picture");
  file.close();
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({path}));
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("notes.txt - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{path});
  EXPECT_EQ(state.fileOpen, 0);  // as Open leaves an unrecognised file: no message
  EXPECT_TRUE(log.messages.empty());
}

// The name is resolved against the current folder before it enters the list. EXPECT is used rather
// than ASSERT so that the current folder is always restored before the final check.
TEST_F(NoxAppTest, RelativeFileNameIsKeptAsAFullPath) {
  const QString path = MakeFile("rel.taf");
  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder.path());
  CNOXApp app(state, Recorded());
  EXPECT_TRUE(app.InitInstance({"rel.taf"}));
  QDir::setCurrent(previous);
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{QFileInfo(path).absoluteFilePath()});
}

// A missing file ends start-up: InitInstance returns false, no window is left, one exclamation box
// is shown and the recent list stays empty.
TEST_F(NoxAppTest, MissingFileIsReportedAndEndsTheProgram) {
  const QString missing = folder.filePath("gone.tgp");
  CNOXApp app(state, Recorded());
  EXPECT_FALSE(app.InitInstance({missing}));
  EXPECT_EQ(app.MainFrame(), nullptr);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, missing + " was not found.");
  EXPECT_EQ(log.messages[0].caption, QStringLiteral("NOXA"));
  EXPECT_EQ(log.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(app.RecentFiles().IsEmpty());
}

// A local socket exists but cannot be opened for reading, even by root.
TEST_F(NoxAppTest, UnreadableFileIsReportedAndEndsTheProgram) {
  // The socket file exists, so the "not found" branch is not taken. Opening it fails instead,
  // which gives the other message.
  const QString path = folder.filePath("socket.tbf");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // snprintf bounds the copy to sun_path and leaves it terminated.
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", QFile::encodeName(path).constData());
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  CNOXApp app(state, Recorded());
  EXPECT_FALSE(app.InitInstance({path}));
  ::close(listener);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, QStringLiteral("Failed to open document."));
  EXPECT_EQ(app.MainFrame(), nullptr);
}

// The same ViewerState is reused across runs. Each switch, alone or before a file, must still give
// a visible window and no box.
TEST_F(NoxAppTest, SwitchesNeverLeaveTheProgramWithoutItsWindow) {
  const QString path = MakeFile("a.tbf");
  const std::vector<QStringList> commandLines = {{"-p"},          {"-dde"},        {"-Embedding"},
                                                 {"-Automation"}, {"-Unregister"}, {"-p", path}};
  for (const QStringList& arguments : commandLines) {
    CNOXApp app(state, Recorded());
    ASSERT_TRUE(app.InitInstance(arguments)) << arguments.join(' ').toStdString();
    EXPECT_TRUE(app.MainFrame()->isVisible());
  }
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(NoxAppTest, RefusedViewReportsAndEndsTheProgram) {
  CNOXApp::Options options;
  // A view that refuses to prepare ends start-up. With no file given, the message speaks of an
  // empty document.
  options.prepareView = [](CNOXView&, noxa::WindowHandle, noxa::UserInterface&) { return false; };
  CNOXApp app(state, Recorded(options));
  EXPECT_FALSE(app.InitInstance({}));
  EXPECT_EQ(app.MainFrame(), nullptr);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, QStringLiteral("Failed to create empty document."));
  EXPECT_EQ(log.messages[0].caption, QStringLiteral("NOXA"));
  EXPECT_EQ(log.messages[0].icon, MessageIcon::Exclamation);
}

// Each run goes through ExitInstance. The stored list is then read back directly under the
// organisation and application names in the native format, with File1 the newest.
TEST_F(NoxAppTest, RecentListSurvivesARestart) {
  const QString first = MakeFile("one.tgp");
  const QString second = MakeFile("two.tgp");
  for (const QString& path : {first, second}) {
    CNOXApp run(state, Recorded());
    ASSERT_TRUE(run.InitInstance({path}));
    run.ExitInstance();
  }
  QSettings stored(QSettings::NativeFormat, QSettings::UserScope, "Local AppWizard-Generated Applications", "NOXA");
  EXPECT_EQ(stored.value("Recent File List/File1").toString(), second);
  EXPECT_EQ(stored.value("Recent File List/File2").toString(), first);

  // A later run with an empty command line loads the stored list into both the list and the menu.
  CNOXApp restarted(state, Recorded());
  ASSERT_TRUE(restarted.InitInstance({}));
  EXPECT_EQ(restarted.RecentFiles().Entries(), (QStringList{second, first}));
  EXPECT_EQ(RecentMenuTexts(*restarted.MainFrame()).size(), 2);
}

// A program that is killed never reaches ExitInstance: the list is already
// stored when a file is opened.
TEST_F(NoxAppTest, RecentListIsStoredWhenItChanges) {
  // The file is opened at start-up and the test never calls ExitInstance.
  const QString path = MakeFile("kept.tgp");
  CNOXApp run(state, Recorded());
  ASSERT_TRUE(run.InitInstance({path}));
  // Written beside the window, without waiting for the end of the run.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return noxa::shell::LoadRecentFiles(*noxa::shell::OpenProgramSettings()).Entries() == QStringList{path}; },
      20000));
}

// The folder's pictures are ordered by the number in their names, so walk9 comes before walk10 and
// opens first. notes.txt is passed over. Going to the next file changes the caption but adds
// nothing to the recent list.
TEST_F(NoxAppTest, FolderOpensItsFirstPictureAndTheCaptionFollowsPageDown) {
  MakePicture("walk10.tbf", 3, 3);
  MakeText("notes.txt");
  const QString first = MakePicture("walk9.tbf", 2, 5);
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({folder.path()}));
  ExpectShown(first, 2, 5);
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("walk9.tbf - Noxa"));
  app.MainFrame()->AcceleratorAction(noxa::shell::kIdNextFile)->trigger();
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("walk10.tbf - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{first});  // left to Open
  EXPECT_TRUE(log.messages.empty());
}

// Unlike a missing file, a folder without pictures keeps the window. It shows one box and leaves
// the default caption.
TEST_F(NoxAppTest, FolderWithoutPicturesSaysSoAndKeepsTheWindow) {
  MakeText("notes.txt");
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({folder.path()}));
  EXPECT_TRUE(app.MainFrame()->isVisible());
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, folder.path() + " holds no TBF, TGP or TAF file.");
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("v.1.005b - Noxa"));
}

// The chosen index counts from 0 in the newest-first list, so 1 is "older". Choosing it moves it
// to the top.
TEST_F(NoxAppTest, ChosenEntryBecomesTheTitleAndMovesToTheTop) {
  const QString older = MakeFile("older.tgp");
  const QString newer = MakeFile("newer.tgp");
  StoreRecent({newer, older});
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  emit app.MainFrame()->recentFileChosen(1);
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("older.tgp - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), (QStringList{older, newer}));
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(NoxAppTest, ChosenEntryIsOpenedIntoTheViewer) {
  const QString older = MakePicture("older.tbf", 3, 9);
  const QString newer = MakePicture("newer.tbf", 4, 4);
  StoreRecent({newer, older});
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  // An empty command line leaves the viewer empty until the entry is chosen.
  EXPECT_EQ(state.fileOpen, 0);
  emit app.MainFrame()->recentFileChosen(1);
  ExpectShown(older, 3, 9);
  EXPECT_EQ(app.RecentFiles().Entries(), (QStringList{older, newer}));
}

// A missing entry is reported and removed from both the list and the menu. The window, the default
// caption and the empty viewer stay as they were.
TEST_F(NoxAppTest, MissingEntryIsReportedAndDropped) {
  const QString kept = MakeFile("kept.tgp");
  const QString missing = folder.filePath("missing.tgp");
  StoreRecent({kept, missing});
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  emit app.MainFrame()->recentFileChosen(1);
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, missing + " was not found.");
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{kept});
  EXPECT_EQ(RecentMenuTexts(*app.MainFrame()).size(), 1);
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("v.1.005b - Noxa"));
  EXPECT_TRUE(app.MainFrame()->isVisible());
  EXPECT_EQ(state.fileOpen, 0);
}

// The first Open answers with the picture. The second answers with an empty string, which counts
// as cancelled.
TEST_F(NoxAppTest, OpenSetsTheCaptionAndTheRecentList) {
  const QString path = MakePicture("walk.tbf", 6, 2);
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  noxa::testing::FileDialogSeen seen;
  noxa::testing::AnswerNextFileDialog(seen, path);
  app.MainFrame()->CommandAction(noxa::shell::kIdFileOpen)->trigger();
  ASSERT_TRUE(seen.shown);
  ExpectShown(path, 6, 2);
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("walk.tbf - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{path});

  noxa::testing::AnswerNextFileDialog(seen, QString());  // cancelled: nothing changes
  app.MainFrame()->CommandAction(noxa::shell::kIdFileOpen)->trigger();
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("walk.tbf - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{path});
}

TEST_F(NoxAppTest, DroppedFilesOpenTheFirstLocalOne) {
  const QString first = MakePicture("first.tbf", 2, 3);
  const QString second = MakePicture("second.tbf", 5, 5);
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  // Plain text is offered first, then a URL list. In the list the remote URL is passed over, the
  // first local file is opened and the second is ignored.
  QMimeData text;
  text.setText(first);
  QDragEnterEvent refused(QPoint(20, 20), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.MainFrame(), &refused);
  EXPECT_FALSE(refused.isAccepted()) << "plain text is not a file";

  QMimeData files;
  files.setUrls({QUrl("https://example.org/remote.tgp"), QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.MainFrame(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.MainFrame(), &drop);
  ExpectShown(first, 2, 3);
  EXPECT_EQ(app.MainFrame()->windowTitle(), QStringLiteral("first.tbf - Noxa"));
  EXPECT_EQ(app.RecentFiles().Entries(), QStringList{first});
}

// A picture dropped with no frame set on show is no file to open: the
// caption and the recent-file list stay as they were.
TEST_F(NoxAppTest, APictureDroppedWithNothingOnShowOpensNothing) {
  // The PNG is a real picture file, yet with no frame on show the drop changes nothing and shows
  // no box.
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({}));
  const QString title = app.MainFrame()->windowTitle();
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(folder.filePath("red.png")));
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(folder.filePath("red.png"))});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.MainFrame(), &enter);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.MainFrame(), &drop);
  EXPECT_EQ(app.MainFrame()->windowTitle(), title);
  EXPECT_TRUE(app.RecentFiles().Entries().isEmpty());
  EXPECT_EQ(state.fileOpen, 0);
  EXPECT_TRUE(log.messages.empty()) << "said in the status bar, not in a box";
}

// The edit commands' file dialogs start in the folder Save one last wrote
// into: the application's one dialog folder.
TEST_F(NoxAppTest, ReplaceFrameStartsWhereSaveOneExported) {
  // Save one writes into a second temporary folder. The next edit command's dialog must then start
  // there rather than in the folder of the opened file.
  QTemporaryDir exports;
  const QString path = MakePicture("here.tbf", 2, 2);
  CNOXApp app(state, Recorded());
  ASSERT_TRUE(app.InitInstance({path}));
  noxa::testing::FileDialogSeen seen;
  noxa::testing::AnswerNextFileDialog(seen, exports.filePath("frame.tga"));
  app.MainFrame()->CommandAction(noxa::shell::kIdSaveOneTga)->trigger();
  ASSERT_TRUE(QFile::exists(exports.filePath("frame.tga")));
  noxa::testing::FileDialogSeen replace;
  noxa::testing::AnswerNextFileDialog(replace, QString());
  app.MainFrame()->CommandAction(noxa::shell::kIdReplaceFrame)->trigger();
  EXPECT_TRUE(replace.shown);
  EXPECT_EQ(replace.startFolder, exports.path());
}

// In the first run, Open starts in the command-line file's folder, and so does Save one. Saving
// into "other" moves the remembered folder, which ExitInstance stores. The restarted run's Open
// then starts in "other". The same FileDialogSeen is reused for each answer.
TEST_F(NoxAppTest, DialogsStartInTheFolderOfTheLastFileAcrossRuns) {
  QTemporaryDir other;
  const QString path = MakePicture("here.tbf", 2, 2);
  {
    CNOXApp run(state, Recorded());
    ASSERT_TRUE(run.InitInstance({path}));
    noxa::testing::FileDialogSeen seen;
    noxa::testing::AnswerNextFileDialog(seen, QString());
    run.MainFrame()->CommandAction(noxa::shell::kIdFileOpen)->trigger();
    EXPECT_EQ(seen.startFolder, folder.path()) << "the folder of the file named on the command line";
    noxa::testing::AnswerNextFileDialog(seen, other.filePath("frame.tga"));
    run.MainFrame()->CommandAction(noxa::shell::kIdSaveOneTga)->trigger();
    EXPECT_EQ(seen.startFolder, folder.path()) << "Save starts there too";
    run.ExitInstance();
  }
  CNOXApp restarted(state, Recorded());
  ASSERT_TRUE(restarted.InitInstance({}));
  noxa::testing::FileDialogSeen seen;
  noxa::testing::AnswerNextFileDialog(seen, QString());
  restarted.MainFrame()->CommandAction(noxa::shell::kIdFileOpen)->trigger();
  EXPECT_EQ(seen.startFolder, other.path()) << "the folder of the file saved last, kept across runs";
}

// --help or --version is honoured wherever it appears. When both appear, help wins, as the third
// check shows. "-h" is not recognised, so it starts the program like the other command lines.
// rfind at position 0 checks that the help text begins with the usage lines.
TEST(CommandLine, HelpAndVersionArePrintedAndEverythingElseStarts) {
  const auto help = noxa::shell::HelpOrVersionText({"--help"});
  ASSERT_TRUE(help);
  EXPECT_EQ(help->rfind("Usage: noxa [FILE]\n       noxa FOLDER\n", 0), 0u);
  EXPECT_EQ(noxa::shell::HelpOrVersionText({"x.tgp", "--version"}), std::optional<std::string>("noxa 1.0.5\n"));
  EXPECT_EQ(noxa::shell::HelpOrVersionText({"--version", "--help"}), help);
  for (const QStringList& starts : {QStringList{}, QStringList{"-p", "x.tgp"}, QStringList{"-h"}}) {
    EXPECT_FALSE(noxa::shell::HelpOrVersionText(starts)) << starts.join(' ').toStdString();
  }
}

}  // namespace
