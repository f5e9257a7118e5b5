// Names as the player gives them, confirmed and then met wherever the game shows them: a two-word name
// and the widest one the keyboard accepts, on the creation screen, in the town sign's greeting, on the
// character page, and renamed there.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/TextEntryDialog.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

using screenwalk::ScreenWalk;

TEST(ScreenWalk, Names) {
    ScreenWalk walk("names");
    CCreatePlayerScreen* creation = walk.StartCreation();
    ASSERT_NE(creation, nullptr);

    // Each name typed on the keyboard and confirmed with its OK.
    CTextEntryDialog& keyboard = creation->textDialog;
    auto rename = [&](const char* typed) {
        walk.TapWidget(creation->renameButton);
        walk.Tick(30);
        const std::string name = typed ? walk.TypeName(keyboard, typed) : walk.TypeWidestName(keyboard);
        walk.TapWidget(keyboard.okButton);
        walk.Tick(30);
        EXPECT_EQ(std::string(creation->name.GetText()), name);
        return name;
    };
    EXPECT_EQ(rename("tomas ek"), "Tomas Ek");
    walk.Look("creation: a two-word name");
    const std::string widest = rename(nullptr);
    ASSERT_GT(widest.size(), 4u);
    walk.Look("creation: the widest name the keyboard takes");

    // The game begins with it; the town's sign greets the player by it.
    walk.TapWidget(creation->okButton);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenGame, 3000));
    walk.SettleView();
    walk.CloseMessages();
    EXPECT_EQ(std::string(walk.Player().name.GetText()), widest);
    CGameScreen* view = walk.View();
    ASSERT_TRUE(view->ChangeMap("base_town_arrive", 0));
    walk.SettleView();
    walk.Calm();
    const CPlacement* sign = walk.Placement("base_townsign");
    ASSERT_NE(sign, nullptr);
    walk.PlaceAt(sign->x, sign->y + 1, testing_support::kNorth);
    walk.Use();
    walk.TickUntilDialog();
    walk.Look("the town's sign greets the widest name");
    walk.CloseMessages();

    // The character page shows it, and the names its own keyboard gives.
    ASSERT_TRUE(walk.OpenFromPortrait());
    CPanelScreen& panel = *walk.Panel();
    walk.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    walk.Look("character: the widest name");
    for (const char* typed : {"ash wand", "tomas ek of westmarch"}) {
        walk.TapWidget(panel.renameButton);
        walk.Tick(30);
        CTextEntryDialog& entry = *panel.nameDialog;
        const std::string name = walk.TypeName(entry, typed);
        walk.TapWidget(entry.okButton);
        walk.Tick(30);
        EXPECT_EQ(std::string(walk.Player().name.GetText()), name);
        walk.Look(std::string("character: renamed ") + name);
    }
    walk.ClosePanel();

    walk.Finish();
}

}  // namespace
