// Real game processes under an X server, for the tests of what a player or the system meets outside
// the game's own loop: the game executable itself, or a child of the test that runs the game's
// application object (the executable's whole code but its argument parsing) after a set-up of its own,
// each killed with the test should it end early; an X server of the test's own, on a display nobody
// else uses; and what an X client sees of their windows.
#pragma once

#if VANTREL_HAVE_X11

#include <sys/types.h>

#include <cstdlib>

#include <functional>
#include <string>
#include <vector>

class CMainFrame;
struct _XDisplay;  // Xlib's Display

// A test that needs its own X server fails without one where the build asks for a display, and is
// skipped otherwise.
#define REQUIRE_X_SERVER(x)                                              \
    if (!(x).Running()) {                                                \
        if (std::getenv("VANTREL_REQUIRE_DISPLAY")) FAIL() << "no Xvfb"; \
        GTEST_SKIP() << "no Xvfb to run the game on";                    \
    }

namespace real_game {

// The game's executable as the build writes it, beside the databases it writes.
std::string Executable();
std::string ReadFile(const std::string& path);

// An Xvfb of the test's own, on a display number it picks itself; ended with the object, and by the
// kernel should the test process die.
class XServer {
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return pid_ > 0; }
    // ":N", empty when the server did not come up.
    const std::string& Name() const { return name_; }
    // Ends the server as a session's end does, and waits until it is gone.
    void Kill();

private:
    pid_t pid_ = 0;
    std::string name_;
};

// One connection to an X server, for looking at the game's windows and talking to them as a window
// manager would.
class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // The first window below the root that carries the process id in _NET_WM_PID, or 0.
    unsigned long WindowOfProcess(pid_t pid);
    // The first mapped window below the root whose title is exactly `title`, or 0.
    unsigned long MappedWindowTitled(const std::string& title);
    std::string Title(unsigned long window);
    struct Box {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The window's rectangle on the screen; false when the window is gone.
    bool Rectangle(unsigned long window, Box& out);
    Box Screen();
    // Whether the window's size hints pin its size (it cannot be resized).
    bool FixedSize(unsigned long window);
    // Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
    void Close(unsigned long window);
    // Destroys the window from this connection, as a tool that kills windows does: the game's own
    // connection stays open.
    void Destroy(unsigned long window);
    // Gives the window the keyboard focus, as a window manager does when it is clicked.
    void Focus(unsigned long window);
    // A key (an X keysym name: "Up", "Return", "Escape") pressed and released in the window, sent to
    // it as a tool like xdotool sends keys to a window.
    void SendKey(unsigned long window, const char* keysym);
    // The key only pressed, or only released.
    void SendKeyEvent(unsigned long window, const char* keysym, bool press);
    // What the window shows, its pixels row by row; false when the window is gone.
    bool Image(unsigned long window, std::vector<unsigned long>& pixels);

private:
    _XDisplay* display_ = nullptr;
};

// A game process of one test: killed with its process group (a message box's process among them)
// when the test ends, and by the kernel should the test process die.
class GameProcess {
public:
    GameProcess() = default;
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    struct Setting {
        std::string display;  // DISPLAY
        std::string folder;   // the working folder; the game's stdout and stderr go to output.txt in it
        std::string dataHome;    // XDG_DATA_HOME (the saved games are in its vantrel/)
        std::string configHome;  // XDG_CONFIG_HOME
    };
    // The executable at `exe` (its folder is then the program folder).
    bool StartExecutable(const std::string& exe, const Setting& setting);
    // A child of the test that runs the game's application object on the build's databases, as the
    // executable's main does, after `setUp` had the frame once it started (false: the child ends
    // with status 90). The child reports "running" once its message loop handles events.
    bool StartApplication(const Setting& setting, const std::function<bool(CMainFrame&)>& setUp);

    // Waits until the child reported `line` (true) or ended first (false).
    bool WaitReport(const std::string& line);
    // Waits until the process ended, for at most `limitMs` of real time: a game that does not end
    // on its own must not hold the test for ever.
    bool WaitExit(int limitMs);
    bool Running();
    void Signal(int signal);
    pid_t Pid() const { return pid_; }
    // The wait status of the ended process.
    int Status() const { return status_; }
    std::string Output() const;
    // Whether a process of the game's group (a message box's process) outlives the game.
    bool GroupAlive();

private:
    pid_t pid_ = 0;
    pid_t group_ = 0;
    int status_ = 0;
    int reports_ = -1;
    std::string folder_;
    std::string pending_;
};

}  // namespace real_game

#endif
