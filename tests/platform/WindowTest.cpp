/*
 * Tests the headless window and the message box text wrapper. A ManualClock installed through
 * ScopedClock drives the window's timer, so each test sets time by advancing or setting the tick.
 * Pushed events, invalidation and timer ticks queue up and are read back in order by Drain.
 * Listeners added to the window see each event, and Destroy reaches them without any polling.
 * Presented buffers are read back as the client image, while key state, focus and message boxes
 * are set directly by the test.
 */
#include "platform/Clock.h"
#include "platform/Window.h"
#include "platform/headless/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::Event;
using plat::EventType;

// Logs each event type handed to it. With removeOnDestroy set, it unhooks itself from inside the
// Destroy callback, so the window must allow removal while it is dispatching.
struct Recorder : plat::WindowListener {
    std::vector<EventType> seen;
    bool removeOnDestroy = false;
    void OnWindowEvent(plat::Window& window, const Event& event) override {
        seen.push_back(event.type);
        if (removeOnDestroy && event.type == EventType::Destroy) window.RemoveListener(this);
    }
};

// Polls until PollEvent reports nothing left and returns the types in the order received; an empty
// vector means the queue was empty.
std::vector<EventType> Drain(plat::Window& window) {
    std::vector<EventType> types;
    Event event;
    while (window.PollEvent(event)) types.push_back(event.type);
    return types;
}

// The timer period is 30 ticks: 29 ticks pass with no event, and the 30th tick makes one due.
TEST(HeadlessWindow, TimerIsCoalescedAndComesAfterQueuedEvents) {
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    auto window = plat::CreateHeadlessWindow();
    ASSERT_TRUE(window->Create("t", 50, 50, 64, 32));
    window->StartTimer(30);
    EXPECT_TRUE(Drain(*window).empty());
    clock.Advance(29);
    EXPECT_TRUE(Drain(*window).empty());
    clock.Advance(1);
    window->PushKeyDown(plat::vk::Return);
    // Input queued in the same moment the tick falls due is delivered before the Timer.
    EXPECT_EQ(Drain(*window), (std::vector<EventType>{EventType::KeyDown, EventType::Timer}));
    // A handler that blocked for 10 periods leaves one tick, and the next period counts from it.
    clock.Advance(300);
    EXPECT_EQ(Drain(*window), (std::vector<EventType>{EventType::Timer}));
    clock.Advance(29);
    EXPECT_TRUE(Drain(*window).empty());
    clock.Advance(1);
    EXPECT_EQ(Drain(*window).size(), 1u);
    // The tick count's wrap does not stop the timer.
    clock.SetTick(0xFFFFFFF0u);
    // This result is left unchecked. The check is on the Timer one period past this point.
    Drain(*window);
    // Going from 0xFFFFFFF0 to 0x0E spans 16 ticks up to the wrap plus 14 after it, which is
    // exactly one 30-tick period.
    clock.SetTick(0x0000000Eu);
    EXPECT_EQ(Drain(*window), (std::vector<EventType>{EventType::Timer}));
    // A steady stream of input does not hold the timer back beyond a second period.
    clock.Advance(30);
    for (int i = 0; i < 3; ++i) window->PushMouse(EventType::MouseMove, i, 0, true);
    EXPECT_EQ(Drain(*window), (std::vector<EventType>{EventType::MouseMove, EventType::MouseMove,
                                                      EventType::MouseMove, EventType::Timer}));
    // Sixty ticks is a second full period overdue, so this time the Timer goes ahead of the three
    // moves instead of after them.
    clock.Advance(60);
    for (int i = 0; i < 3; ++i) window->PushMouse(EventType::MouseMove, i, 0, true);
    EXPECT_EQ(Drain(*window), (std::vector<EventType>{EventType::Timer, EventType::MouseMove,
                                                      EventType::MouseMove, EventType::MouseMove}));
    // Once the timer is stopped, no tick comes even 1000 ticks later.
    window->StopTimer();
    clock.Advance(1000);
    EXPECT_TRUE(Drain(*window).empty());
}

TEST(HeadlessWindow, ListenersRunFirstInOrderAndMayUnhookOnDestroy) {
    auto window = plat::CreateHeadlessWindow();
    ASSERT_TRUE(window->Create("t", 0, 0, 8, 8));
    Recorder a, b;
    a.removeOnDestroy = true;
    window->AddListener(&a);
    window->AddListener(&b);
    window->AddListener(&a);  // once only
    window->PushEvent({EventType::Activate});
    window->PushEvent({EventType::Deactivate});
    window->Invalidate();
    // Invalidate shows up as an Expose queued after the pushed events.
    EXPECT_EQ(Drain(*window),
              (std::vector<EventType>{EventType::Activate, EventType::Deactivate, EventType::Expose}));
    // Both recorders saw the same list, so adding a second time did not make a deliver twice.
    EXPECT_EQ(a.seen, b.seen);
    EXPECT_FALSE(window->HasFocus());
    // Destroy hands Destroy to the listeners itself, and b records it with no Drain.
    window->Destroy();
    EXPECT_FALSE(window->HasListener(&a));
    EXPECT_TRUE(window->HasListener(&b));
    EXPECT_EQ(b.seen.back(), EventType::Destroy);
    EXPECT_FALSE(window->IsAlive());
    Event event;
    // On a dead window, WaitEvent returns false instead of waiting.
    EXPECT_FALSE(window->WaitEvent(event));
}

TEST(HeadlessWindow, PresentIsClippedToTheClientAreaAndResizeKeepsTheCorner) {
    auto window = plat::CreateHeadlessWindow();
    ASSERT_TRUE(window->Create("Vantrel", 50, 50, 4, 2));
    // A 6x3 buffer with a padded pitch of 16 bytes.
    std::vector<uint16_t> buffer(8 * 3, 0);
    // Each pixel holds y*100+x, so the pixel at (3,1) is 103.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) buffer[y * 8 + x] = static_cast<uint16_t>(y * 100 + x);
    // A pitch of 16 bytes is 8 uint16 values per row. The 6x3 buffer is cut to the 4x2 client area
    // taken from its top-left corner.
    window->Present(buffer.data(), 6, 3, 16);
    plat::ClientImage image;
    ASSERT_TRUE(window->ReadClientImage(image));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.At(3, 1), 103);
    EXPECT_EQ(window->PresentCount(), 1u);
    window->Present(buffer.data(), 6, 3, 10);  // pitch shorter than a row: refused
    EXPECT_EQ(window->PresentCount(), 1u);
    // Growing the client to 5x3 keeps the shown pixels at the same corner. The new pixel at (4,2)
    // is 0, not the buffer's 204.
    window->SetClientSize(5, 3);
    EXPECT_EQ(window->ClientX(), 50);
    EXPECT_EQ(window->Shown().At(3, 1), 103);
    EXPECT_EQ(window->Shown().At(4, 2), 0);
    window->MoveResize(60, 70, 640, 480);
    EXPECT_EQ(window->ClientX(), 60);
    EXPECT_EQ(window->ClientHeight(), 480);
    EXPECT_TRUE(window->IsShown());
}

TEST(HeadlessWindow, KeyStatesFocusAndMessageBoxesAreTheTestsToSet) {
    auto window = plat::CreateHeadlessWindow();
    ASSERT_TRUE(window->Create("t", 0, 0, 8, 8));
    EXPECT_FALSE(window->IsKeyDown(plat::vk::Control));
    window->SetKeyDown(plat::vk::Control, true);
    window->SetKeyDown(plat::vk::LButton, true);
    EXPECT_TRUE(window->IsKeyDown(plat::vk::Control));
    EXPECT_TRUE(window->IsKeyDown(plat::vk::LButton));
    window->SetKeyDown(plat::vk::LButton, false);
    EXPECT_FALSE(window->IsKeyDown(plat::vk::LButton));
    window->SetFocus(true);
    EXPECT_TRUE(window->HasFocus());
    window->ShowMessageBox("Vantrel", "Fatal Error: ground cache is full (1), 2/3");
    ASSERT_EQ(window->MessageBoxes().size(), 1u);
    EXPECT_EQ(window->MessageBoxes()[0].text, "Fatal Error: ground cache is full (1), 2/3");
    // A zero width makes Create fail.
    EXPECT_FALSE(plat::CreateHeadlessWindow()->Create("bad", 0, 0, 0, 10));
}

}  // namespace

// The system's message box shows each line as it is given: the text is broken at blanks, and a path
// too long for a line after a '/', never inside a word that fits.
TEST(WrapBoxText, BreaksAtBlanksAndLongPathsAfterASlash) {
    struct Case {
        const char* text;
        const char* wrapped;
    } cases[] = {
        {"short", "short"},
        {"", ""},
        {"one two three four", "one two\nthree four"},
        {"a\n\nb c d e f g h i j", "a\n\nb c d e f\ng h i j"},
        {"in /home/user/.local/share/vantrel/: full", "in /home/\nuser/\n.local/\nshare/\nvantrel/:\nfull"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghij\nklmnopqrst\nuvwxyz"},
        {"tenletters tenletters", "tenletters\ntenletters"},
    };
    // With a limit of 10, "one two" (7 characters) cannot take " three" (13), so the line breaks
    // there. Each ten-letter word fits on its own line, and a run with no blank or slash is cut
    // every 10 characters.
    for (const Case& c : cases) EXPECT_EQ(plat::WrapBoxText(c.text, 10), c.wrapped) << c.text;
}
