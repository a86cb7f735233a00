// File > Export in the real main window on the offscreen platform: the
// dialog's fields become noxatool export's options and are kept for the next
// export, the files are noxatool's, written while the window stays free, a
// file edited since the last export is replaced only when the user says so,
// and a cancelled export leaves no file that looks whole but is not.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app/command_table.h"
#include "app/export_dlg.h"
#include "app/main_frame.h"
#include "app/window_export.h"
#include "shell/shown_window.h"
#include "shell/shell_test_support.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
namespace fs = std::filesystem;

using noxa::testing::AnswerNextDialog;

// The export runs beside the window, so its question comes later: polled
// for until shown.
template <class Dialog>
void AnswerWhenShown(std::function<void(Dialog&)> answer) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->stop();
    poll->deleteLater();
    answer(*dialog);
  });
  poll->start(10);
}

class WindowExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qputenv("NOXA_NOXATOOL", NOXATOOL_PATH);
    ASSERT_TRUE(frame.Create());
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ui.openAnswers.push_back(noxa::test::ChooseFile(
        folder.Write("set.tgp", noxa::test::MakeTgp({noxa::test::RawFrame(3, 2), noxa::test::RawFrame(2, 2)}))));
    frame.CommandAction(kIdFileOpen)->trigger();
    ASSERT_EQ(state.fileOpen, 1);
  }

  // Starts an export of the file on show as PNG into `out`, of `frames`
  // when given; `replace`, when set, answers the question about files in the
  // way.
  void StartExport(const fs::path& out, const QString& frames, std::optional<bool> replace = std::nullopt) {
    const QString folderText = QString::fromStdString(out.string());
    AnswerNextDialog<ExportDlg>([folderText, frames, replace](ExportDlg& dialog) {
      dialog.FolderField()->setText(folderText);
      qobject_cast<QComboBox*>(dialog.Field("format"))->setCurrentText("png");
      qobject_cast<QLineEdit*>(dialog.Field("frames"))->setText(frames);
      QStringList want{"-o", folderText, "--format", "png"};
      if (!frames.isEmpty()) want << "--frames" << frames;
      EXPECT_EQ(dialog.Arguments(), want);
      if (replace) {
        AnswerWhenShown<QMessageBox>([replace](QMessageBox& question) {
          EXPECT_TRUE(question.text().contains("01.png")) << question.text().toStdString();
          question.button(*replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
      }
      dialog.accept();
    });
    frame.CommandAction(kIdExport)->trigger();
  }

  // The outcome is told once the run has gone.
  void WaitForTheExportToEnd() {
    QTRY_VERIFY_WITH_TIMEOUT(frame.RunningExport() == nullptr, 120000);
    ASSERT_FALSE(ui.Messages().empty());
  }

  void ExportFrameOne(std::optional<bool> replace = std::nullopt) {
    StartExport(folder.Path() / "out", "1", replace);
    ASSERT_NE(frame.RunningExport(), nullptr) << "the export runs beside the window";
    WaitForTheExportToEnd();
  }

  noxa::test::TempFolder folder;
  noxa::ViewerState state;
  noxa::test::FakeUserInterface ui;
  CMainFrame frame{state, ui};
};

TEST_F(WindowExportTest, FieldsBecomeTheOptionsAndEditedFilesAreReplacedOnlyWhenAsked) {
  const fs::path png = folder.Path() / "out/set.tgp/set/01.png";
  ExportFrameOne();
  ASSERT_TRUE(fs::exists(png));
  EXPECT_FALSE(fs::exists(folder.Path() / "out/set.tgp/set/00.png")) << "--frames 1";
  ASSERT_FALSE(ui.Messages().empty());
  EXPECT_NE(ui.Messages().back().find("1 frame"), std::string::npos) << ui.Messages().back();
  const noxa::test::Bytes exported = noxa::test::ReadAll(png);

  noxa::test::Bytes edited = exported;
  edited.back() ^= 0xFF;
  std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(edited.data()), std::streamsize(edited.size()));
  ExportFrameOne(false);
  EXPECT_EQ(noxa::test::ReadAll(png), edited) << "kept when the user says no";
  EXPECT_NE(ui.Messages().back().find("left as they were"), std::string::npos) << ::testing::PrintToString(ui.Messages());
  ExportFrameOne(true);
  EXPECT_EQ(noxa::test::ReadAll(png), exported);
}

// What noxatool refuses is told in its own words, as a problem.
TEST_F(WindowExportTest, NoxatoolsErrorsAreShown) {
  StartExport(folder.Path() / "out", "7");
  WaitForTheExportToEnd();
  const noxa::test::UiEvent& told = ui.events.back();
  EXPECT_EQ(told.icon, noxa::MessageIcon::Exclamation);
  EXPECT_NE(told.text.find("--frames names 7, which the file does not have (it has 2 frames)"), std::string::npos)
      << told.text;
}

// Frames big enough that noxatool is still writing them when the first one
// appears, however busy the machine.
TEST_F(WindowExportTest, CancelLeavesOnlyWholeFilesAndSaysSo) {
  std::vector<noxa::test::FrameSpec> frames;
  for (int i = 0; i < 300; ++i) frames.push_back(noxa::test::RawFrame(256, 256, i * 7));
  const std::string big = folder.Write("big.tgp", noxa::test::MakeTgp(frames));
  ui.openAnswers.push_back(noxa::test::ChooseFile(big));
  frame.CommandAction(kIdFileOpen)->trigger();

  const fs::path out = folder.Path() / "cut";
  const fs::path frameFolder = out / "big.tgp/big";
  StartExport(out, "");
  noxa::shell::WindowExport* run = frame.RunningExport();
  ASSERT_NE(run, nullptr);
  const auto framesWritten = [&] {
    std::error_code error;
    for (fs::directory_iterator entry(frameFolder, error), end; !error && entry != end; entry.increment(error)) {
      if (entry->path().extension() == ".png") return true;
    }
    return false;
  };
  QTRY_VERIFY_WITH_TIMEOUT(framesWritten(), 120000);
  QPushButton* cancel = run->Progress()->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  WaitForTheExportToEnd();
  EXPECT_NE(ui.Messages().back().find("export was cancelled"), std::string::npos) << ui.Messages().back();

  // Every file there is one the whole export writes, byte for byte.
  const fs::path whole = folder.Path() / "whole";
  QProcess tool;
  tool.start(NOXATOOL_PATH, {"export", QString::fromStdString(big), "-o", QString::fromStdString(whole.string()),
                             "--format", "png"});
  ASSERT_TRUE(tool.waitForFinished(300000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  int kept = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (entry.is_directory()) continue;
    const fs::path relative = fs::relative(entry.path(), out);
    EXPECT_EQ(relative.extension(), ".png") << relative << ": the list file comes only with every frame";
    ASSERT_TRUE(fs::exists(whole / relative)) << relative;
    EXPECT_EQ(noxa::test::ReadAll(entry.path()), noxa::test::ReadAll(whole / relative)) << relative;
    ++kept;
  }
  EXPECT_GE(kept, 1);
  EXPECT_LT(kept, 300) << "cancelled before the end";
}

// The dialog offers the choices of the last export, save the frames, which
// belong to their file.
TEST(ExportDlgFields, ChoicesAreKeptForTheNextExport) {
  noxa::test::TempFolder folder;
  QSettings settings(QString::fromStdString((folder.Path() / "kept.ini").string()), QSettings::IniFormat);
  {
    ExportDlg first("/first");
    first.RestoreChoices(settings);
    EXPECT_EQ(first.Arguments(), (QStringList{"-o", "/first"})) << "nothing kept yet";
    first.FolderField()->setText("/chosen");
    qobject_cast<QComboBox*>(first.Field("format"))->setCurrentText("png");
    qobject_cast<QSpinBox*>(first.Field("name-width"))->setValue(3);
    qobject_cast<QLineEdit*>(first.Field("transparent"))->setText("magenta");
    qobject_cast<QLineEdit*>(first.Field("frames"))->setText("1");
    first.KeepChoices(settings);
  }
  EXPECT_TRUE(settings.childGroups().contains("Export"));
  ExportDlg next("/elsewhere");
  next.RestoreChoices(settings);
  EXPECT_EQ(next.Arguments(), (QStringList{"-o", "/chosen", "--format", "png", "--name-width", "3", "--transparent",
                                           "magenta"}));
}

// Left at their defaults, the fields add nothing to the folder.
TEST(ExportDlgFields, DefaultsGiveTheFolderAlone) {
  ExportDlg dialog("/some/where");
  EXPECT_EQ(dialog.Arguments(), (QStringList{"-o", "/some/where"}));
  ASSERT_NE(dialog.Field("name-width"), nullptr);
  qobject_cast<QSpinBox*>(dialog.Field("name-width"))->setValue(3);
  qobject_cast<QLineEdit*>(dialog.Field("transparent"))->setText("magenta");
  EXPECT_EQ(dialog.Arguments(), (QStringList{"-o", "/some/where", "--name-width", "3", "--transparent", "magenta"}));
  EXPECT_EQ(dialog.Field("jobs"), nullptr) << "the window decides the workers";
}

}  // namespace
