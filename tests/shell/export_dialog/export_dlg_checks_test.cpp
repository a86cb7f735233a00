// The Export dialog checks every field against the file on show before OK
// is enabled, with noxatool's own checks and in the dialog's words: what
// noxatool would refuse after the dialog closed never reaches it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/export_dialog/export_dlg.h"

namespace {

using namespace noxa::shell;

// Three frames of 3 x 2, 2 x 2 and 4 x 1; the one on show is frame 1.
ExportSubject Subject() {
  return {.file = "/games/fx/set.tgp",
          .frameCount = 3,
          .frameOnShow = 1,
          .rows = {{.width = 3, .height = 2}, {.width = 2, .height = 2}, {.width = 4, .height = 1}}};
}

void SetText(ExportDlg& dialog, const char* field, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(dialog.Field(field));
  ASSERT_NE(edit, nullptr) << field;
  edit->setText(text);
}

void SetNumber(ExportDlg& dialog, const char* field, int value) {
  auto* number = qobject_cast<QSpinBox*>(dialog.Field(field));
  ASSERT_NE(number, nullptr) << field;
  number->setValue(value);
}

// Each field noxatool would refuse for this file is refused here first,
// naming the field as the dialog shows it, never an option.
TEST(ExportDlgChecks, EveryFieldIsCheckedAgainstTheFileBeforeOk) {
  const struct {
    const char* what;
    const char* as;
    std::function<void(ExportDlg&)> fill;
    const char* problem;  // "" for none
  } cases[] = {
      {"a colour", "png", [](ExportDlg& d) { SetText(d, "transparent", "magenta"); }, ""},
      {"a misspelt colour", "png", [](ExportDlg& d) { SetText(d, "transparent", "magneta"); },
       "\"magneta\" is not a colour: Transparent colour takes a colour such as #ff00ff, 255,0,255 or magenta."},
      {"a colour out of range", "gif", [](ExportDlg& d) { SetText(d, "transparent", "256,0,0"); },
       "\"256,0,0\" is not a colour"},
      {"TGA takes no colour", "tga", [](ExportDlg& d) { SetText(d, "transparent", "magneta"); }, ""},
      {"tags that fit", "sheet-png", [](ExportDlg& d) { SetText(d, "tag", "walk=0-1; still=2"); }, ""},
      {"a tag past the frames", "sheet-png", [](ExportDlg& d) { SetText(d, "tag", "a=0-9; b=10-19"); },
       "Tags: a=0-9 goes past place 2, the sheet's last (places count from 0)."},
      {"a tag of another shape", "sheet-webp", [](ExportDlg& d) { SetText(d, "tag", "walk"); },
       "Tags: walk: give NAME=FROM-TO, places on the sheet such as walk=0-7."},
      {"a tag past the frame on show", "sheet-png",
       [](ExportDlg& d) {
         d.WhatChoice(ExportWhat::FrameOnShow)->click();
         SetText(d, "tag", "a=0-1");
       },
       "Tags: a=0-1 goes past place 0"},
      {"a tag past the listed frames", "sheet-png",
       [](ExportDlg& d) {
         QTest::keyClicks(d.FramesField(), "0,2");
         SetText(d, "tag", "a=1-2");
       },
       "Tags: a=1-2 goes past place 1"},
      {"a cell larger than the largest side", "sheet-png",
       [](ExportDlg& d) {
         SetNumber(d, "padding", 1);
         SetNumber(d, "max-size", 5);
       },
       "A cell with its Padding is larger than Largest side (5): raise Largest side."},
      {"a largest side that splits", "sheet-png", [](ExportDlg& d) { SetNumber(d, "max-size", 5); }, ""},
      {"animation frames the file has", "gif", [](ExportDlg& d) { QTest::keyClicks(d.AnimationFramesField(), "1-2"); },
       ""},
      {"animation frames it has not", "webp", [](ExportDlg& d) { QTest::keyClicks(d.AnimationFramesField(), "2-4"); },
       "This file has 3 frames, numbered 0 to 2; 3-4 is not among them."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExportDlg dialog(Subject());
    dialog.ChooseAs(c.as);
    c.fill(dialog);
    const QString problem = dialog.Problem();
    EXPECT_NE(problem.indexOf(c.problem), -1) << problem.toStdString();
    EXPECT_EQ(problem.isEmpty(), *c.problem == '\0') << problem.toStdString();
    EXPECT_FALSE(problem.contains("--")) << "the dialog's words, not noxatool's options";
    EXPECT_EQ(dialog.OkButton()->isEnabled(), problem.isEmpty());
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, problem.isEmpty());
  }
}

// A sheet graphics cards may not load is run all the same, the dialog
// saying beforehand what to set; the outcome says it in the same words.
TEST(ExportDlgChecks, AWideSheetIsToldInTheDialogsWords) {
  ExportSubject subject = Subject();
  subject.rows[0].width = 5000;
  ExportDlg dialog(subject);
  dialog.ChooseAs("sheet-png");
  EXPECT_EQ(dialog.Problem(), "");
  EXPECT_TRUE(dialog.Notice().startsWith("The sheet will be ")) << dialog.Notice().toStdString();
  EXPECT_TRUE(
      dialog.Notice().endsWith(", more than 4096 pixels on a side, which many graphics cards cannot load; set Largest "
                               "side to 4096 to split it."))
      << dialog.Notice().toStdString();
  EXPECT_TRUE(dialog.findChild<QLabel*>("notice")->isVisibleTo(&dialog));
  ASSERT_EQ(dialog.Rewordings().size(), 1);
  EXPECT_TRUE(dialog.Rewordings()[0].first.endsWith("--max-size 4096 splits it"));
  SetNumber(dialog, "max-size", 4096);
  EXPECT_EQ(dialog.Notice(), "") << "split, it fits";
}

// An animation enlarged past what its format or a frame can hold is
// refused before it runs, saying what to lower.
TEST(ExportDlgChecks, AnAnimationTooLargeIsRefusedBeforeItRuns) {
  ExportSubject subject = Subject();
  subject.rows[2] = {.width = 5000, .height = 5000};
  ExportDlg dialog(subject);
  dialog.ChooseAs("gif");
  EXPECT_EQ(dialog.Problem(), "");
  SetNumber(dialog, "scale", 16);
  EXPECT_EQ(dialog.Problem(), "The animation would be too large: choose a smaller Scale.");
  QTest::keyClicks(dialog.AnimationFramesField(), "0-1");
  EXPECT_EQ(dialog.Problem(), "") << "the large frame is not among them";
}

// A sheet's sizes kept from another file are dropped when no cell of this
// one fits, said under the field; sizes that fit stay.
TEST(ExportDlgChecks, ARememberedLargestSideNoCellFitsIsDropped) {
  QTemporaryDir folder;
  QSettings settings(folder.filePath("kept.ini"), QSettings::IniFormat);
  settings.setValue("Export/as", "sheet-png");
  settings.setValue("Export/sheet/padding", 1);
  for (const int side : {5, 6}) {
    SCOPED_TRACE(side);
    settings.setValue("Export/sheet/max-size", side);
    ExportDlg dialog(Subject());
    dialog.RestoreChoices(settings);
    const bool fits = side == 6;  // cells of 4 x 2 with 1 around
    EXPECT_EQ(dialog.Arguments().contains("--max-size"), fits) << dialog.Arguments().join(' ').toStdString();
    EXPECT_EQ(dialog.NoteOf("max-size").isEmpty(), fits) << dialog.NoteOf("max-size").toStdString();
    EXPECT_TRUE(dialog.OkButton()->isEnabled()) << dialog.Problem().toStdString();
  }
}

// Frame files are numbered to sort by name from the start, at the width of
// the last frame's number (never below the 2 of the viewer's own names).
TEST(ExportDlgChecks, NameWidthStartsAtTheCountsWidth) {
  const struct {
    int frames;
    int width;
  } cases[] = {{1, 2}, {10, 2}, {11, 2}, {100, 2}, {101, 3}, {121, 3}, {1001, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    EXPECT_EQ(CountWidth(c.frames), c.width);
    ExportDlg dialog({.file = "/f/a.tgp", .frameCount = c.frames});
    dialog.ChooseAs("png");
    EXPECT_EQ(qobject_cast<QSpinBox*>(dialog.Field("name-width"))->value(), c.width);
  }
}

// A cut TGP: the dialog says which frames the export takes.
TEST(ExportDlgChecks, ACutFileIsSaidToBeExportedAsFollowedFromTheStart) {
  ExportSubject subject = Subject();
  EXPECT_EQ(ExportDlg(subject).findChild<QLabel*>("cut-note"), nullptr);
  subject.cut = true;
  ExportDlg dialog(subject);
  const QLabel* note = dialog.findChild<QLabel*>("cut-note");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().contains("followed from the start")) << note->text().toStdString();
}

// At scale 2 the dialog, on its tallest page, fits a screen of 1024 x 768
// logical pixels with room for a title bar. The scale is fixed when the
// application starts, so this runs the test program again at scale 2.
TEST(ExportDlgChecks, FitsA1024By768ScreenAtScale2) {
  if (qEnvironmentVariable("QT_SCALE_FACTOR") != QLatin1String("2")) {
    QProcess scaled;
    scaled.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "2");
    scaled.setProcessEnvironment(environment);
    scaled.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=ExportDlgChecks.FitsA1024By768ScreenAtScale2"});
    ASSERT_TRUE(scaled.waitForFinished(120000));
    EXPECT_EQ(scaled.exitCode(), 0) << scaled.readAll().toStdString();
    return;
  }
  ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
  // At its tallest: the sheet's page, a note on the cut file, a list, tags
  // and a colour of the last export dropped with a line each, and the
  // notice of a wide sheet.
  QTemporaryDir folder;
  QSettings settings(folder.filePath("kept.ini"), QSettings::IniFormat);
  settings.setValue("Export/as", "sheet-png");
  settings.setValue("Export/what", "frame-list");
  settings.setValue("Export/frames", "150-199");
  settings.setValue("Export/sheet/tag", "a=0-9; b=10-19; still=2");
  settings.setValue("Export/sheet/transparent", "magneta");
  ExportSubject subject = Subject();
  subject.rows[0].width = 5000;
  subject.cut = true;
  ExportDlg dialog(subject);
  dialog.RestoreChoices(settings);
  ASSERT_FALSE(dialog.Notice().isEmpty());
  ASSERT_TRUE(dialog.FramesNote()->isVisibleTo(&dialog));
  const QSize size = dialog.sizeHint();
  EXPECT_LE(size.width(), 1024);
  EXPECT_LE(size.height(), 768 - 40) << "room for the title bar";
}

}  // namespace
