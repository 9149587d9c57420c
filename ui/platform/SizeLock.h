// SPDX-License-Identifier: MIT
// The size lock of the gear menu: the window's frame cannot be dragged to a
// new size, but the desktop may still maximize the window (the keypad grows
// with it), and restoring it gives the locked size back. Desktops disagree
// on how a program asks for that (most refuse to maximize a window whose
// minimum and maximum sizes are equal), so each platform has its own lock.
#pragma once

#include <QSize>
#include <memory>

class QWidget;

class TSizeLock {
 public:
  virtual ~TSizeLock() = default;

  // Locks the window at the given size of its contents (the window's own
  // size, without the frame), or unlocks it with an empty size.
  virtual void SetLockedSize(const QSize& ContentSize) = 0;

  // The lock for the platform the program runs on, for the given top-level
  // window.
  static std::unique_ptr<TSizeLock> Create(QWidget* Window);
};
