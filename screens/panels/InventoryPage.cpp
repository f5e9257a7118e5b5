/*
 * The inventory page of the panel screen: Open lays its widgets out from the layout group, binds
 * the panel and fills everything, and must come before the rest, which check panel_ and do nothing
 * or little without it. The entries come from `lists`, the player's items or a container under a
 * filter, and are shown as a grid of stacks beside a paper doll and a description box. Commands
 * lead to take, drop, use and equip; the outcome each returns decides the message, the sound and
 * how much is refreshed. A message replaces the description until messageUntil, after which
 * ExpireMessage brings the description back.
 */
#include "screens/panels/InventoryPage.h"

#include <algorithm>

#include "core/LayoutTable.h"
#include "core/Str.h"
#include "data/ItemText.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "platform/Clock.h"
#include "screens/frontend/FrontendWidgets.h"
#include "screens/panels/CharacterList.h"
#include "screens/panels/ItemUse.h"
#include "screens/panels/PanelScreen.h"
#include "ui/Draw.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "ui/PictureSets.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetHost.h"
#include "world/Player.h"

namespace {

// A shape applies to either of its two layout modes; the cells are measured in pixels and the
// columns and rows are the most the grid may have.
struct GridShape {
    u8 modes[2];
    i32 cellWidth, cellHeight, columns, rows;
};
const GridShape kGrids[] = {
    {{2, 2}, 40, 44, 4, 5},   {{3, 3}, 40, 40, 6, 4},   {{4, 4}, 50, 50, 4, 5},   {{5, 8}, 40, 40, 5, 2},
    {{6, 6}, 40, 40, 3, 5},   {{7, 7}, 40, 40, 5, 3},   {{9, 9}, 60, 57, 5, 7},   {{10, 10}, 60, 57, 6, 4},
    {{11, 11}, 60, 57, 6, 3}, {{14, 14}, 64, 57, 7, 7}, {{15, 15}, 64, 60, 7, 8}, {{16, 16}, 40, 40, 6, 5},
};

// The first shape naming the mode wins, e.g. mode 8 gives 40 by 40 cells, 5 columns and 2 rows; a
// mode not in the table falls back to 40 by 40 cells, 4 by 4.
GridShape GridFor(u32 mode) {
    for (const GridShape& g : kGrids)
        if (g.modes[0] == mode || g.modes[1] == mode) return g;
    return {{0, 0}, 40, 40, 4, 4};
}

// In these modes the description is hidden outside detail mode and never grows over the paper
// doll.
bool SmallestLayout(u32 mode) { return mode == 5 || mode == 7 || mode == 8; }

void SetButtonPictures(CForm& form, CBitmapButton& button, u32 element, u16 picture) {
    // The pressed picture is always the one numbered after the normal picture.
    PlacePictureButton(form, button, CInventoryPage::kLayoutGroup, element, picture,
                       static_cast<u16>(picture + 1), true);
}

}  // namespace

u32 CInventoryPage::Now() const { return plat::TickCount(); }

void CInventoryPage::Open(CPanelScreen& panel) {
    panel_ = &panel;
    RemoveAllWidgets();
    GetLayoutSize(game, kLayoutGroup, width, height);
    drawBackground = 0;
    // Without a game, mode 15 is assumed, here and in the other methods that read the mode.
    const u32 mode = game ? game->GetLayoutMode() : 15;
    // The thin frames in every layout: the pack's grid of the wide layouts takes all the height the
    // page's frame leaves inside it.
    CRecordHolder* const* frameSet = InterfacePictureSet(game, kPictureCompactFrameSet, 9);
    const u32 frameElements[3] = {557, 305, 564};
    for (int i = 0; i < 3; ++i) {
        // A frame the layout does not place is left alone.
        if (!PlaceWidget(*this, frames[i], kLayoutGroup, frameElements[i])) continue;
        frames[i].frameSet = frameSet;
        frames[i].transparent = 1;
        frames[i].sides = 0x0F;
    }
    if (PlaceWidget(*this, list, kLayoutGroup, kList)) {
        // The grid never reaches past the list's own rectangle (onto the filter tabs beside it):
        // the cells stand apart by the width and height of the list frame's pieces.
        const GridShape grid = GridFor(mode);
        CRecordHolder* const* listFrame = InterfacePictureSet(game, kPictureListFrame, 9);
        i32 gapX = 0, gapY = 0;
        if (listFrame) PictureSizeOf(listFrame[0], gapX, gapY);
        // n cells with n-1 gaps fit into n*(cell+gap)-gap pixels, so n is (w+gap)/(cell+gap): a
        // width of 200 with 40-pixel cells and 4-pixel gaps gives 204/44 = 4 columns, capped by
        // the shape and at least 1. Rows are found the same way.
        const i32 columns =
            std::max<i32>(1, std::min<i32>(grid.columns, (list.w + gapX) / (grid.cellWidth + gapX)));
        const i32 rows = std::max<i32>(1, std::min<i32>(grid.rows, (list.h + gapY) / (grid.cellHeight + gapY)));
        list.SetEntryLayout(InterfacePictureSet(game, kPictureCompactFrameSet, 9), grid.cellWidth,
                            grid.cellHeight, columns, rows, 10, 0, listFrame, 0);
        list.background = 0x182028;
    }
    if (PlaceWidget(*this, paperDoll, kLayoutGroup, kPaperDoll)) paperDoll.Setup();
    PlaceWidget(*this, description, kLayoutGroup, 322);
    SetButtonPictures(*this, detailOn, kDetailOn, kPictureItemActions + 6);
    SetButtonPictures(*this, detailOff, kDetailOff, kPictureItemActions + 6);
    detailOff.pictures[0] = game ? game->GetInterfacePicture(kPictureItemActions + 7) : nullptr;
    SetButtonPictures(*this, textUp, kTextUp, kPictureArrowButtons);
    SetButtonPictures(*this, textDown, kTextDown, kPictureArrowButtons + 2);
    SetButtonPictures(*this, pageUp, kPageUp, kPictureListPageUp);
    SetButtonPictures(*this, pageDown, kPageDown, kPictureListPageDown);
    SetButtonPictures(*this, takeButton, kTake, kPictureItemActions);
    SetButtonPictures(*this, dropButton, kDrop, kPictureItemActions + 2);
    SetButtonPictures(*this, useButton, kUse, kPictureItemActions + 4);
    for (int f = 0; f < kInventoryFilterCount; ++f)
        SetButtonPictures(*this, filters[f], kFilterAll + f, static_cast<u16>(kPictureItemFilters + 2 * f));

    // The container choice and the filter come from the panel's state, so they are kept from one
    // opening of the page to the next.
    lists.ShowContainer(panel.showContainer != 0);
    lists.SetFilter(static_cast<int>(panel.state.itemFilter));
    ApplyDetailMode();
    Refresh(false);
    ResetInputGuard();
}

void CInventoryPage::ShowList() {
    std::vector<CItemListStack> stacks;
    // Each entry becomes a stack of its item, count and flags, in the order of the entries.
    for (const CInventoryEntry& entry : lists.GetEntries()) stacks.push_back({entry.item, entry.count, entry.flags});
    list.ShowStacks(stacks);
    list.Select(lists.GetSelection());
}

void CInventoryPage::Refresh(bool keep) {
    // The scroll position is read before the lists change; with keep it is restored only when
    // still inside the new count, and without keep the list starts at its top.
    const i32 first = list.first;
    lists.Refresh(keep);
    if (!keep) list.first = 0;
    ShowList();
    if (keep && first < list.Count()) {
        list.first = first;
        list.Select(lists.GetSelection());
    }
    list.state |= kWidgetRedraw;
    // Forgetting the last tap stops a tap after a refresh from counting as the second of a double
    // tap.
    lastTapIndex = -1;
    UpdateListButtons();
    UpdateFilterButtons();
    ShowDescription();
}

void CInventoryPage::UpdateListButtons() {
    pageUp.EnablePen(list.first > 0 ? 1 : 0);
    // Page down is live while rows remain past the page: first 20, a page of 20 and 45 entries
    // enable it.
    pageDown.EnablePen(list.first + list.PageSize() < list.Count() ? 1 : 0);
}

void CInventoryPage::UpdateFilterButtons() {
    const int current = lists.GetFilter();
    for (int f = 0; f < kInventoryFilterCount; ++f) {
        filters[f].EnablePen(lists.IsFilterEnabled(f) ? 1 : 0);
        SetLatched(filters[f], f == current);
    }
}

void CInventoryPage::UpdateTextButtons() {
    // Beside the paper doll an item's description keeps to its first page; a message (why an item
    // cannot be put on) is read to its end there too.
    const bool hidden = (panel_ && panel_->state.detailMode == 0 && ShowsPlayerItems() && !messageShown) ||
                        (description.GetPageCount() <= 1 && description.currentPage == 0);
    textUp.Show(hidden ? 0 : 1);
    textDown.Show(hidden ? 0 : 1);
    textUp.EnablePen(!hidden && description.currentPage > 0 ? 1 : 0);
    textDown.EnablePen(!hidden && description.currentPage + 1 < description.GetPageCount() ? 1 : 0);
}

void CInventoryPage::UpdateUseButton() {
    const CInventoryEntry* entry = lists.GetSelectedEntry();
    // Only the player's own items can show the use button, and then only for types that
    // ShowsUseButton accepts.
    const bool shown = ShowsPlayerItems() && entry && entry->item && entry->item->type &&
                       ShowsUseButton(*entry->item->type);
    useButton.Show(shown ? 1 : 0);
    useButton.EnablePen(shown ? 1 : 0);
}

void CInventoryPage::ShowDescription() {
    messageShown = 0;
    const CInventoryEntry* entry = lists.GetSelectedEntry();
    const u32 mode = game ? game->GetLayoutMode() : 15;
    if (!entry || !entry->item || !entry->item->type || !panel_) {
        description.SetText("", "", 0, 0);
    } else {
        const CItemType& type = *entry->item->type;
        const CRuleContext& rules = panel_->Rules();
        CStr heading, body;
        FormatItemName(type, entry->item, false, rules, heading);
        // The body is written only in detail mode or in modes 9, 14, 15 and 16; otherwise the box
        // shows the heading alone.
        if (panel_->state.detailMode == 1 || mode == 9 || mode == 14 || mode == 15 || mode == 16) {
            FormatItemDescription(type, entry->item, rules, body, true);
            ToNumberGlyphs(body);
        }
        // An item counts as enchanted when its class lies from weapon to accessory and the
        // instance or its type carries effects.
        const bool enchanted = type.itemClass >= kItemWeapon && type.itemClass <= kItemAccessory &&
                               (entry->item->effects || type.effects);
        description.SetText(heading.GetText(), body.GetText(), (type.flags & 0x04) ? 1 : 0, enchanted ? 1 : 0);
    }
    description.state |= kWidgetRedraw;
    // In the small layouts the detail buttons are redrawn along with the description.
    if (IsSmallLayoutMode(mode)) {
        detailOn.state |= kWidgetRedraw;
        detailOff.state |= kWidgetRedraw;
    }
    UpdateUseButton();
    UpdateTextButtons();
}

void CInventoryPage::ShowMessage(const char* text) {
    description.SetText("", text, 0, 0);
    description.state |= kWidgetRedraw;
    messageShown = 1;
    // The message lasts kInventoryMessageMs from now; ShowDescription clears messageShown when it
    // replaces it.
    messageUntil = Now() + kInventoryMessageMs;
    UpdateTextButtons();
}

void CInventoryPage::ApplyDetailMode() {
    if (!panel_) return;
    const u32 mode = game ? game->GetLayoutMode() : 15;
    // Detail is forced on while a container is shown, whatever the panel's detail mode says.
    const bool detail = panel_->state.detailMode == 1 || !ShowsPlayerItems();
    description.SetLayoutRect(FindLayoutRect(game, kLayoutGroup, 322));
    if (detail) {
        // The box grows over the paper doll, down to its own bottom edge.
        const u8* doll = FindLayoutRect(game, kLayoutGroup, kPaperDoll);
        // The box grows only when it is enabled, the layout is neither among the smallest nor mode
        // 16, and the doll starts no lower than the box: a doll at y 40 and a box at y 200, 100
        // high, give a box from y 40 that is 260 high and as wide as the doll.
        if (doll && (description.state & kWidgetEnabled) && !SmallestLayout(mode) && mode != 16 &&
            paperDoll.y <= description.y) {
            const u16 bottom = static_cast<u16>(description.y + description.h);
            description.SetRect(paperDoll.x, paperDoll.y, paperDoll.w, static_cast<u16>(bottom - paperDoll.y));
        }
        // Mode 16 keeps the paper doll shown even with the detail.
        if (mode != 16) paperDoll.Show(0);
    } else {
        if (SmallestLayout(mode)) description.Show(0);
        paperDoll.Show(1);
    }
    detailOn.Show(detail ? 0 : 1);
    detailOff.Show(detail ? 1 : 0);
    const u32 titleFont = IsSmallLayoutMode(mode) ? 1 : 2;
    // The margin is 0 in modes 5 and 8, 1 in the other small layouts and 2 elsewhere, and Setup
    // receives it plus 2 as well as itself.
    const i32 margin = mode == 5 || mode == 8 ? 0 : IsSmallLayoutMode(mode) ? 1 : 2;
    description.Setup(titleFont, 0xFFFFFF, 0xFF6464, 0xC8C8C8, 0x101418, 1, margin + 2, margin, 0x64C8C8);
    flags |= kFormRedrawAll;
    // The description is written again because the detail mode decides whether its body appears.
    ShowDescription();
}

void CInventoryPage::SetFilter(int filter) {
    // The filter is kept in the panel's state so that Open restores it.
    if (panel_) panel_->state.itemFilter = static_cast<u32>(filter);
    lists.SetFilter(filter);
    Refresh(false);
}

void CInventoryPage::AfterChange(const CStr& message, const char* sound) {
    // The message is copied so that its digits can become glyphs without changing the caller's
    // text.
    CStr text(message);
    ToNumberGlyphs(text);
    ShowMessage(text.GetText());
    if (panel_) {
        if (sound) panel_->PlayNamedSound(sound);
        panel_->UpdateGoldAndLoad();
    }
    // After a change the next tap starts a new double tap, and the buttons follow the changed
    // lists.
    lastTapIndex = -1;
    UpdateFilterButtons();
    UpdateListButtons();
}

void CInventoryPage::Take() { ShowTransfer(lists.Take()); }

void CInventoryPage::Drop() { ShowTransfer(lists.Drop()); }

void CInventoryPage::ShowTransfer(const CInventoryOutcome& outcome) {
    switch (outcome.kind) {
    case CInventoryOutcome::kNothing: return;
    case CInventoryOutcome::kSwitchedList:
        // The lists switched between the player's items and the container: the choice is kept in
        // the panel, and the layout is redone because detail mode depends on which list is shown.
        if (panel_) panel_->showContainer = lists.IsShowingContainer() ? 1 : 0;
        PlayInterfaceSound(game, 1, 10);
        ApplyDetailMode();
        Refresh(false);
        return;
    case CInventoryOutcome::kDone:
        // The list widget is rebuilt from the entries as they now stand before the message and the
        // panel's gold and load are updated.
        ShowList();
        list.state |= kWidgetRedraw;
        AfterChange(outcome.message, outcome.sound);
        return;
    }
}

void CInventoryPage::Use() {
    const CInventoryEntry* entry = lists.GetSelectedEntry();
    // With nothing the player can use selected, the button is hidden and nothing happens.
    if (!panel_ || !ShowsPlayerItems() || !entry || !entry->item || !entry->item->type) {
        useButton.Show(0);
        return;
    }
    CItemInstance* item = entry->item;
    const CItemType& type = *item->type;
    const CItemUseOutcome outcome = ::UseItem(type, panel_->InDanger());
    switch (outcome.kind) {
    case CItemUseOutcome::kNothing: return;
    case CItemUseOutcome::kRefusedDanger:
        ShowMessage(outcome.message.GetText());
        PlayInterfaceSound(game, 0, 10);
        return;
    case CItemUseOutcome::kRefusedUnusable:
        // The lists are refreshed keeping the scroll position before the refusal is shown.
        Refresh(true);
        ShowMessage(outcome.message.GetText());
        return;
    case CItemUseOutcome::kOpenReader: {
        CStr notice;
        // A book of the book class or a reader of the other kind teaches the player first, and the
        // notice of what was learnt goes to the reader; any other reader kind opens with an empty
        // notice.
        if (outcome.readerKind == kBookKindBook && type.itemClass == kItemBook)
            notice = LearnFromBook(panel_->Player(), type, panel_->Rules());
        else if (outcome.readerKind == kBookKindOther)
            notice = LearnFromSpellbook(panel_->Player(), type, panel_->Rules());
        panel_->OpenReader(type, static_cast<u32>(outcome.readerKind), notice.GetText());
        return;
    }
    case CItemUseOutcome::kOpenAlchemy: panel_->OpenAlchemy(item); return;
    case CItemUseOutcome::kOpenRepair: panel_->OpenRepair(item); return;
    }
}

void CInventoryPage::ToggleEquip() {
    const CInventoryEntry* entry = lists.GetSelectedEntry();
    if (!panel_ || !entry || !entry->item) return;
    CItemInstance* item = entry->item;
    // The entry's forbidden flag, the danger and the detail mode all go into the equip decision.
    const CEquipOutcome outcome = ::ToggleEquip(panel_->Player(), item, (entry->flags & kInvEntryForbidden) != 0,
                                                panel_->InDanger(), panel_->state.detailMode == 1);
    switch (outcome.kind) {
    case CEquipOutcome::kNothing: return;
    case CEquipOutcome::kRefused:
        Refresh(true);
        ShowMessage(outcome.message.GetText());
        PlayInterfaceSound(game, 0, 10);
        return;
    // The choice of hand is left to the panel.
    case CEquipOutcome::kAskHand: panel_->AskHand(); return;
    case CEquipOutcome::kDone:
        Refresh(true);
        // After the refresh the item's entry may stand elsewhere, so it is found again by its
        // pointer; if several entries hold it, the last one is selected.
        for (size_t i = 0; i < lists.GetEntries().size(); ++i)
            if (lists.GetEntries()[i].item == item) lists.Select(static_cast<int>(i));
        list.Select(lists.GetSelection());
        AfterChange(outcome.message, "bsnd_wear");
        return;
    }
}

void CInventoryPage::WieldInHand(bool left) {
    const CInventoryEntry* entry = lists.GetSelectedEntry();
    if (!panel_ || !entry || !entry->item) return;
    const CEquipOutcome outcome = ::WieldInHand(panel_->Player(), entry->item, left);
    // Any outcome but done changes nothing on the page.
    if (outcome.kind != CEquipOutcome::kDone) return;
    Refresh(true);
    AfterChange(outcome.message, "bsnd_wear");
}

void CInventoryPage::OnListTap() {
    const int index = list.selected;
    lists.Select(index);
    const u32 now = Now();
    // A double tap is judged from the index and time of the tap remembered before.
    const bool doubleTap = IsDoubleTap(lastTapIndex, lastTapTime, index, now);
    const InventoryTap tap = DecideListTap(!ShowsPlayerItems(), list.equipSignal != 0, doubleTap,
                                           list.useSignal != 0, useButton.IsShown());
    switch (tap) {
    case InventoryTap::kEquip: ToggleEquip(); return;
    case InventoryTap::kTake:
        // The tap that takes or uses is forgotten, so the next one cannot pair with it.
        lastTapIndex = -1;
        Take();
        return;
    case InventoryTap::kUse:
        lastTapIndex = -1;
        Use();
        return;
    case InventoryTap::kSelect:
    case InventoryTap::kSelectAndUse:
        PlayInterfaceSound(game, 0, 10);
        // Only a plain selection is remembered, as the first half of a possible double tap.
        lastTapIndex = index;
        lastTapTime = now;
        ShowDescription();
        if (tap == InventoryTap::kSelectAndUse) Use();
        return;
    }
}

void CInventoryPage::OnPaperDollTap() {
    if (!panel_) return;
    const int slot = paperDoll.selectedSlot;
    // Only slots from 1 to kEquipmentSlotCount can hold an item; any other slot, or an empty one,
    // does nothing.
    CItemInstance* item =
        slot >= 1 && slot <= kEquipmentSlotCount ? panel_->Player().equipment[slot] : nullptr;
    if (!item || !item->type) return;
    // The filter is switched to the one for the item's class so that the item is in the list, and
    // then it is selected there.
    SetFilter(PaperDollFilter(item->type->itemClass));
    for (size_t i = 0; i < lists.GetEntries().size(); ++i)
        if (lists.GetEntries()[i].item == item) lists.Select(static_cast<int>(i));
    list.Select(lists.GetSelection());
    ShowDescription();
}

u32 CInventoryPage::OnCommand(u32 command) {
    switch (command) {
    case kList: OnListTap(); break;
    case kTake: Take(); break;
    case kDrop: Drop(); break;
    case kPaperDoll:
        PlayInterfaceSound(game, 0, 10);
        OnPaperDollTap();
        break;
    case kUse:
        PlayInterfaceSound(game, 0, 10);
        Use();
        break;
    case kPageDown:
    case kPageUp:
        if (command == kPageDown)
            list.PageDown();
        else
            list.PageUp();
        // Paging moves the widget's selection, and the lists follow it so that the description
        // shows the new item.
        lists.Select(list.selected);
        UpdateListButtons();
        list.state |= kWidgetRedraw;
        ShowDescription();
        PlayInterfaceSound(game, 0, 10);
        break;
    case kDetailOff:
    case kDetailOn:
        // kDetailOn sets detail mode 1 and kDetailOff sets 0.
        if (panel_) panel_->state.detailMode = command == kDetailOn ? 1 : 0;
        PlayInterfaceSound(game, 0, 10);
        ApplyDetailMode();
        break;
    case kTextUp:
    case kTextDown:
        PlayInterfaceSound(game, 0, 10);
        if (command == kTextUp && description.currentPage > 0) --description.currentPage;
        if (command == kTextDown && description.currentPage + 1 < description.GetPageCount())
            ++description.currentPage;
        // A message being read page by page stays for as long again from the turn of its page.
        if (messageShown) messageUntil = Now() + kInventoryMessageMs;
        description.state |= kWidgetRedraw;
        flags |= kFormRedrawAll;
        UpdateTextButtons();
        break;
    default:
        // The filter commands form one run from kFilterAll, so kFilterAll + 2 selects filter 2;
        // any other command is ignored.
        if (command >= kFilterAll && command < kFilterAll + kInventoryFilterCount) {
            PlayInterfaceSound(game, 1, 10);
            SetFilter(static_cast<int>(command - kFilterAll));
        }
        break;
    }
    // Every command returns 0, handled or not.
    return 0;
}

void CInventoryPage::ExpireMessage() {
    // A signed difference, so a wrapping millisecond counter ends a message as it should.
    if (messageShown && static_cast<i32>(Now() - messageUntil) > 0) ShowDescription();
}
