// The fights a new character meets first, played in the running game: a Fighter made on the creation
// screen with its default choices and start kit walks up to each creature and strikes it until one of
// them falls. Several seeds of the game's random generator, so that the odds count, not one lucky run.
// Nothing here looks at the screen, so the frames go undrawn; that this plays the very game the drawn
// frames show is a test of its own below.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "screens/frontend/CreatePlayerScreen.h"
#include "tests/app/NewGameRig.h"
#include "data/CharacterTables.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "tests/app/PlayRig.h"
#include "ui/ButtonBar.h"
#include "world/GameScreen.h"

namespace {

// The odds are counted over six games, under the sanitizers too, where the tests are run, so that odds
// gone wrong do not pass unseen: there the suite takes about seventy seconds of one core.
constexpr u32 kOddsSeeds = 6;

struct FreshFighterRig : testing_support::NewGameRig {
    // A new game started as a player starts it, the character left as creation opens.
    bool StartAsCreated(bool drawn = false) { return StartThroughCreation(drawn); }

    // Only the creatures of the current map that `keep` chooses stay.
    template <typename Keep>
    std::vector<u8> KeepOnly(Keep keep) {
        CGameScreen* view = View();
        CMapSection* map = view->section;
        std::vector<CMonster> kept;
        for (const CMonster& m : map->monsters) {
            view->window.RemoveCreatureFromCell(map, m);
            if (keep(m)) kept.push_back(m);
        }
        map->monsters.clear();
        std::vector<u8> ids;
        for (const CMonster& m : kept) {
            CMonster* placed = map->CreateMonster(static_cast<const CMonsterType*>(m.type), m.x, m.y);
            if (!placed) continue;
            placed->flags = creature::kTypeAggression;
            view->window.PlaceObjectNear(map, *placed, m.x, m.y);
            ids.push_back(placed->id);
        }
        view->EnterCreatures();
        SettleView();
        return ids;
    }

    // A carried potion of that type, or null.
    CItemInstance* Carried(const char* typeId) {
        for (const auto& item : Game()->player.items)
            if (item && item->type && item->type->GetName() && std::strcmp(item->type->GetName(), typeId) == 0)
                return item.get();
        return nullptr;
    }

    // When set, the player drinks a small healing potion of its kit whenever its health falls below a
    // third, as a player who watches the gauge does.
    bool drinks = false;
    int drunk = 0;
    // When set, the fight's course: after every tick the tick, the player's health, cell and facing,
    // and each creature of the map with its cell, health and flags.
    std::string* trace = nullptr;

    void Trace() {
        const CGameScreen* view = View();
        *trace += std::to_string(Game()->GetTickCounter()) + ":" + std::to_string(Game()->player.hp) + "@" +
                  std::to_string(view->playerX) + "," + std::to_string(view->playerY) + "/" +
                  std::to_string(view->facing);
        for (const CMonster& m : view->section->monsters)
            *trace += " " + std::to_string(m.id) + "@" + std::to_string(m.x) + "," + std::to_string(m.y) + "=" +
                      std::to_string(m.hp) + "/" + std::to_string(m.flags);
        *trace += "\n";
    }

    // Walks up to the nearest of the creatures and strikes it until it dies, then the next nearest:
    // true when all fell and the player lives.
    bool FightAll(const std::vector<u8>& ids) {
        CGameScreen* view = View();
        CMapSection* map = view->section;
        CPlayer& player = Game()->player;
        auto nearest = [&]() -> const CMonster* {
            const CMonster* best = nullptr;
            i32 bestDistance = 0;
            for (u8 id : ids)
                if (const CMonster* m = map->FindMonster(id)) {
                    const i32 d = std::abs(m->x - view->playerX) + std::abs(m->y - view->playerY);
                    if (!best || d < bestDistance) best = m, bestDistance = d;
                }
            return best;
        };
        bool blocked = false;
        for (int ticks = 0; ticks < 8000 * static_cast<int>(ids.size()) && nearest() && player.hp > 0; ++ticks) {
            Tick(30);
            if (trace) Trace();
            if (Current() != view) return false;
            if (view->screenMode == CGameScreen::kModeMessage) view->OnCommand(CButtonBar::kOk);
            const CMonster* foe = nearest();
            if (!foe || view->IsBusy()) continue;
            if (drinks && player.hp * 3 < player.GetMaxHp())
                if (CItemInstance* potion = Carried("base_phealsmall"); potion && view->DrinkSelected(potion)) {
                    ++drunk;
                    continue;
                }
            CloseOnFoe(foe->x - view->playerX, foe->y - view->playerY, blocked);
        }
        return !nearest() && player.hp > 0;
    }
};

// A place of the cellar that a new character reaches in its first minutes, the creatures that keep
// it, and where the character stands when it comes in.
struct Guarded {
    const char* place;
    bool (*keeps)(const CMonster&);
    i32 x, y, facing;
};

// The hall round the start: its rat and its wolf, met from where the game begins (the rat of the nest
// stays hidden until the nest is stirred).
bool InTheHall(const CMonster& m) { return m.x > 12 && m.y > 12 && !(m.x == 30 && m.y == 30); }

// The first line where two traces part, for a failure that a long trace would bury.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ha = static_cast<bool>(std::getline(ia, la)), hb = static_cast<bool>(std::getline(ib, lb));
        if (!ha && !hb) return "none";
        if (ha != hb || la != lb)
            return "line " + std::to_string(line) + ": \"" + (ha ? la : "(end)") + "\" against \"" +
                   (hb ? lb : "(end)") + "\"";
    }
}

// A game whose frames go undrawn is the game that drawn frames show: the fight in the hall, played
// once with every frame drawn and once with none from the start of the program on, goes tick for tick
// the same (the player's and the creatures' health, cells and facing), leaves the random generator at
// the same draw, and the first frame drawn afterwards is the drawn game's.
TEST(FirstFightsInPlay, UndrawnFramesPlayTheGameTheDrawnFramesShow) {
    struct Played {
        std::string trace;
        u32 nextRandom = 0;
        testing_support::Rgb565Image frame;
    };
    auto play = [](bool drawn) {
        Played out;
        FreshFighterRig rig;
        rig.env.clock.SetTime(20261212);
        EXPECT_TRUE(rig.StartAsCreated(drawn));
        if (rig.View()->section == nullptr) return out;
        CGameScreen* view = rig.View();
        const std::vector<u8> ids = rig.KeepOnly(InTheHall);
        view->facing = view->targetFacing = testing_support::kNorth;
        view->SetPosition(17, 17);
        rig.SettleView();
        rig.trace = &out.trace;
        rig.FightAll(ids);
        rig.trace = nullptr;
        rig.DrawFrames(true);
        rig.Tick(30);
        out.frame = rig.Capture();
        out.nextRandom = rig.Game()->random->Next(1 << 30);
        return out;
    };
    const Played drawn = play(true);
    const Played undrawn = play(false);
    ASSERT_GT(std::count(drawn.trace.begin(), drawn.trace.end(), '\n'), 100) << drawn.trace;
    EXPECT_TRUE(undrawn.trace == drawn.trace) << FirstDifference(undrawn.trace, drawn.trace);
    EXPECT_EQ(undrawn.nextRandom, drawn.nextRandom);
    ASSERT_EQ(undrawn.frame.pixels.size(), drawn.frame.pixels.size());
    EXPECT_TRUE(undrawn.frame.pixels == drawn.frame.pixels);
}

// The creatures of each place are fought from full health in games of six seeds: a fresh Fighter must
// win nearly every time, and each fight must still cost it something.
TEST(FirstFightsInPlay, AFreshFighterBeatsWhatGuardsTheCellarsRooms) {
    using testing_support::kNorth;
    using testing_support::kWest;
    const Guarded places[] = {
        // Behind the cellar's north door, met on stepping through it.
        {"the old cellars behind the north door", [](const CMonster& m) { return m.y < 12; }, 17, 11, kNorth},
        // West of the hall, met in the doorway.
        {"the side chamber", [](const CMonster& m) { return m.x < 12 && m.y > 12; }, 11, 22, kWest},
        {"the hall", InTheHall, 17, 17, kNorth},
    };
    constexpr u32 kSeeds = kOddsSeeds;
    for (const Guarded& place : places) {
        SCOPED_TRACE(place.place);
        u32 wins = 0;
        int hpLost = 0, hpAtStart = 0;
        for (u32 seed = 1; seed <= kSeeds; ++seed) {
            FreshFighterRig rig;
            rig.env.clock.SetTime(20261211 + seed);  // the game seeds its random numbers from it
            ASSERT_TRUE(rig.StartAsCreated());
            CGameScreen* view = rig.View();
            ASSERT_STREQ(view->section->GetName(), "base_cellar");
            const std::vector<u8> ids = rig.KeepOnly(place.keeps);
            ASSERT_FALSE(ids.empty()) << "nothing guards it";
            view->facing = view->targetFacing = place.facing;
            view->SetPosition(place.x, place.y);
            rig.SettleView();
            const CPlayer& player = rig.Game()->player;
            const int hp = player.hp;
            if (rig.FightAll(ids)) {
                ++wins;
                hpLost += hp - player.hp;
                hpAtStart += hp;
            }
        }
        EXPECT_GE(wins, kSeeds - 1) << "of " << kSeeds;
        // A fight, not a walk-over: the creatures took a tenth of the player's health or more.
        EXPECT_GE(hpLost * 10, hpAtStart) << hpLost << " of " << hpAtStart;
    }
}

// The crypt below the cellar, where the innkeeper's quest leads: a Fighter who has cleared the cellar
// (its creatures' experience gained, the helm from the hall's floor worn, rested to full health, the
// two small healing potions of the start kit in its pack, drunk when its health runs low) comes down
// the ladder. The rat of the entrance hall is a small matter; the skeleton warrior of the corridor,
// and the restless bones and the mage who casts from beside the lectern, who come at it together in
// the chamber, are hard fights. In games of six seeds it must win most of each, and the hard ones
// must cost it a good part of its health.
TEST(FirstFightsInPlay, AFighterFromTheCellarBeatsTheCryptsKeepers) {
    using testing_support::kNorth;
    using testing_support::kWest;
    const Guarded places[] = {
        // Down the ladder: the rat of the hall comes at once.
        {"the entrance hall", [](const CMonster& m) { return m.y > 26; }, 17, 31, kWest},
        // Through the locked door: the warrior of the corridor comes down it.
        {"the corridor", [](const CMonster& m) { return m.y > 18 && m.y <= 26; }, 17, 23, kNorth},
        // Met on stepping into the chamber.
        {"the tomb chamber", [](const CMonster& m) { return m.y >= 8 && m.y <= 18; }, 17, 19, kNorth},
    };
    struct Odds {
        u32 wins;
        int lostPercent;  // of the health the player came in with, over the won games
    };
    constexpr u32 kSeeds = kOddsSeeds;
    // Each fight may be lost once in six games, a hard one twice; the hall's rat only grazes a helmed
    // fighter.
    const Odds wanted[] = {{kSeeds - 1, 2}, {kSeeds - 2, 25}, {kSeeds - 2, 25}};
    for (size_t p = 0; p < std::size(places); ++p) {
        const Guarded& place = places[p];
        SCOPED_TRACE(place.place);
        u32 wins = 0;
        int hpLost = 0, hpAtStart = 0;
        std::string runs;
        for (u32 seed = 1; seed <= kSeeds; ++seed) {
            FreshFighterRig rig;
            rig.env.clock.SetTime(20261211 + seed);
            ASSERT_TRUE(rig.StartAsCreated());
            CGameScreen* view = rig.View();
            CPlayer& player = rig.Game()->player;
            // What the cellar gave: the experience of its two rats, its wolf and its two restless
            // bones, and the iron helm; then a night's rest.
            player.AddXp(2 * 20 + 60 + 2 * 60, false);
            CItemInstance* helm = player.FindItem("base_helm_iron", 1, false);
            ASSERT_NE(helm, nullptr);
            player.EquipItem(helm, false);
            player.SetHp(player.GetMaxHp(), false);
            CWorld* world = rig.Game()->worlds->Current();
            CMapSection* crypt = world->FindSectionByName("base_crypt");
            ASSERT_NE(crypt, nullptr);
            view->EnterMapAt(world, crypt, place.x, place.y, 0);
            rig.SettleView();
            ASSERT_EQ(view->section, crypt);
            const std::vector<u8> ids = rig.KeepOnly(place.keeps);
            ASSERT_FALSE(ids.empty()) << "nothing guards it";
            view->facing = view->targetFacing = place.facing;
            view->SetPosition(place.x, place.y);
            rig.SettleView();
            rig.drinks = true;
            const int hp = player.hp;
            const bool won = rig.FightAll(ids);
            runs += " seed " + std::to_string(seed) + (won ? ": won, " : ": lost, ") + std::to_string(player.hp) +
                    " of " + std::to_string(hp) + " hp left, " + std::to_string(rig.drunk) + " potions;";
            if (won) {
                ++wins;
                hpLost += hp - player.hp + 25 * rig.drunk;  // what a small healing potion gives back
                hpAtStart += hp;
            }
        }
        EXPECT_GE(wins, wanted[p].wins) << "of " << kSeeds << ":" << runs;
        EXPECT_GE(hpLost * 100, hpAtStart * wanted[p].lostPercent) << hpLost << " of " << hpAtStart << ":" << runs;
    }
}

// The crypt as a player meets it: one fight after another with no rest between them. The Fighter who
// cleared the cellar (as above) comes down the ladder, takes the two potions that lie by it, kills the
// hall's rat, goes through the door and up the corridor over its trap to the warrior, and steps into
// the chamber where the restless bones and the mage come at it together, drinking when its health
// runs low. With care it must come through nearly every game, mostly with a potion to spare; and the
// whole way must cost it dearly.
TEST(FirstFightsInPlay, AFighterFromTheCellarComesThroughTheWholeCryptInOneGo) {
    using testing_support::kNorth;
    using testing_support::kWest;
    const Guarded legs[] = {
        {"the entrance hall", [](const CMonster& m) { return m.y > 26; }, 17, 31, kWest},
        {"the corridor", [](const CMonster& m) { return m.y > 18 && m.y <= 26; }, 17, 25, kNorth},
        {"the tomb chamber", [](const CMonster& m) { return m.y >= 8 && m.y <= 18; }, 17, 19, kNorth},
    };
    constexpr u32 kSeeds = kOddsSeeds;
    u32 wins = 0, spare = 0;
    int spent = 0, brought = 0;
    std::string runs;
    for (u32 seed = 1; seed <= kSeeds; ++seed) {
        FreshFighterRig rig;
        rig.env.clock.SetTime(20261211 + seed);
        ASSERT_TRUE(rig.StartAsCreated());
        CGameScreen* view = rig.View();
        CPlayer& player = rig.Game()->player;
        player.AddXp(2 * 20 + 60 + 2 * 60, false);
        CItemInstance* helm = player.FindItem("base_helm_iron", 1, false);
        ASSERT_NE(helm, nullptr);
        player.EquipItem(helm, false);
        player.SetHp(player.GetMaxHp(), false);
        CWorld* world = rig.Game()->worlds->Current();
        CMapSection* crypt = world->FindSectionByName("base_crypt");
        ASSERT_NE(crypt, nullptr);
        view->EnterMapAt(world, crypt, 17, 31, 0);
        rig.SettleView();
        ASSERT_EQ(view->section, crypt);
        // What lies by the ladder goes into the pack.
        for (int i = 0; i < crypt->bags.Count(); ++i) {
            CItemBag* bag = crypt->bags.At(i);
            if (bag->x != 19 || bag->y != 32) continue;
            while (bag->GetItemCount() > 0) {
                CItemInstance* item = bag->GetItem(0);
                bag->items.RemovePointer(item);
                player.TakeItem(item);
            }
        }
        // Every keeper stays where the crypt puts it; the door stands open (its key lay by the ladder).
        const std::vector<u8> all = rig.KeepOnly([](const CMonster&) { return true; });
        ASSERT_EQ(all.size(), 4u);
        if (CPlacement* door = const_cast<CPlacement*>(crypt->FindPlacementByName("base_crypt_door")))
            door->flags &= static_cast<u8>(~(mapobject::kClosed | mapobject::kOpening));
        view->RebuildViewCaches();
        rig.drinks = true;
        const int hp = player.hp;
        bool alive = true;
        for (const Guarded& leg : legs) {
            std::vector<u8> ids;
            for (u8 id : all)
                if (const CMonster* m = crypt->FindMonster(id); m && leg.keeps(*m)) ids.push_back(id);
            if (ids.empty()) continue;  // already come to the player and fallen
            view->facing = view->targetFacing = leg.facing;
            view->SetPosition(leg.x, leg.y);
            rig.SettleView();
            if (!rig.FightAll(ids)) {
                alive = false;
                runs += " seed " + std::to_string(seed) + ": fell in " + leg.place + " after " +
                        std::to_string(rig.drunk) + " potions" +
                        (rig.Carried("base_phealsmall") ? " (some left)" : " (none left)") + ";";
                break;
            }
        }
        if (!alive) continue;
        runs += " seed " + std::to_string(seed) + ": through, " + std::to_string(player.hp) + " hp left, " +
                std::to_string(rig.drunk) + " potions;";
        ++wins;
        spare += rig.Carried("base_phealsmall") != nullptr ? 1 : 0;
        spent += hp - player.hp + 25 * rig.drunk;
        brought += hp;
    }
    // With care: through nearly every time, and mostly with a healing potion still in the pack (three
    // games in four over forty; facing the hall's foes the shield takes its share of their blows, and
    // six games may hold only half with a potion left).
    EXPECT_GE(wins, kSeeds - 1) << "of " << kSeeds << ":" << runs;
    EXPECT_GE(spare * 2, kSeeds) << "through with a potion to spare, of " << kSeeds << ":" << runs;
    // Not a walk: the way through costs half the health the Fighter came down with, potions counted.
    EXPECT_GE(spent * 2, brought) << spent << " of " << brought << ":" << runs;
}

// The Ember Caves, where the boatman on the town square rows anyone with the fare: a player may go
// there as soon as the game begins. A character of each class that creation offers, fresh from the
// creation screen (its start kit, nothing fought or bought before), lands at the caves and fights what
// comes at it in the hall. A new player may not think of the two small healing potions of the kit: in
// games of six seeds each class must come through nearly every time when it drinks them as its health
// runs low, and most times when it never drinks; and the caves must cost it a good part of its health.
TEST(FirstFightsInPlay, AFreshFighterComesThroughTheEmberCaves) {
    constexpr u32 kSeeds = kOddsSeeds;
    CCharacterClassTable classes;
    FillCharacterClassTable(classes);
    for (i32 klass = 1; klass <= kClassCount; ++klass) {
        for (bool drinks : {true, false}) {
            SCOPED_TRACE(std::string(classes.entries[klass].displayName) +
                         (drinks ? ", drinking its potions" : ", never drinking"));
            u32 wins = 0;
            int spent = 0, brought = 0;
            std::string runs;
            for (u32 seed = 1; seed <= kSeeds; ++seed) {
                FreshFighterRig rig;
                rig.env.withAdditionalWorld = true;
                rig.env.clock.SetTime(20261211 + seed);
                ASSERT_TRUE(rig.StartThroughCreation(false, klass));
                CGameScreen* view = rig.View();
                CPlayer& player = rig.Game()->player;
                CWorld* caves = rig.Game()->worlds->FindWorldByShortName("embr");
                ASSERT_NE(caves, nullptr);
                CMapSection* cave = caves->FindSectionByName("embr_cave");
                ASSERT_NE(cave, nullptr);
                const CPlacement* landing = cave->FindPlacementByName("embr_STARTGAME");
                ASSERT_NE(landing, nullptr);
                view->EnterMapAt(caves, cave, landing->x, landing->y, 0);
                rig.SettleView();
                ASSERT_EQ(view->section, cave);
                const std::vector<u8> ids = rig.KeepOnly([](const CMonster&) { return true; });
                ASSERT_EQ(ids.size(), 3u);
                view->facing = view->targetFacing = testing_support::kNorth;
                view->SetPosition(landing->x, landing->y);
                rig.SettleView();
                rig.drinks = drinks;
                const int hp = player.hp;
                const bool won = rig.FightAll(ids);
                runs += " seed " + std::to_string(seed) + (won ? ": through, " : ": fell, ") +
                        std::to_string(player.hp) + " of " + std::to_string(hp) + " hp left, " +
                        std::to_string(rig.drunk) + " potions;";
                if (!won) continue;
                ++wins;
                spent += hp - player.hp + 25 * rig.drunk;  // what a small healing potion gives back
                brought += hp;
            }
            RecordProperty("class " + std::to_string(klass) + (drinks ? " drinking" : " never drinking"),
                           runs);
            EXPECT_GE(wins, drinks ? kSeeds - 1 : kSeeds - 2) << "of " << kSeeds << ":" << runs;
            // Not a walk: the caves cost a third of the health the character landed with, potions counted.
            EXPECT_GE(spent * 3, brought) << spent << " of " << brought << ":" << runs;
        }
    }
}

}  // namespace
