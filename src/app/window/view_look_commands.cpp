/*
 * Each command copies the view's current look, changes its own part and hands the whole look back
 * through SetLook, so the fields it does not touch keep their values.
 */
#include "app/window/view_look_commands.h"

#include <optional>

#include <QColorDialog>

#include "app/dialogs/key_colour_dlg.h"
#include "app/window/nox_view.h"

namespace noxa::shell {
namespace {

std::optional<Rgb> AskColour(QWidget* parent, Rgb current) {
  QColorDialog dialog(QColor(current.red, current.green, current.blue), parent);
  dialog.setWindowTitle(QStringLiteral("Background colour"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // A rejected dialog yields no colour, and ChooseBackdrop then returns before the look is
  // changed.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QColor chosen = dialog.selectedColor();
  // QColor's integer channels run from 0 to 255, so the casts to uint8_t keep their values.
  return Rgb{std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue())};
}

}  // namespace

void ChooseBackdrop(CNOXView& view, ViewBackdrop backdrop) {
  ViewLook look = view.Look();
  if (backdrop == ViewBackdrop::Colour) {
    const std::optional<Rgb> colour = AskColour(view.window(), look.colour);
    if (!colour) return;
    look.colour = *colour;
  }
  look.backdrop = backdrop;
  view.SetLook(look);
}

void ToggleKeyTransparent(CNOXView& view) {
  ViewLook look = view.Look();
  look.keyTransparent = !look.keyTransparent;
  view.SetLook(look);
}

void ChooseKeyColour(CNOXView& view) {
  KeyColourDlg dialog(view.window());
  ViewLook look = view.Look();
  // The dialog opens on the keys currently in the look.
  dialog.SetKeys(look.wordKey, look.indexKey);
  if (dialog.exec() != QDialog::Accepted) return;
  look.wordKey = dialog.WordKey();
  look.indexKey = dialog.IndexKey();
  look.keyTransparent = true;
  view.SetLook(look);
}

void ToggleStatusLine(CNOXView& view) {
  ViewLook look = view.Look();
  look.statusLine = !look.statusLine;
  view.SetLook(look);
}

}  // namespace noxa::shell
