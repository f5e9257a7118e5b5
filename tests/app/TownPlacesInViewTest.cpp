// The town's places as a new player walks up to them look like what they are: the boatman who rows is
// a man in a boat on water at the square's landing, not a signpost on dry paving; the inn is a room,
// not a yard washed in the surface's haze with the sky showing over its door.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/PlayRig.h"
#include "view3d/ViewRecord.h"
#include "world/MapObject.h"

namespace {

struct TownPlacesRig : testing_support::PlayRig {
    // The window cell of a placement of the current map.
    bool CellOf(const char* placement, i32& x, i32& y) {
        const CPlacement* p = Placement(placement);
        return p && View()->window.SectionToWindowCell(View()->section, p->x, p->y, x, y);
    }
    // The first picture of an object of the map-object table ("" for none).
    std::string Picture(u16 index, u8* typeCode = nullptr) {
        const CMapObject* object = Game()->GetMapObjects()->At(index);
        if (typeCode) *typeCode = object ? object->GetTypeCode() : 0;
        return object && object->FrameNameCount() > 0 && object->FrameName(0) ? object->FrameName(0) : "";
    }
    // The object standing in a window cell's centre: its first picture and its type code.
    std::string CentrePicture(i32 x, i32 y, u8& typeCode) {
        const CMapCell* cell = View()->window.Cell(x, y);
        return cell ? Picture(cell->centre, &typeCode) : "";
    }
    // Whether a window cell is water: its ground's second layer is the vale's water, as its ponds'.
    bool Water(i32 x, i32 y) {
        const CMapCell* cell = View()->window.Cell(x, y);
        return cell && Picture(cell->layer2).find("water") != std::string::npos;
    }
};

// The boatman's placement stands in a boat on the landing's water, drawn by a picture of its own (the
// town's sign is the signpost); the water lies round him, and the quay cell before him, where whom he
// brings back steps ashore, is dry paving a player stands on.
TEST(TownPlacesInView, TheBoatmanStandsInHisBoatOnTheWater) {
    TownPlacesRig rig;
    ASSERT_TRUE(rig.StartInTown());
    i32 x = 0, y = 0, signX = 0, signY = 0, quayX = 0, quayY = 0;
    ASSERT_TRUE(rig.CellOf("base_boatman", x, y));
    ASSERT_TRUE(rig.CellOf("base_townsign", signX, signY));
    ASSERT_TRUE(rig.CellOf("base_city1", quayX, quayY));
    u8 boatmanType = 0, signType = 0;
    const std::string boatman = rig.CentrePicture(x, y, boatmanType);
    const std::string sign = rig.CentrePicture(signX, signY, signType);
    EXPECT_EQ(boatmanType, 19) << "used, he offers his list as a sign shows its text";
    EXPECT_EQ(signType, 19);
    EXPECT_NE(boatman, sign) << "the boatman is drawn as the town's signpost: " << boatman;
    EXPECT_NE(boatman.find("boatman"), std::string::npos) << boatman;
    EXPECT_TRUE(rig.Water(x, y)) << "his boat lies on dry ground";
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, 1}})
        EXPECT_TRUE(rig.Water(x + dx, y + dy)) << "no water at " << dx << ", " << dy;
    EXPECT_FALSE(rig.Water(quayX, quayY));
    EXPECT_FALSE(rig.View()->window.CanCreatureEnter(quayX, quayY, nullptr, 2)) << "the quay cannot be stood on";
}

// How much of the fog's colour lies over what stands that many cells ahead (0 none, 1 all of it), by
// the view's fog start and visible distance.
double HazeAt(const CViewState3D& v, double cells) {
    const double start = v.fogStart / static_cast<double>(kFogStep);
    const double end = v.visibleDistance / static_cast<double>(kFogStep);
    if (cells <= start) return 0;
    return end <= start ? 1 : std::min(1.0, (cells - start) / (end - start));
}

// The inn's door on the square, used, leads into the inn: a room of its own, no sky over it (nor over
// the door's recess), and its far wall, five cells from the door, stands clear of haze as a lit room's
// does (at the surface's clear day it lay under 60 % of the haze). The innkeeper and the card player are
// inside. The door inside leads back out before the inn.
TEST(TownPlacesInView, TheInnIsARoomOfItsOwnWithNoHazeAndNoSky) {
    TownPlacesRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGameScreen* view = rig.View();
    CMapSection* town = view->section;
    const CPlacement* door = rig.Placement("base_housedoor");
    ASSERT_NE(door, nullptr);
    rig.PlaceAt(door->x, door->y + 1, testing_support::kNorth);
    rig.Use();
    rig.SettleView();
    for (int i = 0; i < 40 && view->section == town; ++i) rig.Tick(30);
    rig.SettleView();
    ASSERT_NE(view->section, town) << "the inn's door leads nowhere";
    EXPECT_FALSE(view->section->IsSurface());
    i32 x = 0, y = 0;
    ASSERT_TRUE(view->GetPlayerCell(x, y));
    EXPECT_EQ(x, door->x);
    EXPECT_EQ(y, door->y - 1) << "inside, before the door";
    const CViewState3D& v = view->viewState;
    EXPECT_EQ(v.flags & kViewFlagSky, 0) << "the sky shows in the inn";
    EXPECT_LT(HazeAt(v, 5), 0.3) << "fog from " << v.fogStart / kFogStep << " to " << v.visibleDistance / kFogStep;
    int people = 0;
    for (const CMonster& m : view->section->monsters)
        if (m.Type() && m.Type()->npcId)
            people += std::string(m.Type()->npcId) == "Maren" || std::string(m.Type()->npcId) == "Fenn";
    EXPECT_EQ(people, 2);

    rig.PlaceAt(x, y, testing_support::kSouth);
    rig.Use();
    rig.SettleView();
    for (int i = 0; i < 40 && view->section != town; ++i) rig.Tick(30);
    rig.SettleView();
    ASSERT_EQ(view->section, town);
    ASSERT_TRUE(view->GetPlayerCell(x, y));
    EXPECT_EQ(x, door->x);
    EXPECT_EQ(y, door->y + 1) << "outside, before the door";
}

}  // namespace
