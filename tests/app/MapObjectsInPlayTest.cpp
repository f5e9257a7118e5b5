// The map objects of the built world as a player meets them in a new game: the use key on a sign, a
// lever and its gate, a locked door with and without its key, a chest, the card player in the town,
// and the stairs and the ladder between the town, the cellar and the crypt.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "data/ItemType.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldLists.h"
#include "screens/panels/PanelScreen.h"
#include "tests/app/PlayRig.h"
#include "tests/support/Png.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/GameMapObjects.h"
#include "world/GameScreen.h"
#include "world/MapObject.h"

namespace {

using testing_support::kUseKey;
using testing_support::PlayRig;
using testing_support::kNorth;
using testing_support::kSouth;
using testing_support::kWest;
constexpr i32 kEast = 270;

// The game's objects take their events from the running view: the table is hosted by it.
TEST(MapObjectsInPlay, TheGamesObjectsAskTheView) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CMapObjectTable* table = rig.Game()->GetMapObjects();
    ASSERT_NE(rig.View()->mapObjects, nullptr);
    EXPECT_EQ(table->Host(), rig.View()->mapObjects.get());
    for (u32 i = 0; i < table->Count(); ++i) EXPECT_EQ(table->At(i)->host, rig.View()->mapObjects.get()) << i;
}

// The vault's sign shows its text; the storeroom's locked door refuses a player without the key and
// opens with it, which the key pays for; the player then walks through.
TEST(MapObjectsInPlay, ASignReadsAndALockedDoorOpensOnlyWithItsKey) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();

    const CPlacement* sign = rig.Placement("base_gallery19");
    ASSERT_NE(sign, nullptr);
    rig.PlaceAt(sign->x, sign->y + 1, kNorth);  // before the sign
    rig.Use();
    EXPECT_EQ(rig.LastQueuedText().rfind("The old cellars under the inn: wine to the west", 0), 0u)
        << rig.LastQueuedText();
    rig.CloseMessage();

    // The door in the vault's east wall, walked up to from the vault.
    CPlacement* door = rig.Placement("base_gallery22");
    ASSERT_NE(door, nullptr);
    CPlayer& player = rig.Game()->player;
    while (player.CountItems("base_key_gallery") > 0) player.RemoveItems("base_key_gallery", 1);
    rig.PlaceAt(door->x - 1, door->y, kEast);
    rig.Use();
    EXPECT_EQ(rig.LastQueuedText().rfind("The door is locked,\rand you don't have the right key", 0), 0u)
        << rig.LastQueuedText();
    EXPECT_NE(door->flags & mapobject::kClosed, 0);
    EXPECT_EQ(door->flags & mapobject::kOpening, 0) << "refused";
    view->events.clear();
    rig.SettleView();
    rig.Key(38);
    rig.SettleView();
    EXPECT_EQ(view->playerX, door->x - 1) << "the closed door blocks";

    const CItemType* key = rig.Game()->GetWorldLists()->items.FindItemType("base_key_gallery");
    ASSERT_NE(key, nullptr);
    player.AddItemCopies(1, *key);
    rig.Use();
    EXPECT_NE(door->flags & mapobject::kOpening, 0);
    EXPECT_EQ(player.CountItems("base_key_gallery"), 0) << "the lock keeps the key";
    ASSERT_TRUE(rig.TickUntilOpen(*door));
    rig.CloseMessage();  // "You have lost ..."
    rig.Key(38);
    rig.SettleView();
    EXPECT_EQ(view->playerX, door->x) << "through the open door";
}

// The lever's script opens the gate it names (a golden frame of the open gate) and shuts it again.
TEST(MapObjectsInPlay, ALeverOpensTheGateAndShutsIt) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CPlacement* gate = rig.Placement("base_chapel_gate");
    CPlacement* lever = rig.Placement("base_gallery16");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(lever, nullptr);
    ASSERT_NE(gate->flags & mapobject::kClosed, 0);

    // The shut gate of the chapel stands in its doorway: the view's entry of the cell has the doorway
    // and the bars, not moved at all (a golden frame of the shut gate, seen from the vault).
    const i32 gx = gate->x, gy = gate->y;
    rig.PlaceAt(gx, gy + 2, kNorth);
    const CBlockCacheEntry& shut = rig.GateEntry(gx, gy);
    EXPECT_EQ(shut.kind, 3);
    EXPECT_NE(shut.picture[3], 0) << "the doorway";
    EXPECT_NE(shut.picture[1], 0) << "the bars";
    EXPECT_EQ(shut.model >> 2, 0) << "shut";
    EXPECT_TRUE(testing_support::MatchesGolden("app_gameview_gate_shut", rig.FreshFrame()));

    rig.PlaceAt(lever->x, lever->y + 1, kNorth);  // before the lever beside the gate
    rig.Use();
    EXPECT_EQ(rig.LastQueuedText(), "Somewhere a gate grinds open.");
    EXPECT_EQ(lever->flags & mapobject::kClosed, 0) << "the lever is on";
    EXPECT_NE(gate->flags & mapobject::kOpening, 0);

    // Two cells south of the gate, looking at it, at once (the gate rises while the message shows):
    // half way up the bars are drawn half way up, as the view follows the leaf.
    rig.View()->facing = rig.View()->targetFacing = kNorth;
    rig.View()->SetPosition(gx, gy + 2);
    for (int i = 0; i < 200 && (rig.GateEntry(gx, gy).model >> 2) < 24; ++i) rig.Tick(30);
    const i32 halfWay = rig.GateEntry(gx, gy).model >> 2;
    EXPECT_GT(halfWay, 0);
    EXPECT_LT(halfWay, 63);
    rig.CloseMessage();
    ASSERT_TRUE(rig.TickUntilOpen(*gate));
    rig.SettleView();
    EXPECT_EQ(rig.GateEntry(gx, gy).model >> 2, 63) << "open: the bars are gone";
    EXPECT_NE(rig.GateEntry(gx, gy).picture[3], 0) << "the doorway stays";
    const testing_support::Rgb565Image open = rig.FreshFrame();
    EXPECT_TRUE(testing_support::MatchesGolden("app_gameview_gate_open", open));
    rig.PlaceAt(gx, gy + 1, kNorth);
    rig.Key(38);
    rig.SettleView();
    EXPECT_EQ(rig.View()->playerY, gy) << "into the open gate";

    rig.PlaceAt(lever->x, lever->y + 1, kNorth);
    rig.Use();
    EXPECT_EQ(rig.LastQueuedText(), "The gate rattles shut.");
    EXPECT_NE(lever->flags & mapobject::kClosed, 0);
    EXPECT_NE(gate->flags & mapobject::kClosing, 0);
}

// The chest on the vault's west wall opens its bag in the panels, with the view kept underneath.
TEST(MapObjectsInPlay, AChestShowsItsBag) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    const CPlacement* chestPlace = rig.Placement("base_gallery14");
    ASSERT_NE(chestPlace, nullptr);
    rig.PlaceAt(chestPlace->x + 1, chestPlace->y, kWest);
    rig.Use();
    rig.Tick(30);
    auto* panels = dynamic_cast<CPanelScreen*>(rig.Current());
    ASSERT_NE(panels, nullptr);
    ASSERT_NE(view->section, nullptr);
    const CItemBag* chest = view->section->bags.FindBagById(rig.Placement("base_gallery14")->bagId);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(panels->container, chest);
    EXPECT_EQ(panels->showContainer, 1u);
    EXPECT_EQ(chest->GetItemCount(), 5);
    rig.Game()->SwitchScreen(kScreenBack);
    EXPECT_EQ(rig.Current(), view);
}

// The herb in the well room gives its berries once: picked, it shows a bare sprig, and so it shows
// after a save and a load; used again it gives nothing more.
TEST(MapObjectsInPlay, APickedHerbLooksPickedAndGivesOnce) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    const CPlacement* herb = rig.Placement("base_gallery13");
    ASSERT_NE(herb, nullptr);
    rig.PlaceAt(herb->x, herb->y + 1, kNorth);
    const testing_support::Rgb565Image whole = rig.FreshFrame();
    EXPECT_EQ(rig.DifferingInTheMiddle(whole, rig.FreshFrame()), 0) << "the well room stands still";
    const int berries = game.player.CountItems("base_alc_alkieberries");

    rig.Use();
    rig.SettleView();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage);
    rig.CloseMessage();
    EXPECT_EQ(game.player.CountItems("base_alc_alkieberries"), berries + 1);
    const testing_support::Rgb565Image picked = rig.FreshFrame();
    EXPECT_GT(rig.DifferingInTheMiddle(whole, picked), 0) << "the picked herb looks as it did";

    rig.Use();
    rig.SettleView();
    EXPECT_EQ(game.player.CountItems("base_alc_alkieberries"), berries + 1);

    ASSERT_EQ(game.saveGames.Save(3), 1) << game.saveGames.LastError();
    ASSERT_EQ(game.saveGames.Load(3, nullptr), 1) << game.saveGames.LastError();
    view->entryA = 0;
    game.SwitchScreen(kScreenGame);
    rig.SettleView();
    EXPECT_EQ(rig.DifferingInTheMiddle(picked, rig.FreshFrame()), 0) << "loaded, the herb is whole again";
}

// Down the stairs from the town into the cellar and back up; the town's sign greets by its script;
// the ladder in the cellar's side chamber asks and climbs down into the crypt.
TEST(MapObjectsInPlay, StairsAndTheLadderLeadBetweenTownCellarAndCrypt) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();

    // The cellar's stair up, walked onto from the cell before it.
    rig.PlaceAt(17, 29, kSouth);
    rig.Key(38);
    rig.SettleView();
    for (int i = 0; i < 40 && view->section && std::string(view->section->GetName()) == "base_cellar"; ++i)
        rig.Tick(30);
    rig.SettleView();
    ASSERT_NE(view->section, nullptr);
    EXPECT_STREQ(view->section->GetName(), "base_s0202");
    EXPECT_EQ(view->playerX, 4 + 7);
    EXPECT_EQ(view->playerY, 5 + 7);
    rig.Calm();

    // The town sign runs its script.
    rig.PlaceAt(16, 5, kNorth);
    rig.Use();
    EXPECT_EQ(rig.LastQueuedText().rfind("Vantrel Town. The inn is the house on the square", 0), 0u)
        << rig.LastQueuedText();
    rig.CloseMessage();

    // The town's stair down, walked onto from the south.
    rig.PlaceAt(4, 5, kNorth);
    rig.Key(38);
    rig.SettleView();
    for (int i = 0; i < 40 && view->section && std::string(view->section->GetName()) != "base_cellar"; ++i)
        rig.Tick(30);
    rig.SettleView();
    ASSERT_NE(view->section, nullptr);
    EXPECT_STREQ(view->section->GetName(), "base_cellar");
    EXPECT_EQ(view->playerX, 17);
    EXPECT_EQ(view->playerY, 29);
    rig.Calm();

    // The ladder asks first; a No steps back, a Yes climbs down.
    for (u32 answer : {CButtonBar::kNo, CButtonBar::kYes}) {
        rig.PlaceAt(3, 32, kWest);
        rig.Key(38);
        rig.SettleView();
        ASSERT_EQ(view->screenMode, CGameScreen::kModeMapPrompt) << answer;
        view->OnCommand(answer);
        for (int i = 0; i < 80 && view->section && std::string(view->section->GetName()) == "base_cellar"; ++i)
            rig.Tick(30);
        rig.SettleView();
        if (answer == CButtonBar::kNo) {
            EXPECT_STREQ(view->section->GetName(), "base_cellar");
            EXPECT_EQ(view->playerX, 3) << "stepped back off the ladder";
        }
    }
    EXPECT_STREQ(view->section->GetName(), "base_crypt");
    EXPECT_EQ(view->playerX, 17);
    EXPECT_EQ(view->playerY, 31);
}

// A way between maps, once taken, is not taken back: the stairs, the ladder (its question answered Yes)
// and the town portal move the player as their picture ends. A game ended (its window closed) in the
// middle of that picture is saved with the player where the way brings him when the game goes on.
TEST(MapObjectsInPlay, AGameEndedOnTheWayBetweenMapsSavesThePlayerArrived) {
    const struct {
        const char* way;
        const char* from;
        i32 x, y;
        u32 direction;  // where the player stands as he takes it (section cells), and his way
        bool portal;    // the town portal cast, else a step forward
    } ways[] = {
        {"the cellar's stair up", "base_cellar", 17, 29, 2, false},
        {"the ladder down", "base_cellar", 3, 32, 1, false},
        {"the town portal from the meadow", "base_s0102", 10, 10, 0, true},
    };
    struct Place {
        std::string map;
        i32 x = 0, y = 0, facing = 0;
    };
    auto placeOf = [](const CGameScreen& view) {
        return Place{view.section ? view.section->GetName() : "", view.playerX, view.playerY, view.facing};
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        // The way taken, and its picture run to its end (`ended`) or to its middle.
        auto takeTheWay = [&](PlayRig& rig, bool ended) -> testing::AssertionResult {
            if (!rig.Start()) return testing::AssertionFailure() << "no game";
            CGameScreen* view = rig.View();
            view->EnterMapAt(view->world, view->world->FindSectionByName(w.from), w.x, w.y, w.direction);
            rig.Calm();
            if (w.portal)
                view->PostSpellEvent(kEventTownPortal, 0);
            else
                rig.Key(38);
            for (int i = 0; i < 100 && view->screenMode != CGameScreen::kModeTransition; ++i) {
                if (view->screenMode == CGameScreen::kModeMapPrompt) view->OnCommand(CButtonBar::kYes);
                rig.Tick(30);
            }
            if (view->screenMode != CGameScreen::kModeTransition)
                return testing::AssertionFailure() << "no picture";
            const u32 half = TransitionFrames(view->transitionKind) / 2;
            if (!ended) {
                while (view->screenMode == CGameScreen::kModeTransition && view->transitionFrames > half)
                    rig.Tick(30);
                return testing::AssertionSuccess();
            }
            for (int i = 0; i < 100 && view->IsBusy(); ++i) rig.Tick(30);
            rig.SettleView();
            if (placeOf(*view).map == w.from) return testing::AssertionFailure() << "the way led nowhere";
            return testing::AssertionSuccess();
        };
        PlayRig arrived;
        ASSERT_TRUE(takeTheWay(arrived, true));
        const Place there = placeOf(*arrived.View());
        ASSERT_NE(there.map, w.from);

        PlayRig rig;
        ASSERT_TRUE(takeTheWay(rig, false));
        ASSERT_EQ(rig.View()->screenMode, CGameScreen::kModeTransition) << "in the middle of the picture";
        rig.frame->HandleEvent(plat::Event{plat::EventType::Close});
        ASSERT_TRUE(rig.frame->QuitRequested());
        CGame& game = *rig.Game();
        ASSERT_EQ(game.saveGames.Load(0, nullptr), 1) << game.saveGames.LastError();
        rig.View()->entryA = 0;
        game.SwitchScreen(kScreenGame);
        rig.SettleView();
        const Place loaded = placeOf(*rig.View());
        EXPECT_EQ(loaded.map, there.map);
        EXPECT_EQ(loaded.x, there.x);
        EXPECT_EQ(loaded.y, there.y);
        EXPECT_EQ(loaded.facing, there.facing);
    }
}

// The crypt's ladder up answers the player in front of it both ways: the use key asks, as a walk into
// it does; a No leaves the player where he stood, a Yes climbs up to the ladder's foot in the cellar.
TEST(MapObjectsInPlay, TheCryptLadderAsksOnTheUseKeyAndOnAWalkIntoIt) {
    PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    CWorld* world = view->world;
    CMapSection* crypt = world ? world->FindSectionByName("base_crypt") : nullptr;
    ASSERT_NE(crypt, nullptr);
    view->EnterMapAt(world, crypt, 17, 31, 2);
    rig.SettleView();
    rig.Calm();
    const struct {
        const char* way;
        u32 key, answer;
    } ways[] = {{"the use key", kUseKey, CButtonBar::kNo}, {"a walk into it", 38, CButtonBar::kNo},
                {"the use key", kUseKey, CButtonBar::kYes}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        rig.PlaceAt(17, 32, kSouth);
        rig.Key(w.key);
        rig.SettleView();
        ASSERT_EQ(view->screenMode, CGameScreen::kModeMapPrompt);
        EXPECT_STREQ(view->messageText.GetText(), "Climb up the ladder?");
        view->OnCommand(w.answer);
        for (int i = 0; i < 80 && view->section == crypt; ++i) rig.Tick(30);
        rig.SettleView();
        if (w.answer == CButtonBar::kNo) {
            EXPECT_EQ(view->section, crypt);
            EXPECT_EQ(view->playerX, 17);
            EXPECT_EQ(view->playerY, 32) << "the player stays in front of the ladder";
        }
    }
    ASSERT_NE(view->section, nullptr);
    EXPECT_STREQ(view->section->GetName(), "base_cellar");
    EXPECT_EQ(view->playerX, 3);
    EXPECT_EQ(view->playerY, 32);
}

// The ladder down stands in its hatch, see-through between its rungs: something standing in the
// ladder's cell shows in front of it (a stone block there once hid a creature that struck the player).
TEST(MapObjectsInPlay, TheLadderShowsWhatStandsOnIt) {
    PlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CMapSection* map = view->section;
    const CMonsterType* bones = nullptr;
    for (const CMonster& m : map->monsters)
        if (m.x == 4 && m.y == 16) bones = static_cast<const CMonsterType*>(m.type);
    ASSERT_NE(bones, nullptr) << "the side chamber's restless bones";
    rig.Calm();
    rig.PlaceAt(2, 30, kSouth);
    const testing_support::Rgb565Image ladder = rig.FreshFrame();
    EXPECT_TRUE(testing_support::MatchesGolden("app_cellar_ladder", ladder));

    CMonster* standing = map->CreateMonster(bones, 2, 32);
    ASSERT_NE(standing, nullptr);
    standing->flags = 0;  // not roused: it stays on the ladder
    view->window.PlaceObjectNear(map, *standing, 2, 32);
    view->EnterCreatures();
    view->RebuildViewCaches();
    rig.SettleView();
    ASSERT_EQ(standing->x, 2);
    ASSERT_EQ(standing->y, 32);
    const testing_support::Rgb565Image withBones = rig.FreshFrame();
    EXPECT_GT(rig.DifferingInTheMiddle(withBones, ladder), 800) << "the bones on the ladder are seen";
}

// The card player at the town's inn: used from in front, the talk (his services) opens.
TEST(MapObjectsInPlay, TheCardPlayerTalks) {
    PlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    ASSERT_TRUE(view->ChangeMap("base_inn_arrive", 0));
    rig.SettleView();
    // He sits at (9, 11) facing north; the player stands before him.
    rig.PlaceAt(9, 10, kSouth);
    rig.Use();
    for (int i = 0; i < 10 && rig.Current() == view; ++i) rig.Tick(30);
    CScreen* talk = rig.Current();
    ASSERT_NE(talk, view);
    EXPECT_TRUE(talk == rig.Game()->GetScreen(kScreenServices) || talk == rig.Game()->GetScreen(kScreenTalk));
    const CNpc* npc = rig.Game()->GetNpcForEntry(view->entryB);
    ASSERT_NE(npc, nullptr);
    EXPECT_STREQ(npc->GetName(), "Fenn");
    rig.Game()->SwitchScreen(kScreenBack);
    EXPECT_EQ(rig.Current(), view);
}

}  // namespace
