// The front end walked as a player meets it: the title, the main menu with and without a game, the
// settings with their key choices, the additional worlds with their prompts, the credits, the load
// and save screen with every prompt and notice, the exit prompt and, after a restart, the offer of
// the automatic save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/Game.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/frontend/PagesScreen.h"
#include "screens/frontend/SettingsScreen.h"
#include "screens/frontend/WorldsScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"

namespace {

using screenwalk::ScreenWalk;

struct FrontEndWalk : ScreenWalk {
    FrontEndWalk() : ScreenWalk("front end") { env.withAdditionalWorld = true; }
    CMainMenuScreen& Menu() const { return *static_cast<CMainMenuScreen*>(Game()->GetScreen(kScreenMainMenu)); }
};

TEST(ScreenWalk, FrontEnd) {
    FrontEndWalk walk;
    ASSERT_TRUE(walk.StartOnBuiltDatabase());

    // The title stroke by stroke, then whole.
    for (int i = 0; i < 20; ++i) walk.Tick(100);
    walk.Look("splash: the title being drawn");
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 60000));
    walk.Look("main menu");

    // Settings: the volumes, a key row stepped to its longest choices, the default keys, back.
    ASSERT_TRUE(walk.ChooseInMenu("Settings"));
    auto* settings = dynamic_cast<CSettingsScreen*>(walk.Current());
    ASSERT_NE(settings, nullptr);
    walk.Look("settings");
    walk.TapWidget(settings->soundBoxes[3]);
    // The longest key names: the four arrows.
    for (u32 row = 0; row < 4; ++row) walk.TapWidget(settings->rowLeft[row]);
    walk.TapWidget(settings->rowRight[4]);
    walk.TapWidget(settings->viewLeft);
    walk.Look("settings: a volume, key choices and the view size changed");
    walk.TapWidget(settings->defaultKeysLink);
    walk.Look("settings: the default keys");
    walk.TapWidget(settings->backButton);
    ASSERT_EQ(walk.Current(), &walk.Menu());

    // The additional worlds: the one installed, switched off, the delete prompt answered No.
    ASSERT_TRUE(walk.ChooseInMenu("Additional worlds"));
    auto* worlds = dynamic_cast<CWorldsScreen*>(walk.Current());
    ASSERT_NE(worlds, nullptr);
    ASSERT_GT(worlds->WorldCount(), 0u);
    walk.Look("additional worlds");
    walk.TapWidget(worlds->disableButtons[0].IsShown() ? worlds->disableButtons[0] : worlds->enableButtons[0]);
    walk.Look("additional worlds: a world switched");
    walk.Dialog(
        "additional worlds: the delete prompt", [&] { walk.TapWidget(worlds->deleteButtons[0]); },
        [&] { walk.Answer(CButtonBar::kNo); });
    walk.TapWidget(worlds->backButton);
    ASSERT_EQ(walk.Current(), &walk.Menu());

    // The credits, page by page, with their speed and pause buttons.
    ASSERT_TRUE(walk.ChooseInMenu("Credits"));
    auto* pages = dynamic_cast<CPagesScreen*>(walk.Current());
    ASSERT_NE(pages, nullptr);
    walk.Look("credits: the first page");
    walk.TapWidget(pages->faster);
    walk.TapWidget(pages->pause);
    walk.Look("credits: faster, paused");
    for (int page = 2; page < 8 && walk.Current() == pages; ++page) {
        walk.Key(32);
        walk.Tick(30);
        if (walk.Current() == pages) {
            for (int i = 0; i < 30; ++i) walk.Tick(100);
            walk.Look("credits: page " + std::to_string(page));
        }
    }
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 60000));

    // A new game's intro, page by page; its end leads to character creation, whose Cancel goes back.
    ASSERT_TRUE(walk.ChooseInMenu("Start new game"));
    auto* intro = dynamic_cast<CPagesScreen*>(walk.Current());
    ASSERT_NE(intro, nullptr);
    for (int page = 1; page < 10 && walk.Current() == intro; ++page) {
        for (int i = 0; i < 20; ++i) walk.Tick(100);
        walk.Look("intro: page " + std::to_string(page));
        walk.Key(32);
        walk.Tick(30);
    }
    ASSERT_EQ(walk.Current(), walk.Game()->GetScreen(kScreenCreatePlayer));
    walk.TapWidget(static_cast<CCreatePlayerScreen*>(walk.Current())->cancelButton);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 300));

    // Loading without saved games: four empty slots.
    ASSERT_TRUE(walk.ChooseInMenu("Load Game"));
    auto* slots = dynamic_cast<CLoadSaveScreen*>(walk.Current());
    ASSERT_NE(slots, nullptr);
    walk.Look("load: no saved games");
    walk.TapWidget(slots->boxes[0]);
    walk.Look("load: an empty slot chosen");
    walk.TapWidget(slots->backButton);

    // A game in progress: the menu offers to continue and to save.
    ASSERT_TRUE(walk.EnterNewGame());
    walk.Key(27);
    walk.Tick(30);
    ASSERT_EQ(walk.Current(), &walk.Menu());
    walk.Look("main menu during a game");
    ASSERT_TRUE(walk.ChooseInMenu("Save Game"));
    ASSERT_EQ(walk.Current(), slots);
    walk.Look("save: four empty slots");
    walk.TapWidget(slots->boxes[0]);
    walk.TapWidget(slots->loadSaveButton);
    walk.Look("save: the saved notice");
    walk.Answer(CButtonBar::kOk);
    ASSERT_EQ(walk.Current(), &walk.Menu());
    ASSERT_TRUE(walk.ChooseInMenu("Save Game"));
    walk.Look("save: a saved game in slot 1");
    walk.TapWidget(slots->boxes[0]);
    walk.Dialog(
        "save: the overwrite prompt", [&] { walk.TapWidget(slots->loadSaveButton); },
        [&] { walk.Answer(CButtonBar::kNo); });
    walk.TapWidget(slots->boxes[1]);
    walk.TapWidget(slots->loadSaveButton);
    walk.Answer(CButtonBar::kOk);
    ASSERT_TRUE(walk.ChooseInMenu("Save Game"));
    walk.TapWidget(slots->boxes[1]);
    walk.Dialog(
        "save: the delete prompt", [&] { walk.TapWidget(slots->deleteButton); }, [&] { walk.Answer(CButtonBar::kNo); });
    walk.TapWidget(slots->deleteButton);
    walk.Answer(CButtonBar::kYes);
    walk.Look("save: the removed notice");
    walk.Answer(CButtonBar::kOk);
    walk.Look("save: the slot emptied");
    walk.TapWidget(slots->backButton);

    // The worlds cannot change while a game runs; the exit prompt answered No.
    ASSERT_TRUE(walk.ChooseInMenu("Additional worlds"));
    walk.Look("additional worlds during a game");
    walk.Answer(CButtonBar::kOk);
    walk.TapWidget(worlds->backButton);
    // The exit prompt, opened from the keyboard: the entry chosen with the arrow keys, then Enter.
    walk.Tick(30);
    auto selected = [&] {
        const CListBox& list = walk.Menu().list;
        return list.ValidSelection() < 0 ? "" : list.GetItem(list.ValidSelection())->label.GetText();
    };
    for (int i = 0; i < 10 && std::strcmp(selected(), "Exit") != 0; ++i) {
        walk.Key(40);
        walk.Tick(30);
    }
    walk.Dialog(
        "main menu: the exit prompt", [&] { walk.Key(13); walk.Tick(30); }, [&] { walk.Answer(CButtonBar::kNo); });

    // Loading the saved game: the slot shows it, Load takes the player back into it.
    ASSERT_TRUE(walk.ChooseInMenu("Load Game"));
    walk.TapWidget(slots->boxes[0]);
    walk.Look("load: a saved game chosen");
    walk.TapWidget(slots->loadSaveButton);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenGame, 3000));

    // The game ends with the window: the next start offers the automatic save.
    walk.Game()->saveGames.folder.clear();  // the user's folder, where the next start looks
    walk.Stop();
    ASSERT_TRUE(walk.FrameRig::Start());
    walk.Key(27);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 3000));
    walk.Look("main menu: the automatic save offered");
    walk.Answer(CButtonBar::kNo);
    walk.Look("main menu after the offer");

    // With no game running the world can go: Yes to the delete prompt, its notice, the empty list.
    ASSERT_TRUE(walk.ChooseInMenu("Additional worlds"));
    worlds = dynamic_cast<CWorldsScreen*>(walk.Current());
    ASSERT_NE(worlds, nullptr);
    walk.TapWidget(worlds->deleteButtons[0]);
    walk.Answer(CButtonBar::kYes);
    walk.Look("additional worlds: the removed notice");
    walk.Answer(CButtonBar::kOk);
    walk.Look("additional worlds: none installed");
    walk.TapWidget(worlds->backButton);
    ASSERT_EQ(walk.Current(), &walk.Menu());

    walk.Finish();
}

// The loading screen, which the long operations draw and present from inside one handler: "Start
// new game" opening the world's databases. (Creation's OK shows it too, over a creation screen
// whose face it has already let go: the walk would take that covered panel for one shown.)
TEST(ScreenWalk, LoadingScreen) {
    ScreenWalk walk("loading");
    ASSERT_TRUE(walk.StartOnBuiltDatabase());
    walk.Key(27);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 3000));
    walk.LookAtLoading("loading: the world opened for a new game", [&] { walk.ChooseInMenu("Start new game"); });
    ASSERT_NE(dynamic_cast<CPagesScreen*>(walk.Current()), nullptr) << "the intro follows";
    walk.Finish();
}

}  // namespace
