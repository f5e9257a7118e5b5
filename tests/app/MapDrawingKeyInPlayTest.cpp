// The corner map's drawing key, which lets the game view keep the map's last drawing while the key
// stays: played on the whole game, walking, turning and using what stands in front in the cellar and
// in the town, every key met again after other keys draws the very map it drew the first time.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "display/DrawRecord.h"
#include "display/Renderer.h"
#include "display/Video.h"
#include "world/MapObject.h"
#include "tests/app/PlayRig.h"
#include "world/GameScreen.h"

namespace {

using testing_support::PlayRig;

constexpr u32 kForward = 38, kBack = 40, kLeft = 37, kRight = 39;
constexpr i32 kEast = 270;

// The game on a map, and every map drawing met so far by its key.
struct MapKeyRig : PlayRig {
    std::map<u64, CDrawRecord> drawn;
    u64 last = 0;
    int metAgain = 0;  // keys met again after another

    // One tick of the game, then the map's key and its drawing of this moment, as the game view
    // records it, held against what the key drew before.
    void TickAndCheck() {
        Tick(30);
        CGameScreen* view = View();
        if (Current() != view || !view->mapView.IsShown()) return;
        u64 key = 0;
        if (!view->mapView.DrawingKey(key)) return;
        CDrawRecord record;
        CRenderer* kit = Game()->video->GetRenderer();
        kit->Record(&record);
        view->mapView.Draw();
        kit->Record(nullptr);
        const auto [at, first] = drawn.try_emplace(key, record);
        if (!first) {
            ASSERT_TRUE(at->second.SameAs(record)) << "the key drew another map";
            metAgain += key != last;
        }
        last = key;
    }
};

TEST(MapDrawingKeyInPlay, TheSameKeyDrawsTheSameMapWhateverThePlayerDidBetween) {
    const struct {
        const char* place;
        bool town;
    } places[] = {{"the cellar where the game begins", false}, {"the town's square", true}};
    std::mt19937 random(23);
    for (const auto& place : places) {
        SCOPED_TRACE(place.place);
        MapKeyRig rig;
        ASSERT_TRUE(place.town ? rig.StartInTown() : rig.StartNewGame());
        rig.Calm();
        CGameScreen* view = rig.View();
        // In the cellar, first a door on the map opened where the player stands: only its square
        // changes.
        if (CPlacement* door = place.town ? nullptr : rig.Placement("base_gallery22")) {
            rig.PlaceAt(door->x - 1, door->y, kEast);
            ASSERT_NO_FATAL_FAILURE(rig.TickAndCheck());
            const CItemType* key = rig.Game()->GetWorldLists()->items.FindItemType("base_key_gallery");
            ASSERT_NE(key, nullptr);
            rig.Game()->player.AddItemCopies(1, *key);
            rig.Use();
            for (int i = 0; i < 100 && (door->flags & (mapobject::kOpening | mapobject::kClosed)); ++i)
                ASSERT_NO_FATAL_FAILURE(rig.TickAndCheck());
            ASSERT_EQ(door->flags & mapobject::kClosed, 0) << "the door did not open";
            ASSERT_NO_FATAL_FAILURE(rig.TickAndCheck());
        }
        // Then a walk of steps, turns and uses of what stands in front.
        for (int tick = 0; tick < 1500; ++tick) {
            if (rig.Current() != view) rig.Key(27);
            if (view->screenMode == CGameScreen::kModeMessage) rig.CloseMessage();
            if (!view->IsBusy()) {
                const u32 r = random() % 12;
                rig.Key(r < 5    ? kForward
                        : r < 6  ? kBack
                        : r < 8  ? kLeft
                        : r < 10 ? kRight
                                 : testing_support::kUseKey);
            }
            ASSERT_NO_FATAL_FAILURE(rig.TickAndCheck()) << "tick " << tick;
        }
        EXPECT_GT(rig.drawn.size(), 40u) << "the walk showed too few maps";
        EXPECT_GT(rig.metAgain, 20) << "too few keys came back after others";
    }
}

}  // namespace
