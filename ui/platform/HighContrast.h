// SPDX-License-Identifier: MIT
// Whether the user has asked the system for high contrast, and when that
// changes. Qt says so from 6.10 on (QStyleHints::accessibility()), and is
// followed there; for older Qt each platform is asked here: the desktop
// portal on Linux (GNOME's setting), the system's parameters on Windows.
// KDE has no such setting, only colour schemes, and reads as off.
#pragma once

#include <QObject>
#include <memory>

class THighContrast : public QObject {
  Q_OBJECT

 public:
  // Off until the platform has said otherwise; the answer may come after
  // start-up, through Changed.
  bool IsOn() const { return FOn; }

  // The watcher for the platform the program runs on.
  static std::unique_ptr<THighContrast> Create();

 signals:
  void Changed(bool On);

 protected:
  THighContrast() = default;
  // Records what the platform says, and tells of it when it is news (the
  // same answer may come twice).
  void SetOn(bool On);

 private:
  bool FOn = false;
};
