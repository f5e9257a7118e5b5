// A real window on a (virtual) X server shows exactly what the headless window keeps. Without a
// display the test is skipped, unless VANTREL_REQUIRE_DISPLAY=1 asks for one (as the CI does).
#include "display/Display.h"
#include "platform/Window.h"
#include "tests/display/SdlWindowWays.h"
#include "tests/display/DrawTestUtil.h"
#include "display/Renderer.h"
#include "display/ViewState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

// The system's D-Bus library keeps a connection that SDL opens for the screen saver and input methods
// and never frees; the leak checker is not to count it against the game.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using drawtest::EncodePicture;
using drawtest::Read;

std::vector<u16> Checker(int w, int h) {
    std::vector<u16> c(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c[y * w + x] = ((x / 3 + y / 3) & 1) ? 0xFFFF : static_cast<u16>(x * 2048 + y * 33);
    return c;
}

// Draws a composed frame on the window through a display and presents it; returns what the client
// area shows afterwards.
plat::ClientImage PresentScene(plat::Window& window) {
    plat::ClientImage shown;
    DisplayParams params{96, 64, 0, 1};
    auto display = Display::Create(&window, &params);
    EXPECT_TRUE(display);
    if (!display || !display->Lock()) return shown;
    Surface* back = display->GetBackBuffer();
    CViewState view;
    view.frameBuffer = {back->pixels, static_cast<i32>(back->width), static_cast<i32>(back->height),
                        static_cast<i32>(back->pitch / 2), 0};
    CRenderer r;
    r.Init();
    r.viewState = &view;
    r.SetupView();
    auto picture = EncodePicture(2, 24, 18, Checker(24, 18));
    CPictureData p = Read(picture);
    r.FillRect(0, 0, 96, 64, 0x39E7);
    r.DrawPictureTiled(2, 2, p, 24, 18, 50, 30);
    r.DrawPictureTransparent(60, 4, p, 24, 0, 0, 24, 18);
    r.DrawPictureRotated(48, 46, p, 24, 18, 40 * 65536);
    r.DrawPictureStretched(70, 30, p, 24, 24, 18, 30, 40);
    EXPECT_TRUE(display->Present(0));
    EXPECT_TRUE(window.ReadClientImage(shown));
    return shown;
}

class SdlWindow : public testing::TestWithParam<plat::WindowBackend> {};

INSTANTIATE_TEST_SUITE_P(Ways, SdlWindow, testing_support::SdlWindowWays(),
                         testing_support::SdlWindowWayName);

TEST_P(SdlWindow, ShowsWhatTheHeadlessWindowKeeps) {
    const char* x = std::getenv("DISPLAY");
    const char* require = std::getenv("VANTREL_REQUIRE_DISPLAY");
    if (!x || !*x) {
        if (require && std::strcmp(require, "1") == 0)
            FAIL() << "VANTREL_REQUIRE_DISPLAY=1 but no DISPLAY is set";
        GTEST_SKIP() << "no X display";
    }
    auto headless = plat::CreateWindowFor(plat::WindowBackend::Headless);
    ASSERT_TRUE(headless->Create("Vantrel", 50, 50, 96, 64));
    plat::ClientImage expected = PresentScene(*headless);

    auto sdl = plat::CreateWindowFor(GetParam());
    ASSERT_TRUE(sdl->Create("Vantrel - test", 50, 50, 96, 64)) << sdl->CreateError();
    sdl->Show();
    plat::Event event;
    for (int i = 0; i < 20; ++i) sdl->PollEvent(event);  // let the window map
    plat::ClientImage shown = PresentScene(*sdl);
    ASSERT_EQ(shown.width, 96);
    ASSERT_EQ(shown.height, 64);
    ASSERT_EQ(expected.pixels.size(), shown.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < shown.pixels.size(); ++i) differing += shown.pixels[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(sdl->Title(), "Vantrel - test");
    sdl->Destroy();
    EXPECT_FALSE(sdl->IsAlive());
}

// A present of one changed part, or of changed runs, keeps the rest of what the window shows; a
// window made larger shows the last frame again, black beyond it.
TEST_P(SdlWindow, APartPresentKeepsTheRestAndAResizeShowsTheFrameAgain) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "no X display";
    auto sdl = plat::CreateWindowFor(GetParam());
    ASSERT_TRUE(sdl->Create("Vantrel - test", 50, 50, 40, 30)) << sdl->CreateError();
    sdl->Show();
    plat::Event event;
    for (int i = 0; i < 20; ++i) sdl->PollEvent(event);
    std::vector<u16> frame = Checker(40, 30);
    sdl->Present(frame.data(), 40, 30, 80);
    std::vector<u16> next = frame;
    for (int y = 5; y < 12; ++y)
        for (int xx = 8; xx < 20; ++xx) next[y * 40 + xx] = 0xF81F;
    // The part's pixels come from the whole buffer; a pixel outside the part that differs is not
    // the window's to take.
    next[0] = 0x07E0;
    sdl->PresentPart(next.data(), 40, 30, 80, 8, 5, 12, 7);
    plat::ClientImage shown;
    ASSERT_TRUE(sdl->ReadClientImage(shown));
    ASSERT_EQ(shown.width, 40);
    ASSERT_EQ(shown.height, 30);
    std::vector<u16> expected = next;
    expected[0] = frame[0];
    EXPECT_TRUE(shown.pixels == expected);

    // Runs of changed pixels, two on one row: a pixel between them that differs is not the window's
    // to take either.
    std::vector<u16> third = next;
    third[14 * 40 + 3] = third[14 * 40 + 4] = third[14 * 40 + 30] = 0x001F;
    third[20 * 40 + 10] = 0xFFE0;
    third[14 * 40 + 20] = 0x1234;
    const plat::PixelRun runs[] = {{14, 3, 5}, {14, 30, 31}, {20, 10, 11}};
    sdl->PresentRuns(third.data(), 40, 30, 80, runs, std::size(runs));
    ASSERT_TRUE(sdl->ReadClientImage(shown));
    expected = third;
    expected[0] = frame[0];
    expected[14 * 40 + 20] = next[14 * 40 + 20];
    EXPECT_TRUE(shown.pixels == expected);

    sdl->SetClientSize(48, 34);
    for (int i = 0; i < 20; ++i) sdl->PollEvent(event);
    sdl->RepaintLastFrame();
    ASSERT_TRUE(sdl->ReadClientImage(shown));
    ASSERT_EQ(shown.width, 48);
    ASSERT_EQ(shown.height, 34);
    int differing = 0;
    for (int y = 0; y < 34; ++y)
        for (int xx = 0; xx < 48; ++xx) {
            const u16 want = (y < 30 && xx < 40) ? expected[y * 40 + xx] : 0;
            differing += shown.At(xx, y) != want;
        }
    EXPECT_EQ(differing, 0);
    sdl->Destroy();
}

// Frame after frame through the display, as the game presents: a whole frame, then two drawn areas
// of which only some pixels changed (the rest of the areas as before, and a pixel changed outside
// them that is not the window's to take), then nothing drawn. The window shows each frame, whichever
// way it keeps the picture; one that was inactive takes the next frame whole.
TEST_P(SdlWindow, ShowsEachFrameOfTheDisplayWhateverChangedInIt) {
    const char* x = std::getenv("DISPLAY");
    if (!x || !*x) GTEST_SKIP() << "no X display";
    auto sdl = plat::CreateWindowFor(GetParam());
    ASSERT_TRUE(sdl->Create("Vantrel - frames", 60, 60, 64, 48)) << sdl->CreateError();
    sdl->Show();
    plat::Event event;
    for (int i = 0; i < 20; ++i) sdl->PollEvent(event);
    DisplayParams params{64, 48, 0, 1};
    auto display = Display::Create(sdl.get(), &params);
    ASSERT_TRUE(display);
    std::vector<u16> expected = Checker(64, 48);
    auto draw = [&](const std::vector<u16>& frame) {
        ASSERT_TRUE(display->Lock());
        Surface* back = display->GetBackBuffer();
        for (int y = 0; y < 48; ++y)
            std::memcpy(back->pixels + y * (back->pitch / 2), &frame[static_cast<size_t>(y) * 64], 64 * 2);
    };
    auto shows = [&](const char* when) {
        plat::ClientImage shown;
        ASSERT_TRUE(sdl->ReadClientImage(shown)) << when;
        ASSERT_EQ(shown.width, 64) << when;
        int differing = 0;
        for (int y = 0; y < 48; ++y)
            for (int xx = 0; xx < 64; ++xx)
                differing += shown.At(xx, y) != expected[static_cast<size_t>(y) * 64 + xx];
        EXPECT_EQ(differing, 0) << when;
    };
    draw(expected);
    display->SetDirtyRect(nullptr);
    ASSERT_TRUE(display->Present(0));
    shows("the first frame");

    std::vector<u16> next = expected;
    for (int y = 10; y < 20; ++y)
        for (int xx = 4; xx < 30; xx += 3) next[static_cast<size_t>(y) * 64 + xx] = 0x07E0;
    next[40 * 64 + 50] = 0xF800;
    next[2 * 64 + 60] = 0x001F;  // outside both areas
    draw(next);
    const DisplayRect areas[] = {{0, 8, 32, 22}, {40, 36, 64, 48}};
    display->SetDirtyRects(areas, std::size(areas));
    ASSERT_TRUE(display->Present(0));
    expected = next;
    expected[2 * 64 + 60] = Checker(64, 48)[2 * 64 + 60];
    shows("two areas, some of their pixels changed");

    ASSERT_TRUE(display->Lock());
    display->SetDirtyRects(nullptr, 0);
    ASSERT_TRUE(display->Present(0));
    shows("nothing drawn");

    display->Impl()->Suspend();
    display->Impl()->Resume();
    draw(next);
    display->SetDirtyRect(nullptr);
    ASSERT_TRUE(display->Present(0));
    expected = next;
    shows("the frame after the window was inactive");
    display.reset();
    sdl->Destroy();
}

}  // namespace
