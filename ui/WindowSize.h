// SPDX-License-Identifier: MIT
// The window's size: the default, as much of it as the screen holds at
// start, and the gear menu's lock, which the platform's TSizeLock holds.
#pragma once

#include <QSize>
#include <memory>

class QWidget;
class TSizeLock;

class TWindowSize {
 public:
  // MenuBar: the window's menu bar, above the default room for the keypad.
  TWindowSize(QWidget* Window, const QWidget* MenuBar);
  ~TWindowSize();

  // The default size, or as much of it as the screen has room for.
  QSize StartSize() const;

  bool IsLocked() const { return FLocked; }
  // Locks the size the window has, or has when it is not maximized.
  void LockCurrentSize();
  // Locks the start size, scaled like the rest of the window. A maximized
  // window is restored and takes it once the window manager has restored it.
  void LockStartSize();
  void Unlock();

 private:
  QSize DefaultSize() const;
  void Lock(const QSize& Size);

  QWidget* FWindow;
  const QWidget* FMenuBar;
  bool FLocked = false;
  std::unique_ptr<TSizeLock> FSizeLock;  // how this platform holds it
};
