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
