// The music of the running game on the built world: wherever the player stands, by day, by night and
// in a fight, the piece the view chooses is one the world holds, and it plays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/app/NewGameRig.h"
#include "tests/support/SoundLog.h"
#include "world/GameScreen.h"

namespace {

using testing_support::TownRig;

// The view's clock at `hour` of its current day.
void SetHour(CGameScreen& view, u32 hour) {
    view.gameClock.minutes = view.gameClock.minutes / 1440 * 1440 + hour * 60;
}

}  // namespace

TEST(MusicInPlay, EveryPlaceAndHourPlaysAPieceTheWorldHolds) {
    const struct {
        const char* what;
        std::function<bool(TownRig&)> place;
        const char* piece;
    } cases[] = {
        {"the town square at noon",
         [](TownRig& rig) {
             SetHour(*rig.View(), 12);
             return true;
         },
         "bmus_surfaceday"},
        {"the town square at midnight",
         [](TownRig& rig) {
             SetHour(*rig.View(), 0);
             return true;
         },
         "bmus_surfacenight"},
        {"the inn's room", [](TownRig& rig) { return rig.EnterInnAt(10, 11, 0); }, "bmus_dungeon"},
        {"a rat beside the player in the square",
         [](TownRig& rig) {
             SetHour(*rig.View(), 12);
             for (int side = 0; side < 4; ++side)
                 if (rig.OnlyHostileAt("base_rat_small", TownRig::kTownX + CGameScreen::kDx[side],
                                       TownRig::kTownY + CGameScreen::kDy[side]))
                     return true;
             return false;
         },
         "bmus_fight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TownRig rig;
        ASSERT_TRUE(rig.StartInTown());
        testing_support::SoundLog sounds(*rig.Game());
        ASSERT_TRUE(c.place(rig));
        CGameScreen* view = rig.View();
        view->UpdateSurroundings();
        rig.Tick(30);
        EXPECT_EQ(view->surroundings.currentMusic, c.piece);
        EXPECT_TRUE(sounds.Has(std::string("music ") + c.piece)) << "the piece did not start";
    }
}

// The fight's piece plays while a creature engages and winds down a few moments after the fight, even
// while the player stands still; a creature that stays beside him keeps it.
TEST(MusicInPlay, TheFightsPieceEndsAMomentAfterTheFightThoughThePlayerStandsStill) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "the rat killed" : "the rat alive");
        TownRig rig;
        ASSERT_TRUE(rig.StartInTown());
        CGameScreen* view = rig.View();
        SetHour(*view, 12);
        // A rat in the cell in front, whichever side has room for it.
        constexpr i32 kFacing[4] = {0, 270, 180, 90};
        CMonster* rat = nullptr;
        for (int side = 0; side < 4 && !rat; ++side) {
            rat = rig.OnlyHostileAt("base_rat_small", TownRig::kTownX + CGameScreen::kDx[side],
                                    TownRig::kTownY + CGameScreen::kDy[side]);
            if (rat) view->facing = view->targetFacing = kFacing[side];
        }
        ASSERT_NE(rat, nullptr);
        rig.SettleView();
        rig.Game()->player.hp = 30000;
        rat->hp = killed ? 1 : 30000;
        view->UpdateSurroundings();
        rig.Tick(30);
        ASSERT_EQ(view->surroundings.currentMusic, "bmus_fight");
        if (killed) {
            const u8 id = rat->id;
            CMapSection* map = view->section;
            // A message the fight brings (a bite's fever) is read and closed as it comes.
            for (int i = 0; i < 400 && map->FindMonster(id) && map->FindMonster(id)->hp > 0; ++i) {
                if (view->screenMode != CGameScreen::kModeNormal)
                    rig.Game()->SendCommand(kCommandUse);
                else if (!view->IsBusy())
                    rig.Game()->SendCommand(kCommandAttack);
                rig.Tick(30);
            }
            // What the kill tells (the experience, the loot) is closed as it comes, for two seconds.
            for (int i = 0; i < 70; ++i) {
                if (view->screenMode != CGameScreen::kModeNormal) rig.Game()->SendCommand(kCommandUse);
                rig.Tick(30);
            }
            ASSERT_EQ(view->screenMode, CGameScreen::kModeNormal);
        }
        testing_support::SoundLog sounds(*rig.Game());
        for (int i = 0; i < 300; ++i) rig.Tick(30);  // nine seconds, no key
        if (killed) {
            EXPECT_EQ(view->surroundings.currentMusic, "bmus_surfaceday");
            EXPECT_TRUE(sounds.Has("music bmus_surfaceday")) << "the day's piece did not come back";
        } else {
            EXPECT_EQ(view->surroundings.currentMusic, "bmus_fight");
        }
    }
}
