// The player's keyboard on the X server of $DISPLAY, for the benchmarks that run the game in its real
// window: it gives the window of this process the keyboard focus and holds keys down in it, through
// the events the server sends a focused window. Xlib stays in its own source file, since its names
// (Display, Window) are the game's too.
#pragma once

#include <string>

namespace bench_support {

class XKeyboard {
public:
    XKeyboard();
    // Releases a key still held, then closes the connection.
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // False without an X server to talk to (no DISPLAY, or built without Xlib).
    bool Connected() const { return display_ != nullptr; }
    // Finds the top-level window that this process shows and gives it the keyboard focus. False
    // when the process shows no window.
    bool FocusOwnWindow();
    // Presses or releases a key, named as X names its key symbols ("e", "Right"), in the focused
    // window. False when the key has no key code or no window has the focus.
    bool Press(const std::string& keysym);
    bool Release(const std::string& keysym);

private:
    bool Send(const std::string& keysym, bool press);

    void* display_ = nullptr;
    unsigned long window_ = 0;
    std::string held_;
};

}  // namespace bench_support
