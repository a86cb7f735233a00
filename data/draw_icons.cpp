// Draws the application icon into a hicolor icon theme tree, one PNG per
// size, from the same painting the main window's icon comes from.
//   draw_icons OUTDIR NAME SIZE...  ->  OUTDIR/SIZExSIZE/apps/NAME.png

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "app/window/app_icons.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: draw_icons OUTDIR NAME SIZE...\n", stderr);
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
    if (size <= 0 || !QDir().mkpath(folder) ||
        !noxa::shell::ApplicationIconImage(size).save(folder + '/' + name + ".png", "png")) {
      std::fprintf(stderr, "draw_icons: cannot write the %s icon\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
