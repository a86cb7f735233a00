// File > Export in the real main window on the offscreen platform: each
// choice of "As" writes the very files noxatool writes when run with the
// same arguments, a cancelled export leaves no file that looks whole but is
// not, a file edited since the last export is replaced only when the user
// says so, and the dialog keeps its choices for the next export.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "app/export_dialog/export_dlg.h"
#include "app/export_dialog/export_targets.h"
#include "app/export_dialog/window_export.h"
#include "app/settings/recent_file_store.h"
#include "app/window/command_table.h"
#include "app/window/main_frame.h"
#include "shell/shown_window.h"
#include "support/fixtures.h"
#include "tool/tool_run.h"

namespace {

using namespace noxa::shell;
using noxa::testing::AnswerNextDialog;
namespace fs = std::filesystem;
namespace test = noxa::test;

QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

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

// Every file under `folder`, by its path from there, with its bytes.
std::map<fs::path, test::Bytes> FilesUnder(const fs::path& folder) {
  std::map<fs::path, test::Bytes> files;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (!entry->is_directory()) files[fs::relative(entry->path(), folder)] = test::ReadAll(entry->path());
  }
  return files;
}

template <class Field>
Field* FieldOf(ExportDlg& dialog, const char* name) {
  auto* field = qobject_cast<Field*>(dialog.Field(name));
  EXPECT_NE(field, nullptr) << name;
  return field;
}

class WindowExportTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override {
    qputenv("NOXA_NOXATOOL", NOXATOOL_PATH);
    ShowWindow(320, 240);
    // Three frames of other sizes; the last begins with magenta (0xF81F).
    file = folder.Write(
        "set.tgp", test::MakeTgp({test::RawFrame(3, 2), test::RawFrame(2, 2, 0x2000), test::RawFrame(4, 1, 0xF81F)}));
    Open(file);
    ASSERT_EQ(state.fileOpen, 1);
  }

  // Runs File > Export with the dialog as `choose` leaves it, from its
  // defaults; the arguments the dialog gives noxatool.
  QStringList StartExport(const std::function<void(ExportDlg&)>& choose, std::optional<bool> replace = std::nullopt) {
    OpenProgramSettings()->remove("Export");
    auto given = std::make_shared<QStringList>();
    AnswerNextDialog<ExportDlg>([this, given, choose, replace](ExportDlg& dialog) {
      choose(dialog);
      *given = dialog.Arguments();
      if (replace) {
        AnswerWhenShown<QMessageBox>([this, replace](QMessageBox& question) {
          lastQuestion = question.text().toStdString();
          writtenWhenAsked = FilesUnder(folder.Path());
          question.button(*replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
      }
      dialog.OkButton()->click();
    });
    Run(kIdExport);
    EXPECT_NE(frame.RunningExport(), nullptr) << "the export runs beside the window";
    return *given;
  }

  // The same, waiting for the outcome.
  QStringList Export(const std::function<void(ExportDlg&)>& choose, std::optional<bool> replace = std::nullopt) {
    const std::size_t told = ui.events.size();
    const QStringList given = StartExport(choose, replace);
    WaitForTheExportToEnd();
    EXPECT_GT(ui.events.size(), told) << "the outcome is told";
    return given;
  }

  void WaitForTheExportToEnd() { QTRY_VERIFY_WITH_TIMEOUT(frame.RunningExport() == nullptr, 300000); }

  std::string LastMessage() const { return ui.events.empty() ? std::string() : ui.events.back().text; }

  std::string file;
  std::string lastQuestion;                          // the question to replace files, as last asked
  std::map<fs::path, test::Bytes> writtenWhenAsked;  // every file under the folder while it was asked
};

struct FormatCase {
  const char* as;
  std::function<void(ExportDlg&)> choose;  // after "As" is chosen
  QStringList options;                     // what noxatool is given after FILE -o OUT
};

// Every "As", each with some of its own options, writes what noxatool
// writes when run directly with the arguments the dialog should give.
TEST_F(WindowExportTest, EveryFormatWritesTheBytesNoxatoolWrites) {
  Run(kIdNextFrame);
  ASSERT_EQ(state.currentFrame, 1);
  // clang-format off
  const FormatCase cases[] = {
      {"png", [](ExportDlg& d) { d.WhatChoice(ExportWhat::FrameOnShow)->click(); },
       {"--format", "png", "--frames", "1", "--name-width", "2"}},
      {"tga",
       [](ExportDlg& d) {
         d.WhatChoice(ExportWhat::AllFrames)->click();
         FieldOf<QSpinBox>(d, "name-width")->setValue(3);
       },
       {"--name-width", "3"}},
      {"png",
       [](ExportDlg& d) {
         QTest::keyClicks(d.FramesField(), "0,2");  // typing a list chooses it
         FieldOf<QLineEdit>(d, "transparent")->setText("magenta");
       },
       {"--format", "png", "--frames", "0,2", "--name-width", "2", "--transparent", "magenta"}},
      {"sheet-png",
       [](ExportDlg& d) {
         d.WhatChoice(ExportWhat::AllFrames)->click();
         FieldOf<QComboBox>(d, "json-format")->setCurrentText("aseprite");
         FieldOf<QSpinBox>(d, "fps")->setValue(8);
         FieldOf<QLineEdit>(d, "tag")->setText("walk=0-1; still=2");
       },
       {"--json-format", "aseprite", "--fps", "8", "--tag", "walk=0-1", "--tag", "still=2"}},
      {"sheet-webp",
       [](ExportDlg& d) {
         QTest::keyClicks(d.FramesField(), "1-2");
         FieldOf<QSpinBox>(d, "columns")->setValue(1);
       },
       {"--frames", "1-2", "--columns", "1"}},
      {"gif",
       [](ExportDlg& d) {
         FieldOf<QSpinBox>(d, "loop")->setValue(2);
         FieldOf<QCheckBox>(d, "dither")->setChecked(true);
       },
       {"--loop", "2", "--dither"}},
      {"gif", [](ExportDlg& d) { QTest::keyClicks(d.AnimationFramesField(), "2,0"); }, {"--frames", "2,0"}},
      {"webp",
       [](ExportDlg& d) {
         FieldOf<QSpinBox>(d, "fps")->setValue(5);
         FieldOf<QSpinBox>(d, "scale")->setValue(2);
       },
       {"--fps", "5", "--scale", "2"}},
  };
  // clang-format on
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const FormatCase& c = cases[i];
    SCOPED_TRACE(std::string(c.as) + " case " + std::to_string(i));
    const ExportTarget& target = ExportTargetKeyed(c.as);
    const std::string name = "case" + std::to_string(i);
    const auto out = [&](const char* side) {
      const fs::path folderOut = folder.Path() / side / name;
      return *target.extension ? folderOut / (std::string("set") + target.extension) : folderOut;
    };
    const QStringList given = Export([&](ExportDlg& dialog) {
      dialog.ChooseAs(c.as);
      c.choose(dialog);
      dialog.WhereField()->setText(Q(out("window")));
    });
    EXPECT_EQ(given, QStringList({target.command, QString::fromStdString(file), "-o", Q(out("window"))}) + c.options);
    EXPECT_EQ(ui.events.back().icon, noxa::MessageIcon::None) << LastMessage();
    // Replace and Insert then start where the pictures went.
    const fs::path pictures = *target.extension ? out("window").parent_path() : out("window") / "set.tgp" / "set";
    EXPECT_EQ(frame.Editing().DialogFolder().toStdString(), pictures.string());

    const test::ToolRun direct =
        test::RunTool(QStringList({target.command, QString::fromStdString(file), "-o", Q(out("direct"))}) + c.options);
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    const auto written = FilesUnder(folder.Path() / "window" / name);
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(written == FilesUnder(folder.Path() / "direct" / name)) << "other files or other bytes";
  }
}

// Edited since the last export, a file is kept when the user says No and
// replaced when Yes, for files in a folder and for one file alike.
TEST_F(WindowExportTest, AFileOfOtherBytesIsReplacedOnlyWhenTheUserSaysSo) {
  const struct {
    const char* as;
    fs::path edited;
  } cases[] = {
      {"png", folder.Path() / "out/set.tgp/set/01.png"},
      {"gif", folder.Path() / "out/set.gif"},
      {"sheet-png", folder.Path() / "out/set.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.as);
    const auto choose = [&](ExportDlg& dialog) {
      dialog.ChooseAs(c.as);
      dialog.WhereField()->setText(Q(*ExportTargetKeyed(c.as).extension ? c.edited : folder.Path() / "out"));
    };
    Export(choose);
    ASSERT_TRUE(fs::exists(c.edited)) << LastMessage();
    const test::Bytes exported = test::ReadAll(c.edited);
    test::Bytes edited = exported;
    edited.back() ^= 0xFF;
    std::ofstream(c.edited, std::ios::binary)
        .write(reinterpret_cast<const char*>(edited.data()), std::streamsize(edited.size()));

    Export(choose, false);
    EXPECT_EQ(test::ReadAll(c.edited), edited) << "kept when the user says no";
    EXPECT_NE(LastMessage().find("left as it was"), std::string::npos) << LastMessage();
    EXPECT_NE(LastMessage().find(c.edited.string()), std::string::npos) << LastMessage();
    Export(choose, true);
    EXPECT_EQ(test::ReadAll(c.edited), exported);
  }
}

// A set with changes not saved is exported as edited, nothing saved: the
// files are those noxatool writes from the set once saved, the list's
// Resource and the record naming the file on show.
TEST_F(WindowExportTest, AnEditedSetIsExportedAsNoxatoolExportsItSaved) {
  const test::Bytes before = test::ReadAll(file);
  Run(kIdDeleteFrames);  // frame 0: two frames left
  ASSERT_TRUE(frame.Editing().Session().Unsaved());
  const char* const targets[] = {"tga", "png", "sheet-png", "gif"};
  const auto out = [&](const char* side, const char* as) {
    const fs::path at = folder.Path() / side / as;
    return *ExportTargetKeyed(as).extension ? at / (std::string("set") + ExportTargetKeyed(as).extension) : at;
  };
  std::map<std::string, QStringList> given;
  for (const char* as : targets) {
    SCOPED_TRACE(as);
    given[as] = Export([&](ExportDlg& dialog) {
      dialog.ChooseAs(as);
      if (!ExportTargetKeyed(as).animation) dialog.WhatChoice(ExportWhat::AllFrames)->click();
      dialog.WhereField()->setText(Q(out("window", as)));
    });
    EXPECT_EQ(ui.events.back().icon, noxa::MessageIcon::None) << LastMessage();
  }
  EXPECT_EQ(test::ReadAll(file), before) << "exported, not saved";
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
  const std::string list = test::ReadText(folder.Path() / "window" / "tga" / "set.tgp" / "list.txt");
  EXPECT_EQ(list.substr(0, list.find("\nNum:")), "List file:\nResource:" + fs::absolute(file).string());
  EXPECT_NE(test::ReadText(folder.Path() / "window" / "tga" / "set.tgp" / "list.source.json").find("\"set.tgp\""),
            std::string::npos);

  Run(kIdSaveFrameSet);
  for (const char* as : targets) {
    SCOPED_TRACE(as);
    QStringList arguments = given[as];
    ASSERT_EQ(arguments.value(1), QString::fromStdString(file));
    arguments[3] = Q(out("direct", as));
    const test::ToolRun direct = test::RunTool(arguments);
    ASSERT_EQ(direct.exitCode, 0) << direct.err.toStdString();
    const auto written = FilesUnder(folder.Path() / "window" / as);
    EXPECT_FALSE(written.empty());
    EXPECT_TRUE(written == FilesUnder(folder.Path() / "direct" / as)) << "other files or other bytes";
  }
}

// What the dialog cannot foresee (a file where the folder should be),
// noxatool refuses in its own words, told as a problem.
TEST_F(WindowExportTest, NoxatoolsErrorsAreShownInItsWords) {
  folder.Write("plain", test::Bytes{1});
  const fs::path sheet = folder.Path() / "plain" / "set.png";
  Export([&](ExportDlg& dialog) {
    dialog.ChooseAs("sheet-png");
    dialog.WhereField()->setText(Q(sheet));
  });
  EXPECT_EQ(ui.events.back().icon, noxa::MessageIcon::Exclamation);
  EXPECT_NE(LastMessage().find(sheet.string()), std::string::npos) << LastMessage();
}

// A damaged file is exported as far as it reads: the outcome says where
// the files went, what is damaged and that the rest is black, not a failure.
TEST_F(WindowExportTest, ADamagedFileIsToldAsWrittenWithWhatIsBlack) {
  test::Bytes cut = test::MakeTgp({test::RawFrame(8, 8), test::RawFrame(8, 8)});
  cut.resize(60);
  Open(folder.Write("cut.tgp", cut));
  const fs::path out = folder.Path() / "damaged";
  Export([&](ExportDlg& dialog) {
    dialog.ChooseAs("png");
    dialog.WhereField()->setText(Q(out));
  });
  EXPECT_EQ(ui.events.back().icon, noxa::MessageIcon::None) << LastMessage();
  EXPECT_EQ(LastMessage().rfind("Written into " + (out / "cut.tgp").string() + ":\n", 0), 0u) << LastMessage();
  EXPECT_NE(LastMessage().find("cut.tgp: damaged: "), std::string::npos) << LastMessage();
  EXPECT_NE(LastMessage().find("is black in the files written"), std::string::npos) << LastMessage();
  EXPECT_TRUE(fs::exists(out / "cut.tgp" / "list.txt"));
  EXPECT_TRUE(fs::exists(out / "cut.tgp" / "list.source.json")) << "the record of the frames, for pack";
}

// A tag and a colour kept from an export of a longer file are dropped when
// the dialog opens on this one, each with a line under its field, and the
// export runs without them instead of failing after the dialog closed.
TEST_F(WindowExportTest, RememberedValuesThatDoNotFitAreDroppedBeforeTheRun) {
  const auto settings = OpenProgramSettings();
  settings->remove("Export");
  settings->setValue("Export/as", "sheet-png");
  settings->setValue("Export/what", "all-frames");
  settings->setValue("Export/sheet/tag", "a=0-9; b=10-19; still=2");
  settings->setValue("Export/sheet/transparent", "magneta");
  settings->sync();
  const fs::path sheet = folder.Path() / "kept" / "set.png";
  AnswerNextDialog<ExportDlg>([&](ExportDlg& dialog) {
    EXPECT_TRUE(dialog.OkButton()->isEnabled()) << dialog.Problem().toStdString();
    EXPECT_TRUE(dialog.NoteOf("tag").contains("a=0-9; b=10-19")) << dialog.NoteOf("tag").toStdString();
    EXPECT_TRUE(dialog.NoteOf("transparent").contains("magneta")) << dialog.NoteOf("transparent").toStdString();
    EXPECT_TRUE(dialog.findChild<QLabel*>("tag-note")->isVisibleTo(&dialog));
    dialog.WhereField()->setText(Q(sheet));
    dialog.OkButton()->click();
  });
  Run(kIdExport);
  WaitForTheExportToEnd();
  EXPECT_EQ(ui.events.back().icon, noxa::MessageIcon::None) << LastMessage();
  const test::Bytes map = test::ReadAll(folder.Path() / "kept" / "set.json");
  const std::string text(map.begin(), map.end());
  EXPECT_NE(text.find("still"), std::string::npos) << "the tag that fits stays";
  EXPECT_EQ(text.find("\"a\""), std::string::npos);
}

// A WebP sheet beside the PNG sheet of the same name would take its map:
// the question says so before anything is written, No leaves both files as
// they were, Yes writes the picture and its map together.
TEST_F(WindowExportTest, ASheetsPictureAndMapAreWrittenTogetherOrNotAtAll) {
  const fs::path png = folder.Path() / "sheets" / "big.png", webp = folder.Path() / "sheets" / "big.webp";
  const fs::path map = folder.Path() / "sheets" / "big.json";
  const auto as = [](const char* key, const fs::path& where) {
    return [key, where](ExportDlg& dialog) {
      dialog.ChooseAs(key);
      dialog.WhereField()->setText(Q(where));
    };
  };
  Export(as("sheet-png", png));
  const test::Bytes pngMap = test::ReadAll(map);

  Export(as("sheet-webp", webp), false);
  EXPECT_NE(lastQuestion.find(map.string() + " is the map of big.png, another sheet"), std::string::npos)
      << lastQuestion;
  EXPECT_NE(lastQuestion.find("Nothing of this export has been written yet"), std::string::npos) << lastQuestion;
  EXPECT_FALSE(writtenWhenAsked.contains(fs::relative(webp, folder.Path()))) << "asked before anything is written";
  EXPECT_FALSE(fs::exists(webp)) << "no picture without its map";
  EXPECT_EQ(test::ReadAll(map), pngMap);
  EXPECT_NE(LastMessage().find("Nothing written"), std::string::npos) << LastMessage();

  Export(as("sheet-webp", webp), true);
  EXPECT_TRUE(fs::exists(webp));
  const test::Bytes webpMap = test::ReadAll(map);
  EXPECT_NE(std::string(webpMap.begin(), webpMap.end()).find("big.webp"), std::string::npos);
}

// Cancelled once the progress box shows frames done, each command stops
// with nothing that looks whole: export keeps the frames it finished, each
// the bytes a whole export writes, and writes no list; anim and sheet leave
// nothing at all.
TEST_F(WindowExportTest, CancelHalfWayLeavesNoFileThatLooksWhole) {
  std::vector<test::FrameRecipe> frames;
  for (int i = 0; i < 300; ++i) frames.push_back(test::RawFrame(256, 256, i * 7));
  const std::string big = folder.Write("big.tgp", test::MakeTgp(frames));
  Open(big);
  const struct {
    const char* as;
    const char* where;  // under the case's folder
    std::function<void(ExportDlg&)> choose;
  } cases[] = {
      {"png", "", [](ExportDlg&) {}},
      {"gif", "big.gif", [](ExportDlg&) {}},
      // Each sheet of 16 frames is written before the next is drawn.
      {"sheet-webp", "big.webp", [](ExportDlg& d) { FieldOf<QSpinBox>(d, "max-size")->setValue(1024); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.as);
    const fs::path out = folder.Path() / "cut" / c.as;
    StartExport([&](ExportDlg& dialog) {
      dialog.ChooseAs(c.as);
      c.choose(dialog);
      dialog.WhereField()->setText(Q(out / c.where));
    });
    QPointer<WindowExport> run = frame.RunningExport();
    ASSERT_NE(run, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!run || (run->Progress()->maximum() == 300 && run->Progress()->value() >= 2), 120000);
    ASSERT_TRUE(run) << "ended before it could be cancelled: " << LastMessage();
    QPushButton* cancel = run->Progress()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    WaitForTheExportToEnd();
    EXPECT_NE(LastMessage().find("export was cancelled: interrupted"), std::string::npos) << LastMessage();

    const auto left = FilesUnder(out);
    if (*ExportTargetKeyed(c.as).extension) {
      EXPECT_TRUE(left.empty()) << left.size() << " files left, the first " << left.begin()->first;
      continue;
    }
    const fs::path whole = folder.Path() / "whole";
    ASSERT_EQ(
        test::RunTool({"export", QString::fromStdString(big), "-o", Q(whole), "--format", "png", "--name-width", "3"})
            .exitCode,
        0);
    const auto all = FilesUnder(whole);
    for (const auto& [path, bytes] : left) {
      EXPECT_EQ(path.extension(), ".png") << path << ": the list file comes only with every frame";
      ASSERT_TRUE(all.contains(path)) << path;
      EXPECT_TRUE(all.at(path) == bytes) << path;
    }
    EXPECT_LT(left.size(), 300u) << "cancelled before the end";
  }
}

ExportSubject Subject() { return {.file = "/games/fx/set.tgp", .frameCount = 3, .frameOnShow = 1}; }

// What, As and where, each command's fields and the list of frames are
// offered again next time, as far as the file on show has those frames.
TEST(ExportDlgChoices, ChoicesAreKeptForTheNextExport) {
  test::TempFolder folder;
  QSettings settings(Q(folder.Path() / "kept.ini"), QSettings::IniFormat);
  {
    ExportDlg first(Subject());
    first.RestoreChoices(settings);
    EXPECT_EQ(first.Arguments(),
              (QStringList{"export", "/games/fx/set.tgp", "-o", "/games/fx", "--format", "png", "--name-width", "2"}))
        << "nothing kept yet: all frames as PNG files beside the file, named to sort";
    first.ChooseAs("tga");
    FieldOf<QSpinBox>(first, "name-width")->setValue(3);
    first.ChooseAs("gif");
    FieldOf<QSpinBox>(first, "loop")->setValue(4);
    first.ChooseAs("sheet-webp");
    QTest::keyClicks(first.FramesField(), "1-2");
    FieldOf<QComboBox>(first, "json-format")->setCurrentText("hash");
    FieldOf<QLineEdit>(first, "tag")->setText("walk=0-1");
    first.WhereField()->setText("/sheets/set.webp");
    first.KeepChoices(settings);
  }
  ExportDlg next({.file = "/games/other/hero.taf", .frameCount = 8, .frameOnShow = 0});
  next.RestoreChoices(settings);
  EXPECT_EQ(next.What(), ExportWhat::FrameList);
  EXPECT_EQ(next.FramesField()->text(), "1-2") << "a list the file has is offered again";
  EXPECT_EQ(next.Problem(), "");
  EXPECT_EQ(next.Arguments(), (QStringList{"sheet", "/games/other/hero.taf", "-o", "/sheets/hero.webp", "--frames",
                                           "1-2", "--json-format", "hash", "--tag", "walk=0-1"}));
  next.ChooseAs("gif");
  EXPECT_EQ(next.Arguments(), (QStringList{"anim", "/games/other/hero.taf", "-o", "/sheets/hero.gif", "--loop", "4"}));
  next.ChooseAs("tga");
  EXPECT_EQ(next.Arguments().mid(2), (QStringList{"-o", "/games/fx", "--frames", "1-2", "--name-width", "3"}))
      << "a width the user chose stays";

  // A list the file on show does not have is dropped, said under it: the
  // dialog opens on all frames, ready to run.
  ExportDlg shorter({.file = "/games/other/two.tgp", .frameCount = 2, .frameOnShow = 0});
  shorter.RestoreChoices(settings);
  EXPECT_EQ(shorter.What(), ExportWhat::AllFrames);
  EXPECT_EQ(shorter.FramesField()->text(), "");
  EXPECT_TRUE(shorter.FramesNote()->isVisibleTo(&shorter));
  EXPECT_EQ(shorter.FramesNote()->text().toStdString(),
            "Dropped \"1-2\" of the last export: this file has 2 frames, numbered 0 to 1; 2 is not among them.");
  EXPECT_TRUE(shorter.OkButton()->isEnabled()) << shorter.Problem().toStdString();
}

// Choosing the animation chooses an animated format, and an animated
// format the animation; back on frames, the last choices of that side
// return. A field that does not fit the format is disabled.
TEST(ExportDlgChoices, TheAnimationGoesWithGifAndWebpAndFramesWithTheRest) {
  ExportDlg dialog(Subject());
  dialog.WhatChoice(ExportWhat::FrameOnShow)->click();
  dialog.ChooseAs("sheet-png");
  EXPECT_TRUE(dialog.WhereField()->text().endsWith("/set.png"));
  dialog.WhatChoice(ExportWhat::Animation)->click();
  EXPECT_STREQ(dialog.Target().key, "gif");
  EXPECT_TRUE(dialog.WhereField()->text().endsWith("/set.gif")) << "the name follows the format";
  dialog.ChooseAs("webp");
  EXPECT_FALSE(dialog.Field("dither")->isEnabled()) << "WebP keeps every colour";
  dialog.ChooseAs("png");
  EXPECT_EQ(dialog.What(), ExportWhat::FrameOnShow);
  EXPECT_EQ(dialog.WhereField()->text(), "/games/fx") << "files go into a folder";
  dialog.ChooseAs("webp");
  EXPECT_EQ(dialog.What(), ExportWhat::Animation);
  EXPECT_TRUE(dialog.WhereField()->text().endsWith("/set.webp"));
  dialog.WhatChoice(ExportWhat::AllFrames)->click();
  EXPECT_STREQ(dialog.Target().key, "png");
  dialog.ChooseAs("tga");
  EXPECT_FALSE(dialog.Field("transparent")->isEnabled()) << "TGA files hold no alpha";
  EXPECT_EQ(dialog.Arguments().mid(2), (QStringList{"-o", "/games/fx", "--name-width", "2"}));
}

// Every option row of each command that the window does not answer itself
// has a field, so an option noxatool gains appears with no change here.
TEST(ExportDlgChoices, EveryOptionRowHasAFieldUnlessTheWindowAnswersIt) {
  ExportDlg dialog(Subject());
  for (const ExportTarget& target : ExportTargets()) {
    dialog.ChooseAs(target.key);
    for (const noxa::tool::OptionRow& row : target.options) {
      EXPECT_EQ(dialog.Field(row.name) != nullptr, !AnsweredByTheWindow(row)) << target.key << " --" << row.name;
    }
  }
}

// The list is read as noxatool reads it, and a list the file cannot give
// is refused before anything runs, in words that say why.
TEST(ExportDlgChoices, AFrameListIsCheckedBeforeAnythingRuns) {
  const struct {
    const char* typed;
    const char* problem;  // "" for none
  } cases[] = {
      {"0-2", ""},
      {" 2,0 ", ""},
      {"", "Type the frames to export"},
      {"0-9,x", "\"0-9,x\" is not a list of frames"},
      {"2-1", "is not a list of frames"},
      {"1,5-7,9", "This file has 3 frames, numbered 0 to 2; 5-7,9 is not among them."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ExportDlg dialog(Subject());
    dialog.WhatChoice(ExportWhat::FrameList)->click();
    dialog.FramesField()->setText(c.typed);
    EXPECT_NE(dialog.Problem().indexOf(c.problem), -1) << dialog.Problem().toStdString();
    EXPECT_EQ(dialog.Problem().isEmpty(), *c.problem == '\0') << dialog.Problem().toStdString();
    EXPECT_EQ(dialog.OkButton()->isEnabled(), *c.problem == '\0');
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, *c.problem == '\0');
  }
  ExportDlg dialog(Subject());
  dialog.ChooseAs("gif");
  dialog.WhereField()->setText("/out/set.png");
  EXPECT_EQ(dialog.Problem(), "The file's name must end in .gif for Animated GIF.");
}

}  // namespace
