// The game's SDL window and the keyboard, under an X server of the test's own.
#include "platform/Window.h"
#include "tests/app/RealGame.h"
#include "tests/display/SdlWindowWays.h"
#include "tests/support/XWindows.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#if VANTREL_HAVE_X11

namespace {

class SdlWindowKeys : public testing::TestWithParam<plat::WindowBackend> {};

// An X server of the test's own: the focus is the server's, and windows of tests that run beside this
// one would take it. SDL's video, once up, stays on the display it first found until the process
// ends, so the cases run in one process share one server, which lives as long.
real_game::XServer& KeysServer() {
    static real_game::XServer server(640, 480);
    return server;
}

// DISPLAY names the keys' server while a case runs, and what it named before afterwards.
class DisplayFor {
public:
    explicit DisplayFor(const std::string& name) {
        if (const char* was = std::getenv("DISPLAY")) was_ = was;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~DisplayFor() {
        if (was_)
            setenv("DISPLAY", was_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    DisplayFor(const DisplayFor&) = delete;
    DisplayFor& operator=(const DisplayFor&) = delete;

private:
    std::optional<std::string> was_;
};

INSTANTIATE_TEST_SUITE_P(Ways, SdlWindowKeys, testing_support::SdlWindowWays(),
                         testing_support::SdlWindowWayName);

// Keys sent to the focused window by another client, one by one, in bursts, while the window waits
// for its timer, while it presents a frame, and while a frame takes longer than two periods: each
// press and release reaches the window once, in the order sent, the timer goes on ticking between
// them, and the focus stays.
TEST_P(SdlWindowKeys, EveryKeyArrivesOnceAndInOrderWhileTheTimerRuns) {
    real_game::XServer& server = KeysServer();
    REQUIRE_X_SERVER(server);
    const DisplayFor keysDisplay(server.Name());
    auto sdl = plat::CreateWindowFor(GetParam());
    const int place = static_cast<int>(GetParam());
    ASSERT_TRUE(sdl->Create("Vantrel - keys", 60 + 40 * place, 400, 64, 48)) << sdl->CreateError();
    sdl->Show();
    sdl->StartTimer(30);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(testing_support::IgnoreXErrors);
    Window window = 0;
    plat::Event event;
    for (int i = 0; i < 200 && window == 0; ++i) {
        sdl->PollEvent(event);
        window = testing_support::FindWindowOf(display, DefaultRootWindow(display),
                                               static_cast<unsigned long>(getpid()));
    }
    ASSERT_NE(window, 0u);
    int activations = 0, deactivations = 0;
    for (int i = 0; i < 300 && !sdl->HasFocus(); ++i) {
        if (i % 10 == 0) {
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
            XSync(display, False);
        }
        ASSERT_TRUE(sdl->WaitEvent(event));
        activations += event.type == plat::EventType::Activate;
    }
    ASSERT_TRUE(sdl->HasFocus());

    // Neighbours differ, so that no release and press of one key pass for its auto-repeat.
    const std::string keys = "qwertyuiopasdfghjklzxcvbnm1234567890";
    // Milliseconds before each key: 0 sends it in a burst with the one before.
    const int pauses[] = {0, 3, 0, 17, 41, 0, 0, 9, 75, 1};
    std::thread sender([&] {
        Display* own = XOpenDisplay(nullptr);
        if (!own) return;
        XEvent key{};
        key.xkey.display = own;
        key.xkey.window = window;
        key.xkey.root = DefaultRootWindow(own);
        key.xkey.same_screen = True;
        for (size_t i = 0; i < keys.size(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pauses[i % std::size(pauses)]));
            key.xkey.keycode = XKeysymToKeycode(own, XStringToKeysym(keys.substr(i, 1).c_str()));
            for (int type : {KeyPress, KeyRelease}) {
                key.xkey.type = type;
                XSendEvent(own, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
            }
            XFlush(own);
        }
        XSync(own, False);
        XCloseDisplay(own);
    });

    std::vector<uint16_t> frame(64 * 48);
    // "+Q-Q+W-W...": each press and release as the window had them.
    std::string got;
    int ticks = 0, ticksAmidKeys = 0;
    while (ticks < 400 && got.size() < 4 * keys.size()) {
        if (!sdl->WaitEvent(event)) {
            ADD_FAILURE() << "the window is gone";
            break;
        }
        switch (event.type) {
        case plat::EventType::KeyDown:
            EXPECT_FALSE(event.repeat);
            got += '+';
            got += static_cast<char>(event.key);
            ticksAmidKeys = ticks;
            break;
        case plat::EventType::KeyUp:
            got += '-';
            got += static_cast<char>(event.key);
            break;
        case plat::EventType::Activate: ++activations; break;
        case plat::EventType::Deactivate: ++deactivations; break;
        case plat::EventType::Timer: {
            // A changed frame on each tick, and now and then one that takes over two periods.
            ++ticks;
            for (uint16_t& p : frame) p = static_cast<uint16_t>(ticks * 2654435761u >> 16);
            sdl->Present(frame.data(), 64, 48, 128);
            if (ticks % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(70));
            break;
        }
        default: break;
        }
    }
    sender.join();
    XCloseDisplay(display);
    std::string want;
    for (char c : keys) {
        const char code = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        want += {'+', code, '-', code};
    }
    EXPECT_EQ(got, want);
    // The keys take about half a second to send: the timer ticked all along.
    EXPECT_GE(ticksAmidKeys, 5);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(deactivations, 0);
    EXPECT_TRUE(sdl->HasFocus());
    sdl->Destroy();
}

}  // namespace

#endif
