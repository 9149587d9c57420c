// SPDX-License-Identifier: MIT
// How far a text stands out from what it is drawn on, measured on the
// pixels of a picture (a grab of a window), as accessibility guidelines
// define it: relative luminance and the contrast ratio between two colours,
// 1:1 to 21:1. The thresholds are each test's own.
#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

inline double Luminance(const QColor& Colour) {
  const auto Linear = [](double Channel) {
    return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * Linear(Colour.redF()) + 0.7152 * Linear(Colour.greenF()) + 0.0722 * Linear(Colour.blueF());
}

inline double Contrast(double Luminance1, double Luminance2) {
  return (std::max(Luminance1, Luminance2) + 0.05) / (std::min(Luminance1, Luminance2) + 0.05);
}

inline double Contrast(const QColor& Colour1, const QColor& Colour2) {
  return Contrast(Luminance(Colour1), Luminance(Colour2));
}

// A text and its background as drawn in Area (in the picture's own pixels):
// the background is the colour most of the area has; the text's colour is
// the pixel that stands out from it most (the edges of the strokes are
// blended with the background, their cores are the text's own colour).
struct TTextContrast {
  QColor Background;
  QColor Text;
  double Ratio = 1;
};

inline TTextContrast MeasureTextContrast(const QImage& Picture, const QRect& Area) {
  const QImage Image = Picture.convertToFormat(QImage::Format_RGB32);
  const QRect Inside = Area & Image.rect();
  QHash<QRgb, int> Count;
  for (int y = Inside.top(); y <= Inside.bottom(); ++y)
    for (int x = Inside.left(); x <= Inside.right(); ++x) ++Count[Image.pixel(x, y)];
  TTextContrast Measured;
  int Most = 0;
  for (auto It = Count.cbegin(); It != Count.cend(); ++It)
    if (It.value() > Most) {
      Most = It.value();
      Measured.Background = QColor(It.key());
    }
  Measured.Text = Measured.Background;
  const double Background = Luminance(Measured.Background);
  for (auto It = Count.cbegin(); It != Count.cend(); ++It) {
    const double Ratio = Contrast(Luminance(QColor(It.key())), Background);
    if (Ratio > Measured.Ratio) {
      Measured.Ratio = Ratio;
      Measured.Text = QColor(It.key());
    }
  }
  return Measured;
}
