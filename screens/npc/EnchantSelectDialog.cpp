/*
 * Lets the player choose a carried item to enchant, or a wand to recharge. Open lays out the
 * dialog, takes the enchanter, spell level and recharge flag, builds the list and works out the
 * storage limit. Each list row holds the index of its item in `carried`, which BuildList refreshes
 * from the host, and ItemOfRow checks that item again before use. UseSelected opens the enchanting
 * screen or the recharge dialog as a modal follow-up and saves the pixels beneath it, or, through
 * a spell, recharges a wand at once. `state` tells OnCommand whether a command closes a follow-up
 * or a message or acts on the list.
 */
#include "screens/npc/EnchantSelectDialog.h"

#include "screens/frontend/DialogKit.h"
#include "screens/npc/CraftWidgets.h"

#include "core/LayoutTable.h"
#include "core/Str.h"
#include "data/ItemText.h"
#include "data/ItemType.h"
#include "data/Npc.h"
#include "data/RuleContext.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "screens/npc/CraftRules.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "ui/PictureSets.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetHost.h"

namespace {

constexpr u32 kWhite = 0xFFFFFF;
constexpr u32 kDark = 0x161616;
constexpr u32 kGrey = 0xC8C8C8;

}  // namespace

void CEnchantSelectDialog::Place(CWidget& widget, u32 element) {
    craft::PlaceWidget(*this, widget, kLayoutGroup, element);
}

void CEnchantSelectDialog::Open(const CNpc* npc, int newLevel, bool recharging) {
    RemoveAllWidgets();
    messageBar.Attach(game);
    // Both follow-up forms are attached on every opening so they use the current game.
    enchanting.Attach(game);
    recharge.Attach(game);
    CentreDialog(*this, kLayoutGroup);
    const bool small = IsSmallLayoutMode(game ? game->GetLayoutMode() : 0);
    background = game ? game->GetInterfacePicture(kPictureDialogBackground) : nullptr;
    drawBackground = 1;

    Place(frame, 19);
    frame.frameSet = InterfacePictureSet(game, small ? kPictureCompactFrameSet : kPictureLargeFrameSet, 9);
    frame.transparent = 1;
    frame.sides = 0x0F;
    Place(picture, 570);
    picture.frameSet = InterfacePictureSet(game, kPictureCompactFrameSet, 9);
    picture.transparent = 1;
    picture.sides = 0x0F;
    // The title (element 16) is white, outlined and centred; the other two are grey and
    // left-aligned; all use font 1.
    for (auto [label, element] :
         {std::pair{&title, 16u}, std::pair{&itemsLabel, 273u}, std::pair{&limitText, 278u}}) {
        Place(*label, element);
        label->font = 1;
        label->textColour = element == 16 ? kWhite : kGrey;
        label->backgroundColour = kDark;
        label->outline = element == 16 ? 1 : 0;
        label->alignment =
            (element == 16 ? CTextLabel::kAlignCentre : CTextLabel::kAlignLeft) | CTextLabel::kAlignMiddle;
    }
    title.SetText(recharging ? "Select the item to be recharged" : "Select the item to be enchanted");
    itemsLabel.SetText("Items:");
    limitText.SetText("");
    Place(items, kList);
    craft::SetupCraftList(items);
    // Nothing is selected at first, and BuildList keeps a selection of -1 as it is.
    items.selection = -1;
    Place(details, 277);
    craft::SetupDetailBox(details);
    // The details draw themselves alone as the choice moves: what the earlier choice showed must go.
    details.fill = CTextBox::kOwnerBackground;
    craft::PlaceButton(*this, pageUp, upPictures, kLayoutGroup, kPageUp, kPictureListPageUp, 1004);
    craft::PlaceButton(*this, pageDown, downPictures, kLayoutGroup, kPageDown, kPictureListPageDown, 1006);
    craft::PlaceButton(*this, useButton, usePictures, kLayoutGroup, kUse, kPictureOk, 3006);
    craft::PlaceButton(*this, closeButton, closePictures, kLayoutGroup, kClose, kPictureClose, 3007);

    enchanter = npc;
    level = newLevel;
    rechargeMode = recharging;
    // Cleared so that the first item shown plays its sound.
    shownLast = nullptr;
    state = kChoosing;
    // The list is built before the details, which read the selected row.
    BuildList();
    ShowDetails();

    CStr text;
    if (enchanter) {
        // At an enchanter the limit comes from the NPC's enchant level, not from `newLevel`.
        limit = craft::EnchantStorageLimit(enchanter->GetEnchantLevel());
        text.Format("%s can enchant items up to %u storage.",
                    enchanter->GetName() ? enchanter->GetName() : "", static_cast<unsigned>(limit));
    } else if (!rechargeMode) {
        limit = craft::EnchantStorageLimit(level);
        text.Format("You can enchant items up to %u storage.", static_cast<unsigned>(limit));
    }
    limitText.SetText(text.GetText());
    flags |= kFormRedrawAll;
    ResetInputGuard();
}

void CEnchantSelectDialog::BuildList() {
    const int before = items.selection;
    items.ResetItems();
    // Rows store indices into this vector, so it is replaced with the host's current items on each
    // rebuild.
    carried = host ? host->GetCarriedItems() : std::vector<CItemInstance*>{};
    for (size_t i = 0; i < carried.size(); ++i) {
        CItemInstance* item = carried[i];
        // Null and unlisted items are skipped, so row numbers and indices can differ.
        if (!item || !craft::IsListedForSelection(*item, rechargeMode)) continue;
        CStr name;
        if (host) FormatItemName(*item->type, item, false, host->GetRules(), name);
        items.AddItemWithValue(name.GetText(), static_cast<u32>(i));
    }
    items.visibleRows = craft::RowsPerPage(items.h, items.rowHeight);
    // The old selection is clamped to the new count: row 5 with 3 rows left becomes 2; with no
    // rows, GetCount() - 1 is -1 and nothing is selected.
    items.selection = before < 0 ? -1 : std::min(before, items.GetCount() - 1);
    items.topRow = craft::FirstRowOfPage(items.selection, items.visibleRows);
    items.state |= kWidgetRedraw;
    UpdatePageButtons();
}

CItemInstance* CEnchantSelectDialog::ItemOfRow(int row) const {
    // An out-of-range row or a stale index gives null instead of a wrong item.
    if (row < 0 || row >= items.GetCount()) return nullptr;
    const u32 index = items.GetItem(row)->value;
    CItemInstance* item = index < carried.size() ? carried[index] : nullptr;
    // A row that no longer names a listed item names nothing.
    return item && craft::IsListedForSelection(*item, rechargeMode) ? item : nullptr;
}

void CEnchantSelectDialog::UpdatePageButtons() {
    pageUp.EnablePen(items.topRow != 0 ? 1 : 0);
    // Page down stays enabled while rows remain below the page: top 0, 8 visible and 10 rows gives
    // 8 < 10.
    pageDown.EnablePen(items.topRow + items.visibleRows < items.GetCount() ? 1 : 0);
}

void CEnchantSelectDialog::ShowDetails() {
    CItemInstance* item = ItemOfRow(items.ValidSelection());
    if (!item || !host) {
        details.SetText("", "", 0, 0);
        details.state |= kWidgetRedraw;
        return;
    }
    // The sound plays only when the shown item changes, so a rebuild or paging onto the same item
    // is silent.
    if (item != shownLast) {
        shownLast = item;
        PlayInterfaceSound(game, 0, 10);
    }
    CStr name, body;
    FormatItemName(*item->type, item, false, host->GetRules(), name);
    // A wand shows its charges only when it needs charges, and an empty body otherwise; any other
    // item shows its type's enchant storage.
    if (craft::IsWandItem(*item)) {
        if (craft::WandNeedsCharges(*item))
            body.Format(" (%u/%u charges)", static_cast<unsigned>(item->count),
                        static_cast<unsigned>(craft::WandMaximum(*item)));
    } else {
        body.Format("Enchant storage: %u\r\r", static_cast<unsigned>(item->type->enchantCapacity));
    }
    details.SetText(name.GetText(), body.GetText(), 0, 0);
    details.state |= kWidgetRedraw;
}

void CEnchantSelectDialog::ShowMessage(const char* text, State next) {
    ShowMessageText(game, &messageText, text, CButtonBar::kOk, &messageBar, this);
    OpenModal(&messageBar);
    // `next` decides what closing the message does.
    state = next;
}

void CEnchantSelectDialog::UseSelected() {
    CItemInstance* item = ItemOfRow(items.ValidSelection());
    if (!item || !host) return;
    if (craft::IsWandItem(*item)) {
        if (enchanter) {
            // The follow-up is opened before the pixels are kept, because its Open sets the
            // position and size that KeepBeneath reads.
            OpenModal(&recharge);
            recharge.Open(enchanter, item);
            KeepBeneath(recharge);
            state = kFollowUp;
            return;
        }
        const bool rechargeable = craft::IsWandRechargeable(*item, host->GetRules().spells);
        // The charges are set to the wand's maximum, floored at 0.
        if (rechargeable) item->count = static_cast<u16>(std::max(0, craft::WandMaximum(*item)));
        // Either outcome uses kSpellRecharged, so closing the message ends the whole choice.
        ShowMessage(rechargeable ? "The wand has been recharged." : "The wand cannot be recharged",
                    kSpellRecharged);
        return;
    }
    const CEffectList* effects = item->GetEffects();
    // A magic-class item with no effects yet is refused when the player knows no spell.
    if (item->type->itemClass == kItemMagic && (!effects || effects->Count() == 0) &&
        !host->KnowsAnySpell()) {
        ShowMessage("You don't know any spells - this item cannot be enchanted.", kMessage);
        return;
    }
    OpenModal(&enchanting);
    enchanting.Open(enchanter, item, limit);
    KeepBeneath(enchanting);
    state = kFollowUp;
}

void CEnchantSelectDialog::KeepBeneath(const CForm& followUp) {
    beneathX = static_cast<i32>(followUp.x);
    beneathY = static_cast<i32>(followUp.y);
    beneathWidth = static_cast<i32>(followUp.width);
    beneathHeight = static_cast<i32>(followUp.height);
    // When there is no video or the copy fails, the saved pixels are cleared and nothing is put
    // back later.
    if (!video || !video->CopyRectOut(beneathX, beneathY, beneathWidth, beneathHeight, beneath)) beneath.clear();
}

void CEnchantSelectDialog::PutBackBeneath() {
    // A rectangle partly off the screen was kept cut to it; CopyRectIn cuts it the same way.
    if (video && !beneath.empty()) video->CopyRectIn(beneathX, beneathY, beneathWidth, beneathHeight, beneath);
    // Cleared so a later close cannot restore the same pixels twice.
    beneath.clear();
}

u32 CEnchantSelectDialog::OnCommand(u32 command) {
    switch (state) {
    // Any command that arrives while a follow-up is open is taken as its closing.
    case kFollowUp:
        state = kChoosing;
        CloseModal();
        PutBackBeneath();
        ResetInputGuard();
        // A follow-up may have changed an item, so equipment effects are applied again.
        if (host) host->ReapplyEquipmentEffects();
        if (enchanter) {
            // At an enchanter the list is rebuilt, since names or charges may have changed, and
            // the choice stays open.
            BuildList();
            ShowDetails();
            flags |= kFormRedrawAll;
            return 0;
        }
        // Through a spell, one enchantment ends the whole choice.
        if (command == kUse && parent) return parent->OnCommand(kClose);
        flags |= kFormRedrawAll;
        return 0;
    case kMessage:
    case kSpellRecharged: {
        // Only the message after a spell recharge ends the whole choice; any other message returns
        // to choosing.
        const bool close = state == kSpellRecharged;
        state = kChoosing;
        CloseModal();
        ResetInputGuard();
        flags |= kFormRedrawAll;
        if (close) {
            if (host) host->ReapplyEquipmentEffects();
            return parent ? parent->OnCommand(kClose) : 0;
        }
        return 0;
    }
    case kChoosing: break;
    }
    switch (command) {
    case kUse:
        PlayInterfaceSound(game, 1, 10);
        UseSelected();
        return 0;
    // A change of selection only refreshes the details.
    case kList: ShowDetails(); return 0;
    case kPageUp:
    case kPageDown: {
        PlayInterfaceSound(game, 0, 10);
        craft::PageList(items, command == kPageUp ? -1 : 1);
        UpdatePageButtons();
        // Paging selects the page's first row, and Ok uses that row: the details name it, not the
        // item chosen before.
        ShowDetails();
        return 0;
    }
    case kClose:
        PlayInterfaceSound(game, 1, 10);
        if (host) host->ReapplyEquipmentEffects();
        return parent ? parent->OnCommand(kClose) : 0;
    default: return 0;
    }
}
