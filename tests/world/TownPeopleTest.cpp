// The town's people as the player meets them in the game view on the built world: walked at, a person
// who may walk steps aside and is drawn and answers where he then stands; the trader, the trainer and
// the enchanter keep their places; a person is never walked into.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/CreatureCatalogue.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "tests/world/BuiltViewFixture.h"
#include "view3d/ViewRecord.h"
#include "world/Creatures.h"
#include "world/Directions.h"
#include "world/Fight.h"
#include "world/GameScreen.h"

namespace {

// Every NPC has something to say: a use that reaches a person queues the talk.
class TalkingHost : public builtview::BuiltHost {
public:
    using BuiltHost::BuiltHost;
    u32 TalkEntry(const char*, u32& word) override {
        word = 0;
        return 1;
    }
};

constexpr u32 kForward = 1000, kTurnLeft = 1004, kTurnRight = 1006, kUse = 3006;

class TownPeopleTest : public builtview::BuiltViewTest {
protected:
    void SetUp() override {
        builtview::BuiltViewTest::SetUp();
        if (HasFatalFailure()) return;
        view->SetHost(&talking);
        town = built.base->FindSectionByName("base_s0202");
        ASSERT_NE(town, nullptr);
    }
    // The player on the square at a section cell, facing a quarter (0 north, 1 west, 2 south, 3 east), idle.
    void EnterTown(i32 x, i32 y, u32 direction) {
        view->EnterMapAt(built.base.get(), town, x, y, direction);
        ASSERT_EQ(view->section, town);
        Settle();
    }
    void Settle() {
        for (int i = 0; i < 400 && view->IsBusy(); ++i) Tick();
        for (int i = 0; i < 4; ++i) Tick();
    }
    void Press(u32 command) {
        Key(command);
        Settle();
    }
    void TurnTo(u32 direction) {
        for (int i = 0; i < 4 && CGameScreen::DirectionOfFacing(view->facing) != direction; ++i)
            Press(((CGameScreen::DirectionOfFacing(view->facing) + 1) & 3) == direction ? kTurnRight : kTurnLeft);
        ASSERT_EQ(CGameScreen::DirectionOfFacing(view->facing), direction);
    }
    CMonster& Person(const char* typeId) {
        for (CMonster& m : town->monsters)
            if (m.Type() && std::strcmp(m.Type()->GetName(), typeId) == 0) return m;
        ADD_FAILURE() << typeId << " is not in the town";
        return town->monsters.front();
    }
    void WindowCell(const CMonster& m, i32& x, i32& y) {
        ASSERT_TRUE(view->window.SectionToWindowCell(town, m.x, m.y, x, y));
    }
    // The window cells whose view record draws the creature's sprite.
    std::vector<std::pair<i32, i32>> DrawnAt(const CMonster& m) {
        std::vector<std::pair<i32, i32>> cells;
        for (i32 y = 0; y < 35; ++y)
            for (i32 x = 0; x < 35; ++x)
                for (u16 index : view->viewState.CellView(x, y)->cellObject)
                    if (index != 0 && index == m.viewIndex) cells.emplace_back(x, y);
        return cells;
    }
    bool PersonInPlayersCell() {
        const CMapCell* cell = view->window.Cell(view->playerX, view->playerY);
        return cell && (cell->creature[0] != 0 || cell->creature[1] != 0);
    }
    bool Queued(u32 type) {
        for (const auto& e : view->events)
            if (e->type == type) return true;
        return false;
    }
    // The NPC whose talk the last use queued; empty when none.
    std::string TalkedTo() {
        for (auto it = view->events.rbegin(); it != view->events.rend(); ++it)
            if ((*it)->type == kEventTalk) return (*it)->npcName.GetText();
        return {};
    }

    TalkingHost talking{built, random};
    CMapSection* town = nullptr;
};

// The trainer stands on the square facing west. Walked at from behind, he keeps his cell and the
// player bumps; he is drawn in his cell and answers the use from there.
TEST_F(TownPeopleTest, TheTrainerKeepsHisPlaceWhenWalkedAtFromBehind) {
    CMonster& aldo = Person("base_townsfolk_trainer");
    const u8 x0 = aldo.x, y0 = aldo.y;
    EnterTown(x0 + 2, y0, 1);
    i32 ax = 0, ay = 0;
    WindowCell(aldo, ax, ay);
    for (int press = 0; press < 3; ++press) {
        SCOPED_TRACE(press);
        EXPECT_EQ(static_cast<int>(view->LookAhead(3)),
                  static_cast<int>(press == 0 ? CGameScreen::StepAhead::kStep : CGameScreen::StepAhead::kBump));
        Press(kForward);
        EXPECT_FALSE(PersonInPlayersCell());
        EXPECT_EQ(aldo.x, x0);
        EXPECT_EQ(aldo.y, y0);
    }
    EXPECT_EQ(view->playerX, ax + 1) << "the player stops behind him";
    EXPECT_EQ(DrawnAt(aldo), (std::vector<std::pair<i32, i32>>{{ax, ay}}));
    view->events.clear();
    Key(kUse);
    EXPECT_TRUE(Queued(kEventStealPrompt)) << "the use reaches him: his back is turned";
}

// The shepherd wanders: walked at, she steps aside into a free cell beside her, the player takes her
// cell, and she is drawn where she now stands and answers the use there.
TEST_F(TownPeopleTest, AWandererStepsAsideAndIsDrawnAndAnswersWhereSheStands) {
    CMonster& tamsin = Person("base_townsfolk_shepherd");
    EnterTown(11, 5, 0);
    // Bring her right in front of the player, standing: her next decision is far off.
    view->window.RemoveCreatureFromCell(town, tamsin);
    ASSERT_EQ(view->window.PlaceObjectNear(town, tamsin, 11, 4), 1);
    view->RebuildViewCaches();
    view->Fight()->people.Scan();
    CNearPerson* entry = view->Fight()->people.Find(town, tamsin.id);
    ASSERT_NE(entry, nullptr);
    entry->state = kPersonStanding;
    entry->budget = 1 << 30;
    entry->stepX = entry->stepY = 0;
    i32 sx = 0, sy = 0;
    WindowCell(tamsin, sx, sy);
    ASSERT_EQ(sx, view->playerX);
    ASSERT_EQ(sy, view->playerY - 1);
    EXPECT_EQ(static_cast<int>(view->LookAhead(0)), static_cast<int>(CGameScreen::StepAhead::kStep));

    Press(kForward);
    EXPECT_EQ(view->playerY, sy) << "the player takes her cell";
    EXPECT_FALSE(PersonInPlayersCell());
    i32 nx = 0, ny = 0;
    WindowCell(tamsin, nx, ny);
    EXPECT_EQ(ny, sy) << "she steps aside, not ahead";
    EXPECT_EQ(std::abs(nx - sx), 1);
    EXPECT_EQ(DrawnAt(tamsin), (std::vector<std::pair<i32, i32>>{{nx, ny}})) << "drawn where she stands";
    TurnTo(nx < sx ? 3u : 1u);
    view->events.clear();
    Key(kUse);
    EXPECT_EQ(TalkedTo(), "Tamsin");
}

// The enchanter, walked at again and again from the south, stays at her corner of the square.
TEST_F(TownPeopleTest, TheEnchanterIsNotPushedAcrossTheSquare) {
    CMonster& ysolde = Person("base_townsfolk_enchanter");
    const u8 x0 = ysolde.x, y0 = ysolde.y;
    EnterTown(x0, y0 + 3, 0);
    for (int press = 0; press < 6; ++press) {
        Press(kForward);
        EXPECT_FALSE(PersonInPlayersCell()) << press;
    }
    EXPECT_EQ(ysolde.x, x0);
    EXPECT_EQ(ysolde.y, y0);
    EXPECT_EQ(view->playerY - 7, y0 + 1);
    i32 ex = 0, ey = 0;
    WindowCell(ysolde, ex, ey);
    EXPECT_EQ(DrawnAt(ysolde), (std::vector<std::pair<i32, i32>>{{ex, ey}}));
    view->events.clear();
    Key(kUse);
    EXPECT_EQ(TalkedTo(), "Ysolde");
}

// The change of day and night takes the people out of the window and puts them back, which empties
// the list of people near the player. The list is made again on the next tick: a use from behind on
// the trainer right after it is the steal prompt, not nothing.
TEST_F(TownPeopleTest, AfterTheChangeOfDayTheNextTickKnowsThePeopleAgain) {
    CMonster& aldo = Person("base_townsfolk_trainer");
    EnterTown(aldo.x + 1, aldo.y, 1);
    ASSERT_NE(view->Fight()->people.Find(town, aldo.id), nullptr);
    view->ReloadSkyAndCaches();
    EXPECT_EQ(view->Fight()->people.Find(town, aldo.id), nullptr) << "the change empties the list";
    Tick();
    EXPECT_NE(view->Fight()->people.Find(town, aldo.id), nullptr);
    ASSERT_EQ(creature::Facing(aldo), dir::QuarterOfFacing(static_cast<u32>(view->facing))) << "his back to us";
    view->events.clear();
    Key(kUse);
    EXPECT_TRUE(Queued(kEventStealPrompt));
}

// A wanderer who walks from one cell into the next away from the player's row and column is drawn in
// the cell she walked into, not left behind in the one she left.
TEST_F(TownPeopleTest, AWandererIsDrawnInTheCellSheWalksInto) {
    CMonster& tamsin = Person("base_townsfolk_shepherd");
    EnterTown(11, 5, 0);
    view->window.RemoveCreatureFromCell(town, tamsin);
    ASSERT_EQ(view->window.PlaceObjectNear(town, tamsin, 13, 3), 1);
    view->RebuildViewCaches();
    view->Fight()->people.Scan();
    CNearPerson* entry = view->Fight()->people.Find(town, tamsin.id);
    ASSERT_NE(entry, nullptr);
    i32 x0 = 0, y0 = 0;
    WindowCell(tamsin, x0, y0);
    ASSERT_NE(x0, view->playerX);
    ASSERT_NE(y0, view->playerY);
    ASSERT_NE(x0 - 1, view->playerX);
    // Walking west, a step short of the cell's west edge.
    entry->state = kPersonWalking;
    entry->posX = 1000;
    entry->posY = 0x8000;
    entry->stepX = -2048;
    entry->stepY = 0;
    entry->budget = 1 << 20;
    entry->turnVia = 255;
    tamsin.hurtTicks = 0;
    for (int i = 0; i < 20 && tamsin.x == 13; ++i) Tick();
    i32 x = 0, y = 0;
    WindowCell(tamsin, x, y);
    ASSERT_EQ(x, x0 - 1);
    EXPECT_EQ(DrawnAt(tamsin), (std::vector<std::pair<i32, i32>>{{x, y}}));
}

// A wanderer with no free cell beside her or beyond stands in the way: the player bumps and is never
// in a person's cell.
TEST_F(TownPeopleTest, AWandererWithNowhereToGoStandsInTheWay) {
    // The rats made below grow the section's creature list, which moves its records: she is found
    // again by her id.
    const u8 id = Person("base_townsfolk_shepherd").id;
    EnterTown(11, 5, 0);
    view->window.RemoveCreatureFromCell(town, *town->FindMonster(id));
    ASSERT_EQ(view->window.PlaceObjectNear(town, *town->FindMonster(id), 11, 4), 1);
    const CMonsterType* rat = built.lists.creatures.FindMonsterType("base_rat_small");
    ASSERT_NE(rat, nullptr);
    for (auto [x, y] : {std::pair{10, 4}, std::pair{12, 4}, std::pair{11, 3}}) {
        CMonster* m = town->CreateMonster(rat, x, y);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(view->window.PlaceObjectNear(town, *m, x, y), 1);
        m->flags = 0;  // peaceful, standing
    }
    view->RebuildViewCaches();
    const i32 y0 = view->playerY;
    EXPECT_EQ(static_cast<int>(view->LookAhead(0)), static_cast<int>(CGameScreen::StepAhead::kBump));
    Key(kForward);
    EXPECT_TRUE(view->bump);
    Settle();
    EXPECT_EQ(view->playerY, y0);
    const CMonster* tamsin = town->FindMonster(id);
    ASSERT_NE(tamsin, nullptr);
    EXPECT_EQ(tamsin->x, 11);
    EXPECT_EQ(tamsin->y, 4);
    EXPECT_FALSE(PersonInPlayersCell());
}

}  // namespace
