/*
 * Builds the About box by hand. Each widget is placed at a fixed rectangle given in dialog units,
 * and DialogUnitsToPixels turns these into pixels using base units measured from the dialog's
 * font, so the whole box scales with that font. Every widget is parented to the dialog, which owns
 * and deletes it.
 */
#include "app/dialogs/about_dlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/dialogs/dialog_units.h"
#include "app/window/app_icons.h"

namespace {

using noxa::shell::DialogBaseUnits;
using noxa::shell::DialogUnitsToPixels;

constexpr const char* kAboutLines =
    "Noxa ver 1.005\n"
    "{TGP ,TBF,TAF 8bit,TAF 16 bit} Viewer.\n"
    "Tried on the files of the original games.\n"
    "Made by the Noxa developers.";

constexpr const char* kNotice =
    "   (C) 2024 Noxa team\n"
    "\n"
    "   Free to use and share.";

QLabel* MakeIcon(QWidget* parent, const QPixmap& pixmap, const QRect& units, const DialogBaseUnits& base,
                 Qt::Alignment alignment) {
  auto* icon = new QLabel(parent);
  icon->setPixmap(pixmap);
  icon->setAlignment(alignment);
  const QRect area = DialogUnitsToPixels(units, base);
  // The label grows to at least the pixmap's size, so the icon is not cut off when a small font
  // shrinks the 20 x 20 unit area.
  icon->setGeometry(QRect(area.topLeft(), area.size().expandedTo(pixmap.size())));
  return icon;
}

QLabel* MakeText(QWidget* parent, const char* text, const QRect& units, const DialogBaseUnits& base) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(true);
  label->setGeometry(DialogUnitsToPixels(units, base));
  return label;
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("About Noxa v1.005"));
  // Measured once, before any geometry, so every rectangle uses the same scale.
  const DialogBaseUnits base = noxa::shell::BaseUnitsOf(font());
  const QPixmap notice = noxa::shell::NoticeIconPixmap();
  // Created before the labels and icons it surrounds so that, as an earlier sibling, it is stacked
  // beneath them.
  auto* frame = new QGroupBox(this);
  frame->setGeometry(DialogUnitsToPixels(QRect(7, 53, 221, 43), base));
  MakeIcon(this, noxa::shell::ApplicationIconPixmap(), QRect(11, 17, 20, 20), base, Qt::AlignLeft | Qt::AlignTop);
  MakeText(this, kAboutLines, QRect(40, 10, 135, 42), base);
  MakeText(this, kNotice, QRect(59, 60, 111, 29), base);
  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setDefault(true);
  okButton_->setGeometry(DialogUnitsToPixels(QRect(178, 7, 50, 14), base));
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  MakeIcon(this, notice, QRect(16, 65, 20, 20), base, Qt::AlignCenter);
  MakeIcon(this, notice, QRect(199, 65, 20, 20), base, Qt::AlignLeft | Qt::AlignTop);
  // A fixed size means the box cannot be resized, so the unit rectangles remain its only layout.
  setFixedSize(DialogUnitsToPixels(QSize(235, 103), base));
  okButton_->setFocus();
}
