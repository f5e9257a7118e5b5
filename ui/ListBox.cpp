/*
 * Keeps a growable array of list rows, a selection index and a top row, and turns keys and taps
 * into selection changes. Each handler returns the widget's id and records in lastAction whether
 * the selection moved, was chosen or was cleared. The select-by-key and select-by-value helpers
 * fall back to row 0, then scroll to the page that holds the selection. FitToItems sizes the box
 * to the widest label and at most eight rows. Draw paints the background and optional frame, then
 * each visible row with its highlight, optional outline, label and right column of text or icon.
 */
#include "ui/ListBox.h"

#include <algorithm>

#include "ui/ScreenIds.h"
#include "ui/WidgetHost.h"
#include "ui/InterfacePictureRoles.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "ui/WidgetHelpers.h"
#include "ui/Draw.h"
#include "ui/LayoutMath.h"
#include "ui/PictureSets.h"

void CListBoxItemArray::Append(const CListBoxItem& item) {
    // Capacity grows by kGrowthStep only when the array is full, so one reserve covers each step
    // of appends.
    if (items.size() == capacity) {
        capacity += kGrowthStep;
        items.reserve(capacity);
    }
    items.push_back(item);
}

void CListBoxItemArray::Reset() {
    items.clear();
    // shrink_to_fit gives the memory back, and the reserve then returns the array to a single step
    // of capacity.
    items.shrink_to_fit();
    items.reserve(kGrowthStep);
    capacity = kGrowthStep;
}

CListBoxItem* CListBoxItemArray::GetAt(i32 index) {
    // A negative or out-of-range index gives null, which ValidSelection and the selected-item
    // getters use as their validity check.
    if (index < 0 || index >= GetCount()) return nullptr;
    return &items[static_cast<size_t>(index)];
}

const CListBoxItem* CListBoxItemArray::GetAt(i32 index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return &items[static_cast<size_t>(index)];
}

void CListBox::Append(CListBoxItem item) {
    items.Append(item);
    state |= kWidgetRedraw;
}

void CListBox::AddItem(const char* label, const char* key, u8 flag) {
    CListBoxItem item;
    item.label.Assign(label);
    item.key.Assign(key);
    item.flag = flag;
    Append(std::move(item));
}

void CListBox::AddItemWithValue(const char* label, u32 value) {
    CListBoxItem item;
    item.label.Assign(label);
    item.value = value;
    Append(std::move(item));
}

void CListBox::AddItemColumns(const char* label, const char* key, const char* column) {
    CListBoxItem item;
    item.label.Assign(label);
    item.key.Assign(key);
    item.column.Assign(column);
    Append(std::move(item));
}

void CListBox::SetItemTexts(i32 index, const char* label, const char* key, const char* column) {
    CListBoxItem* item = items.GetAt(index);
    if (item == nullptr) return;
    item->label.Assign(label);
    item->key.Assign(key);
    item->column.Assign(column);
    // The flag goes back to 0, which Draw treats as icon index 0.
    item->flag = 0;
    state |= kWidgetRedraw;
}

i32 CListBox::ValidSelection() const { return items.GetAt(selection) != nullptr ? selection : -1; }

const char* CListBox::GetSelectedText() const {
    const CListBoxItem* item = items.GetAt(selection);
    return item != nullptr ? item->key.GetText() : "";
}

u32 CListBox::GetSelectedValue() const {
    const CListBoxItem* item = items.GetAt(selection);
    return item != nullptr ? item->value : 0;
}

i32 CListBox::PageStart(i32 row) const {
    if (visibleRows <= 0 || row < 0) return 0;
    // Example: with 8 visible rows, row 13 starts its page at 8.
    return (row / visibleRows) * visibleRows;
}

void CListBox::ShowSelectionPage() {
    topRow = PageStart(selection);
    state |= kWidgetRedraw;
}

void CListBox::SelectByText(const char* text) {
    // An empty list has nothing to fall back on: the selection stays "none" instead of naming a row
    // that does not exist.
    selection = GetCount() > 0 ? 0 : -1;
    if (text != nullptr) {
        for (i32 i = 0; i < GetCount(); ++i) {
            if (items.GetAt(i)->key.Equals(text)) {
                selection = i;
                break;
            }
        }
    }
    ShowSelectionPage();
}

void CListBox::SelectByValue(u32 value) {
    // If no row holds the value, row 0 stays selected.
    selection = GetCount() > 0 ? 0 : -1;
    for (i32 i = 0; i < GetCount(); ++i) {
        if (items.GetAt(i)->value == value) {
            selection = i;
            break;
        }
    }
    ShowSelectionPage();
}

void CListBox::ResetItems() { items.Reset(); }

void CListBox::FitToItems(i32 wrapWidth) {
    topRow = 0;
    i32 widest = 0;
    if (fonts != nullptr) {
        fonts->Select(1, textColour, backgroundColour);
        for (i32 i = 0; i < GetCount(); ++i) {
            i32 width = 0, lines = 0;
            fonts->MeasureText(items.GetAt(i)->label.GetText(), wrapWidth, width, lines);
            widest = std::max(widest, width);
        }
    }
    // The width is the widest label plus 10, and the height is at most eight rows, with a negative
    // row height counting as 0.
    w = static_cast<u16>(widest + 10);
    visibleRows = std::min(GetCount(), 8);
    h = static_cast<u16>(std::max(rowHeight, 0) * visibleRows);
    // An empty list keeps whatever selection it had before.
    if (GetCount() > 0) selection = 0;
    state |= kWidgetRedraw;
}

u32 CListBox::OnKey(u32 key) {
    const i32 count = GetCount();
    const i32 current = ValidSelection();
    switch (key) {
    // Forward moves up a row and wraps from the first row to the last: with 5 rows, 0 goes to 4,
    // and no selection goes to 0.
    case kCommandForward:
        if (count == 0)
            selection = -1;
        else if (current < 0)
            selection = 0;
        else if (current == 0)
            selection = count - 1;
        else
            selection = current - 1;
        break;
    // Back moves down a row and wraps from the last row to the first; no selection goes to 0.
    case kCommandBack:
        if (count == 0)
            selection = -1;
        else if (current < 0 || current == count - 1)
            selection = 0;
        else
            selection = current + 1;
        break;
    case kCommandUse:
        // Use with no valid row returns 0, so the owner sees no command.
        if (current < 0) return 0;
        lastAction = kListItemChosen;
        return id;
    default: return 0;
    }
    lastAction = kListSelectionMoved;
    // Moving the selection scrolls the list to the page that holds it.
    ShowSelectionPage();
    return id;
}

i32 CListBox::RowAt(i32 px, i32 py) const {
    // Without a positive row height the list has no rows at all, so nothing divides by it.
    if (rowHeight <= 0 || !Contains(px, py)) return -1;
    const i32 row = (py - y) / rowHeight + topRow;
    if (row < 0 || row >= GetCount()) return -1;
    // A row cut off at the bottom does not count: with h 50 and rowHeight 16, the fourth row on
    // the page needs 64 pixels and gives -1.
    if ((row - topRow + 1) * rowHeight > h) return -1;
    return row;
}

u32 CListBox::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    const i32 row = RowAt(px, py);
    if (row >= 0) {
        // When chooseOnRelease is set, releasing on the selected row falls through and chooses it;
        // any other touch of that row is ignored.
        if (row == selection && (down != 0 || chooseOnRelease == 0)) return 0;
        selection = row;
        Draw();
        // A release means the row was chosen, and a press means the selection only moved.
        lastAction = down == 0 ? kListItemChosen : kListSelectionMoved;
        return id;
    }
    // A tap outside the rows clears the selection only when deselectOutside is set.
    if (deselectOutside == 0) return 0;
    selection = -1;
    Draw();
    lastAction = kListSelectionCleared;
    return id;
}

void CListBox::Draw() {
    if (video == nullptr || fonts == nullptr) return;
    if (background == kOwnerBackground) {
        // This setting repaints the owner's own background under the box instead of a fill.
        if (owner != nullptr) DrawFormBackgroundPart(*owner, x, y, w, h);
    } else if (background != 0) {
        if (backgroundPicture != nullptr)
            video->DrawPictureTiled(backgroundPicture, x, y, w, h);
        else
            video->FillRect(x, y, w, h, PackColourWord(backgroundColour));
    }
    if (frame != 0) {
        CRecordHolder* const* set = InterfacePictureSet(game, kPictureListFrame, 9);
        // The frame lies 3 pixels outside the box on all four sides.
        if (set != nullptr) DrawFramedPicture(game, set, 0, x - 3, y - 3, 0x0F, w + 6, h + 6, 0);
    }
    if (rowHeight <= 0) return;
    const i32 labelWidth = w - (rightColumn != 0 ? columnWidth : 0);
    // The outline offset is 2 pixels in large layouts and 1 pixel otherwise.
    const i32 o = IsLargeLayoutMode(game != nullptr ? game->GetLayoutMode() : 0) ? 2 : 1;
    i32 rt = y;
    for (i32 i = std::max(topRow, 0); i < topRow + visibleRows && i < GetCount(); ++i, rt += rowHeight) {
        const CListBoxItem& item = *items.GetAt(i);
        const bool selected = i == selection;
        if (selected)
            video->FillRect(x, rt, w, rowHeight,
                            PackColourWord(highlight != 0 ? highlightBarColour : textColour));
        if (outline != 0) {
            fonts->Select(font, outlineColour, outlineColour);
            const char* text = item.label.GetText();
            // Centred text is outlined by drawing it four times, shifted by the offset right,
            // left, up and down; left-aligned text gets one offset copy.
            if (centred != 0) {
                fonts->DrawTextBox(x + o, rt, x + o + labelWidth, rt + rowHeight, text, 4);
                fonts->DrawTextBox(x - o, rt, x - o + labelWidth, rt + rowHeight, text, 4);
                fonts->DrawTextBox(x, rt - o, x + labelWidth, rt - o + rowHeight, text, 4);
                fonts->DrawTextBox(x, rt + o, x + labelWidth, rt + o + rowHeight, text, 4);
            } else {
                const i32 top = rt + o + (rowHeight - CurrentLineHeight(fonts)) / 2;
                fonts->DrawTextBox(x + o + 1, top, x + labelWidth - 1, rt + rowHeight, text, 1);
            }
        }
        // An unselected row uses the normal colours. A selected row uses the highlight pair when
        // highlight is set, and otherwise swaps text and background.
        if (!selected)
            fonts->Select(font, textColour, backgroundColour);
        else if (highlight != 0)
            fonts->Select(font, highlightTextColour, highlightBarColour);
        else
            fonts->Select(font, backgroundColour, textColour);
        const i32 top = rt + (rowHeight - CurrentLineHeight(fonts)) / 2;
        fonts->DrawTextBox(x + 1, top, x + labelWidth - 1, rt + rowHeight, item.label.GetText(),
                           centred != 0 ? 4 : 1);
        if (rightColumn != 0) {
            // With an icon set, the row's flag picks the icon, and a flag out of range or a null
            // icon draws nothing; without one, the column text is drawn.
            if (!iconSet.empty()) {
                if (item.flag < iconSet.size() && iconSet[item.flag] != nullptr)
                    video->DrawPictureTransparent(iconSet[item.flag], x + w - columnWidth, rt);
            } else {
                fonts->DrawTextBox(x + w - columnWidth, rt, x + w - 1, rt + rowHeight, item.column.GetText(),
                                   1);
            }
        }
    }
}
