// The map of the vale as a player sees it in the game view's corner: the town square and the roads are
// paved, and the map shows them paved, not as the grass of the meadows round them; the meadows stay
// green.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/Game.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "tests/app/PlayRig.h"
#include "world/GameScreen.h"

namespace {

// Whether a map pixel reads as grass (green well above red and blue), or as paving (light stone).
bool Green(u16 p) {
    const int r = ((p >> 11) & 31) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    return g > r + 30 && g > b + 30;
}
bool Paved(u16 p) {
    const int r = ((p >> 11) & 31) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
    return !Green(p) && r + g + b > 360;
}

struct MapRig : testing_support::PlayRig {
    // Stands the player on a cell of a piece of the vale, and draws the view with its map.
    bool StandIn(const char* piece, i32 x, i32 y) {
        if (!View()) return false;
        CWorld* world = Game()->worlds->Current();
        CMapSection* section = world ? world->FindSectionByName(piece) : nullptr;
        if (!section) return false;
        View()->EnterMapAt(world, section, x, y, 0);
        Calm();
        // The cells round the player explored, as a walk round them would leave them.
        for (i32 dy = -2; dy <= 2; ++dy)
            for (i32 dx = -2; dx <= 2; ++dx) section->MarkExplored(x + dx, y + dy);
        FreshFrame();
        return View()->section == section;
    }
    // The middle pixel of the map's cell `dx`, `dy` cells from the player's.
    u16 MapPixel(i32 dx, i32 dy) {
        const CMapView& map = View()->mapView;
        const testing_support::Rgb565Image frame = Capture();
        return frame.At(map.originX + dx * map.cellSize + map.cellSize / 2,
                        map.originY + dy * map.cellSize + map.cellSize / 2);
    }
};

TEST(TownMapInPlay, TheSquareIsPavedOnTheMapAndTheMeadowsAreGreen) {
    MapRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    // On the square before the inn: the paving round the player.
    ASSERT_TRUE(rig.StandIn("base_s0202", 10, 16));
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 1}}) {
        SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
        EXPECT_TRUE(Paved(rig.MapPixel(dx, dy))) << std::hex << rig.MapPixel(dx, dy);
    }
    // Out on the west meadow beside the road north: grass east of the player, the road paved west.
    ASSERT_TRUE(rig.StandIn("base_s0102", 6, 6));
    EXPECT_TRUE(Green(rig.MapPixel(1, 0))) << std::hex << rig.MapPixel(1, 0);
    EXPECT_TRUE(Paved(rig.MapPixel(-1, 0))) << std::hex << rig.MapPixel(-1, 0);
}

}  // namespace
