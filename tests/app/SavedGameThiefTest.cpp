// A Thief's game saved and loaded from inside the game, as a player does it: the character made on the
// creation screen with the Thief's skills, played for a while (a fight in the cellar, a theft in the
// town, steps and turns), saved to slots through the main menu and loaded back, each slot in turn and
// one over the other, with the game played on between the loads. The game must go on after every
// load, where the slot was saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "data/MapSection.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "tests/app/NewGameRig.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/Creatures.h"
#include "world/Fight.h"
#include "world/GameScreen.h"
#include "world/MapDoors.h"

namespace {

constexpr u32 kThief = 2;  // the class table: fighter, thief, mage ...

struct ThiefRig : testing_support::NewGameRig {
    // A Thief made on the creation screen; nothing here looks at the screen, but each save still
    // draws its picture.
    bool StartAsThief() {
        if (!StartThroughCreation(false, kThief)) return false;
        Game()->saveGames.folder = env.dir.Path();
        return true;
    }
    // Whatever asks the player (a message, the steal prompt) is answered with Yes or Ok.
    void Answer() {
        CGameScreen* view = View();
        if (view->screenMode == CGameScreen::kModeStealPrompt) view->OnCommand(CButtonBar::kYes);
        if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
    }
    // Walks at the nearest hostile creature of the map and strikes it, for a number of ticks.
    void Fight(int ticks) {
        CGameScreen* view = View();
        bool blocked = false;
        for (int t = 0; t < ticks && Current() == view && Game()->player.hp > 0; ++t) {
            Tick(30);
            Answer();
            if (view->IsBusy() || !view->section) continue;
            const CMonster* foe = nullptr;
            i32 best = 0;
            for (const CMonster& m : view->section->monsters) {
                if (CCreatures::IsPerson(m)) continue;
                i32 x = 0, y = 0;
                if (!view->window.SectionToWindowCell(view->section, m.x, m.y, x, y)) continue;
                const i32 d = std::abs(x - view->playerX) + std::abs(y - view->playerY);
                if (!foe || d < best) foe = &m, best = d;
            }
            if (!foe) return;
            i32 fx = 0, fy = 0;
            view->window.SectionToWindowCell(view->section, foe->x, foe->y, fx, fy);
            CloseOnFoe(fx - view->playerX, fy - view->playerY, blocked);
        }
    }
    // Steps and turns as keys come: forward twice, a turn, and so on.
    void Walk(int steps) {
        static constexpr u32 keys[] = {38, 38, 39, 38, 37, 38, 38, 37};
        for (int i = 0; i < steps; ++i) {
            Key(keys[i % 8]);
            SettleView();
            Answer();
        }
    }
    CLoadSaveScreen* LoadSave() const { return dynamic_cast<CLoadSaveScreen*>(Current()); }
    // "Save Game" from the game into a slot, then "Continue game".
    bool SaveTo(i32 slot) {
        MenuEntry(4);
        Tick(30);
        if (!LoadSave()) return false;
        LoadSave()->SelectSlot(slot);
        Command(CLoadSaveScreen::kCommandLoadSave);
        if (!LoadSave() || LoadSave()->message != "Game saved.") return false;
        Command(CButtonBar::kOk);
        Tick(30);
        Key(40);
        Key(13);
        Tick(30);
        return Current() == View();
    }
    // "Load Game" from the game, a slot: the game view comes back.
    bool LoadFrom(i32 slot) {
        MenuEntry(3);
        Tick(30);
        if (!LoadSave()) return false;
        LoadSave()->SelectSlot(slot);
        Command(CLoadSaveScreen::kCommandLoadSave);
        SettleView();
        return Current() == View();
    }
    std::string Where() const {
        const CGameScreen* v = View();
        return (v->section ? std::string(v->section->GetName()) : "none") + " " + std::to_string(v->playerX) + "," +
               std::to_string(v->playerY);
    }
};

TEST(SavedGameThief, AThiefsGameSavedAndLoadedFromTheGameGoesOn) {
    ThiefRig rig;
    ASSERT_TRUE(rig.StartAsThief());
    CGameScreen* view = rig.View();
    CGame& game = *rig.Game();
    ASSERT_STREQ(view->section->GetName(), "base_cellar");

    // The cellar's creatures fought for a while; the first save is made in the middle of it.
    const size_t creatures = view->section->monsters.size();
    rig.Fight(600);
    ASSERT_EQ(rig.Current(), view);
    EXPECT_LT(view->section->monsters.size(), creatures) << "the fight felled nothing";
    ASSERT_TRUE(rig.SaveTo(1)) << game.saveGames.LastError();
    const std::string inCellar = rig.Where();

    // Up in the town: a theft behind the card player's back at the inn, and a walk over the square.
    ASSERT_TRUE(view->ChangeMap("base_inn_arrive", 0));
    rig.SettleView();
    view->facing = view->targetFacing = 0;
    view->SetPosition(9, 12);
    rig.SettleView();
    const u16 tries = game.player.skillUse[kSkillStealth];
    for (int i = 0; i < 3; ++i) {
        rig.Key(32);
        for (int t = 0; t < 5; ++t) rig.Tick(30);
        rig.Answer();
        rig.SettleView();
    }
    EXPECT_GT(game.player.skillUse[kSkillStealth], tries) << "no theft was tried";
    ASSERT_TRUE(view->ChangeMap("base_inn_front", 0));
    rig.SettleView();
    rig.Walk(12);
    ASSERT_TRUE(rig.SaveTo(2)) << game.saveGames.LastError();
    const std::string inTown = rig.Where();

    // Each slot loaded from the game, one over the other, with play between them.
    for (i32 slot : {1, 2, 1, 1, 2}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(rig.LoadFrom(slot)) << game.saveGames.LastError();
        EXPECT_EQ(rig.Where(), slot == 1 ? inCellar : inTown);
        for (int t = 0; t < 60; ++t) rig.Tick(30);
        if (slot == 1)
            rig.Fight(300);
        else
            rig.Walk(6);
        ASSERT_EQ(rig.Current(), view);
    }
}

}  // namespace
