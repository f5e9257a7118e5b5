#include "tests/app/RealGame.h"

#if VANTREL_HAVE_X11

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameApp.h"
#include "app/MainFrame.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/sdl/SdlAudio.h"

// Last: Xlib's macros (Expose, KeyPress ...) would rename the game's own names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "tests/support/XWindows.h"

namespace real_game {
namespace {

// Generous bounds on real time for a process to come up or report: they only keep a broken game
// from holding the test for ever, on a slow (sanitized) build too.
constexpr int kStartLimitMs = 60000;

// Orphaned processes of the test (a message box's process whose game was killed) come back to the
// test to be reaped, so that a test can see them gone.
void AdoptOrphans() {
    static const bool adopted = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    (void)adopted;
}

using testing_support::FindWindow;
using testing_support::IgnoreXErrors;
using testing_support::WindowPid;

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// What every game of these tests starts with: its own process group, output to a file in its folder,
// the environment of the setting, and the signals as a desktop or a terminal gives them (a test run in
// the background would otherwise pass SIGINT on ignored).
void EnterChild(const GameProcess::Setting& setting) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);
    if (chdir(setting.folder.c_str()) != 0) _exit(127);
    int out = open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
    }
    setenv("DISPLAY", setting.display.c_str(), 1);
    setenv("XDG_DATA_HOME", setting.dataHome.c_str(), 1);
    setenv("XDG_CONFIG_HOME", setting.configHome.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("VANTREL_WINDOW");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    // A sanitizer build counts the connection that the system's D-Bus library keeps for the whole
    // process as a leak; it is not the game's.
    if (FILE* f = std::fopen("lsan-suppressions.txt", "w")) {
        std::fputs("leak:libdbus-1.so\n", f);
        std::fclose(f);
        setenv("LSAN_OPTIONS", "suppressions=lsan-suppressions.txt", 1);
    }
}

// Tells the test once the message loop of the child's game handles events.
class RunningReport final : public plat::WindowListener {
public:
    explicit RunningReport(int fd) : fd_(fd) {}
    void OnWindowEvent(plat::Window&, const plat::Event& event) override {
        if (sent_ || event.type != plat::EventType::Timer) return;
        sent_ = true;
        Report(fd_, "running");
    }
    static void Report(int fd, const char* line) {
        const std::string text = std::string(line) + "\n";
        if (write(fd, text.data(), text.size()) < 0) _exit(91);
    }

private:
    int fd_;
    bool sent_ = false;
};

int RunApplication(int reports, const std::function<bool(CMainFrame&)>& setUp) {
    plat::SetProgramFolder(VANTREL_BINARY_DIR "/");
    plat::InstallSdlAudio();
    RunningReport report(reports);
    CGameApp app;
    if (!app.InitInstance()) return 1;
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr || !setUp(*frame)) return 90;
    frame->GetWindow()->AddListener(&report);
    return app.Run();
}

}  // namespace

std::string Executable() { return VANTREL_BINARY_DIR "/vantrel"; }

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

XServer::XServer(int width, int height) {
    int channel[2];
    if (pipe(channel) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(channel[1]);
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        close(channel[0]);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    if (pid_ < 0) {
        pid_ = 0;
        close(channel[0]);
        return;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(channel[0], &c, 1) == 1 && c != '\n') number += c;
    close(channel[0]);
    if (number.empty()) {
        Kill();
        return;
    }
    name_ = ":" + number;
}

XServer::~XServer() { Kill(); }

void XServer::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
}

XClient::XClient(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    XSetErrorHandler(IgnoreXErrors);
}

XClient::~XClient() {
    if (display_) XCloseDisplay(display_);
}

unsigned long XClient::WindowOfProcess(pid_t pid) {
    if (!display_) return 0;
    return FindWindow(display_, DefaultRootWindow(display_),
                      [&](Window w) { return WindowPid(display_, w) == static_cast<unsigned long>(pid); });
}

std::string XClient::Title(unsigned long window) {
    // Not XFetchName: a title set as UTF-8 (the system's message box sets its so) is not a STRING.
    XTextProperty property{};
    std::string title;
    if (!display_ || !XGetWMName(display_, window, &property) || property.value == nullptr) return title;
    title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
    XFree(property.value);
    return title;
}

unsigned long XClient::MappedWindowTitled(const std::string& title) {
    if (!display_) return 0;
    return FindWindow(display_, DefaultRootWindow(display_), [&](Window w) {
        XWindowAttributes attributes{};
        return Title(w) == title && XGetWindowAttributes(display_, w, &attributes) &&
               attributes.map_state == IsViewable;
    });
}

bool XClient::Rectangle(unsigned long window, Box& out) {
    XWindowAttributes attributes{};
    if (!display_ || !XGetWindowAttributes(display_, window, &attributes)) return false;
    Window child = 0;
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &out.x, &out.y, &child))
        return false;
    out.width = attributes.width;
    out.height = attributes.height;
    return true;
}

XClient::Box XClient::Screen() {
    Box box;
    if (!display_) return box;
    box.width = DisplayWidth(display_, DefaultScreen(display_));
    box.height = DisplayHeight(display_, DefaultScreen(display_));
    return box;
}

bool XClient::FixedSize(unsigned long window) {
    XSizeHints hints{};
    long supplied = 0;
    return display_ && XGetWMNormalHints(display_, window, &hints, &supplied) && (hints.flags & PMinSize) &&
           (hints.flags & PMaxSize) && hints.min_width == hints.max_width && hints.min_height == hints.max_height;
}

void XClient::Destroy(unsigned long window) {
    if (!display_) return;
    XDestroyWindow(display_, window);
    XFlush(display_);
}

void XClient::Close(unsigned long window) {
    if (!display_) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

void XClient::Focus(unsigned long window) {
    if (!display_) return;
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void XClient::SendKey(unsigned long window, const char* keysym) {
    SendKeyEvent(window, keysym, true);
    SendKeyEvent(window, keysym, false);
}

void XClient::SendKeyEvent(unsigned long window, const char* keysym, bool press) {
    if (!display_) return;
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = CurrentTime;
    event.xkey.x = event.xkey.y = event.xkey.x_root = event.xkey.y_root = 1;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XSendEvent(display_, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
    XSync(display_, False);
}

bool XClient::Image(unsigned long window, std::vector<unsigned long>& pixels) {
    XWindowAttributes attributes{};
    if (!display_ || !XGetWindowAttributes(display_, window, &attributes)) return false;
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    pixels.clear();
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return true;
}

GameProcess::~GameProcess() {
    if (group_ > 0) kill(-group_, SIGKILL);
    if (pid_ > 0) waitpid(pid_, &status_, 0);
    if (reports_ >= 0) close(reports_);
    // The group's other processes were the test's grandchildren; they come back to it to be reaped.
    while (group_ > 0 && waitpid(-group_, nullptr, WNOHANG) > 0) {
    }
}

bool GameProcess::StartExecutable(const std::string& exe, const Setting& setting) {
    AdoptOrphans();
    folder_ = setting.folder;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        EnterChild(setting);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) return pid_ = 0, false;
    setpgid(pid_, pid_);
    group_ = pid_;
    return true;
}

bool GameProcess::StartApplication(const Setting& setting, const std::function<bool(CMainFrame&)>& setUp) {
    AdoptOrphans();
    folder_ = setting.folder;
    int channel[2];
    if (pipe(channel) != 0) return false;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        close(channel[0]);
        EnterChild(setting);
        const int status = RunApplication(channel[1], setUp);
        // As the executable's main returns, but without the test process's own exit handlers.
        std::fflush(nullptr);
        _exit(status);
    }
    close(channel[1]);
    if (pid_ < 0) {
        close(channel[0]);
        return pid_ = 0, false;
    }
    setpgid(pid_, pid_);
    group_ = pid_;
    reports_ = channel[0];
    return true;
}

bool GameProcess::WaitReport(const std::string& line) {
    if (reports_ < 0) return false;
    for (int waited = 0; waited < kStartLimitMs; waited += 100) {
        for (size_t end; (end = pending_.find('\n')) != std::string::npos;) {
            const std::string got = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (got == line) return true;
        }
        pollfd p{reports_, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(reports_, buffer, sizeof buffer);
        if (n <= 0) return false;  // the child ended
        pending_.append(buffer, static_cast<size_t>(n));
    }
    return false;
}

bool GameProcess::WaitExit(int limitMs) {
    for (int waited = 0; pid_ > 0; waited += 20) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) {
            pid_ = 0;
            return true;
        }
        if (waited >= limitMs) return false;
        Pause();
    }
    return true;
}

bool GameProcess::Running() { return pid_ > 0 && !WaitExit(0); }

void GameProcess::Signal(int signal) {
    if (pid_ > 0) kill(pid_, signal);
}

std::string GameProcess::Output() const { return ReadFile(folder_ + "output.txt"); }

bool GameProcess::GroupAlive() {
    if (group_ <= 0) return false;
    if (Running()) return true;
    // Ended processes of the group that came back to the test are reaped, so that only the living count.
    while (waitpid(-group_, nullptr, WNOHANG) > 0) {
    }
    return kill(-group_, 0) == 0;
}

}  // namespace real_game

#endif
