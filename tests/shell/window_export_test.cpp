// File > Export in the real main window on the offscreen platform: the
// dialog's fields become noxatool export's options, the files are noxatool's,
// and a file edited since the last export is replaced only when the user
// says so.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>

#include "app/command_table.h"
#include "app/export_dlg.h"
#include "app/main_frame.h"
#include "shell/shell_test_support.h"
#include "support/fakes.h"
#include "support/fixtures.h"
#include "viewer/viewer_state.h"

namespace {

using namespace noxa::shell;
namespace fs = std::filesystem;

template <class Dialog>
void AnswerNextDialog(std::function<void(Dialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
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

  // Exports frame 1 as PNG into out/; `replace`, when set, answers the
  // question about files in the way.
  void ExportFrameOne(std::optional<bool> replace = std::nullopt) {
    const QString out = QString::fromStdString((folder.Path() / "out").string());
    AnswerNextDialog<ExportDlg>([out, replace](ExportDlg& dialog) {
      dialog.FolderField()->setText(out);
      qobject_cast<QComboBox*>(dialog.Field("format"))->setCurrentText("png");
      qobject_cast<QLineEdit*>(dialog.Field("frames"))->setText("1");
      EXPECT_EQ(dialog.Arguments(), (QStringList{"-o", out, "--format", "png", "--frames", "1"}));
      if (replace) {
        AnswerNextDialog<QMessageBox>([replace](QMessageBox& question) {
          EXPECT_TRUE(question.text().contains("01.png")) << question.text().toStdString();
          question.button(*replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
      }
      dialog.accept();
    });
    frame.CommandAction(kIdExport)->trigger();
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
