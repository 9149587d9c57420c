// SPDX-License-Identifier: MIT
#include "QtHighContrast.h"

#include <QAccessibilityHints>
#include <QGuiApplication>
#include <QStyleHints>

TQtHighContrast::TQtHighContrast() {
  const QAccessibilityHints* Hints = QGuiApplication::styleHints()->accessibility();
  // The signal tells only of later changes, so the present preference is read here.
  Follow(Hints->contrastPreference());
  connect(Hints, &QAccessibilityHints::contrastPreferenceChanged, this, &TQtHighContrast::Follow);
}

// Any preference other than HighContrast counts as off.
void TQtHighContrast::Follow(Qt::ContrastPreference Preference) {
  SetOn(Preference == Qt::ContrastPreference::HighContrast);
}
