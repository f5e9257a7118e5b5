// The pages as a player with only the mouse meets them: a tap on the credits' text leaves them for
// the menu at once, whether the text still rolls, stands paused or has come to rest; the intro's text
// takes no taps, so a tap on it leaves the page where it is.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "platform/headless/HeadlessWindow.h"
#include "screens/frontend/PagesScreen.h"
#include "tests/support/FrameRig.h"
#include "ui/ScreenIds.h"

namespace {

using testing_support::FrameRig;

enum class Moment { Rolling, Paused, AtRest };

// A press and its release on the text's middle, through the window.
void TapText(FrameRig& rig, const CPagesScreen& pages) {
    const i32 x = pages.text.x + pages.text.w / 2;
    const i32 y = pages.text.y + pages.text.h / 2;
    rig.window->PushMouse(plat::EventType::LButtonDown, x, y, true);
    rig.window->PushMouse(plat::EventType::LButtonUp, x, y);
    rig.Drain();
}

TEST(PageTapsInPlay, ATapOnTheCreditsTextGoesBackToTheMenuButOneOnTheIntrosTextDoesNot) {
    struct Case {
        const char* name;
        int menuEntry;  // from the top of the menu outside a game
        Moment moment;
        bool leaves;
    } cases[] = {
        {"credits, rolling", 5, Moment::Rolling, true},
        {"credits, paused", 5, Moment::Paused, true},
        {"credits, at rest", 5, Moment::AtRest, true},
        {"intro, rolling", 1, Moment::Rolling, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        ASSERT_TRUE(rig.StartOnBuiltDatabase());
        rig.Key(27);  // past the splash
        ASSERT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenMainMenu));
        rig.Tick(30);
        for (int i = 0; i < c.menuEntry; ++i) rig.Key(40);
        rig.Key(32);
        ASSERT_TRUE(rig.TickUntilScreen(kScreenPages, 300));
        auto* pages = dynamic_cast<CPagesScreen*>(rig.Current());
        ASSERT_NE(pages, nullptr);

        for (int i = 0; i < 30; ++i) rig.Tick(30);
        if (c.moment == Moment::Paused) {
            ASSERT_TRUE(rig.TapLayoutElement(CPagesScreen::kLayoutGroup, CPagesScreen::kPauseId));
            rig.Tick(30);
            ASSERT_EQ(pages->scrolling, 0u);
        }
        if (c.moment == Moment::AtRest) {
            for (int i = 0; i < 20000 && pages->text.atEnd == 0; ++i) rig.Tick(30);
            ASSERT_NE(pages->text.atEnd, 0u);
        }
        ASSERT_EQ(pages->text.finished, 0u);
        const i32 position = pages->text.position;

        TapText(rig, *pages);
        // A few ticks: far less than the two seconds the text stands at its end.
        if (c.leaves) {
            EXPECT_TRUE(rig.TickUntilScreen(kScreenMainMenu, 150))
                << "the text at pixel " << position << " took no tap";
        } else {
            for (int i = 0; i < 5; ++i) rig.Tick(30);
            EXPECT_EQ(rig.Current(), rig.Game()->GetScreen(kScreenPages));
            EXPECT_EQ(pages->pageIndex, 0u);
        }
    }
}

}  // namespace
