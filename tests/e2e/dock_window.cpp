// SPDX-License-Identifier: MIT
// A panel for the X11 end-to-end tests: a dock window along one edge of the
// screen that reserves its room (_NET_WM_STRUT_PARTIAL), as GNOME's top bar,
// a KDE panel or a dock does, so that the window manager's work area
// (_NET_WORKAREA) is smaller than the screen. It prints its window id once it
// is mapped and stays until it is killed.
// Usage: dock_window top|bottom|left|right THICKNESS
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dock_window top|bottom|left|right THICKNESS\n");
    return 2;
  }
  const char* Edge = argv[1];
  char* End = nullptr;
  const long Thickness = std::strtol(argv[2], &End, 10);
  if (*End != '\0' || Thickness < 1 || Thickness > 1000) {
    std::fprintf(stderr, "dock_window: '%s' is no thickness in pixels\n", argv[2]);
    return 2;
  }
  Display* Dpy = XOpenDisplay(nullptr);
  if (!Dpy) {
    std::fprintf(stderr, "dock_window: cannot open the display\n");
    return 1;
  }
  const int Screen = DefaultScreen(Dpy);
  const long Width = DisplayWidth(Dpy, Screen), Height = DisplayHeight(Dpy, Screen);

  // The window's place, and the strut: left, right, top, bottom, then the
  // start and end of each along its edge.
  long X = 0, Y = 0, W = Width, H = Height;
  long Strut[12] = {};
  if (std::strcmp(Edge, "top") == 0) {
    H = Thickness;
    Strut[2] = Thickness, Strut[8] = 0, Strut[9] = Width - 1;
  } else if (std::strcmp(Edge, "bottom") == 0) {
    Y = Height - Thickness, H = Thickness;
    Strut[3] = Thickness, Strut[10] = 0, Strut[11] = Width - 1;
  } else if (std::strcmp(Edge, "left") == 0) {
    W = Thickness;
    Strut[0] = Thickness, Strut[4] = 0, Strut[5] = Height - 1;
  } else if (std::strcmp(Edge, "right") == 0) {
    X = Width - Thickness, W = Thickness;
    Strut[1] = Thickness, Strut[6] = 0, Strut[7] = Height - 1;
  } else {
    std::fprintf(stderr, "dock_window: '%s' is no edge (top, bottom, left, right)\n", Edge);
    return 2;
  }

  // A dark grey bar, so that screenshots show where it is.
  const Window Win =
      XCreateSimpleWindow(Dpy, RootWindow(Dpy, Screen), static_cast<int>(X), static_cast<int>(Y),
                          static_cast<unsigned>(W), static_cast<unsigned>(H), 0, 0, 0x303030);
  XStoreName(Dpy, Win, "panel");
  XClassHint Class = {const_cast<char*>("test-panel"), const_cast<char*>("TestPanel")};
  XSetClassHint(Dpy, Win, &Class);
  // Window managers read the type and the strut when they take the window
  // on: both are set before it is mapped.
  const Atom Dock = XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&Dock), 1);
  XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(Strut), 12);
  // On every desktop, as a panel is: openbox reserves a strut only on the
  // desktops its window is on.
  const long AllDesktops = 0xFFFFFFFF;
  XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&AllDesktops), 1);
  // The older form, for window managers that read only that.
  XChangeProperty(Dpy, Win, XInternAtom(Dpy, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(Strut), 4);
  // A panel stays where it is put: no size hints that let it be moved.
  XSizeHints Hints = {};
  Hints.flags = PPosition | PSize | PMinSize | PMaxSize;
  Hints.x = static_cast<int>(X), Hints.y = static_cast<int>(Y);
  Hints.width = Hints.min_width = Hints.max_width = static_cast<int>(W);
  Hints.height = Hints.min_height = Hints.max_height = static_cast<int>(H);
  XSetWMNormalHints(Dpy, Win, &Hints);
  XSelectInput(Dpy, Win, StructureNotifyMask);
  XMapWindow(Dpy, Win);
  for (XEvent Event;;) {
    XNextEvent(Dpy, &Event);
    if (Event.type == MapNotify) break;
  }
  std::printf("0x%lx\n", Win);
  std::fflush(stdout);
  for (XEvent Event;;) XNextEvent(Dpy, &Event);
}
