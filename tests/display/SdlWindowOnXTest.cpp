// The game window as another client of the X server sees it. Apart from the window tests that
// include the game's display layer, whose names meet Xlib's.
#include "platform/Window.h"
#include "tests/display/SdlWindowWays.h"
#include "tests/support/XWindows.h"

#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class SdlWindowOnX : public testing::TestWithParam<plat::WindowBackend> {};

INSTANTIATE_TEST_SUITE_P(Ways, SdlWindowOnX, testing_support::SdlWindowWays(),
                         testing_support::SdlWindowWayName);

// Seen from another client of the X server, the window shows every RGB565 colour of the frame with
// its bits kept, whichever way the frame reaches it; the frame the server keeps shows white as white
// (SDL's own conversion widens the brightest green to 0xFE).
TEST_P(SdlWindowOnX, TheWindowShowsEveryColourOfTheFrame) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "no X display";
    auto sdl = plat::CreateWindowFor(GetParam());
    // Each way at a place of its own, away from the game windows of the tests that run beside it.
    const int place = static_cast<int>(GetParam());
    ASSERT_TRUE(sdl->Create("Vantrel - colours", 300 + 40 * place, 300 + 40 * place, 256, 256))
        << sdl->CreateError();
    sdl->Show();
    plat::Event event;
    for (int i = 0; i < 20; ++i) sdl->PollEvent(event);
    std::vector<uint16_t> frame(256 * 256);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i);
    sdl->Present(frame.data(), 256, 256, 512);

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler(testing_support::IgnoreXErrors);
    const Window window = testing_support::FindWindowOf(display, DefaultRootWindow(display),
                                                        static_cast<unsigned long>(getpid()));
    ASSERT_NE(window, 0u);
    auto channel = [](unsigned long pixel, unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return static_cast<int>((pixel >> shift) & mask);
    };
    // The server keeps no picture of a window that another one covers: a window of a test beside
    // this one may come up over it. Then it is raised and shown again.
    int wrong = -1, whiteWrong = 0;
    for (int attempt = 0; attempt < 5 && wrong != 0; ++attempt) {
        if (attempt > 0) {
            XRaiseWindow(display, window);
            XSync(display, False);
            sdl->RepaintLastFrame();
        }
        // A round trip of the window's own connection: the server has done all it was asked before.
        plat::ClientImage kept;
        ASSERT_TRUE(sdl->ReadClientImage(kept));
        XImage* image = XGetImage(display, window, 0, 0, 256, 256, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        wrong = whiteWrong = 0;
        for (int y = 0; y < 256; ++y)
            for (int xx = 0; xx < 256; ++xx) {
                const unsigned long pixel = XGetPixel(image, xx, y);
                const int r = channel(pixel, image->red_mask), g = channel(pixel, image->green_mask),
                          b = channel(pixel, image->blue_mask);
                const uint16_t want = frame[y * 256 + xx];
                wrong += ((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)) != want;
                if (want == 0xFFFF) whiteWrong += r != 255 || g != 255 || b != 255;
            }
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    EXPECT_EQ(wrong, 0);
    if (GetParam() != plat::WindowBackend::SdlSurface) {
        EXPECT_EQ(whiteWrong, 0);
    }
    sdl->Destroy();
}

}  // namespace
