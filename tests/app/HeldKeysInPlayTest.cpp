// Keys held in plain play: a step or a blow goes on while its key is held, and the world goes on
// around it. A held key whose command sets nothing going (a step into a wall) does not stop the game's
// time, and the use key acts on its press alone: held before a door, it opens the door once.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "screens/panels/SpellBookDialog.h"
#include "tests/app/PlayRig.h"
#include "world/GameScreen.h"
#include "world/MapObject.h"

namespace {

using testing_support::PlayRig;
using testing_support::Rgb565Image;

constexpr i32 kNorth = 0;

// Holds `key` (pressed once, as the keyboard gives it) for `messages` timer messages, then lets go.
void Hold(PlayRig& rig, u32 key, int messages) {
    rig.Key(key);
    rig.window->SetKeyDown(key, true);
    for (int i = 0; i < messages; ++i) rig.Tick(30);
    rig.window->SetKeyDown(key, false);
}

// The player put before the cellar's door, facing it, the door shut; null when it is not so.
CPlacement* BeforeTheShutCellarDoor(PlayRig& rig) {
    if (!rig.Start()) return nullptr;
    CPlacement* door = rig.Placement("base_cellardoor");
    if (door == nullptr || (door->flags & mapobject::kClosed) == 0) return nullptr;
    rig.PlaceAt(door->x, door->y + 1, kNorth);
    return door;
}

bool StandsOpen(const CPlacement& door) {
    return (door.flags & (mapobject::kOpening | mapobject::kClosed)) == 0;
}

// Where a tap in the view uses what stands in front: its middle, a third of the way down.
struct ViewPoint {
    i32 x, y;
};
ViewPoint UpperMiddleOfTheView(const PlayRig& rig) {
    const CWidget& area = rig.View()->viewWidget;
    return {area.x + area.w / 2, area.y + area.h / 3};
}

// The pen goes down, or comes up, at a point of the window, as the window reports it.
void PenDown(PlayRig& rig, ViewPoint at) {
    rig.window->SetKeyDown(plat::vk::LButton, true);
    rig.window->PushMouse(plat::EventType::LButtonDown, at.x, at.y);
    rig.Drain();
}
void PenUp(PlayRig& rig, ViewPoint at) {
    rig.window->SetKeyDown(plat::vk::LButton, false);
    rig.window->PushMouse(plat::EventType::LButtonUp, at.x, at.y);
    rig.Drain();
}

}  // namespace

TEST(HeldKeysInPlay, AKeyHeldAgainstAWallLeavesTheGameRunning) {
    const struct {
        const char* what;
        u32 key;
    } cases[] = {{"use", ' '}, {"forward", 'W'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayRig rig;
        ASSERT_TRUE(rig.Start());
        // In the cellar's hall, west of its north door, facing the wall.
        rig.PlaceAt(16, 13, kNorth);
        const u32 ticks = rig.Game()->GetTickCounter();
        Hold(rig, c.key, 60);
        EXPECT_GE(rig.Game()->GetTickCounter() - ticks, 50u) << "the game stood still while the key was held";
        EXPECT_EQ(rig.View()->playerX, 16);
        EXPECT_EQ(rig.View()->playerY, 13);
    }
}

TEST(HeldKeysInPlay, TheUseKeyHeldBeforeADoorOpensItOnce) {
    PlayRig rig;
    CPlacement* door = BeforeTheShutCellarDoor(rig);
    ASSERT_NE(door, nullptr);
    // Two seconds held: the door has swung open by then, and stays open.
    rig.Key(' ');
    rig.window->SetKeyDown(' ', true);
    for (int i = 0; i < 66; ++i) rig.Tick(30);
    EXPECT_TRUE(StandsOpen(*door)) << "flags " << +door->flags;
    rig.window->SetKeyDown(' ', false);
    for (int i = 0; i < 30; ++i) rig.Tick(30);
    EXPECT_TRUE(StandsOpen(*door)) << "flags " << +door->flags;
}

// The pen held in the view repeats there as the frame gives it, but a press is one use: the door
// swings open once however long the press lasts, and the next press closes it.
TEST(HeldKeysInPlay, APressHeldInTheViewBeforeADoorOpensItOnce) {
    PlayRig rig;
    CPlacement* door = BeforeTheShutCellarDoor(rig);
    ASSERT_NE(door, nullptr);
    const ViewPoint at = UpperMiddleOfTheView(rig);
    rig.HeldClick(at.x, at.y, 2000);
    EXPECT_TRUE(StandsOpen(*door)) << "flags " << +door->flags;
    rig.RunTimer(1000);
    EXPECT_TRUE(StandsOpen(*door)) << "flags " << +door->flags;
    rig.HeldClick(at.x, at.y, 1500);
    EXPECT_NE(door->flags & mapobject::kClosed, 0)
        << "the next press did not close it: flags " << +door->flags;
}

// A tap in the view uses what is in front as the use key does, and given while the view is busy (the
// player's own swing, a creature's blow), it waits for the view as the key does: the door opens once
// the view comes free, and once only.
TEST(HeldKeysInPlay, ATapInTheViewWhileTheViewIsBusyWaitsForItAsTheUseKeyDoes) {
    for (const bool tap : {false, true}) {
        SCOPED_TRACE(tap ? "a tap in the view" : "the use key");
        PlayRig rig;
        CPlacement* door = BeforeTheShutCellarDoor(rig);
        ASSERT_NE(door, nullptr);
        rig.View()->busy = 1;
        if (tap) {
            const ViewPoint at = UpperMiddleOfTheView(rig);
            PenDown(rig, at);
            PenUp(rig, at);
        } else {
            rig.Key(' ');
        }
        rig.Tick(30);
        EXPECT_NE(door->flags & mapobject::kClosed, 0) << "not while the view is busy";
        rig.View()->busy = 0;
        rig.RunTimer(2000);
        EXPECT_TRUE(StandsOpen(*door)) << "flags " << +door->flags;
    }
}

// The arrow and sword buttons under the view act as the pen goes down on them. A press that then
// leaves the button and comes back onto it, or slides onto another of them, before it is lifted has
// done its deed: one press, one command.
TEST(HeldKeysInPlay, APressOnAnArrowButtonThatLeavesItAndComesBackActsOnce) {
    constexpr int kTurnLeft = 1, kForward = 2, kTurnRight = 3;
    const struct {
        const char* what;
        int pressed, lifted;  // the buttons the press goes down on and is lifted over
        i32 facing, dy;       // then: the facing, and the cells walked north
    } cases[] = {
        {"turn right, out into the view and back", kTurnRight, kTurnRight, 270, 0},
        {"forward, out into the view and back", kForward, kForward, kNorth, 1},
        {"turn left, slid onto turn right", kTurnLeft, kTurnRight, 90, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayRig rig;
        ASSERT_TRUE(rig.Start());
        rig.PlaceAt(17, 17, kNorth);
        const u32 minutes = rig.View()->gameClock.Minutes();
        auto middleOf = [&rig](int button) {
            const CBitmapButton& b = rig.View()->buttons[button];
            return ViewPoint{b.x + b.w / 2, b.y + b.h / 2};
        };
        const ViewPoint down = middleOf(c.pressed), up = middleOf(c.lifted), view = UpperMiddleOfTheView(rig);
        PenDown(rig, down);
        rig.RunTimer(600);
        for (const ViewPoint at : {view, up}) {
            rig.window->PushMouse(plat::EventType::MouseMove, at.x, at.y, true);
            rig.Drain();
            rig.RunTimer(60);
        }
        PenUp(rig, up);
        rig.RunTimer(1500);
        EXPECT_EQ(rig.View()->targetFacing, c.facing);
        EXPECT_EQ(rig.View()->playerX, 17);
        EXPECT_EQ(rig.View()->playerY, 17 - c.dy);
        EXPECT_EQ(rig.View()->gameClock.Minutes(), minutes + static_cast<u32>(c.dy));
    }
}

// A press held low in the view opens the bag lying there once: the inventory that it opened, closed
// with Escape while the press is still held, leaves the player in the view.
TEST(HeldKeysInPlay, APressHeldOnABagOpensItOnceThoughEscapeClosedIt) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    constexpr i32 kEast = 270;
    rig.PlaceAt(20, 16, kEast);
    const CWidget& area = rig.View()->viewWidget;
    const ViewPoint low{area.x + area.w / 2, area.y + area.h - area.h / 10};
    PenDown(rig, low);
    rig.RunTimer(300);
    ASSERT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenPanels)) << "the press opens the bag";
    rig.Key(27);
    ASSERT_EQ(rig.Current(), rig.View()) << "Escape closes the inventory";
    rig.RunTimer(2000);
    EXPECT_EQ(rig.Current(), rig.View()) << "the press still held opened the bag again";
    PenUp(rig, low);
    rig.RunTimer(300);
    EXPECT_EQ(rig.Current(), rig.View());
}

// The window may lose the focus under a press and see its release only while the game is put by:
// the next press in the view still uses what is in front.
TEST(HeldKeysInPlay, APressReleasedWhileTheWindowLackedTheFocusLeavesTheNextPressItsUse) {
    PlayRig rig;
    CPlacement* door = BeforeTheShutCellarDoor(rig);
    ASSERT_NE(door, nullptr);
    const ViewPoint at = UpperMiddleOfTheView(rig);
    PenDown(rig, at);
    rig.RunTimer(1000);
    ASSERT_TRUE(StandsOpen(*door)) << "flags " << +door->flags;
    // Another window takes the focus; the button comes up there.
    rig.window->SetFocus(false);
    rig.window->PushEvent(plat::Event{plat::EventType::Deactivate});
    rig.RunTimer(300);
    PenUp(rig, at);
    rig.RunTimer(300);
    rig.window->SetFocus(true);
    rig.window->PushEvent(plat::Event{plat::EventType::Activate});
    rig.RunTimer(300);
    rig.HeldClick(at.x, at.y, 100);
    rig.RunTimer(1000);
    EXPECT_NE(door->flags & mapobject::kClosed, 0)
        << "the next press did not shut it: flags " << +door->flags;
}

// The focus may go while a button is held down and the button come up only while the game is put
// by: when the focus comes back the button is up again, as the release left it, and acts only when
// the pointer let go on it, as any click does, wherever the pointer went after.
TEST(HeldKeysInPlay, AButtonHeldAsTheFocusWentComesUpAsItsReleaseLeftIt) {
    const struct {
        const char* what;
        bool onTheButton;
        bool movedBack;  // the pointer, the button up, went over the button (or off it) again
        bool reported;   // the window told of the release (one outside it may go untold)
    } releases[] = {{"let go outside the window", false, false, true},
                    {"let go outside the window, then over the button", false, true, true},
                    {"let go outside the window untold, then over the button", false, true, false},
                    {"let go on the button", true, false, true},
                    {"let go on the button, then off it", true, true, true}};
    for (const auto& release : releases) {
        SCOPED_TRACE(release.what);
        PlayRig rig;
        ASSERT_TRUE(rig.Start());
        CGameScreen* view = rig.View();
        const CBitmapButton& moon = view->restButton;
        const ViewPoint on{moon.x + static_cast<i32>(moon.w) / 2, moon.y + static_cast<i32>(moon.h) / 2};
        const Rgb565Image up = rig.FreshFrame();
        PenDown(rig, on);
        rig.RunTimer(100);
        ASSERT_NE(moon.state & kWidgetPressed, 0);
        rig.window->SetFocus(false);
        rig.window->PushEvent(plat::Event{plat::EventType::Deactivate});
        rig.RunTimer(300);
        const ViewPoint beside{on.x, -20};
        if (release.reported) {
            PenUp(rig, release.onTheButton ? on : beside);
        } else {
            rig.window->SetKeyDown(plat::vk::LButton, false);
        }
        if (release.movedBack) {
            // Untold, the release leaves the window's moves saying the button is held.
            const ViewPoint to = release.onTheButton ? UpperMiddleOfTheView(rig) : on;
            rig.window->PushMouse(plat::EventType::MouseMove, to.x, to.y, !release.reported);
            rig.Drain();
        }
        rig.RunTimer(300);
        rig.window->SetFocus(true);
        rig.window->PushEvent(plat::Event{plat::EventType::Activate});
        rig.RunTimer(300);
        EXPECT_EQ(moon.state & kWidgetPressed, 0);
        EXPECT_EQ(view->screenMode == CGameScreen::kModeRestPrompt, release.onTheButton)
            << "mode " << view->screenMode;
        if (!release.onTheButton) {
            const Rgb565Image now = rig.Capture();
            int differing = 0;
            for (i32 y = moon.y; y < moon.y + static_cast<i32>(moon.h); ++y)
                for (i32 x = moon.x; x < moon.x + static_cast<i32>(moon.w); ++x)
                    differing += now.At(x, y) != up.At(x, y);
            EXPECT_EQ(differing, 0) << "the moon is drawn as it was before the press";
        }
    }
}

// The repeats of a held turn key go on turning what takes them outside play: with the spell book
// open, each repeat turns a page, as each press does. (In play a busy view takes no repeats of a held
// step or turn as further presses.)
TEST(HeldKeysInPlay, ATurnKeyHeldInTheOpenBookTurnsItsPagesOn) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    rig.Key('C');
    rig.Tick(30);
    rig.Tick(30);
    ASSERT_EQ(rig.View()->screenMode, CGameScreen::kModeSpellBook);
    const auto* book = dynamic_cast<const CSpellBookDialog*>(rig.View()->modalChild);
    ASSERT_NE(book, nullptr);
    const int first = book->Page();
    constexpr u32 kTurnRight = 'E';
    rig.window->SetKeyDown(kTurnRight, true);
    rig.frame->OnKeyDown(kTurnRight, false);
    rig.frame->OnKeyDown(kTurnRight, true);
    rig.frame->OnKeyDown(kTurnRight, true);
    rig.window->SetKeyDown(kTurnRight, false);
    EXPECT_EQ((book->Page() - first + CSpellBookDialog::kPageCount) % CSpellBookDialog::kPageCount, 3)
        << "the press and its two repeats turn three pages";
}
