/*
 * Answers the automap from the cell window and the map-object interface: whether mapping is
 * allowed, where the player stands, and, for explored window cells, the ground, wall or door
 * picture, the side-table pictures and the marks of objects on each side.
 */
#include "world/AutomapSource.h"

#include "data/MapSection.h"
#include "data/World.h"

bool CAutomapSource::MappingForbidden() const {
    const CMapSection* section = window_.CurrentSection();
    // With no current section, or with bit 0 of its flags set, the map is forbidden.
    return section == nullptr || (section->flags & 0x01) != 0;
}

void CAutomapSource::GetPlayer(i32& x, i32& y, u32& fx, u32& fy, u32& f) const {
    x = playerX;
    y = playerY;
    fx = fractionX;
    fy = fractionY;
    f = facing;
}

bool CAutomapSource::GetMapSquare(i32 x, i32 y, CMapSquareView& square) const {
    CMapSection* section = nullptr;
    i32 sx = 0, sy = 0;
    // A cell outside every loaded piece, or one not yet explored, returns false with the square
    // untouched.
    if (!window_.WindowToSectionCell(x, y, section, sx, sy) || !section->IsExplored(sx, sy)) return false;
    const CMapCell* cell = window_.Cell(x, y);
    if (!cell) return false;
    // Any second layer reads as water; otherwise the window's surface flag chooses grass or stone.
    square.floor = cell->layer2 != kNoCellIndex ? kWater : (window_.IsSurface() ? kGrass : kStoneFloor);
    if (cell->centre != kNoCellIndex) {
        const u8 type = objects_.TypeCode(cell->centre);
        // Codes 5 and 1 show as walls, and 20 and 22 as doors, which are closed when their
        // placement carries kClosed; other codes leave square.type as it was.
        if (type == 5 || type == 1) {
            square.type = kWall;
        } else if (type == 20 || type == 22) {
            const CPlacement* p = section->FindPlacement(cell->centreId);
            square.type = p && (p->flags & CPlacement::kClosed) ? kClosedDoor : kDoor;
        }
    }
    // What the square's side-table row draws along each side (doors and the walls they stand in).
    const u16 row = section->SideRowAt(sx, sy);
    // Row 0 names no side pictures, and a section without a world gives none either.
    if (row != 0 && section->world)
        for (int s = 0; s < 4; ++s) square.sideOverlay[s] = section->world->SideOverlay(row, s);
    // What hangs on a side (both object slots of each side) gets its mark.
    for (int s = 0; s < 4; ++s) {
        // Each side has two object slots, and a slot naming no object leaves its mark as it was.
        const u16 slots[2] = {cell->side[s], cell->secondSide[s]};
        for (int k = 0; k < 2; ++k)
            if (slots[k] != kNoCellIndex) square.sideMarks[s][k] = objects_.MapMark(slots[k]);
    }
    return true;
}
