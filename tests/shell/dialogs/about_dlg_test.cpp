// The About box: caption, texts, pictures, and the ways it closes.

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/dialogs/about_dlg.h"
#include "app/dialogs/dialog_units.h"

namespace {

// Pictures are counted as labels with a pixmap and texts as labels with text: three pictures and
// two texts, the second a three-line notice whose middle line is empty.
TEST(AboutDlg, ShowsCaptionTextsAndThreePictures) {
  CAboutDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Noxa v1.005"));
  QStringList texts;
  int pictures = 0;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) ++pictures;
    if (!label->text().isEmpty()) texts.append(label->text());
  }
  EXPECT_EQ(pictures, 3);
  ASSERT_EQ(texts.size(), 2);
  const QStringList lines = texts[0].split('\n');
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("Noxa ver 1.005"));
  EXPECT_EQ(lines[1], QStringLiteral("{TGP ,TBF,TAF 8bit,TAF 16 bit} Viewer."));
  const QStringList notice = texts[1].split('\n');
  ASSERT_EQ(notice.size(), 3);
  EXPECT_TRUE(notice[1].isEmpty());
  EXPECT_TRUE(notice[0].startsWith(' ') && notice[2].startsWith(' '));
  EXPECT_EQ(dialog.findChildren<QGroupBox*>().size(), 1);
  const auto base = noxa::shell::BaseUnitsOf(dialog.font());
  // The expected size is 235 by 103 dialog units, scaled by the base units of the dialog's own
  // font.
  EXPECT_EQ(dialog.size(), noxa::shell::DialogUnitsToPixels(QSize(235, 103), base));
}

TEST(AboutDlg, OkEnterAndEscapeCloseIt) {
  // Each press gets a fresh dialog, shown and waited on until active, and must leave it hidden.
  const auto closeWith = [](auto press) {
    CAboutDlg dialog;
    dialog.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    press(dialog);
    return dialog.isVisible();
  };
  EXPECT_FALSE(closeWith([](CAboutDlg& d) { QTest::mouseClick(d.OkButton(), Qt::LeftButton); }));
  EXPECT_FALSE(closeWith([](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }));
  EXPECT_FALSE(closeWith([](CAboutDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }));
}

}  // namespace
