// SPDX-License-Identifier: MIT
// Visual styles carried in the program's resources, found by their name and
// applied to the whole application.
#pragma once

#include <QString>

class TStyleManager {
 public:
  // Applies the style called Name. When it is not among the carried styles,
  // returns false, after showing the error dialog if ShowErrorDialog is set;
  // the look then stays as it was.
  static bool TrySetStyle(const QString& Name, bool ShowErrorDialog = true);

  // The resource that holds the style called Name.
  static QString ResourcePath(const QString& Name);
};
