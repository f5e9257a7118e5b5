/*
 * Tracks the people (visible person creatures) within seven cells of the player in the 35 x 35
 * cell window and animates each one as standing, turning or walking. Scan rebuilds the list from
 * the window's cells, keying entries by section and creature id, and starts an action for every
 * undecided entry. Update advances each entry by one tick, deciding again when an action's budget
 * runs out, applying turns and moving walkers by fixed-point offsets inside a cell (65536 units
 * per cell). All moves between cells go through MoveCreature, which updates the window cells and
 * redraws the view. MakeWay and AlertStealVictim push aside or halt a person, and the
 * day-and-night pair takes people off the window and puts them back.
 */
#include "world/NearPeople.h"

#include <algorithm>
#include <cstdlib>

#include "core/Random.h"
#include "data/CreatureCatalogue.h"
#include "view3d/ViewCaches.h"
#include "world/CellWindow.h"
#include "world/CombatActions.h"
#include "world/CreatureHost.h"
#include "world/Creatures.h"
#include "world/Directions.h"

using namespace creature;

namespace {

// Fixed-point units a walker covers per move along its main axis; a cell is 65536 units wide, so
// crossing a whole cell takes 32 moves.
constexpr i32 kWalkSpeed = 2048;

// The facing quarter of a movement by its signs: smaller y 0, smaller x 1, larger y 2, larger x 3;
// diagonals and no movement 0.
u8 FacingOfMovement(i32 dx, i32 dy) {
    if (dx == 0 && dy < 0) return 0;
    if (dy == 0 && dx < 0) return 1;
    if (dx == 0 && dy > 0) return 2;
    if (dy == 0 && dx > 0) return 3;
    return 0;
}

}  // namespace

// Returns 0..n-1 from the host's generator; every random choice in this file comes from here.
int CNearPeople::Roll(int n) { return static_cast<int>(host_.Random().Next(n)); }

CMonster* CNearPeople::Creature(const CNearPerson& p) const { return CreatureOf(p); }

CNearPerson* CNearPeople::Find(const CMapSection* section, u8 id) {
    return FindCreatureEntry(people_, section, id);
}

// Dropping the nearest person also clears nearestSection and nearestId, so a later Scan can pick a
// new nearest person.
void CNearPeople::Drop(const CMapSection* section, u8 id) {
    EraseCreatureEntry(people_, section, id);
    if (nearestSection == section && nearestId == id) nearestSection = nullptr, nearestId = 0;
}

// Only a person this list still tracks gets the steal prompt; any other is ignored.
void CNearPeople::PostStealPrompt(CMapSection& section, CMonster& creature) {
    if (Find(&section, creature.id)) host_.PostStealPrompt(section, creature);
}

// ---------------------------------------------------------------------------------------------
// The scan.

void CNearPeople::Scan() {
    // Every entry starts unseen; entries that no scanned cell finds are erased after the sweep.
    for (auto& p : people_) p->seen = false;
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    CCellWindow& window = host_.Window();
    // Only the square of up to 15 x 15 cells around the player is scanned, clipped to the window's
    // 0..34.
    for (i32 y = std::max(0, py - 7); y <= std::min(34, py + 7); ++y)
        for (i32 x = std::max(0, px - 7); x <= std::min(34, px + 7); ++x) {
            const CMapCell* cell = window.Cell(x, y);
            CMapSection* section = window.SectorSection(x, y);
            if (!cell || !section) continue;
            for (u16 slotId : cell->creature) {
                // Creature ids are u8, so a slot value of 0 (empty) or above 255 names no monster.
                if (slotId == 0 || slotId > 255) continue;
                const CMonster* m = section->FindMonster(static_cast<u8>(slotId));
                if (!m || !CCreatures::IsPerson(*m) || CCreatures::IsObjectHidden(*section, *m)) continue;
                // The first person found within 2 cells on both axes becomes the nearest; each
                // later one in reach replaces it when Roll(100) exceeds 50, which is 49 chances in
                // 100.
                if (std::abs(x - px) <= 2 && std::abs(y - py) <= 2 && (nearestId == 0 || Roll(100) > 50)) {
                    nearestSection = section;
                    nearestId = m->id;
                }
                if (CNearPerson* known = Find(section, m->id)) {
                    known->seen = true;
                    // The window may have moved under it: its cells follow.
                    const i32 shiftX = x - known->cellX, shiftY = y - known->cellY;
                    known->cellX = static_cast<i8>(x);
                    known->cellY = static_cast<i8>(y);
                    // Example: the window recentred and the person's cell moved from x 20 to x 13,
                    // so shiftX is -7 and its walk's start and goal move by -7 as well, staying on
                    // the same ground.
                    known->startX = static_cast<u8>(known->startX + shiftX);
                    known->startY = static_cast<u8>(known->startY + shiftY);
                    known->goalX = static_cast<u8>(known->goalX + shiftX);
                    known->goalY = static_cast<u8>(known->goalY + shiftY);
                    continue;
                }
                // A new entry stands on its own cell, with its start and goal both set there, and
                // faces the way the creature already faces.
                auto p = std::make_unique<CNearPerson>();
                p->section = section;
                p->id = m->id;
                p->sector = CCellWindow::SectorIndex(x, y);
                p->startX = p->goalX = static_cast<u8>(x);
                p->startY = p->goalY = static_cast<u8>(y);
                p->cellX = static_cast<i8>(x);
                p->cellY = static_cast<i8>(y);
                p->seen = true;
                p->direction = static_cast<u8>(Facing(*m));
                people_.push_back(std::move(p));
            }
        }
    people_.erase(std::remove_if(people_.begin(), people_.end(), [](const auto& p) { return !p->seen; }),
                  people_.end());
    for (auto& p : people_) p->seen = false;
    // All undecided entries decide first and start their actions in a second pass, so each Decide
    // sees the states that earlier entries have just chosen. Decide clears marked when it has
    // already halted the person, and StartAction then does not overwrite that.
    for (auto& p : people_) {
        p->marked = p->state == kPersonUndecided;
        if (p->marked) Decide(*p);
    }
    for (auto& p : people_)
        if (p->marked) {
            p->marked = false;
            StartAction(*p);
        }
}

// When the wanted direction differs from the creature's facing by more than 1, the turn passes
// through a side quarter for 3 ticks. For example, facing 0 and direction 2 pass via 1 or 3 at
// even odds. The difference is taken without wrap-around, so 0 and 3 also count as far apart.
// turnVia 255 means there is no intermediate quarter.
void CNearPeople::PlanTurn(CNearPerson& p, const CMonster& m) {
    const int facing = Facing(m);
    if (std::abs(p.direction - facing) > 1) {
        p.turnVia = static_cast<u8>(Roll(100) < 50 ? (facing + 1) % 4 : (facing + 3) % 4);
        p.turnTicks = 3;
    } else {
        p.turnVia = 255;
    }
}

// The victim halts on its cell with a budget of 32768..65535, which the standing drain of 409 per
// tick spends in about 80 to 160 ticks. It faces the quarter opposite the player's facing.
void CNearPeople::AlertStealVictim(const CMapSection& section, u8 id) {
    CNearPerson* p = Find(&section, id);
    CMonster* m = p ? Creature(*p) : nullptr;
    if (!m) return;
    p->goalX = static_cast<u8>(p->cellX);
    p->goalY = static_cast<u8>(p->cellY);
    p->budget = 32768 + Roll(32768);
    p->state = kPersonStanding;
    p->stepX = p->stepY = 0;
    p->direction = static_cast<u8>((dir::QuarterOfFacing(host_.GetFacing()) + 2) % 4);
    PlanTurn(*p, *m);
    m->flags = static_cast<u8>(m->flags & ~kAnimMask);
    m->hurtTicks = 0;
}

// Uses one roll r of 0..99. A stationary type always stands. A person orthogonally next to the
// player is halted below 30, turns below 50 and otherwise walks. Any other person stands below 20.
// Otherwise it checks its four neighbouring cells, starting with the one it faces. At the first
// that holds a tracked person, it stands and faces that cell if that person stands and r is below
// 80, or if r is below 60. Failing that, it walks.
void CNearPeople::Decide(CNearPerson& p) {
    CMonster* m = Creature(p);
    if (!m) return;
    if (m->Type()->flags & kTypeStationary) {
        p.state = kPersonStanding;
        p.direction = static_cast<u8>(Facing(*m));
        return;
    }
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    const bool adjacent =
        (p.cellX == px && std::abs(p.cellY - py) == 1) || (p.cellY == py && std::abs(p.cellX - px) == 1);
    const int r = Roll(100);
    if (adjacent) {
        if (r < 30) {
            AlertStealVictim(*p.section, p.id);
            p.marked = false;  // already under way
        } else {
            p.state = r < 50 ? kPersonTurning : kPersonWalking;
        }
        return;
    }
    if (r < 20) {
        p.state = kPersonStanding;
        return;
    }
    const int facing = Facing(*m);
    for (int k = 0; k < 4; ++k) {
        const int quarter = (facing + k) % 4;
        const int table = dir::QuarterToTable(quarter);
        const i32 nx = p.cellX + dir::kStepX[table], ny = p.cellY + dir::kStepY[table];
        const CMapCell* cell = host_.Window().Cell(nx, ny);
        if (!cell) continue;
        for (u16 id : cell->creature) {
            CMapSection* section = host_.Window().SectorSection(nx, ny);
            const CNearPerson* other = id ? Find(section, static_cast<u8>(id)) : nullptr;
            if (other && ((other->state == kPersonStanding && r < 80) || r < 60)) {
                p.state = kPersonStanding;
                p.direction = static_cast<u8>(quarter);
                PlanTurn(p, *m);
                return;
            }
        }
    }
    p.state = kPersonWalking;
}

// A cell is free only when it exists, both creature slots are empty and the player is not on it.
// When combat actions are attached, no flight may be in the cell either.
bool CNearPeople::IsFreeForPeople(i32 x, i32 y) const {
    const CMapCell* cell = host_.Window().Cell(x, y);
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    if (!cell || cell->creature[0] != 0 || cell->creature[1] != 0 || (x == px && y == py)) return false;
    return !(actions_ && actions_->IsFlightInCell(x, y));
}

// Standing keeps the person on its cell with a budget of 16384..32767, about 40 to 80 ticks at 409
// each, and stops its animation. Turning picks a random quarter; Update takes 2048 from that
// budget and switches the person to standing on the next tick.
void CNearPeople::StartAction(CNearPerson& p) {
    CMonster* m = Creature(p);
    if (!m) return;
    switch (p.state) {
    case kPersonStanding:
        p.goalX = static_cast<u8>(p.cellX);
        p.goalY = static_cast<u8>(p.cellY);
        p.budget = 16384 + Roll(16384);
        p.stepX = p.stepY = 0;
        if (CCellObject* sprite = host_.SpriteOf(*m))
            sprite->flags = static_cast<u16>((sprite->flags & ~0x0700) | 0x0100);
        m->flags = static_cast<u8>(m->flags & ~kAnimMask);
        m->hurtTicks = 0;
        break;
    case kPersonTurning:
        p.direction = static_cast<u8>(Roll(4));
        PlanTurn(p, *m);
        p.budget = 8192 + Roll(8192);
        break;
    case kPersonWalking: {
        p.startX = static_cast<u8>(p.cellX);
        p.startY = static_cast<u8>(p.cellY);
        p.sector = CCellWindow::SectorIndex(p.cellX, p.cellY);
        // Tries the four step directions in turn from a random start and takes the first one
        // CanWalkOn allows.
        const int d0 = Roll(4);
        int chosen = -1;
        for (int k = 0; k < 4 && chosen < 0; ++k)
            if (CanWalkOn(p.cellX, p.cellY, (d0 + k) % 4)) chosen = (d0 + k) % 4;
        // The target point inside the destination cell lies at 8192..57343 on each axis, away from
        // the cell's edges.
        i32 tx = 8192 + Roll(49152), ty = 8192 + Roll(49152);
        i32 distX = 0, distY = 0;
        bool alongX = false;
        // With no free neighbour the walk stays inside the current cell. Targets are redrawn, up
        // to 64 times, while both axes are under 16384 away or both are over 32768 away.
        if (chosen < 0) {
            auto tooNearOrFar = [&] {
                const i32 ax = std::abs(tx - p.posX), ay = std::abs(ty - p.posY);
                return (ax < 16384 && ay < 16384) || (ax > 32768 && ay > 32768);
            };
            for (int tries = 0; tries < 64 && tooNearOrFar(); ++tries) {
                tx = 8192 + Roll(49152);
                ty = 8192 + Roll(49152);
            }
            distX = tx - p.posX;
            distY = ty - p.posY;
            alongX = std::abs(distX) >= std::abs(distY);
            p.goalX = static_cast<u8>(p.cellX);
            p.goalY = static_cast<u8>(p.cellY);
        } else {
            // The distance runs across the boundary into the chosen neighbour, counting 65536
            // units per cell.
            distX = tx + dir::kStepX[chosen] * 65536 - p.posX;
            distY = ty + dir::kStepY[chosen] * 65536 - p.posY;
            alongX = dir::kStepX[chosen] != 0;
            p.goalX = static_cast<u8>(p.cellX + dir::kStepX[chosen]);
            p.goalY = static_cast<u8>(p.cellY + dir::kStepY[chosen]);
        }
        // The main axis moves at kWalkSpeed and the other axis is spread evenly over the same
        // ticks. Example: posX 32768, a step of +1 in x and tx 40960 give distX 73728, which is 36
        // ticks of 2048. With distY 16384 the other step is 455, and the budget is (2048 + 455) *
        // 36 = 90108.
        const i32 main = alongX ? distX : distY;
        const i32 other = alongX ? distY : distX;
        const i32 ticks = std::max(1, std::abs(main) / kWalkSpeed);
        const i16 mainStep = static_cast<i16>(main < 0 ? -kWalkSpeed : kWalkSpeed);
        const i16 otherStep = static_cast<i16>(other / ticks);
        p.stepX = alongX ? mainStep : otherStep;
        p.stepY = alongX ? otherStep : mainStep;
        p.budget = (std::abs(p.stepX) + std::abs(p.stepY)) * ticks;
        m->flags = static_cast<u8>((m->flags & ~kAnimMask) | kMoving);
        // hurtTicks is set to 4 per tick of the walk; WalkStep moves the person only when
        // hurtTicks is a multiple of 4.
        m->hurtTicks = static_cast<u8>(4 * ticks);
        auto sign = [](i32 v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        // A walk that has steps on both axes counts as facing 0, because FacingOfMovement gives 0
        // for diagonals.
        p.direction = FacingOfMovement(sign(p.stepX), sign(p.stepY));
        PlanTurn(p, *m);
        break;
    }
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The tick.

bool CNearPeople::CanWalkOn(i32 x, i32 y, int table) const {
    // A step by table index is allowed only into an existing cell of the same sector, not onto the
    // player, that the host lets a creature enter from that quarter and that is free for people. A
    // centre object blocks the step unless its placement is found and is not visible. A centre
    // whose placement cannot be found also blocks.
    const i32 nx = x + dir::kStepX[table], ny = y + dir::kStepY[table];
    const CMapCell* cell = host_.Window().Cell(nx, ny);
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    if (!cell || (nx == px && ny == py) || CCellWindow::SectorIndex(nx, ny) != CCellWindow::SectorIndex(x, y))
        return false;
    if (!host_.CanCreatureEnter(nx, ny, dir::TableToQuarter(table)) || !IsFreeForPeople(nx, ny)) return false;
    if (cell->centre == kNoCellIndex) return true;
    CMapSection* section = host_.Window().SectorSection(nx, ny);
    const CPlacement* placement = section && cell->centreId ? section->FindPlacement(cell->centreId) : nullptr;
    return placement && !(placement->flags & CPlacement::kVisible);
}

// Moves a creature out of the path of something heading in direction. It sidesteps to one of the
// two perpendicular sides, at even odds when both are open, and otherwise steps straight on. With
// test set, it only reports whether a move is possible.
bool CNearPeople::MakeWay(CMapSection& section, CMonster& m, i32 x, i32 y, int direction, bool test) {
    // The trader, the trainer and their like stand at their trades: walked at, they stay put.
    const bool hidden = CCreatures::IsObjectHidden(section, m);
    if (!hidden && (m.Type()->flags & kTypeStationary)) return false;
    int ways[2];
    int count = 0;
    for (int side : {(direction + 1) & 3, (direction + 3) & 3})
        if (CanWalkOn(x, y, side)) ways[count++] = side;
    if (count == 0 && CanWalkOn(x, y, direction & 3)) ways[count++] = direction & 3;
    // One nobody sees is not in the way even where it cannot move.
    if (count == 0) return hidden;
    if (test) return true;
    const int table = count == 2 && Roll(2) == 1 ? ways[1] : ways[0];
    const i32 dx = dir::kStepX[table], dy = dir::kStepY[table];
    CNearPerson* p = Find(&section, m.id);
    // A creature with no entry here is moved directly on the cells.
    if (!p) return MoveCreature(section, m, x, y, dx, dy) || hidden;
    if (!MoveToNeighbour(*p, dx, dy)) return false;
    // Pushed out of whatever it was doing, it stands where it is now and thinks again.
    p->stepX = p->stepY = 0;
    p->turnVia = 255;
    p->state = kPersonUndecided;
    m.flags = static_cast<u8>(m.flags & ~kAnimMask);
    m.hurtTicks = 0;
    return true;
}

bool CNearPeople::MoveToNeighbour(CNearPerson& p, i32 dx, i32 dy) {
    CMonster* m = Creature(p);
    if (!m || !MoveCreature(*p.section, *m, p.cellX, p.cellY, dx, dy)) return false;
    p.cellX = static_cast<i8>(p.cellX + dx);
    p.cellY = static_cast<i8>(p.cellY + dy);
    return true;
}

bool CNearPeople::MoveCreature(CMapSection& section, CMonster& m, i32 x, i32 y, i32 dx, i32 dy) {
    const i32 nx = x + dx, ny = y + dy;
    // Targets outside the window's 0..34 are refused. A target must be free, so both of its slots
    // are empty and slot 0 can take the creature.
    if (nx < 0 || ny < 0 || nx > 34 || ny > 34 || !IsFreeForPeople(nx, ny)) return false;
    CCellWindow& window = host_.Window();
    window.RemoveCreatureFromCell(&section, m);
    CMapCell* to = window.Cell(nx, ny);
    to->creature[0] = m.id;
    // m.x and m.y are the creature's own map coordinates; they shift by the same step as its
    // window cell.
    m.x = static_cast<u8>(m.x + dx);
    m.y = static_cast<u8>(m.y + dy);
    // The view draws a creature from the cells' records: both cells are drawn anew, and all of the
    // view when the player's row or column saw the move.
    i32 px = 0, py = 0;
    host_.GetPlayerCell(px, py);
    if (nx == px || ny == py || x == px || y == py)
        host_.RefreshAfterChange();
    else
        host_.RedrawCells(x, y, nx, ny);
    return true;
}

void CNearPeople::WalkStep(CNearPerson& p, CMonster& m) {
    // The person moves only when no intermediate turn is pending and hurtTicks is a multiple of 4;
    // the budget below drains on every call either way.
    if (p.turnVia == 255 && m.hurtTicks % 4 == 0) {
        p.posX += p.stepX;
        p.posY += p.stepY;
        i32 dx = 0, dy = 0;
        // posX and posY are offsets 0..65535 inside the cell, and leaving that range carries the
        // person into the neighbouring cell. Example: posX 65000 plus 2048 is 67048, so dx becomes
        // 1, and after the move posX is 1512.
        if (p.posX < 0) dx = -1;
        if (p.posX > 0xFFFF) dx = 1;
        if (p.posY < 0) dy = -1;
        if (p.posY > 0xFFFF) dy = 1;
        if (dx != 0 || dy != 0) {
            // A blocked crossing undoes the step and sends the person back to deciding.
            if (!MoveToNeighbour(p, dx, dy)) {
                p.posX -= p.stepX;
                p.posY -= p.stepY;
                p.stepX = p.stepY = 0;
                p.state = kPersonUndecided;
                m.flags = static_cast<u8>(m.flags & ~kAnimMask);
                return;
            }
            p.posX -= dx * 65536;
            p.posY -= dy * 65536;
        }
        if (CCellObject* sprite = host_.SpriteOf(m)) {
            // The sprite gets the low 16 bits of the in-cell offsets.
            sprite->x = static_cast<i16>(static_cast<u16>(p.posX));
            sprite->y = static_cast<i16>(static_cast<u16>(p.posY));
        }
    }
    p.budget -= std::abs(p.stepX) + std::abs(p.stepY);
    if (p.budget <= 0) {
        p.stepX = p.stepY = 0;
        p.state = kPersonUndecided;
        m.flags = static_cast<u8>(m.flags & ~kAnimMask);
    }
}

// An undecided person decides and starts its action within the same tick. The facing follows
// turnVia while turnTicks last and direction afterwards, and then the state runs. Standing drains
// 409 per tick; turning takes 2048 once and becomes standing.
void CNearPeople::Update() {
    for (size_t i = 0; i < people_.size(); ++i) {
        CNearPerson& p = *people_[i];
        CMonster* m = Creature(p);
        if (!m) continue;
        if (p.state == kPersonUndecided) {
            p.marked = true;
            Decide(p);
            if (p.marked) StartAction(p);
            p.marked = false;
        }
        if (p.turnVia != 255) {
            SetFacing(*m, p.turnVia);
            if (p.turnTicks > 0) --p.turnTicks;
            if (p.turnTicks == 0) p.turnVia = 255;
        } else {
            SetFacing(*m, p.direction);
        }
        switch (p.state) {
        case kPersonWalking: WalkStep(p, *m); break;
        case kPersonStanding:
            p.budget -= 409;
            if (p.budget <= 0) p.state = kPersonUndecided;
            break;
        case kPersonTurning:
            p.budget -= 2048;
            p.state = kPersonStanding;
            break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Day and night.

void CNearPeople::RemoveScheduledPeople(bool clearLists) {
    // With clearLists set, all tracking, including the nearest person, is dropped before the
    // sweep.
    if (clearLists) {
        people_.clear();
        nearestSection = nullptr;
        nearestId = 0;
    }
    CCellWindow& window = host_.Window();
    // Every visible person in the whole window, not only in the scan range, is taken off its cell
    // and its entry is dropped.
    for (i32 y = 0; y < CCellWindow::kSize; ++y)
        for (i32 x = 0; x < CCellWindow::kSize; ++x) {
            CMapCell* cell = window.Cell(x, y);
            CMapSection* section = window.SectorSection(x, y);
            if (!cell || !section) continue;
            for (int s = 1; s >= 0; --s) {
                const u16 id = cell->creature[s];
                const CMonster* m = id ? section->FindMonster(static_cast<u8>(id)) : nullptr;
                if (!m || !CCreatures::IsPerson(*m) || CCreatures::IsObjectHidden(*section, *m)) continue;
                window.RemoveCreatureFromCell(section, *m);
                Drop(section, m->id);
            }
        }
}

void CNearPeople::PlaceScheduledPeople() {
    CCellWindow& window = host_.Window();
    // The window is built from 9 pieces. A section that backs several pieces is handled only at
    // its first piece, so its people are placed once.
    for (i32 piece = 0; piece < 9; ++piece) {
        CMapSection* section = window.PieceSection(piece);
        if (!section) continue;
        bool again = false;
        for (i32 earlier = 0; earlier < piece; ++earlier) again |= window.PieceSection(earlier) == section;
        if (again) continue;
        for (CMonster& m : section->monsters) {
            if (!CCreatures::IsPerson(m) || CCreatures::IsObjectHidden(*section, m)) continue;
            i32 wx = 0, wy = 0;
            // People whose map position falls outside the window, or who already hold their window
            // cell, are left alone; each of the others is placed on or near its own position.
            if (!window.SectionToWindowCell(section, m.x, m.y, wx, wy)) continue;
            const CMapCell* cell = window.Cell(wx, wy);
            if (cell && (cell->creature[0] == m.id || cell->creature[1] == m.id)) continue;
            window.PlaceObjectNear(section, m, m.x, m.y);
        }
    }
}
