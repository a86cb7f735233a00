// A file named from outside the program (command line, recent-file list, a
// drop) is opened with the steps of Open after its dialog: the same states,
// messages and repaints, file for file, and the same result.

#include "core/viewer/viewer_commands_fixture.h"

namespace noxa::test {
namespace {

struct Outcome {
  bool opened;
  PaintView view;
  std::string fileInfo, path, name, extension;
  std::vector<std::string> messages;
  int repaints;
  bool backgroundMade;
};

Outcome OutcomeOf(const Viewer& v, bool opened) {
  return {opened,           PaintViewOf(v.state), v.state.fileInfoText,
          v.state.filePath, v.state.fileName,     v.state.fileExt,
          v.ui.Messages(),  v.ui.Repaints(),      v.state.backgroundSurface != nullptr};
}

void ExpectSame(const Outcome& have, const Outcome& want) {
  EXPECT_EQ(have.opened, want.opened);
  EXPECT_EQ(have.view, want.view);
  EXPECT_EQ(have.fileInfo, want.fileInfo);
  EXPECT_EQ(have.path, want.path);
  EXPECT_EQ(have.name, want.name);
  EXPECT_EQ(have.extension, want.extension);
  EXPECT_EQ(have.messages, want.messages);
  EXPECT_EQ(have.repaints, want.repaints);
  EXPECT_EQ(have.backgroundMade, want.backgroundMade);
}

TEST(OpenWithoutDialog, EndsAsOpenEndsAfterItsDialog) {
  // clang-format off
  struct Case {
    const char* name;
    Bytes bytes;  // empty: no such file
    bool wantOpened;
  } cases[] = {
      {"set.tgp", MakeTgp({RawFrame(3, 2), RawFrame(2, 2)}), true},
      {"picture.tbf", MakeTbf(RawFrame(4, 3)), true},
      {"walk.taf", MakeTaf(16, {RawFrame(2, 5)}), true},
      {"letters.tgp", {'T', 'G', 'P', 0, 1, 2, 3, 4}, true},  // readable, shown as nothing
      {"huge.tbf", MakeTbf(HugeFrame()), true},                // its allocation message
      {"gone.tgp", {}, false},                                 // "Error!Can`t open file:gone"
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Viewer withDialog, withoutDialog;
    const std::string path =
        c.bytes.empty() ? (withDialog.folder.Path() / c.name).string() : withDialog.folder.Write(c.name, c.bytes);
    // Both start from a frame set on show, so what the open replaces shows too.
    for (Viewer* v : {&withDialog, &withoutDialog}) {
      v->Open("before.tgp", MakeTgp({RawFrame(5, 5)}));
      v->ui.Clear();
    }
    withDialog.ui.openAnswers.push_back(ChooseFile(path));
    const bool openedWithDialog = OnFileOpen(withDialog.state, withDialog.ui);
    const bool openedWithout = OpenFileWithoutDialog(withoutDialog.state, withoutDialog.ui, ChooseFile(path));
    EXPECT_EQ(openedWithout, c.wantOpened);
    ExpectSame(OutcomeOf(withoutDialog, openedWithout), OutcomeOf(withDialog, openedWithDialog));
    std::vector<Kind> afterDialog = withDialog.Kinds();
    ASSERT_FALSE(afterDialog.empty());
    afterDialog.erase(afterDialog.begin());
    EXPECT_EQ(withoutDialog.Kinds(), afterDialog) << "messages and repaints in the same order";
  }
}

TEST(OpenWithoutDialog, PreparesTheBackgroundAsOpenDoes) {
  Viewer v;
  v.state.backgroundSurface.reset();
  OpenFileWithoutDialog(v.state, v.ui, ChooseFile(v.folder.Write("a.tbf", MakeTbf(RawFrame(2, 2)))));
  EXPECT_NE(v.state.backgroundSurface, nullptr);
  EXPECT_EQ(v.state.fileOpen, 1);
}

TEST(OpenCommand, SaysWhetherAFileWasOpened) {
  Viewer v;
  EXPECT_FALSE(OnFileOpen(v.state, v.ui)) << "cancelled";
  v.ui.openAnswers.push_back(ChooseFile((v.folder.Path() / "gone.tbf").string()));
  EXPECT_FALSE(OnFileOpen(v.state, v.ui)) << "cannot be opened";
  v.ui.openAnswers.push_back(ChooseFile(v.folder.Write("a.tbf", MakeTbf(RawFrame(2, 2)))));
  EXPECT_TRUE(OnFileOpen(v.state, v.ui));
}

}  // namespace
}  // namespace noxa::test
