// A load that fails leaves no half game behind. A game in play is saved; a world file that the load
// needs is then removed or damaged behind the running game's back, and the saved game is loaded from
// the menu: the load is refused with the file and the reason, and the running game goes on whole
// (Continue returns to it, Save and Exit write it). A game whose worlds were closed and did not open
// again is no game at all: the menu offers neither Continue nor Save, and ending writes no automatic
// save over the last one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "tests/app/MenuPlayRig.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

constexpr const char* kHero = "Mirela";

// Overwrites the first occurrence of `from` in a file with `to` (of the same length).
bool PatchFile(const std::string& path, const std::string& from, const std::string& to) {
    std::string bytes = testing_support::ReadBytes(path);
    const size_t at = bytes.find(from);
    if (at == std::string::npos || from.size() != to.size()) return false;
    bytes.replace(at, to.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

}  // namespace

// Each world file that a load opens afresh, removed or damaged after the game started: the load says
// which file and what is wrong, and the running game, its named hero and gold included, goes on. It can
// be continued and drawn, saved into another slot, and ending it writes it as the automatic save.
TEST(FailedLoadInPlay, AWorldFileLostSinceStartRefusesTheLoadAndTheRunningGameGoesOn) {
    struct Case {
        const char* what;
        bool (*damage)(const std::string& folder);
        const char* says;
    } cases[] = {
        {"base world removed",
         [](const std::string& f) { return std::filesystem::remove(f + "VantrelBase.pdb"); },
         "VantrelBase.pdb is missing or cannot be opened"},
        {"base world cut short",
         [](const std::string& f) {
             std::error_code e;
             std::filesystem::resize_file(f + "VantrelBase.pdb",
                                          std::filesystem::file_size(f + "VantrelBase.pdb") / 2, e);
             return !e;
         },
         "VantrelBase.pdb is damaged: record "},
        {"base world's start place renamed (it opens, a record fails)",
         [](const std::string& f) {
             return PatchFile(f + "VantrelBase.pdb", std::string("base_start\0", 11),
                              std::string("base_stbrt\0", 11));
         },
         "(map objects) is damaged: it holds no start place"},
        {"pictures removed",
         [](const std::string& f) { return std::filesystem::remove(f + "VantrelRes.pdb"); },
         "VantrelRes.pdb is missing or cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::MenuPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        CGame& game = *rig.Game();
        game.player.name.Assign(kHero);
        game.player.AddGold(321, false, false);
        ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");
        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose("Continue game"));
        ASSERT_EQ(rig.Current(), rig.View());
        game.player.AddGold(5, false, false);
        const u32 gold = game.player.gold;
        const std::string slot1 = testing_support::ReadBytes(rig.SavePath(1));

        ASSERT_TRUE(c.damage(rig.env.dir.Path()));
        const std::string notice = rig.LoadFromMenu(1);
        EXPECT_EQ(notice.rfind("The game could not be loaded from\r" + rig.SavePath(1) + ":\r", 0), 0u)
            << notice;
        EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
        // The running game is whole: its worlds are open, its hero is the one that was played.
        ASSERT_NE(game.worlds->FindWorldByShortName("base"), nullptr);
        EXPECT_STREQ(game.player.name.GetText(), kHero);
        EXPECT_EQ(game.player.gold, gold);
        EXPECT_TRUE(testing_support::ReadBytes(rig.SavePath(1)) == slot1) << "slot 1 changed";

        rig.Command(CButtonBar::kOk);
        rig.Command(CLoadSaveScreen::kCommandBack);
        ASSERT_TRUE(rig.OpenMenu());
        EXPECT_TRUE(rig.MenuOffers("Continue game"));
        EXPECT_TRUE(rig.MenuOffers("Save Game"));
        // Continue goes back into the game, which draws and plays on.
        ASSERT_TRUE(rig.Choose("Continue game"));
        ASSERT_EQ(rig.Current(), rig.View());
        ASSERT_NE(rig.View()->section, nullptr);
        rig.View()->flags |= kFormRedrawAll;
        for (int i = 0; i < 10; ++i) rig.Tick();
        rig.Key(38);
        rig.SettleView();
        EXPECT_EQ(game.player.gold, gold);

        // Saved into another slot, the game is the one that runs: its world and its hero.
        EXPECT_EQ(rig.SaveFromMenu(2), "Game saved.");
        const std::string slot2 = testing_support::ReadBytes(rig.SavePath(2));
        EXPECT_NE(slot2.find(kHero), std::string::npos);
        EXPECT_NE(slot2.find(std::string("base\0", 5)), std::string::npos);
        // Exit writes it as the automatic save.
        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose("Exit"));
        EXPECT_EQ(rig.MenuPrompt(), "Are you sure you want to exit? The active game will be saved.");
        rig.Command(CButtonBar::kYes);
        const std::string automatic = testing_support::ReadBytes(rig.SavePath(0));
        EXPECT_NE(automatic.find(kHero), std::string::npos) << "the automatic save lost the hero";
        EXPECT_NE(automatic.find(std::string("base_s", 6)), std::string::npos)
            << "the automatic save has no world";
    }
}

// The running game is closed for a new one ("Start new game", answered Yes); on the creation screen
// the base world's file goes, so the new game cannot be set up. No game runs then: the menu offers
// neither Continue nor Save, its Exit promises no save, and ending writes nothing over the automatic
// save that was there.
TEST(FailedLoadInPlay, AGameWhoseWorldsWereClosedIsNoGameInProgress) {
    testing_support::MenuPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGame& game = *rig.Game();
    game.player.name.Assign(kHero);
    ASSERT_EQ(game.saveGames.Save(0), 1) << game.saveGames.LastError();
    const std::string automatic = testing_support::ReadBytes(rig.SavePath(0));

    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Start new game"));
    ASSERT_EQ(rig.MenuPrompt(), "Are you sure you want to start a new game?");
    rig.Command(CButtonBar::kYes);
    for (int page = 0; page < 4 && rig.Current() == game.GetScreen(kScreenPages); ++page) {
        rig.Tick();
        rig.Key(32);
    }
    ASSERT_TRUE(rig.TickUntilScreen(kScreenCreatePlayer, 300));
    rig.Tick();
    ASSERT_TRUE(std::filesystem::remove(rig.env.dir.File("VantrelBase.pdb")));
    ASSERT_TRUE(rig.TapLayoutElement(CCreatePlayerScreen::kLayoutGroup, 25));  // OK
    ASSERT_TRUE(rig.TickUntilScreen(kScreenMainMenu, 300));

    // The menu of no game: it offers the automatic save, which cannot be loaded now either.
    EXPECT_EQ(rig.Menu()->pendingPrompt, kPromptLoadAutoSave) << rig.MenuPrompt();
    if (rig.Menu()->pendingPrompt != kPromptNone) rig.Command(CButtonBar::kNo);
    EXPECT_FALSE(rig.MenuOffers("Continue game"));
    EXPECT_FALSE(rig.MenuOffers("Save Game"));
    EXPECT_EQ(game.saveGames.Save(3), 0);
    EXPECT_FALSE(std::filesystem::exists(rig.SavePath(3)));
    ASSERT_TRUE(rig.Choose("Exit"));
    EXPECT_EQ(rig.MenuPrompt(), "Are you sure you want to exit?");
    rig.Command(CButtonBar::kYes);
    rig.Stop();
    EXPECT_TRUE(testing_support::ReadBytes(rig.env.dir.File("VantrelSave0.pdb")) == automatic)
        << "the automatic save was written over";
}
