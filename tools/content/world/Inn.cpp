// The inn on the town square, the Drowsy Heron, is a map of its own, as every indoor place is: a room
// under its ceiling, lit by its hearth, with no sky and none of the surface's haze. Its door on the
// square leads in, the door inside leads back out onto the square before it. The room keeps the
// square's cells (7..13 its walls), so the innkeeper and the card player stand where they stood.
#include "tools/content/world/Sections.h"

namespace world {

using namespace parts;

// Named, not anonymous: the tests compile the builder's sources into one unit.
namespace inn_layout {

// Placement ids of the inn.
enum : uint8_t { kDoorOut = 1, kArrival };

}  // namespace inn_layout

Section Inn() {
    using namespace inn_layout;
    // Warm firelight: the fog colour is the room's dark brown, and at visibility 255 it starts two
    // cells out and takes fifteen, so the far wall stands a little dimmer than the near one, as in a
    // room lit by a fire, not washed out as by the surface's haze.
    Section s = Underground("base_inn", "The Drowsy Heron", 0x4163, 110, 255);
    std::vector<CellSpec> cells(35 * 35, WallBlock());
    auto at = [&](int x, int y) -> CellSpec& { return cells[static_cast<size_t>(y * 35 + x)]; };
    for (int y = kInnFirst; y <= kInnLast; ++y)
        for (int x = kInnFirst; x <= kInnLast; ++x) {
            at(x, y) = Floor();
            // The inn's ceiling at the top of the ground storey, as over the square's houses.
            at(x, y).hasStored = true;
            at(x, y).stored.centre = kInnCeiling;
        }
    // Its walls show the inside of the house: windows in every other cell, the corners plain.
    for (int i = kInnFirst - 1; i <= kInnLast + 1; ++i)
        for (auto [x, y] : {std::pair{i, kInnFirst - 1}, std::pair{i, kInnLast + 1}, std::pair{kInnFirst - 1, i},
                            std::pair{kInnLast + 1, i}})
            if ((x + y) % 2 == 1) at(x, y) = HouseWallCell(kHouseWindow, kTexHouseWindow);
    at(11, kInnFirst - 1).side[2] = kBanner;  // on its north wall
    at(11, kInnFirst - 1).sidePicture[2] = kTexWall;
    // The door out, on the inside face of the south wall.
    CellSpec& door = at(kInnDoorX, kInnLast + 1);
    door = WallBlock();
    door.side[0] = kInnExit;
    door.sidePicture[0] = kTexWall;
    door.sideId[0] = kDoorOut;
    const std::vector<PlacementSpec> placements = {
        {0, "base_inn_door", kInnFrontPlacement, "", kDoorOut, 0, kInnDoorX, kInnLast + 1, 0x01},
        {0, kInnArrivalPlacement, "", "", kArrival, 0, kInnDoorX, kInnLast, 0x01},
    };
    // The innkeeper behind the banner, facing into the room, and the card player at his table facing
    // her; each stands for the NPC the talk screens show.
    const std::vector<MonsterSpec> monsters = {{7, 1, 0x12, 0, 10, 9, 0}, {10, 2, 0x02, 0, 9, 11, 0}};
    s.marksAt = [cells](const Content& c) { return MarkSides(c, cells, 35, 35); };
    s.recordsAt = [cells, monsters, placements](uint8_t v) {
        return std::vector<std::vector<uint8_t>>{UndergroundCells(cells, v), {}, MonsterRecord(monsters, v),
                                                 PlacementRecord(placements, v), BagRecord({})};
    };
    return s;
}

}  // namespace world
