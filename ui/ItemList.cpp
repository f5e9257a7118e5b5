/*
 * Builds, pages and draws a grid of item entries, with an optional shop pricing mode. Fill turns
 * item instances into entries. It filters them by class and merchant mask, stacks matching items
 * that are not worn, works out each value, marks wearable, worn and unusable items, and then sorts
 * the entries stably with ItemTypeSortsBefore. ShowStacks builds the entries from stacks prepared
 * elsewhere instead. Select, PageUp, PageDown, OnKey and OnPen move the selection, keep `first` on
 * the page that holds it, and may raise equipSignal or useSignal, which stay set until the next
 * key or pen-down. Draw paints the background, the separators and the frame, then each cell on the
 * page through DrawCell.
 */
#include "ui/ItemList.h"

#include <algorithm>
#include <cstring>

#include "core/Str.h"
#include "data/ItemType.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "ui/Draw.h"
#include "ui/Form.h"
#include "ui/LayoutMath.h"
#include "ui/WidgetGameData.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetHost.h"

namespace {

// Filters 1 to 8 each admit a set of classes; 0 or any other filter admits everything. For
// example, filter 4 admits class 5 and also class 9 items of subclass 2.
bool InFilter(int filter, int itemClass, int subclass) {
    switch (filter) {
    case 1: return itemClass == 1;
    case 2: return itemClass == 2 || itemClass == 3;
    case 3: return itemClass == 4;
    case 4: return itemClass == 5 || (itemClass == 9 && subclass == 2);
    case 5: return itemClass == 6 || itemClass == 7;
    case 6: return itemClass == 8;
    case 7: return itemClass == 9;
    case 8: return itemClass >= 10 && itemClass <= 16;
    default: return true;
    }
}

// The first four characters of the name, the first in the highest byte, each sign-extended.
u32 NameKey(const char* name) {
    // "AB" gives 0x41420000. A name that is null or shorter than four characters stops early, so a
    // null name gives 0.
    u32 key = 0;
    for (int i = 0; i < 4 && name && name[i]; ++i)
        key |= static_cast<u32>(static_cast<i32>(static_cast<signed char>(name[i]))) << (24 - 8 * i);
    return key;
}

// Potions sort before ingredients; the other classes in their own order.
int SortClass(int itemClass) {
    // Classes 7 and 8 trade places; every other class sorts by its own number.
    if (itemClass == 8) return 7;
    if (itemClass == 7) return 8;
    return itemClass;
}

// Falls back to GetName and then to "", so NameKey and strcmp always receive a string.
const char* NameOf(const CItemType* t) { return t->name ? t->name : (t->GetName() ? t->GetName() : ""); }

bool Before(const std::unique_ptr<CItemListEntry>& a, const std::unique_ptr<CItemListEntry>& b) {
    return ItemTypeSortsBefore(*a->type, *b->type);
}

u32 ModeOf(CWidgetHost* game) { return game != nullptr ? game->GetLayoutMode() : 0; }

}  // namespace

bool ItemTypeSortsBefore(const CItemType& a, const CItemType& b) {
    // The ordering is by remapped class, then subclass, then the four-character key, then the full
    // name.
    if (SortClass(a.itemClass) != SortClass(b.itemClass)) return SortClass(a.itemClass) < SortClass(b.itemClass);
    if (a.subclass != b.subclass) return a.subclass < b.subclass;
    const u32 keyA = NameKey(NameOf(&a)), keyB = NameKey(NameOf(&b));
    // The keys are compared as signed 32-bit values, with the difference taken in 64 bits so it
    // cannot overflow. For example, 0x7F000000 minus 0x80000000 (which is -2^31) is positive, so a
    // name starting with a byte of 0x80 or above sorts first.
    const i64 keys = static_cast<i64>(static_cast<i32>(keyA)) - static_cast<i32>(keyB);
    if (keys != 0) return keys < 0;
    return std::strcmp(NameOf(&a), NameOf(&b)) < 0;
}

CItemList::CItemList() : CWidget(kWidgetTakesKeys | kWidgetTakesPen) {}

void CItemList::SetEntryLayout(CRecordHolder* const* selection, i32 cw, i32 ch, i32 cols, i32 rowCount,
                               u32 percent, u32 isShop, CRecordHolder* const* frame, u32 sides) {
    selectionFrame = selection;
    cellWidth = cw;
    cellHeight = ch;
    columns = AtLeastOne(cols);
    rows = AtLeastOne(rowCount);
    pricePercent = percent;
    shop = isShop;
    framePictures = frame;
    frameSides = sides;
    font = 1;
    background = 0;
    const u32 mode = ModeOf(game);
    // markSize is the side of the square in a cell's top-left corner where a tap means equip, as
    // OnPen checks.
    markSize = IsSmallLayoutMode(mode) ? 12 : IsLargeLayoutMode(mode) ? 20 : 16;
    separatorWidth = separatorHeight = 0;
    // The separator size comes from the first frame picture; without a frame it stays 0 and the
    // cells touch.
    if (frame != nullptr) PictureSizeOf(frame[0], separatorWidth, separatorHeight);
    // The grid is shifted past the left or top frame piece only when that side is drawn.
    gridX = x + ((sides & kFrameLeft) ? separatorWidth : 0);
    gridY = y + ((sides & kFrameTop) ? separatorHeight : 0);
    first = 0;
    selected = -1;
    selectedEntry = nullptr;
    state |= kWidgetRedraw;
}

void CItemList::Fill(const std::vector<const CItemInstance*>& items, int classFilter, int merchantMask,
                     const IItemListQueries& queries) {
    entries.clear();
    for (const CItemInstance* item : items) {
        if (!item || !item->type) continue;
        const CItemType& t = *item->type;
        if (!InFilter(classFilter, t.itemClass, t.subclass)) continue;
        // A negative mask disables the merchant test, and classes above kMaxItemClass always pass
        // it.
        if (merchantMask >= 0 && t.itemClass <= kMaxItemClass &&
            (CItemCatalogue::GetClassFlag(t.itemClass).bit & static_cast<u32>(merchantMask)) == 0)
            continue;
        const bool equipped = queries.IsEquipped(item);
        // Entries stack when their type and per-instance count match, when the existing entry is
        // not marked kEntryNotStacked, and when their effects are both absent or equal.
        auto stack = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
            const CEffectList* a = e->item->effects;
            const CEffectList* b = item->effects;
            return !(e->flags & kEntryNotStacked) && e->type == &t && e->item->count == item->count &&
                   ((!a && !b) || (a && b && EffectListsEqual(a, b)));
        });
        // A worn item always has an entry of its own.
        if (stack != entries.end() && !equipped) {
            ++(*stack)->count;
            continue;
        }
        auto entry = MakeEntry(*item, 1);
        u64 value = queries.GetValue(*item);
        // For weapon subclasses 8, 11 and 13 the value is scaled by count/12; for example, value
        // 60 with count 24 gives 120.
        if (t.itemClass == kItemWeapon && (t.subclass == 8 || t.subclass == 11 || t.subclass == 13))
            value = value * item->count / 12;
        if (shop != 0) {
            // When buying, the price is value times pricePercent over 10, so 100 at 12 gives 120.
            // When selling, class 5 subclass 1 and class 9 subclass 2 fetch a quarter of the value
            // and everything else fetches half. AdjustPrice then receives the result clamped to 32
            // bits.
            if (buying != 0)
                value = value * pricePercent / 10;
            else if ((t.itemClass == 5 && t.subclass == 1) || (t.itemClass == 9 && t.subclass == 2))
                value /= 4;
            else
                value /= 2;
            value = queries.AdjustPrice(static_cast<u32>(std::min<u64>(value, UINT32_MAX)), buying != 0);
        }
        entry->value = static_cast<u32>(std::min<u64>(value, UINT32_MAX));
        // The wear marks apply only outside shop and buying mode, and only to classes 1 to 4.
        if (shop == 0 && buying == 0 && t.itemClass >= 1 && t.itemClass <= 4) {
            entry->flags |= kEntryWearable;
            if (equipped) {
                entry->flags |= kEntryWorn | kEntryNotStacked;
            } else {
                const int alignment = queries.GetAlignment();
                // Type alignment 1 needs a player alignment of zero or above, and type alignment 2
                // needs a negative one; otherwise the entry is marked unusable.
                if ((t.alignment == 1 && alignment < 0) || (t.alignment == 2 && alignment >= 0))
                    entry->flags |= kEntryUnusable;
            }
        }
        entries.push_back(std::move(entry));
    }
    // The stable sort keeps items that compare equal in the order Fill met them.
    std::stable_sort(entries.begin(), entries.end(), Before);
    first = 0;
    selected = -1;
    selectedEntry = nullptr;
    state |= kWidgetRedraw;
}

std::unique_ptr<CItemListEntry> CItemList::MakeEntry(const CItemInstance& item, u16 count) const {
    const CItemType& t = *item.type;
    auto entry = std::make_unique<CItemListEntry>();
    entry->type = &t;
    entry->item = &item;
    entry->count = count;
    entry->itemClass = t.itemClass;
    entry->subclass = t.subclass;
    // The picture is found through the type's second text and loaded here so that DrawCell can
    // draw it directly.
    entry->picture = t.texts[1] ? WidgetGameData().FindPicture(t.texts[1]) : nullptr;
    if (entry->picture != nullptr) WidgetGameData().EnsurePictureLoaded(entry->picture);
    entry->nameKey = NameKey(NameOf(&t));
    // kEntryTypeFlag4 and kEntryMagic exclude each other. Magic needs class 1 to 4 and effects on
    // either the instance or the type.
    if (t.flags & 0x04)
        entry->flags |= kEntryTypeFlag4;
    else if (t.itemClass >= 1 && t.itemClass <= 4 && (item.effects || t.effects))
        entry->flags |= kEntryMagic;
    if (t.flags & 0x10) entry->flags |= kEntryTypeFlag10;
    return entry;
}

void CItemList::ShowStacks(const std::vector<CItemListStack>& stacks) {
    entries.clear();
    for (const CItemListStack& stack : stacks) {
        if (!stack.item || !stack.item->type) continue;
        auto entry = MakeEntry(*stack.item, stack.count);
        // Only the wear flags are copied from the stack, and kEntryNotStacked is derived from
        // kEntryWorn.
        entry->flags |= stack.flags & (kEntryWearable | kEntryWorn | kEntryUnusable);
        if (stack.flags & kEntryWorn) entry->flags |= kEntryNotStacked;
        entries.push_back(std::move(entry));
    }
    if (first >= Count()) first = 0;
    // The old selection index is kept and clamped to the new count: with selected 9 and five
    // entries, Select picks 4.
    Select(selected);
    state |= kWidgetRedraw;
}

void CItemList::Select(int index) {
    // A negative index (page up with nothing selected) is no selection.
    if (index >= 0 && index < Count())
        selected = index;
    else if (index >= Count())
        selected = Count() - 1;
    else
        selected = -1;
    selectedEntry = EntryAt(selected);
    state |= kWidgetRedraw;
    // A selection off the visible page snaps `first` to the start of its page: with a page size of
    // 12, selecting 14 makes first 12.
    if (selected >= 0 && (selected < first || selected >= first + PageSize()))
        first = selected / PageSize() * PageSize();
}

void CItemList::SelectItem(const CItemInstance* item) {
    // There is no break, so if several entries hold the item, the last of them ends up selected.
    for (int i = 0; i < Count(); ++i)
        if (entries[static_cast<size_t>(i)]->item == item) Select(i);
}

void CItemList::PageUp() {
    // PageUp acts only when an earlier page exists. The selection moves back by one page too, and
    // becomes none if it goes negative.
    if (first < PageSize()) return;
    first -= PageSize();
    Select(selected - PageSize());
}

void CItemList::PageDown() {
    // PageDown acts only when entries exist beyond this page, and it selects the first entry of
    // the new page.
    if (Count() <= first + PageSize()) return;
    first += PageSize();
    Select(first);
}

void CItemList::ResetOwnerGuard() {
    if (owner != nullptr) owner->ResetInputGuard();
}

u32 CItemList::OnKey(u32 key) {
    // Both signals are cleared on every key so that a signal from an earlier key is never read
    // again.
    equipSignal = useSignal = 0;
    const bool movement =
        key == 1000 || key == 1002 || key == 1004 || key == 3004 || key == 1006 || key == 3005;
    // The movement keys return 0 on an empty list, so nothing is selected and no command results.
    if (movement && Count() == 0) return 0;
    switch (key) {
    // Up moves one row and clamps at 0: with 4 columns, both 2 and -1 go to 0.
    case 1000: Select(selected >= columns ? selected - columns : 0); return id;
    // Down moves one row or clamps to the last entry: with 10 entries and 4 columns, -1 goes to 3
    // and 8 goes to 9.
    case 1002: Select(selected < Count() - columns ? selected + columns : Count() - 1); return id;
    case 1004:
    case 3004:
        // With nothing selected (-1), left does nothing while right selects entry 0.
        if (selected > 0) Select(selected - 1);
        return id;
    case 1006:
    case 3005:
        if (selected < Count() - 1) Select(selected + 1);
        return id;
    case 3006:
        // The activate key asks to equip a wearable entry and to use any other entry, but only
        // outside shop and buying mode; it returns the id either way.
        if (shop == 0 && buying == 0 && selectedEntry != nullptr) {
            if (selectedEntry->flags & kEntryWearable)
                equipSignal = 1;
            else
                useSignal = 1;
        }
        // Resetting the owner's guard makes the owner drop pen events until the tick moves on and
        // a new pen-down arrives.
        ResetOwnerGuard();
        return id;
    default: return 0;
    }
}

bool CItemList::CellOf(int index, i32& cx, i32& cy) const {
    if (index < first || index >= first + PageSize()) return false;
    const int onPage = index - first;
    // Cells are laid out row by row on the page: with 4 columns, cellWidth 50 and separatorWidth
    // 2, page slot 5 sits at column 1, so cx is gridX + 52.
    cx = gridX + (onPage % columns) * (cellWidth + separatorWidth);
    cy = gridY + (onPage / columns) * (cellHeight + separatorHeight);
    return true;
}

u32 CItemList::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    // Only a fresh pen-down selects; drags and releases are ignored.
    if (down == 0 || moving != 0) return 0;
    equipSignal = useSignal = 0;
    const i32 strideX = cellWidth + separatorWidth, strideY = cellHeight + separatorHeight;
    if (px < gridX || py < gridY || strideX <= 0 || strideY <= 0) return 0;
    const i32 c = (px - gridX) / strideX, r = (py - gridY) / strideY;
    if (c >= columns || r >= rows) return 0;
    const i32 inX = (px - gridX) % strideX, inY = (py - gridY) % strideY;
    // Taps on separators are ignored: with stride 52 and cellWidth 50, an offset of 51 gives
    // column 0 with inX 51, which is outside the cell.
    if (inX >= cellWidth || inY >= cellHeight) return 0;
    const int index = first + r * columns + c;
    if (index >= Count()) return 0;
    const int old = selected;
    Select(index);
    // Only the old and new cells are repainted here, and the redraw bit is cleared because that
    // work is already done.
    if (old != index) DrawEntryAt(old);
    DrawEntryAt(index);
    state &= static_cast<u8>(~kWidgetRedraw);
    const CItemListEntry* e = EntryAt(index);
    // A tap inside the mark square of a wearable cell asks to equip; a tap anywhere else in the
    // cell only selects it.
    if (shop == 0 && buying == 0 && (e->flags & kEntryWearable) && inX < markSize && inY < markSize)
        equipSignal = 1;
    ResetOwnerGuard();
    return id;
}

void CItemList::DrawEntryAt(int index) {
    i32 cx = 0, cy = 0;
    if (index >= 0 && index < Count() && CellOf(index, cx, cy)) DrawCell(index, cx, cy);
}

void CItemList::DrawCell(int index, i32 cx, i32 cy) {
    const CItemListEntry* e = EntryAt(index);
    if (video == nullptr || game == nullptr || e == nullptr || e->picture == nullptr) return;
    const u32 mode = game->GetLayoutMode();
    // Layout mode 3 is drawn with the small 40-pixel pictures as well.
    const bool small = IsSmallLayoutMode(mode) || mode == 3;
    video->FillRect(cx, cy, cellWidth, cellHeight, 0);
    i32 pw = 0, ph = 0;
    PictureSizeOf(e->picture, pw, ph);
    if (small) {
        // Shop cells centre the picture across the cell, while inventory cells centre it down the
        // cell.
        const i32 px = shop ? cx + (cellWidth - 40) / 2 : cx;
        const i32 py = shop ? cy : cy + (cellHeight - 40) / 2;
        // 50 by 50 pictures use the dedicated shrink to 40; any other size is stretched to 40 by
        // 40.
        if (pw == 50 && ph == 50)
            video->DrawPictureShrunk40(e->picture, nullptr, px, py);
        else
            video->DrawPictureStretched(e->picture, px, py, 40, 40);
    } else if (IsLargeLayoutMode(mode)) {
        if (shop)
            DrawItemPicture(video, e->picture, nullptr, cx + (cellWidth - 50) / 2, cy + 1);
        else
            DrawItemPicture(video, e->picture, nullptr, cx + 5, cy + 3);
    } else {
        DrawItemPicture(video, e->picture, nullptr, cx, cy);
    }
    if (fonts != nullptr) {
        fonts->Select(font, 0xFFFFFF, 0);
        CStr text;
        if (shop != 0) {
            // Values of a billion or more show whole billions, so 2,500,000,000 becomes "2B".
            if (e->value >= 1000000000u)
                text.Format("%luB", static_cast<unsigned long>(e->value / 1000000000u));
            else
                FormatCompactNumber(e->value, text);
            if (e->flags & (kEntryMagic | kEntryTypeFlag4))
                ToAltNumberGlyphs(text);
            else
                ToNumberGlyphs(text);
            text.AppendChar(9);
            // The price row's top edge depends on the layout mode.
            const i32 top = small                     ? cy + 38
                            : mode == 15              ? cy + 52
                            : IsLargeLayoutMode(mode) ? cy + 47
                                                      : cy + 49;
            fonts->DrawTextBox(cx, top, cx + cellWidth, small ? cy + 53 : cy + 64, text.GetText(), 4);
        }
        if (e->count > 1) {
            text.Format("%u", static_cast<unsigned>(e->count));
            ToAltNumberGlyphs(text);
            const i32 top = small ? cy + 25 : IsLargeLayoutMode(mode) ? cy + 33 : cy + 35;
            // The selection frame is drawn over the selected cell: the count keeps inside its right
            // side, however wide the interface's frame pieces are, so that selecting never hides it.
            i32 inset = 3;
            // Example: a frame side piece 6 pixels wide moves the count 6 pixels in from the right
            // edge instead of 3.
            if (selectionFrame != nullptr) {
                i32 sideWidth = 0, sideHeight = 0;
                PictureSizeOf(selectionFrame[6], sideWidth, sideHeight);
                inset = std::max(inset, sideWidth);
            }
            fonts->DrawTextBox(cx, top, cx + cellWidth - inset, cy + 50, text.GetText(), 2);
        }
    }
    // The selection frame is drawn after the picture and texts so that it lies on top of them.
    if (index == selected && selectionFrame != nullptr)
        DrawFramedPicture(game, selectionFrame, 1, cx, cy, 15, cellWidth, cellHeight, 0);
    if (shop == 0 && buying == 0 && (e->flags & kEntryWearable)) {
        // Worn takes precedence over unusable, which takes precedence over plain wearable.
        const u16 mark = (e->flags & kEntryWorn)       ? kWornMark
                         : (e->flags & kEntryUnusable) ? kUnusableMark
                                                       : kWearableMark;
        if (CRecordHolder* picture = game->GetInterfacePicture(mark))
            video->DrawPicture(picture, cx + 1, cy + 1);
    }
}

void CItemList::Draw() {
    if (video == nullptr || game == nullptr) return;
    video->FillRect(x, y, static_cast<i32>(w), static_cast<i32>(h), PackColourWord(background));
    if (framePictures != nullptr) {
        // There are columns-1 vertical separators, the first at gridX + cellWidth and each later
        // one a further stride to the right.
        const i32 height = static_cast<i32>(h) - 2 * separatorHeight;
        for (i32 c = 0; c + 1 < columns; ++c)
            video->DrawPictureTiled(framePictures[1], gridX + (c + 1) * cellWidth + c * separatorWidth, gridY,
                                    separatorWidth, height);
        // The horizontal separators are narrowed by both side pieces only when the left side is
        // framed.
        const i32 width = static_cast<i32>(w) - ((frameSides & kFrameLeft) ? 2 * separatorWidth : 0);
        for (i32 r = 0; r + 1 < rows; ++r)
            video->DrawPictureTiled(framePictures[3], gridX,
                                    gridY + (r + 1) * cellHeight + r * separatorHeight, width,
                                    separatorHeight);
        if (frameSides != 0)
            DrawFramedPicture(game, framePictures, 0, x, y, frameSides, static_cast<i32>(w),
                              static_cast<i32>(h), 0);
    }
    // Only the cells on the current page are drawn.
    for (int i = first; i < first + PageSize() && i < Count(); ++i) DrawEntryAt(i);
}
