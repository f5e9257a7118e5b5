// The vale as a player walks it: its outer edges stop him, a road's end at a barrier across it and the
// woods and fields at a belt of trees, firs or rocks; and its water stops him and the creatures alike,
// at the ponds, the town's landing and the stream, which a road crosses at a ford.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "tests/app/NewGameRig.h"
#include "world/GameScreen.h"

namespace {

struct ValeRig : testing_support::NewGameRig {
    // The player on a cell of a piece of the vale, facing `quarter` (0 north, 1 west, 2 south, 3 east, as
    // the facing's angle turns).
    bool EnterAt(const char* piece, i32 x, i32 y, u32 quarter) {
        CWorld* world = Game()->worlds->Current();
        CMapSection* section = world ? world->FindSectionByName(piece) : nullptr;
        if (!section) return false;
        View()->EnterMapAt(world, section, x, y, quarter);
        SettleView();
        return View()->section == section;
    }
    // The current piece without its creatures, so that none stands in the way of a walk.
    void NoCreatures() {
        CMapSection* map = View()->section;
        for (const CMonster& m : map->monsters) View()->window.RemoveCreatureFromCell(map, m);
        map->monsters.clear();
    }
    // Where the player stands, as the piece and its cell; off every piece, "beyond the vale".
    std::string Where() const {
        CMapSection* at = nullptr;
        i32 x = 0, y = 0;
        if (!View()->window.WindowToSectionCell(View()->playerX, View()->playerY, at, x, y) || !at)
            return "beyond the vale";
        return std::string(at->id) + " " + std::to_string(x) + "," + std::to_string(y);
    }
};

// From a cell near an edge or a water's shore, the player walks on: he stops on the last cell before
// the edge or the water (where he started, when it lies right ahead).
struct Walk {
    const char* what;
    const char* piece;
    i32 x, y;
    u32 quarter;
    const char* stops;
};
constexpr Walk kWalks[] = {
    {"the North Road's end", "base_s0201", 10, 3, 0, "base_s0201 10,2"},
    {"the South Road's end", "base_s0203", 10, 17, 2, "base_s0203 10,18"},
    {"the East Fields' road's end", "base_s0302", 17, 10, 3, "base_s0302 18,10"},
    {"the West Meadow's western edge", "base_s0102", 3, 9, 1, "base_s0102 2,9"},
    {"the Reed Marsh's southern edge", "base_s0103", 6, 17, 2, "base_s0103 6,18"},
    {"the Alder Wood's pond", "base_s0101", 7, 7, 3, "base_s0101 7,7"},
    {"the Stony Rise's pond", "base_s0301", 6, 9, 3, "base_s0301 8,9"},
    {"the Old Mill's pond", "base_s0303", 5, 9, 3, "base_s0303 5,9"},
    {"the Reed Marsh's road into its pond", "base_s0103", 6, 9, 3, "base_s0103 8,9"},
    {"the town's landing beside the quay", "base_s0202", 17, 15, 2, "base_s0202 17,16"},
};

TEST(ValeEdgesInPlay, TheValesEdgesAndWaterStopThePlayer) {
    ValeRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE(walk.what);
        ASSERT_TRUE(rig.EnterAt(walk.piece, walk.x, walk.y, walk.quarter));
        for (int step = 0; step < 6; ++step) {
            rig.Key(38);
            rig.SettleView();
        }
        EXPECT_EQ(rig.Where(), walk.stops);
    }
}

// The Old Mill's road goes round its pond to the mill, and the East Fields' road crosses the stream at a
// ford: the player walks both through.
TEST(ValeEdgesInPlay, TheRoadsGoRoundThePondAndOverTheFord) {
    ValeRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    ASSERT_TRUE(rig.EnterAt("base_s0303", 4, 4, 2));
    rig.NoCreatures();
    auto walk = [&rig](u32 direction, int steps) {
        while (CGameScreen::DirectionOfFacing(rig.View()->facing) != direction) {
            rig.Key(39);
            rig.SettleView();
        }
        for (int step = 0; step < steps; ++step) {
            rig.Key(38);
            rig.SettleView();
        }
    };
    walk(2, 2);
    walk(1, 11);
    walk(2, 4);
    EXPECT_EQ(rig.Where(), "base_s0303 15,10") << "beside the mill by the pond";
    ASSERT_TRUE(rig.EnterAt("base_s0302", 4, 17, 2));
    walk(2, 3);
    EXPECT_EQ(rig.Where(), "base_s0302 4,20") << "over the ford";
}

// A wolf that hunts the player across the stream never sets foot in the water: it keeps to the bank or
// goes round by the ford.
TEST(ValeEdgesInPlay, AWolfHuntingAcrossTheStreamKeepsOutOfTheWater) {
    ValeRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    ASSERT_TRUE(rig.EnterAt("base_s0302", 8, 20, 0));
    CMonster* wolf = rig.OnlyHostileAt("base_wolf_grey", 8, 18);
    ASSERT_NE(wolf, nullptr);
    constexpr int kStream = 19, kFord = 4;
    std::set<int> wet;
    bool moved = false;
    for (int tick = 0; tick < 600 && rig.Current() == rig.View(); ++tick) {
        rig.Tick(30);
        moved = moved || wolf->x != 8 || wolf->y != 18;
        if (wolf->y == kStream && wolf->x != kFord) wet.insert(wolf->x);
    }
    EXPECT_TRUE(moved) << "the wolf hunts";
    EXPECT_EQ(wet, std::set<int>{}) << "the stream's cells the wolf stood on";
}

}  // namespace
