/*
 * XKeyboard sends key presses to this process's own window on the X server named by $DISPLAY. The
 * constructor opens the display. FocusOwnWindow finds a viewable window of this process under the
 * root and gives it the input focus. Send posts synthetic key events to that window, so
 * FocusOwnWindow must succeed first. Only the last pressed key is remembered, and the destructor
 * releases it. Built without X11, every call fails.
 */
#include "bench/support/XKeyboard.h"

#if VANTREL_HAVE_X11
#include <unistd.h>

#include "tests/support/XWindows.h"
#endif

namespace bench_support {

#if VANTREL_HAVE_X11
namespace {

::Display* Dpy(void* display) { return static_cast<::Display*>(display); }

}  // namespace

// With no X server display_ stays null, and every later call returns false.
XKeyboard::XKeyboard() { display_ = XOpenDisplay(nullptr); }

XKeyboard::~XKeyboard() {
    if (!display_) return;
    if (!held_.empty()) Release(held_);
    XCloseDisplay(Dpy(display_));
}

bool XKeyboard::FocusOwnWindow() {
    if (!display_) return false;
    ::Display* display = Dpy(display_);
    window_ = testing_support::FindWindowOf(display, DefaultRootWindow(display),
                                            static_cast<unsigned long>(getpid()));
    if (window_ == 0) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window_, &attributes) || attributes.map_state != IsViewable)
        return false;
    // XSync makes any error from the focus request arrive while the substitute handler is
    // installed; the previous handler is restored after.
    auto* previous = XSetErrorHandler(testing_support::IgnoreXErrors);
    XSetInputFocus(display, window_, RevertToParent, CurrentTime);
    XSync(display, False);
    XSetErrorHandler(previous);
    return true;
}

bool XKeyboard::Send(const std::string& keysym, bool press) {
    if (!display_ || window_ == 0) return false;
    ::Display* display = Dpy(display_);
    const KeySym sym = XStringToKeysym(keysym.c_str());
    // An unknown keysym, or one with no key in the server's keyboard map, gives code 0, and
    // nothing is sent.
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
    // A release clears held_, so the destructor releases only a key still down.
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
