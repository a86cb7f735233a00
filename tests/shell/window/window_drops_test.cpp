// Files dropped on the window, offscreen: a frame set opens by its
// signature, pictures go into the set on show (on the view: over the frame
// on show and after it; on an overview picture: over that frame and after
// it; between pictures: inserted there), one change a drop; anything else,
// or a picture with no set on show, changes nothing and says so in the
// message pane.

#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>

#include "app/docks/frame_overview.h"
#include "app/docks/frame_overview_model.h"
#include "app/docks/overview_list_view.h"
#include "app/window/status_panes.h"
#include "format/decoding/pixel_convert.h"
#include "format/tga/tga_header.h"
#include "image_files/webp_still.h"
#include "shell/shown_window.h"
#include "viewer/viewer_commands.h"

namespace {

using namespace noxa::shell;
using noxa::test::Bytes;
using noxa::test::FlatFrame;
using noxa::test::FrameRecipe;
using noxa::testing::ColourOfWord;

constexpr int kFirstWord = 0x0841;  // frame i of the set holds word kFirstWord + i everywhere
constexpr int kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F;
constexpr const char* kIdle = "What are you wating for...";

// A picture of one colour, width x height, as the RGBA bytes a writer takes.
noxa::Picture Flat(int width, int height, QRgb colour) {
  noxa::Picture picture{noxa::PixelFormat::Rgba32, width, height, {}};
  for (int i = 0; i < width * height; ++i) {
    picture.bytes.insert(picture.bytes.end(),
                         {std::uint8_t(qRed(colour)), std::uint8_t(qGreen(colour)), std::uint8_t(qBlue(colour)), 255});
  }
  return picture;
}

Bytes TgaOf(const noxa::Picture& picture) {
  const noxa::TgaHeader header = noxa::MakeTgaHeader(picture.width, picture.height);
  Bytes out(header.begin(), header.end());
  for (std::size_t i = 0; i < picture.bytes.size(); i += 4) {
    out.insert(out.end(), {picture.bytes[i + 2], picture.bytes[i + 1], picture.bytes[i]});
  }
  return out;
}

class WindowDropsTest : public noxa::testing::ShownWindowTest {
 protected:
  void SetUp() override { ShowWindow(800, 560, true); }

  void OpenWalk() {
    std::vector<FrameRecipe> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(FlatFrame(6, 4, kFirstWord + i));
    Open(folder.Write("walk.tgp", noxa::test::MakeTgp(frames)));
    ASSERT_EQ(state.frames.numFrames, 5);
  }
  QString Png(const std::string& name, int width, int height, QRgb colour) {
    const QString path = QString::fromStdString((folder.Path() / name).string());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
  QString File(const std::string& name, const Bytes& bytes) {
    return QString::fromStdString(folder.Write(name, bytes));
  }

  // As a drag does: entered, then dropped, on `target` at `at`.
  void Drop(QWidget* target, QPoint at, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
  }
  // Over the middle of the view: Qt hands the drag on to the window, which
  // takes what its view does not.
  void DropOnView(const QStringList& paths) { Drop(frame.View(), frame.View()->rect().center(), paths); }
  void ShowOverview() {
    Run(kIdViewFrameOverview);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List()));
  }
  OverviewListView& List() { return frame.Overview()->List(); }
  QRect Cell(int row) { return List().visualRect(frame.Overview()->Model().index(row)); }
  // Every row's picture is there, which gives the rows their width.
  void WaitForPictures() {
    FrameOverviewModel& model = frame.Overview()->Model();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row).data(Qt::DecorationRole).isNull()) return false;
          }
          return true;
        },
        20000));
  }
  void DropOnOverview(std::function<QPoint()> at, const QStringList& paths) {
    WaitForPictures();
    Drop(List().viewport(), at(), paths);
  }

  // The colour of each frame of the set on show.
  std::vector<QRgb> FrameColours() {
    std::vector<QRgb> colours;
    const int shown = state.currentFrame;
    for (int i = 0; i < state.frames.numFrames; ++i) {
      noxa::ShowFrameNumber(state, ui, i);
      colours.push_back(Decoded(0, 0));
    }
    noxa::ShowFrameNumber(state, ui, shown);
    return colours;
  }
  static std::vector<QRgb> Words(std::initializer_list<int> words) {
    std::vector<QRgb> colours;
    for (int word : words) colours.push_back(ColourOfWord(word < 16 ? kFirstWord + word : word));
    return colours;
  }
  QString Message() { return frame.Panes().MessageText(); }
  // Undo takes the whole drop back in one step.
  void ExpectOneUndoStep() {
    Run(kIdUndo);
    EXPECT_EQ(FrameColours(), Words({0, 1, 2, 3, 4}));
    EXPECT_FALSE(frame.Editing().Session().Set()->CanUndo());
    EXPECT_FALSE(frame.Editing().Session().Unsaved());
  }
};

// PNG, TGA and WebP are told by their bytes, not their names: the TGA has no
// signature and its reader takes it; the TGA and the WebP are named .png.
TEST_F(WindowDropsTest, PicturesDroppedOnTheViewReplaceTheFrameOnShowAndFollowIt) {
  OpenWalk();
  noxa::ShowFrameNumber(state, ui, 2);
  const QString red = Png("red.png", 6, 4, qRgb(255, 0, 0));
  const QString green = File("green.png", TgaOf(Flat(6, 4, qRgb(0, 255, 0))));
  const QString blue = File("blue.png", noxa::image_files::EncodeLosslessWebp(Flat(6, 4, qRgb(0, 0, 255))));

  DropOnView({red});
  EXPECT_EQ(FrameColours(), Words({0, 1, kRed, 3, 4}));
  EXPECT_EQ(state.currentFrame, 2);
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(), QStringLiteral("&Undo Replace frame 2\tCtrl+Z"));
  EXPECT_TRUE(frame.windowTitle().startsWith(QLatin1Char('*')));
  ExpectOneUndoStep();

  DropOnView({red, green, blue});
  EXPECT_EQ(FrameColours(), Words({0, 1, kRed, kGreen, kBlue, 3, 4}));
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(),
            QStringLiteral("&Undo Replace frame 2 and insert 2 frames after it\tCtrl+Z"));
  ExpectOneUndoStep();
  EXPECT_TRUE(ui.Messages().empty());
}

// On a picture the first file replaces that frame and the rest follow it;
// between pictures (near a picture's edge, or in the margin beside it)
// every file is inserted there. What a drop made is selected.
TEST_F(WindowDropsTest, PicturesDroppedOnTheOverviewGoOnAFrameOrBetweenFrames) {
  OpenWalk();
  ShowOverview();
  const QString red = Png("red.png", 6, 4, qRgb(255, 0, 0));
  const QString green = Png("green.png", 6, 4, qRgb(0, 255, 0));
  const auto middleOf = [&](int row) { return Cell(row).center(); };
  const auto rightEdgeOf = [&](int row) { return QPoint(Cell(row).right() - 1, Cell(row).center().y()); };

  DropOnOverview([&] { return middleOf(1); }, {red});
  EXPECT_EQ(FrameColours(), Words({0, kRed, 2, 3, 4}));
  EXPECT_EQ(frame.Overview()->SelectedFrames(), (std::vector<int>{1}));
  ExpectOneUndoStep();

  DropOnOverview([&] { return middleOf(3); }, {red, green});
  EXPECT_EQ(FrameColours(), Words({0, 1, 2, kRed, kGreen, 4}));
  EXPECT_EQ(frame.Overview()->SelectedFrames(), (std::vector<int>{3, 4}));
  ExpectOneUndoStep();

  DropOnOverview([&] { return rightEdgeOf(3); }, {red, green});
  EXPECT_EQ(FrameColours(), Words({0, 1, 2, 3, kRed, kGreen, 4}));
  EXPECT_EQ(frame.Overview()->SelectedFrames(), (std::vector<int>{4, 5}));
  EXPECT_EQ(frame.CommandAction(kIdUndo)->text(), QStringLiteral("&Undo Insert 2 frames before frame 4\tCtrl+Z"));
  ExpectOneUndoStep();
}

// While files are dragged over the overview, the picture they would replace
// is framed, or a bar stands where they would be inserted.
TEST_F(WindowDropsTest, TheOverviewMarksWhereADragWouldDrop) {
  OpenWalk();
  ShowOverview();
  WaitForPictures();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Png("red.png", 6, 4, qRgb(255, 0, 0)))});
  const QColor mark = List().palette().color(QPalette::Highlight);
  const auto shown = [&](QPoint at) { return QColor(List().viewport()->grab().toImage().pixel(at)); };
  const auto dragTo = [&](QPoint at) {
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(List().viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
  };
  QDragEnterEvent enter(Cell(1).center(), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(List().viewport(), &enter);
  // Frame 1's picture (60 x 40 in its square) leaves the square's top rows clear for the frame.
  const int left = Cell(1).left() + (Cell(1).width() - 64) / 2;
  const QPoint frameSide(left + 1, Cell(1).top() + 4);
  const QPoint bar(Cell(2).left() - 6, Cell(2).top() + 32);
  EXPECT_NE(shown(frameSide), mark);
  dragTo(Cell(1).center());
  EXPECT_EQ(shown(frameSide), mark);
  EXPECT_NE(shown(bar), mark);
  dragTo(QPoint(Cell(1).right() - 1, Cell(1).center().y()));
  EXPECT_EQ(shown(bar), mark) << "before frame 2";
  EXPECT_NE(shown(frameSide), mark);
  QDragLeaveEvent leave;
  QApplication::sendEvent(List().viewport(), &leave);
  EXPECT_NE(shown(bar), mark);
}

// A frame set opens through the application as Open opens it, whatever its
// name; a picture named as a frame set is a picture.
TEST_F(WindowDropsTest, AFrameSetOpensByItsSignatureAndAPictureByItsOwn) {
  OpenWalk();
  QSignalSpy opened(&frame, &CMainFrame::fileDropped);
  const QString set = File("frames.png", noxa::test::MakeTgp({FlatFrame(2, 2, kRed)}));
  DropOnView({set, Png("ignored.png", 6, 4, qRgb(0, 255, 0))});
  ASSERT_EQ(opened.count(), 1);
  EXPECT_EQ(opened.front().front().toString(), set);
  EXPECT_FALSE(frame.Editing().Session().Active()) << "the files after it are not read into the set";

  DropOnView({Png("picture.tgp", 6, 4, qRgb(0, 0, 255))});
  EXPECT_EQ(opened.count(), 1);
  EXPECT_EQ(FrameColours(), Words({kBlue, 1, 2, 3, 4}));
}

// Nothing changes, no box is shown, nothing is opened: the message pane
// says why, until the next command.
TEST_F(WindowDropsTest, WhatCannotBeTakenChangesNothingAndSaysSo) {
  QSignalSpy opened(&frame, &CMainFrame::fileDropped);
  const QString picture = Png("red.png", 6, 4, qRgb(255, 0, 0));
  DropOnView({picture});
  EXPECT_EQ(Message(), QStringLiteral("No frame set is on show to take red.png; nothing changed."));

  OpenWalk();
  ui.Clear();
  const QString notes = File("notes.txt", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  const QString fakePng = File("fake.png", Bytes(64, 7));
  Bytes brokenPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  const QString broken = File("broken.png", brokenPng);
  const struct {
    QStringList paths;
    const char* line;
  } cases[] = {
      {{notes}, "notes.txt is neither a TBF, TGP or TAF file nor a PNG, WebP or TGA picture; nothing changed."},
      {{picture, fakePng},
       "fake.png is neither a TBF, TGP or TAF file nor a PNG, WebP or TGA picture; nothing changed."},
      {{QString::fromStdString(folder.Path().string())}, "is a folder, not a file; nothing changed."},
      {{picture, File("second.tgp", noxa::test::MakeTgp({FlatFrame(2, 2, kRed)}))},
       "second.tgp is a TBF, TGP or TAF file dropped among pictures: drop it alone to open it; nothing changed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    DropOnView(c.paths);
    EXPECT_TRUE(Message().endsWith(QString::fromLatin1(c.line))) << Message().toStdString();
    EXPECT_FALSE(frame.Editing().Session().Unsaved());
    EXPECT_EQ(state.frames.numFrames, 5);
  }
  DropOnView({broken});
  EXPECT_TRUE(Message().startsWith(QStringLiteral("broken.png: not a PNG picture that can be read")))
      << Message().toStdString();
  EXPECT_EQ(opened.count(), 0);
  EXPECT_TRUE(ui.events.empty()) << "no box";
  Run(kIdNextFrame);
  EXPECT_EQ(Message(), QString::fromLatin1(kIdle));
}

// A drop is one change or none: colours declined for its last picture take
// back the replacement made for its first.
TEST_F(WindowDropsTest, ADropDeclinedPartWayChangesNothing) {
  noxa::Palette palette{};
  palette[3] = 63;  // entry 1 red; the palette has no blue
  const FrameRecipe entryTwo{0, 6, 4, {24, 2}};
  Open(folder.Write("gem.taf", noxa::test::MakeTaf(noxa::kVideo8, {entryTwo, entryTwo}, &palette)));
  int asked = 0;
  frame.Editing().SetPrompts({.askNearest = [&](QWidget*, const QString&) {
    ++asked;
    return false;
  }});
  DropOnView({Png("red.png", 3, 2, qRgb(252, 0, 0)), Png("blue.png", 6, 4, qRgb(0, 0, 255))});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(state.frames.numFrames, 2);
  EXPECT_EQ(state.width, 6) << "the first frame as it was";
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
  EXPECT_FALSE(frame.Editing().Session().Set()->CanUndo());
  EXPECT_EQ(Message(), QString::fromLatin1(kIdle)) << "nothing said of a replacement taken back";
}

// A TBF holds one picture: one dropped replaces it, several are refused.
TEST_F(WindowDropsTest, ATbfTakesOnePicture) {
  Open(folder.Write("one.tbf", noxa::test::MakeTbf(FlatFrame(6, 4, kFirstWord))));
  const QString red = Png("red.png", 6, 4, qRgb(255, 0, 0));
  DropOnView({red, Png("green.png", 6, 4, qRgb(0, 255, 0))});
  EXPECT_EQ(Message(), QStringLiteral("A TBF file holds one picture: drop one on the view; nothing changed."));
  EXPECT_FALSE(frame.Editing().Session().Unsaved());
  DropOnView({red});
  EXPECT_EQ(Decoded(0, 0), ColourOfWord(kRed));
  EXPECT_TRUE(frame.Editing().Session().Unsaved());
}

// A picture of another size is taken and said; Undo gives the frame its
// size back. The overview draws the smaller frame smaller.
TEST_F(WindowDropsTest, APictureOfAnotherSizeIsTakenAndSaid) {
  OpenWalk();
  ShowOverview();
  noxa::ShowFrameNumber(state, ui, 3);
  DropOnView({Png("small.png", 3, 2, qRgb(255, 0, 0))});
  EXPECT_EQ(Message(), QStringLiteral("frame 3 becomes 3 x 2 (was 6 x 4)"));
  EXPECT_EQ(state.width, 3);
  EXPECT_EQ(state.height, 2);
  FrameOverviewModel& model = frame.Overview()->Model();
  const auto drawnWidth = [&](int row) {
    const QImage picture = model.index(row).data(Qt::DecorationRole).value<QImage>();
    int width = 0;
    for (int x = 0; x < picture.width(); ++x) width += qAlpha(picture.pixel(x, picture.height() / 2)) != 0;
    return width;
  };
  // The longest side, 6, goes 10 times into 64: 60 pixels for frame 0, 30 for frame 3.
  EXPECT_TRUE(QTest::qWaitFor([&] { return drawnWidth(0) == 60 && drawnWidth(3) == 30; }, 20000))
      << drawnWidth(0) << " " << drawnWidth(3);

  Run(kIdUndo);
  EXPECT_EQ(state.width, 6);
  EXPECT_EQ(state.height, 4);
  EXPECT_EQ(Message(), QString::fromLatin1(kIdle)) << "the next command ends the line";
}

}  // namespace
