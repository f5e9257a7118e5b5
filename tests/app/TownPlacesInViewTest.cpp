// The town's places as a new player walks up to them look like what they are: the boatman who rows is
// a man in a boat on water at the square's landing, not a signpost on dry paving.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/PlayRig.h"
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

}  // namespace
