/*
 * Lays out and draws one page of shop entries as a grid of equal cells, turns taps and the turn
 * keys into a selection in the trade it points at, and scrolls by whole pages. SetEntryLayout
 * fixes the cell size and fits the columns and rows into the widget's rectangle. firstVisible is
 * the index of the entry in the top-left cell; PageUp, PageDown and ShowSelection move it so the
 * selection stays in view. Draw visits each cell of the page and draws either an entry or an empty
 * frame.
 */
#include "screens/npc/ShopItemGrid.h"

#include <algorithm>

#include "core/Str.h"
#include "data/ItemType.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "core/LayoutTable.h"
#include "screens/npc/ListPaging.h"
#include "ui/Draw.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetGameData.h"
#include "ui/WidgetHost.h"

// Each case gives cell width, cell height, columns and rows. Mode 9, for instance, asks for 60 by
// 69 cells, six across and six down; SetEntryLayout then trims that to what the rectangle holds.
CShopGridGeometry ShopGridGeometry(u32 layoutMode) {
    switch (layoutMode) {
    case 2: return {40, 56, 4, 5};
    case 3: return {46, 57, 6, 4};
    case 4: return {50, 66, 5, 4};
    case 5:
    case 8: return {40, 52, 5, 2};
    case 7: return {40, 52, 5, 3};
    case 9: return {60, 69, 6, 6};
    case 10: return {60, 69, 6, 4};
    case 11: return {60, 69, 6, 3};
    case 14: return {64, 69, 8, 6};
    case 15: return {64, 73, 8, 7};
    case 16: return {40, 55, 8, 3};
    // Modes 12 and 13 are the narrow small layouts: they take mode 6's grid.
    default: return {40, 52, 4, 4};
    }
}

// The widget's rectangle (w, h) must already be placed, because the counts come from it. Example:
// w 300 and h 200 with 60 by 69 cells and 6 by 6 asked give clamp(5, 1, 6) = 5 columns and
// clamp(2, 1, 6) = 2 rows, a page of 10. The page goes back to the first entry.
void CShopItemGrid::SetEntryLayout(CRecordHolder* const* frames, i32 ew, i32 eh, i32 cols, i32 rowCount) {
    frameSet = frames;
    entryWidth = AtLeastOne(ew);
    entryHeight = AtLeastOne(eh);
    // Never more entries across or down than the grid's rectangle holds.
    columns = std::clamp(w / entryWidth, 1, AtLeastOne(cols));
    rows = std::clamp(h / entryHeight, 1, AtLeastOne(rowCount));
    firstVisible = 0;
}

void CShopItemGrid::ShowSelection() {
    // With no trade the page returns to the top. Otherwise firstVisible becomes the start of the
    // page that holds the current selection, so the selected cell is on screen.
    firstVisible = trade ? PageStartOf(trade->GetSelection(), PageSize()) : 0;
    state |= kWidgetRedraw;
}

void CShopItemGrid::PageUp() {
    if (!trade || firstVisible == 0) return;
    // Steps back one page and stops at 0: with firstVisible 5 and a page of 10 it lands on 0, not
    // -5. The selection moves to the first entry of the new page.
    firstVisible = std::max(0, firstVisible - PageSize());
    trade->Select(firstVisible);
    state |= kWidgetRedraw;
}

void CShopItemGrid::PageDown() {
    if (!trade) return;
    const i32 count = static_cast<i32>(trade->GetEntries().size());
    // Stops when the entries end on this page: with 25 entries, a page of 10 and firstVisible 20,
    // 25 <= 30, so nothing scrolls.
    if (count <= firstVisible + PageSize()) return;
    firstVisible += PageSize();
    trade->Select(firstVisible);
    state |= kWidgetRedraw;
}

i32 CShopItemGrid::EntryAt(i32 px, i32 py) const {
    if (!trade || !Contains(px, py)) return -1;
    // The cell is counted from the grid's top-left corner. The rectangle can be larger than
    // columns or rows times the cell size, and a tap in that leftover strip hits no cell.
    const i32 column = (px - x) / entryWidth, row = (py - y) / entryHeight;
    if (column >= columns || row >= rows) return -1;
    // Example: firstVisible 10, 5 columns, row 1 and column 2 give entry 17. A cell past the last
    // entry gives -1.
    const i32 index = firstVisible + row * columns + column;
    return index < static_cast<i32>(trade->GetEntries().size()) ? index : -1;
}

u32 CShopItemGrid::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    // Acts only on a still press, never on a drag or a release. Returns id on a hit and 0
    // otherwise.
    if (!down || moving) return 0;
    const i32 index = EntryAt(px, py);
    if (index < 0) return 0;
    trade->Select(index);
    state |= kWidgetRedraw;
    return id;
}

u32 CShopItemGrid::OnKey(u32 key) {
    if (!trade || trade->GetEntries().empty()) return 0;
    const i32 count = static_cast<i32>(trade->GetEntries().size());
    i32 at = trade->GetSelection();
    // The turn keys wrap: with 7 entries, left from 0 goes to 6 and right from 6 goes to 0; a
    // selection of -1 goes to 6 or 0. ShowSelection then follows the selection to its page.
    if (key == kCommandTurnLeft)
        at = at <= 0 ? count - 1 : at - 1;
    else if (key == kCommandTurnRight)
        at = at < 0 || at >= count - 1 ? 0 : at + 1;
    else
        return 0;
    trade->Select(at);
    ShowSelection();
    return id;
}

void CShopItemGrid::DrawEntry(const CShopEntry& entry, i32 ex, i32 ey, bool selected) {
    // The selection fill sits one pixel inside the cell and is drawn first, so the frame and
    // contents go over it.
    if (selected)
        video->FillRect(ex + 1, ey + 1, entryWidth - 2, entryHeight - 2, PackColourWord(selectedColour));
    // The entry's frame lies under what the entry shows, so that its picture, price and count are
    // never covered. They are laid out as the item lists lay out a shop's cell: the picture at the
    // top, the price in the band below it, a stack's count at the right over the picture's corner.
    if (frameSet != nullptr) DrawFramedPicture(game, frameSet, 1, ex, ey, 0x0F, entryWidth, entryHeight, 0);
    const u32 mode = game != nullptr ? game->GetLayoutMode() : 0;
    // Mode 3 draws its entries as the small modes do, with 40 by 40 pictures and the higher price
    // band.
    const bool small = IsSmallLayoutMode(mode) || mode == 3;
    const CItemType* type = entry.item ? entry.item->type : nullptr;
    if (type != nullptr && type->texts[1] != nullptr) {
        // Found and read: stock the player never carried has not been read before.
        if (CRecordHolder* picture = WidgetGameData().FindPicture(type->texts[1])) {
            i32 pw = 0, ph = 0;
            PictureSizeOf(picture, pw, ph);
            // In the small modes the picture is fitted to 40 by 40, centred across the cell: a 50
            // by 50 picture goes through the shrinking call and any other size is stretched. Large
            // modes centre the picture at its own size, one pixel down; the rest draw it at the
            // cell's corner.
            if (small && pw == 50 && ph == 50)
                video->DrawPictureShrunk40(picture, nullptr, ex + (entryWidth - 40) / 2, ey);
            else if (small)
                video->DrawPictureStretched(picture, ex + (entryWidth - 40) / 2, ey, 40, 40);
            else if (IsLargeLayoutMode(mode))
                video->DrawPictureTransparent(picture, ex + (entryWidth - pw) / 2, ey + 1);
            else
                video->DrawPictureTransparent(picture, ex, ey);
        }
    }
    CFontSet* f = fonts;
    // Without fonts the cell shows only its fill, frame and picture.
    if (f == nullptr) return;
    f->Select(1, priceColour, 0);
    CStr text;
    FormatMoney(entry.price, text);
    ToNumberGlyphs(text);
    // The price band starts 38 pixels below the cell's top in small modes, 52 in mode 15, 47 in
    // other large modes and 49 elsewhere.
    const i32 priceTop = small ? ey + 38 : mode == 15 ? ey + 52 : IsLargeLayoutMode(mode) ? ey + 47 : ey + 49;
    f->DrawTextBox(ex, priceTop, ex + entryWidth, small ? ey + 53 : ey + 64, text.GetText(),
                   CFontSet::kCentre);
    // A lone item shows no count; the count is right-aligned three pixels in from the cell's right
    // edge.
    if (entry.count > 1) {
        text.Format("%u", static_cast<unsigned>(entry.count));
        ToAltNumberGlyphs(text);
        const i32 countTop = small ? ey + 25 : IsLargeLayoutMode(mode) ? ey + 33 : ey + 35;
        f->DrawTextBox(ex, countTop, ex + entryWidth - 3, ey + 50, text.GetText(), CFontSet::kAlignRight);
    }
}

void CShopItemGrid::Draw() {
    if (video == nullptr) return;
    // The whole rectangle is cleared first, so nothing from the previous page remains.
    video->FillRect(x, y, w, h, PackColourWord(0x101418));
    if (!trade) return;
    const auto& entries = trade->GetEntries();
    // Cells fill row by row: with 5 columns, slot 7 is at column 2, row 1. Cells past the last
    // entry still get their frame, so a short last page keeps the grid's shape.
    for (i32 slot = 0; slot < PageSize(); ++slot) {
        const i32 index = firstVisible + slot;
        const i32 ex = x + (slot % columns) * entryWidth, ey = y + (slot / columns) * entryHeight;
        if (index < static_cast<i32>(entries.size()))
            DrawEntry(entries[index], ex, ey, index == trade->GetSelection());
        else if (frameSet != nullptr)
            DrawFramedPicture(game, frameSet, 1, ex, ey, 0x0F, entryWidth, entryHeight, 0);
    }
}
