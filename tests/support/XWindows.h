// Finding the window of one process on an X server, for the tests and benchmarks that drive the real
// game window from outside, as a window manager or the player's keyboard would. Header only, so that
// the benchmarks may use it in a build without the tests; include it only where Xlib's names (Window,
// Display) do not meet the game's.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace testing_support {

// The process id that a top-level window carries in _NET_WM_PID, or 0.
inline unsigned long WindowPid(Display* display, Window window) {
    Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    unsigned long pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

// Windows of other runs on the same server come and go while the tree is walked, and a request about
// a window not shown yet is refused: neither must end the program, as Xlib's default handler would.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The first window below `root` (depth first) that `match` accepts, or 0.
template <typename Match>
Window FindWindow(Display* display, Window root, const Match& match) {
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (match(children[i])) found = children[i];
        if (found == 0) found = FindWindow(display, children[i], match);
    }
    if (children) XFree(children);
    return found;
}

// Finds the window of one process below the root, so that games of other runs on the same X server
// are never touched.
inline Window FindWindowOf(Display* display, Window root, unsigned long pid) {
    return FindWindow(display, root, [&](Window w) { return WindowPid(display, w) == pid; });
}

}  // namespace testing_support
