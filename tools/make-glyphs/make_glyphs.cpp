// make-glyphs OUTDIR: writes every glyph of the designer as OUTDIR/NAME.png and, for high-DPI
// screens, OUTDIR/NAME@2x.png.
#include <QDir>
#include <QString>
#include <cstdio>

#include "GlyphArt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.exists() && !QDir().mkpath(dir.path())) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  for (const auto& glyph : dravel::glyphart::Glyphs()) {
    for (int scale : {1, 2}) {
      const QString name = QString::fromLatin1(glyph.Name) +
                           (scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale)) +
                           QStringLiteral(".png");
      const QString path = dir.filePath(name);
      if (!dravel::glyphart::Render(glyph, scale).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
      }
    }
  }
  return 0;
}
