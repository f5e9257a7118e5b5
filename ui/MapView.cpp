/*
 * Draws the automap and the world overview. For CMapView, Setup turns the layout mode and widget
 * size into a cell size, a half-width and half-height in cells, side mark offsets and the pixel
 * origin of the centre cell, so it must run before drawing. ForEachSquare reads the player from
 * the source and walks every square that lands in the drawing area; Draw and DrawingKey both go
 * through it, so the key covers exactly the squares that get drawn. For CWorldGrid, Setup places
 * the overview and pin, OnPen drags it and reports presses, and SelectWorldGridCell turns the last
 * pen position into a 21-pixel grid cell.
 */
#include "ui/MapView.h"

#include <algorithm>

#include "core/KeyHash.h"
#include "data/RecordHolder.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "ui/Draw.h"
#include "ui/Form.h"
#include "ui/WidgetHost.h"

namespace {

// Setup picks the cell size from these sets: 16 pixels for the large set, 8 for the small one and
// 10 for any other mode. Draw also uses the small set to choose the short denial text.
bool IsLargeLayout(u32 mode) { return mode == 9 || mode == 10 || mode == 11 || mode == 14 || mode == 15; }
bool IsSmallLayout(u32 mode) {
    switch (mode) {
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 12:
    case 13:
    case 16: return true;
    default: return false;
    }
}

// Draws the part of a picture at (px, py) that lies inside (left, top) .. (right, bottom).
void DrawPictureClipped(CVideo* video, const CRecordHolder* picture, i32 px, i32 py, i32 left, i32 top,
                        i32 right, i32 bottom, bool transparent) {
    CPictureData data;
    if (!video || !GetHolderPicture(picture, data)) return;
    // Example: a 20-pixel-wide picture at px 95 with left 100 and right 110 gives x0 100 and x1
    // 110, so it draws 10 columns starting at source column 5.
    const i32 x0 = px < left ? left : px, y0 = py < top ? top : py;
    const i32 x1 = px + data.width > right ? right : px + data.width;
    const i32 y1 = py + data.height > bottom ? bottom : py + data.height;
    // An empty intersection draws nothing, so this also covers a picture wholly outside the area
    // or one of zero size.
    if (x1 <= x0 || y1 <= y0) return;
    if (transparent)
        video->DrawPicturePartTransparent(picture, x0, y0, x0 - px, y0 - py, x1 - x0, y1 - y0);
    else
        video->DrawPicturePart(picture, x0, y0, x0 - px, y0 - py, x1 - x0, y1 - y0);
}

// These give 0 when the holder yields no picture, which makes Setup treat a missing overview as
// size 0.
i32 PictureWidth(const CRecordHolder* picture) {
    CPictureData data;
    return GetHolderPicture(picture, data) ? data.width : 0;
}
i32 PictureHeight(const CRecordHolder* picture) {
    CPictureData data;
    return GetHolderPicture(picture, data) ? data.height : 0;
}

}  // namespace

void CMapView::Setup() {
    // With no game the mode is 15, which is in the large set, so the cell size is 16.
    const u32 mode = game ? game->GetLayoutMode() : 15;
    cellSize = IsLargeLayout(mode) ? 16 : (IsSmallLayout(mode) ? 8 : 10);
    // Example: w 100 with 10-pixel cells gives (10 - 1) / 2 = 4, so 2 * 4 + 1 = 9 columns are
    // shown and the player's cell can sit in the middle.
    halfColumns = (w / cellSize - 1) / 2;
    halfRows = (h / cellSize - 1) / 2;
    // a centres a 10-pixel mark in a cell. Sides 0 to 3 then shift it one cell up, right, down and
    // left; with 16-pixel cells, side 0 lands at (3, -13) and side 1 at (19, 3).
    const i32 a = (cellSize - 10) / 2;
    const i32 xs[4] = {a, a + cellSize, a, a - cellSize};
    const i32 ys[4] = {a - cellSize, a, a + cellSize, a};
    for (int s = 0; s < 4; ++s) {
        markX[s] = xs[s];
        markY[s] = ys[s];
    }
    // The origin is the top-left pixel of the centre cell, and squares are placed relative to it.
    originX = x + halfColumns * cellSize;
    originY = y + halfRows * cellSize;
}

u32 CMapView::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    const bool inside = Contains(px, py);
    // A map that is not whole takes no drag: a release inside the area answers with the id, and
    // everything else answers 0.
    if (!wholeMap) return inside && !down && !moving ? id : 0;
    if (!inside) {
        dragging = 0;
        return 0;
    }
    // A fresh press only starts the drag. Each later down event moves the origin by the distance
    // from the previous pen position, which is stored on every call.
    if (down && !moving && !dragging) {
        dragging = 1;
    } else if (down && dragging) {
        originX += px - lastPenX;
        originY += py - lastPenY;
        state |= kWidgetRedraw;
    } else if (!down) {
        dragging = 0;
    }
    lastPenX = px;
    lastPenY = py;
    return 0;
}

const CRecordHolder* CMapView::MapPicture(u16 i) const {
    return game ? game->GetInterfacePicture(static_cast<u16>(kFirstMapPicture + i)) : nullptr;
}

// This clips to whole cells rather than the widget edges. areaRight_ and areaBottom_ come from
// ForEachSquare, so this is only used from inside that walk.
void CMapView::DrawClipped(const CRecordHolder* picture, i32 px, i32 py, bool transparent) const {
    DrawPictureClipped(video, picture, px, py, x, y, areaRight_, areaBottom_, transparent);
}

template <typename F>
void CMapView::ForEachSquare(ShownPlayer& player, F&& f) {
    const i32 c = cellSize;
    i32& px = player.x;
    i32& py = player.y;
    source->GetPlayer(px, py, player.fractionX, player.fractionY, player.facing);
    const i64 cc = static_cast<i64>(c) * c;
    // This is the sub-cell shift from the 16.16 fraction. With c 10: fraction 0 gives 100 / 10 - 5
    // = 5 pixels, and fraction 32768 (a half) gives (100 - 50) / 10 - 5 = 0.
    const i32 sx0 = static_cast<i32>((cc - static_cast<i64>(player.fractionX) * c * c / 65536) / c - c / 2);
    const i32 sy0 = static_cast<i32>((cc - static_cast<i64>(player.fractionY) * c * c / 65536) / c - c / 2);
    areaRight_ = x + (2 * halfColumns + 1) * c;
    areaBottom_ = y + (2 * halfRows + 1) * c;
    // The whole map walks the full 0 to 34 window. Otherwise the walk runs one cell past the shown
    // half on each side, so cells cut off at the edges are still drawn.
    i32 xFrom = 0, xTo = 34, yFrom = 0, yTo = 34;
    if (!wholeMap) {
        xFrom = px - halfColumns - 1;
        xTo = px + halfColumns + 1;
        yFrom = py - halfRows - 1;
        yTo = py + halfRows + 1;
    }
    for (i32 cy = yFrom; cy <= yTo; ++cy)
        for (i32 cx = xFrom; cx <= xTo; ++cx) {
            ShownSquare square{cx,    cy, originX + sx0 - (px - cx) * c, originY + sy0 - (py - cy) * c, false,
                               false, {}};
            // Squares wholly outside the drawing area are skipped before the source is asked about
            // them.
            if (square.sx >= areaRight_ || square.sy >= areaBottom_ || square.sx + c <= x ||
                square.sy + c <= y)
                continue;
            square.inside = cx >= 0 && cy >= 0 && cx <= 34 && cy <= 34;
            // The source is only asked about squares inside the window.
            square.known = square.inside && source->GetMapSquare(cx, cy, square.view);
            f(square);
        }
}

bool CMapView::DrawingKey(u64& key) {
    if (!video || !source || source->MappingForbidden()) return false;
    // While the player walks the key changes on every frame, and the map would read its squares
    // twice, for the key and for the drawing: a player elsewhere than at the last look gives no key.
    ShownPlayer now;
    source->GetPlayer(now.x, now.y, now.fractionX, now.fractionY, now.facing);
    const bool moved = now.x != lookedAt_.x || now.y != lookedAt_.y || now.fractionX != lookedAt_.fractionX ||
                       now.fractionY != lookedAt_.fractionY;
    lookedAt_ = now;
    if (moved) return false;
    CKeyHash hash;
    // The pictures by the game's holders, which stay while no picture is loaded or let go.
    hash.Pointer(game);
    hash.Pointer(video);
    hash.Word(CRecordHolder::PictureGeneration());
    hash.Pair(static_cast<u32>(x) | static_cast<u32>(y) << 16, static_cast<u32>(w) | static_cast<u32>(h)
                                                                                         << 16);
    hash.Pair(static_cast<u32>(cellSize), wholeMap);
    hash.Pair(static_cast<u32>(halfColumns), static_cast<u32>(halfRows));
    hash.Pair(static_cast<u32>(originX), static_cast<u32>(originY));
    for (int s = 0; s < 4; ++s) hash.Pair(static_cast<u32>(markX[s]), static_cast<u32>(markY[s]));
    hash.Word(source->IsSurfaceMap());
    // The squares follow from the player's cell and position and the layout, in their order: of each
    // only what the source tells. A word of flags says which of the rest follow (most squares are
    // unexplored, and most sides bear nothing).
    ShownPlayer player;
    ForEachSquare(player, [&](const ShownSquare& square) {
        const CMapSquareView& v = square.view;
        if (!square.known) {
            hash.Word(0);
            return;
        }
        // Bit 0 marks a known square. Bits 1 to 8 mean side s, slot k holds a mark (bit 1 + 2s +
        // k, so side 2, slot 1 is bit 6), and bit 9 means the square has overlays.
        u32 flags = 1;
        for (int s = 0; s < 4; ++s)
            for (int k = 0; k < 2; ++k)
                if (v.sideMarks[s][k]) flags |= 2u << (2 * s + k);
        const bool overlays = v.sideOverlay[0] | v.sideOverlay[1] | v.sideOverlay[2] | v.sideOverlay[3];
        if (overlays) flags |= 0x200;
        hash.Pair(flags, v.floor | u32{v.type} << 16);
        if (overlays)
            hash.Pair(v.sideOverlay[0] | u32{v.sideOverlay[1]} << 16,
                      v.sideOverlay[2] | u32{v.sideOverlay[3]} << 16);
        // Only marks that are not null are hashed. The flags word has already recorded which slots
        // they fill, so the sequence stays unambiguous.
        for (const auto& marks : v.sideMarks)
            for (const CRecordHolder* mark : marks)
                if (mark) hash.Pointer(mark);
    });
    hash.Pair(static_cast<u32>(player.x), static_cast<u32>(player.y));
    hash.Pair(player.fractionX, player.fractionY);
    // Of the facing, only its quarter shows: the player's arrow.
    hash.Word(player.facing % 360 / 90);
    key = hash.value;
    return true;
}

void CMapView::Draw() {
    if (!video) return;
    // Marks are gathered while the squares are drawn and drawn after all of them. A mark that
    // reaches into a neighbouring cell is therefore not covered by that cell's floor when it is
    // drawn later.
    marks_.clear();
    // Map picture 0 tiles the whole widget, including the strip beyond the whole-cell area.
    video->DrawPictureTiled(MapPicture(0), x, y, w, h);
    const u32 mode = game ? game->GetLayoutMode() : 15;
    // A denied map shows only the message and draws no squares.
    if (!source || source->MappingForbidden()) {
        if (fonts) {
            fonts->Select(1, 0x151C34, 0x336FAB);
            if (IsSmallLayout(mode))
                fonts->DrawTextBox(x + 2, y + 2, x + w, y + h, "Denied", 0);
            else
                fonts->DrawTextBox(x + 10, y + 10, x + w, y + h, "Denied by strong magic.", 0);
        }
        return;
    }
    ShownPlayer player;
    const bool surface = source->IsSurfaceMap();
    ForEachSquare(player, [&](const ShownSquare& shown) {
        const i32 cx = shown.cx, cy = shown.cy, sx = shown.sx, sy = shown.sy;
        const CMapSquareView& square = shown.view;
        // An unknown square shows picture 0. Outside the window it ends there, while an unknown
        // square inside can still carry the player's arrow.
        if (!shown.known) {
            DrawClipped(MapPicture(0), sx, sy, true);
            if (!shown.inside) return;
        } else {
            DrawClipped(MapPicture(square.floor), sx, sy, false);
            if (square.type) DrawClipped(MapPicture(square.type), sx, sy, true);
            for (int s = 0; s < 4; ++s) {
                for (const CRecordHolder* mark : square.sideMarks[s])
                    if (mark) marks_.push_back({sx + markX[s], sy + markY[s], mark});
                if (square.sideOverlay[s]) DrawClipped(MapPicture(square.sideOverlay[s]), sx, sy, true);
            }
            // On a surface map the ring of cells from 7 to 27 gets border pictures, with separate
            // ones for corners and edges. For example (7, 7) picks 68 and (27, 15) picks 63, and
            // inner cells keep 0, which draws nothing.
            if (surface && cx >= 7 && cx <= 27 && cy >= 7 && cy <= 27) {
                u16 border = 0;
                if (cx == 7)
                    border = cy == 7 ? 68 : (cy == 27 ? 66 : 67);
                else if (cx == 27)
                    border = cy == 7 ? 62 : (cy == 27 ? 64 : 63);
                else if (cy == 7)
                    border = 61;
                else if (cy == 27)
                    border = 65;
                if (border) DrawClipped(MapPicture(border), sx, sy, true);
            }
        }
        // The player's arrow, on the small map too: without it the map does not show where the
        // player stands or looks.
        if (cx == player.x && cy == player.y)
            DrawClipped(MapPicture(static_cast<u16>(55 + (player.facing % 360) / 90)), sx, sy, true);
    });
    // A mark is 10 x 10 pixels, whatever the size of the picture it shows.
    for (const Mark& m : marks_)
        DrawPictureClipped(video, m.picture, m.x, m.y, x, y, std::min(areaRight_, m.x + kMarkSize),
                           std::min(areaBottom_, m.y + kMarkSize), true);
    marks_.clear();
}

void CWorldGrid::Setup(const CRecordHolder* world, i32 worldX, i32 worldY) {
    worldPicture = world;
    worldWidth = PictureWidth(world);
    worldHeight = PictureHeight(world);
    pin = game ? game->GetInterfacePicture(kPinPicture) : nullptr;
    pinWidth = PictureWidth(pin);
    pinHeight = PictureHeight(pin);
    area = game ? game->GetInterfacePicture(kAreaPicture) : nullptr;
    areaWidth = PictureWidth(area);
    areaHeight = PictureHeight(area);
    // The stored position is 2 less in each direction, and Draw adds the 2 back.
    playerX = worldX - 2;
    playerY = worldY - 2;
    // A picture narrower than the widget is centred. Otherwise it shifts left by half the widget
    // once the player is past half its width (w 200 and playerX 300 give -100), and otherwise
    // keeps a 20-pixel margin.
    if (w > worldWidth)
        offsetX = (w - worldWidth) / 2;
    else
        offsetX = playerX > w / 2 ? -(w / 2) : 20;
    if (h > worldHeight)
        offsetY = (h - worldHeight) / 2;
    else
        offsetY = playerY > h / 2 ? -(h / 2) : 20;
}

u32 CWorldGrid::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    if (!Contains(px, py)) {
        dragging = 0;
        return 0;
    }
    // A press records the pen before telling the owner, so SelectWorldGridCell sees the pressed
    // spot. A press that arrives already moving reports but starts no drag.
    if (!dragging) {
        if (down) {
            lastPenX = px;
            lastPenY = py;
            if (owner) owner->OnCommand(id);
            if (!moving) dragging = 1;
        }
        return 0;
    }
    // Offsets move by the distance since the last event, and a release ends the drag.
    if (down) {
        offsetX += px - lastPenX;
        offsetY += py - lastPenY;
        lastPenX = px;
        lastPenY = py;
        state |= kWidgetRedraw;
    } else {
        dragging = 0;
    }
    return 0;
}

void CWorldGrid::DrawClipped(const CRecordHolder* picture, i32 px, i32 py, bool transparent) const {
    DrawPictureClipped(video, picture, px, py, x, y, x + w, y + h, transparent);
}

void CWorldGrid::Draw() {
    if (!video) return;
    video->DrawPictureTiled(game ? game->GetInterfacePicture(CMapView::kFirstMapPicture) : nullptr, x, y, w,
                            h);
    DrawClipped(worldPicture, x + offsetX, y + offsetY, false);
    // The pin's point, two pixels in from its picture's left and up from its foot, marks the world
    // position itself: that is the overview's pixel of the player's cell, as the grid's 21-pixel
    // pieces count the sections' cells.
    const i32 wx = playerX + 2, wy = playerY + 2;
    DrawClipped(pin, x + offsetX + wx - 2, y + offsetY + wy - pinHeight + 2, true);
    // The area mark is drawn only once both grid coordinates are set to 0 or more.
    if (areaX >= 0 && areaY >= 0) DrawClipped(area, x + offsetX + 21 * areaX, y + offsetY + 21 * areaY, true);
}

bool SelectWorldGridCell(const CWorldGrid& grid, u32 gridWidth, u32 gridHeight, i32& column, i32& row) {
    column = row = -1;
    const i32 dx = grid.lastPenX - grid.x - grid.offsetX;
    const i32 dy = grid.lastPenY - grid.y - grid.offsetY;
    // Negatives are rejected before dividing, because integer division truncates toward zero and
    // -5 / 21 would otherwise count as column 0.
    if (dx < 0 || dy < 0) return false;
    if (static_cast<u32>(dx / 21) >= gridWidth || static_cast<u32>(dy / 21) >= gridHeight) return false;
    // Example: dx 45 gives column 45 / 21 = 2.
    column = dx / 21;
    row = dy / 21;
    return true;
}
