// The inn as the player sees it from inside, on its own map: a room under a ceiling, as every indoor
// place is, not a yard open to the sky; and from the square, a house two storeys high.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "tests/app/NewGameRig.h"

namespace {

// Whether a polygon of the last frame covers a point of the view (1/16 pixel).
bool Covers(const CRenderer3D& r, const CPolygon& p, i32 x, i32 y) {
    bool left = false, right = false;
    for (i32 v = 0; v < p.vertexCount; ++v) {
        const CScreenVertex& a = r.vertexPool[static_cast<size_t>(p.firstVertex + v)];
        const CScreenVertex& b = r.vertexPool[static_cast<size_t>(p.firstVertex + (v + 1) % p.vertexCount)];
        const i64 cross = static_cast<i64>(b.x - a.x) * (y - a.y) - static_cast<i64>(b.y - a.y) * (x - a.x);
        left = left || cross > 0;
        right = right || cross < 0;
    }
    return p.vertexCount >= 3 && !(left && right);
}

// Whether the top of the view, above the middle of the screen, is a ceiling.
bool CeilingOverhead(const CRenderer3D& r) {
    for (i32 e = 0; e < r.polygonCount; ++e) {
        const CPolygon& p = r.polygons[static_cast<size_t>(r.entries[static_cast<size_t>(e)].polygon)];
        if (p.type == 6 && Covers(r, p, r.viewWidth16 / 2, 8)) return true;
    }
    return false;
}

using Cells = std::set<std::pair<i32, i32>>;
constexpr i32 kSteps[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};

// The inn's floor: every cell a player can walk to from the innkeeper's without opening the door.
Cells InnFloor(CGameScreen& view) {
    CMapSection* town = view.section;
    const CMonster* innkeeper = nullptr;
    for (const CMonster& m : town->monsters)
        if (m.Type() && m.Type()->npcId && std::strcmp(m.Type()->npcId, "Maren") == 0) innkeeper = &m;
    if (!innkeeper) return {};
    Cells inn;
    std::vector<std::pair<i32, i32>> open = {{innkeeper->x, innkeeper->y}};
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        if (!inn.insert({x, y}).second) continue;
        for (i32 d = 0; d < 4; ++d) {
            i32 wx = 0, wy = 0;
            const i32 nx = x + kSteps[d][0], ny = y + kSteps[d][1];
            if (view.window.SectionToWindowCell(town, nx, ny, wx, wy) && !view.window.CanCreatureEnter(wx, wy, nullptr, d))
                open.push_back({nx, ny});
        }
    }
    return inn;
}

TEST(InnInView, EveryCellOfTheInnIsUnderACeiling) {
    testing_support::TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    ASSERT_TRUE(rig.EnterInnAt(10, 12, 0));
    CGameScreen* view = rig.View();
    CMapSection* inn = view->section;
    const Cells floor = InnFloor(*view);
    ASSERT_GE(floor.size(), 9u) << "a room, not a cupboard";
    ASSERT_LT(floor.size(), 100u) << "the inn's walls and door close it";
    for (const auto& [x, y] : floor) {
        SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
        view->EnterMapAt(rig.Game()->worlds->Current(), inn, x, y, 0);
        rig.SettleView();
        view->flags |= kFormRedrawAll;
        rig.Tick(30);
        EXPECT_TRUE(CeilingOverhead(view->renderer)) << "looking north, the top of the view is a ceiling";
    }
}

// On the square the inn's house stands two storeys high all round, above its door as well: no gap in
// the upper storey shows the sky from the square.
TEST(InnInView, TheInnsWallsStandTwoStoreysAboveTheDoorToo) {
    testing_support::TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGameScreen* view = rig.View();
    const CPlacement* door = view->section->FindPlacementByName("base_housedoor");
    ASSERT_NE(door, nullptr);
    // The house stands round the door's cell, from 7 to 13 each way.
    for (i32 y = 7; y <= 13; ++y)
        for (i32 x = 7; x <= 13; ++x) {
            i32 wx = 0, wy = 0;
            ASSERT_TRUE(view->window.SectionToWindowCell(view->section, x, y, wx, wy));
            const CStoredCell* upper = view->window.StoredCell(wx, wy);
            ASSERT_NE(upper, nullptr);
            EXPECT_NE(upper->centre, kNoCellIndex) << "cell " << x << ", " << y << " has no upper storey";
        }
    EXPECT_TRUE(door->x >= 7 && door->x <= 13 && door->y == 13) << "the door is in the house's south wall";
}

}  // namespace
