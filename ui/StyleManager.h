// SPDX-License-Identifier: MIT
// Visual styles carried in the program's resources, found by their name and
// applied to the whole application; and the system's high contrast
// followed while the program runs.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "HighContrast.h"

class TStyleManager : public QObject {
  Q_OBJECT

 public:
  // Applies the style called Name, and from then on, while the system's high
  // contrast is on (as Contrast tells), the high-contrast style in its place:
  // the system's colours over the same layout. Where the system gives no
  // colours of its own (GNOME, to Qt 6.4 and still with Qt 6.11 in Debian
  // testing), the high contrast style draws in black on white.
  TStyleManager(const QString& Name, std::unique_ptr<THighContrast> Contrast);

  // Applies the style called Name. When it is not among the carried styles,
  // returns false, after showing the error dialog if ShowErrorDialog is set;
  // the look then stays as it was.
  static bool TrySetStyle(const QString& Name, bool ShowErrorDialog = true);

  // The resource that holds the style called Name.
  static QString ResourcePath(const QString& Name);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void Apply();

  QString FName;
  std::unique_ptr<THighContrast> FContrast;
  bool FOwnColours = false;  // the black on white palette is set
  bool FApplying = false;
};
