// SPDX-License-Identifier: MIT
// How far the text in an area of a picture stands out from its background:
// prints the text's colour, the background's and their contrast ratio.
// Usage: text_contrast PICTURE X Y WIDTH HEIGHT (the area in the picture's
// pixels). For the tests that measure screenshots (tests/lib/contrast.sh).
#include <QImage>
#include <QString>
#include <cstdio>

#include "lib/contrast.h"

int main(int argc, char* argv[]) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: text_contrast PICTURE X Y WIDTH HEIGHT\n");
    return 2;
  }
  const QImage Picture(QString::fromLocal8Bit(argv[1]));
  if (Picture.isNull()) {
    std::fprintf(stderr, "text_contrast: cannot read the picture %s\n", argv[1]);
    return 2;
  }
  int Numbers[4];
  for (int I = 0; I < 4; ++I) {
    bool Ok = false;
    Numbers[I] = QString::fromLocal8Bit(argv[I + 2]).toInt(&Ok);
    if (!Ok || Numbers[I] < 0) {
      std::fprintf(stderr, "text_contrast: not a pixel count: %s\n", argv[I + 2]);
      return 2;
    }
  }
  const QRect Area(Numbers[0], Numbers[1], Numbers[2], Numbers[3]);
  if (Area.isEmpty() || !Picture.rect().contains(Area)) {
    std::fprintf(stderr, "text_contrast: the area %dx%d+%d+%d is not inside the %dx%d picture\n",
                 Area.width(), Area.height(), Area.x(), Area.y(), Picture.width(), Picture.height());
    return 2;
  }
  const TTextContrast Measured = MeasureTextContrast(Picture, Area);
  std::printf("%s %s %.2f\n", qPrintable(Measured.Text.name()), qPrintable(Measured.Background.name()),
              Measured.Ratio);
  return 0;
}
