#include "bench/support/XKeyboard.h"

#if VANTREL_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>
#endif

namespace bench_support {

#if VANTREL_HAVE_X11
namespace {

::Display* Dpy(void* display) { return static_cast<::Display*>(display); }

unsigned long WindowPid(::Display* display, ::Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0, pid = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1)
        pid = *reinterpret_cast<unsigned long*>(data);
    if (data) XFree(data);
    return pid;
}

// A request about a window that is not (yet) shown is refused with an error, which Xlib's default
// handler would make fatal; the caller sees the failure otherwise.
int IgnoreErrors(::Display*, XErrorEvent*) { return 0; }

// The first window below `root` that says it belongs to process `pid`.
::Window FindWindowOf(::Display* display, ::Window root, unsigned long pid) {
    ::Window rootReturn = 0, parent = 0, found = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (WindowPid(display, children[i]) == pid) found = children[i];
        if (found == 0) found = FindWindowOf(display, children[i], pid);
    }
    if (children) XFree(children);
    return found;
}

}  // namespace

XKeyboard::XKeyboard() { display_ = XOpenDisplay(nullptr); }

XKeyboard::~XKeyboard() {
    if (!display_) return;
    if (!held_.empty()) Release(held_);
    XCloseDisplay(Dpy(display_));
}

bool XKeyboard::FocusOwnWindow() {
    if (!display_) return false;
    ::Display* display = Dpy(display_);
    window_ = FindWindowOf(display, DefaultRootWindow(display), static_cast<unsigned long>(getpid()));
    if (window_ == 0) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window_, &attributes) || attributes.map_state != IsViewable) return false;
    auto* previous = XSetErrorHandler(IgnoreErrors);
    XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    return true;
}

bool XKeyboard::Send(const std::string& keysym, bool press) {
    if (!display_ || window_ == 0) return false;
    ::Display* display = Dpy(display_);
    const KeySym sym = XStringToKeysym(keysym.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (code == 0) return false;
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window_;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.keycode = code;
    event.xkey.same_screen = True;
    XSendEvent(display, window_, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XSync(display, False);
    held_ = press ? keysym : std::string();
    return true;
}
#else
XKeyboard::XKeyboard() = default;
XKeyboard::~XKeyboard() = default;
bool XKeyboard::FocusOwnWindow() { return false; }
bool XKeyboard::Send(const std::string&, bool) { return false; }
#endif

bool XKeyboard::Press(const std::string& keysym) { return Send(keysym, true); }
bool XKeyboard::Release(const std::string& keysym) { return Send(keysym, false); }

}  // namespace bench_support
