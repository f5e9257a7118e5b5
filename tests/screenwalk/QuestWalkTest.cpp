// The vale's errands as a player runs them, through its own people and places: the elder's letter
// carried to the smith and the journal that shows it solved; the innkeeper's knocking, ended at the
// crypt's bell, whose message and the level it brings come one after the other.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TalkScreen.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"
#include "world/GameScreen.h"

namespace {

using screenwalk::ScreenWalk;
using testing_support::kNorth;

TEST(ScreenWalk, AQuestSolved) {
    ScreenWalk walk("quest");
    ASSERT_TRUE(walk.StartAsCreated());
    // The elder in his garden by the north road: his errand, the letter with it.
    ASSERT_TRUE(walk.InMap("base_s0201", 12, 12, kNorth, false));
    CTalkScreen* talk = walk.TalkWith("Bram");
    ASSERT_NE(talk, nullptr);
    walk.Look("talk: the elder's greeting");
    walk.TapLink(*talk, "An errand");
    walk.Look("talk: the elder's errand");
    walk.TapLink(*talk, "The vale");
    walk.Look("talk: the elder on the vale");
    walk.EndTalk(*talk);
    ASSERT_GT(walk.Player().CountItems("base_letter_elder"), 0) << "the letter comes with the errand";

    // The smith on the town square takes the letter.
    ASSERT_TRUE(walk.InMap("base_s0202", walk.kTownX, walk.kTownY, kNorth, false));
    talk = walk.TalkWith("Corwen");
    ASSERT_NE(talk, nullptr);
    walk.TapLink(*talk, "The elder's letter");
    walk.Look("talk: the letter delivered");
    walk.EndTalk(*talk);
    EXPECT_EQ(walk.Player().CountItems("base_letter_elder"), 0);

    // The journal: the errand among all quests, and under "Solved".
    ASSERT_TRUE(walk.OpenFromPortrait());
    CPanelScreen& panel = *walk.Panel();
    walk.TapWidget(panel.tabs[CPanelScreen::kQuests]);
    walk.TapWidget(panel.quests.filterLinks[0]);
    walk.Look("quests: All, the errand among them");
    walk.TapWidget(panel.quests.filterLinks[2]);
    EXPECT_GT(panel.quests.list.GetCount(), 0) << "the elder's errand is solved";
    walk.Look("quests: Solved, the elder's errand");
    walk.ClosePanel();
    walk.Finish();
}

// The innkeeper's knocking, taken in her talk and ended at the crypt's bell: the bell's message, in
// which the quest, the gold and the experience it gives are told after it, and then the level that
// experience brings, in a message of its own that waits for the first to close.
TEST(ScreenWalk, MessagePaging) {
    ScreenWalk walk("message paging");
    ASSERT_TRUE(walk.StartAsCreated());
    ASSERT_TRUE(walk.EnterTheInn());
    CTalkScreen* talk = walk.TalkWith("Maren");
    ASSERT_NE(talk, nullptr);
    walk.TapLink(*talk, "The knocking");
    walk.Look("talk: the innkeeper's knocking");
    walk.EndTalk(*talk);
    // A character comes to the bell through the cellar's and the crypt's fights, which the walk does
    // not fight (a fight is a walk of its chances, not of the screens): their experience is given, so
    // much that the bell's brings the next level; and the crypt's keepers go.
    CPlayer& player = walk.Player();
    player.xp = player.GetXpForNextLevel() - 50;
    ASSERT_TRUE(walk.InMap("base_crypt", 17, 4, kNorth));
    walk.Use();
    walk.TickUntilDialog();
    walk.Look("game view: the bell's message");
    walk.Answer(CButtonBar::kOk);
    walk.TickUntilDialog();
    walk.Look("game view: the level's message, after the bell's");
    walk.Answer(CButtonBar::kOk);
    walk.CloseMessages();
    EXPECT_EQ(player.level, 2);
    walk.Finish();
}

// Where the walk meets the game view's messages: each stands centred on the 3D view, as the view's
// message event places its box, not on the window, where it covers the portrait, the gauges and the
// buttons beside the view. The town's sign speaks through its script, the level through the player.
TEST(ScreenWalk, GameViewMessagesCentreOnThe3DView) {
    ScreenWalk walk("messages on the view");
    ASSERT_TRUE(walk.StartAsCreated());
    CGameScreen* view = walk.View();
    auto expectOnView = [&](const char* what) {
        const auto* box = dynamic_cast<const CButtonBar*>(walk.TickUntilDialog());
        ASSERT_NE(box, nullptr) << what;
        const auto& v = view->viewState;
        EXPECT_EQ(static_cast<i32>(box->x), static_cast<i32>(v.viewX) + (static_cast<i32>(v.viewWidth) - box->width) / 2)
            << what << ": " << box->width << " x " << box->height << " at " << box->x << "," << box->y << " over the view "
            << v.viewWidth << " x " << v.viewHeight << " at " << v.viewX << "," << v.viewY;
        EXPECT_EQ(static_cast<i32>(box->y),
                  static_cast<i32>(v.viewY) + (static_cast<i32>(v.viewHeight) - box->height) / 2)
            << what;
        walk.CloseMessages();
    };
    walk.PlaceAt(16, 5, kNorth);  // before the town's sign
    walk.Use();
    expectOnView("the sign's message");
    CPlayer& player = walk.Player();
    player.AddXp(static_cast<i32>(player.GetXpForNextLevel() - player.xp), false);
    expectOnView("the level's message");
}

}  // namespace
