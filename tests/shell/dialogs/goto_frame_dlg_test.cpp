// The Go to frame dialog driven with keys: opening, the change check and its
// clamp, failed reads, and the value handed back whichever way it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/dialog_units.h"
#include "app/dialogs/goto_frame_dlg.h"
#include "shell/shell_test_support.h"

namespace {

using noxa::MessageIcon;

// The dialog reports its messages through ui, which hands them to log, so tests read what it
// showed from log.messages.
class GotoFrameDlgTest : public ::testing::Test {
 protected:
  // The fields are set before show so the dialog fills its edit fields from them.
  void Open(int currentFrame, int lastFrame) {
    dialog.m_currentFrame = currentFrame;
    dialog.m_lastFrame = lastFrame;
    dialog.setModal(true);  // as DoModal runs it: its messages are its own
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  QLineEdit& Current() { return *dialog.CurrentFrameField(); }
  // Types over the whole text of field 1001, as after selecting it.
  void TypeOver(const QString& keys) {
    Current().setFocus();
    Current().selectAll();
    QTest::keyClicks(&Current(), keys);
  }

  // Records each message box's text, caption, icon and owner.
  noxa::testing::MessageLog log;
  noxa::QtUserInterface ui{nullptr, log.Dialogs()};
  CGotoFrameDlg dialog{ui};
};

// Tab order runs from OK to the last-frame field to the current-frame field and back to OK; Return
// then accepts and keeps 2.
TEST_F(GotoFrameDlgTest, OpensWithBothNumbersAndOkFocused) {
  Open(2, 4);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Go to frame..."));
  EXPECT_EQ(dialog.LastFrameField()->text(), QStringLiteral("4"));
  EXPECT_EQ(Current().text(), QStringLiteral("2"));
  EXPECT_TRUE(dialog.LastFrameField()->isReadOnly());
  EXPECT_TRUE(dialog.OkButton()->hasFocus());
  EXPECT_TRUE(dialog.OkButton()->isDefault());
  EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1);  // no Cancel button
  QTest::keyClick(dialog.OkButton(), Qt::Key_Tab);
  EXPECT_TRUE(dialog.LastFrameField()->hasFocus());
  QTest::keyClick(dialog.LastFrameField(), Qt::Key_Tab);
  EXPECT_TRUE(Current().hasFocus());
  QTest::keyClick(&Current(), Qt::Key_Tab);
  EXPECT_TRUE(dialog.OkButton()->hasFocus());
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_currentFrame, 2);
  EXPECT_TRUE(log.messages.empty());
}

// Typing 9 with last frame 4 puts up a warning owned by the dialog, rewrites the field to 4, and
// OK hands back 4.
TEST_F(GotoFrameDlgTest, NumberAboveTheLastFrameIsWarnedAboutAndClamped) {
  Open(2, 4);
  TypeOver(QStringLiteral("9"));
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, QStringLiteral("Very large current frame!"));
  EXPECT_EQ(log.messages[0].caption, QStringLiteral("WARNING"));
  EXPECT_EQ(log.messages[0].icon, MessageIcon::None);
  EXPECT_EQ(log.messages[0].owner, &dialog);
  EXPECT_EQ(Current().text(), QStringLiteral("4"));
  EXPECT_EQ(dialog.LastFrameField()->text(), QStringLiteral("4"));
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_currentFrame, 4);
}

// The text reads as 2147483647 and is then clamped to the last frame, 7.
TEST_F(GotoFrameDlgTest, HugeNumberSaturatesThenIsClamped) {
  Open(0, 7);
  TypeOver(QStringLiteral("99999999999"));
  EXPECT_EQ(Current().text(), QStringLiteral("7"));
  EXPECT_EQ(dialog.m_currentFrame, 7);
}

// The number is taken as the field changes, so Escape still leaves 3 in m_currentFrame.
TEST_F(GotoFrameDlgTest, EscapeKeepsTheNumberTyped) {
  Open(2, 4);
  TypeOver(QStringLiteral("3"));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.m_currentFrame, 3);
  EXPECT_TRUE(log.messages.empty());
}

// Pasting sets the whole text at once; typed key by key, a lone "-" would be read first, and that
// text is refused. Only numbers above the last frame are clamped, so -3 passes.
TEST_F(GotoFrameDlgTest, NegativeNumberPastedInOnePiecePassesUnchanged) {
  Open(2, 4);
  QApplication::clipboard()->setText(QStringLiteral("-3"));
  Current().setFocus();
  Current().selectAll();
  QTest::keyClick(&Current(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Current().text(), QStringLiteral("-3"));
  EXPECT_TRUE(log.messages.empty());
  dialog.reject();
  EXPECT_EQ(dialog.m_currentFrame, -3);
}

// The "1" is read as 1, then "1a" is refused with the field focused and selected, so
// m_currentFrame keeps 1.
TEST_F(GotoFrameDlgTest, TextThatIsNoIntegerIsRefusedWithTheFieldSelected) {
  Open(2, 4);
  TypeOver(QStringLiteral("1a"));
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(log.messages[0].text, QStringLiteral("Please enter an integer."));
  EXPECT_EQ(log.messages[0].caption, QStringLiteral("NOXA"));
  EXPECT_EQ(log.messages[0].icon, MessageIcon::Exclamation);
  EXPECT_TRUE(Current().hasFocus());
  EXPECT_EQ(Current().selectedText(), QStringLiteral("1a"));
  EXPECT_EQ(dialog.m_currentFrame, 1);  // the last number read, from "1"

  QTest::keyClick(&Current(), Qt::Key_Delete);  // the field emptied: refused again
  EXPECT_EQ(log.messages.size(), 2u);
  EXPECT_EQ(dialog.m_currentFrame, 1);

  // OK with text that cannot be read warns a third time and leaves the dialog open with the field
  // focused.
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(log.messages.size(), 3u);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(Current().hasFocus());
}

// With last frame -1, any number from 0 up is above it and is clamped to -1 with a warning.
TEST_F(GotoFrameDlgTest, NoFramesMeansEveryNumberFromZeroIsClampedToMinusOne) {
  Open(0, -1);
  EXPECT_EQ(dialog.LastFrameField()->text(), QStringLiteral("-1"));
  TypeOver(QStringLiteral("0"));
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_EQ(Current().text(), QStringLiteral("-1"));
  EXPECT_EQ(dialog.m_currentFrame, -1);
}

// OK without any change hands back 5 although it exceeds last frame -1, since the check runs only
// when the field changes.
TEST_F(GotoFrameDlgTest, OkAtOnceHandsBackTheCallersValueEvenOutOfRange) {
  Open(5, -1);
  QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.m_currentFrame, 5);
  EXPECT_TRUE(log.messages.empty());
}

TEST_F(GotoFrameDlgTest, SizesFollowTheTemplateInDialogUnits) {
  const auto base = noxa::shell::BaseUnitsOf(dialog.font());
  EXPECT_EQ(dialog.size(), noxa::shell::DialogUnitsToPixels(QSize(223, 41), base));
  EXPECT_EQ(dialog.OkButton()->geometry(), noxa::shell::DialogUnitsToPixels(QRect(166, 7, 50, 14), base));
  EXPECT_EQ(Current().geometry(), noxa::shell::DialogUnitsToPixels(QRect(117, 7, 40, 14), base));
}

// Width scales by base width / 4 and height by base height / 8, rounded: 223 * 6 / 4 = 334.5 gives
// 335, 41 * 13 / 8 = 66.625 gives 67, and the rectangle 4, 8, 8, 16 becomes 6, 13, 12, 26.
TEST(DialogUnits, ScaleByQuarterWidthAndEighthHeight) {
  const noxa::shell::DialogBaseUnits base{6, 13};
  EXPECT_EQ(noxa::shell::DialogUnitsToPixels(QSize(223, 41), base), QSize(335, 67));
  EXPECT_EQ(noxa::shell::DialogUnitsToPixels(QRect(4, 8, 8, 16), base), QRect(6, 13, 12, 26));
}

}  // namespace
