/*
 * Runs the enchanting screen for one item. Open lays out the widgets, records the item, the
 * enchanter and the effect source, and starts an empty effect list whose storage capacity comes
 * from the item type and the caller's limit. Add and Modify move one effect into `edited` and hand
 * it to an entry dialog opened as a modal; CloseEntryDialog then puts it back or drops it. After
 * each change RefillList rebuilds the rows and UpdateTotals recomputes storage, price and gold.
 * `state` decides whether a command closes an open entry or message or acts on the list, and Ok
 * runs Enchant, which checks the list and hands it to the item.
 */
#include "screens/npc/EnchantDialog.h"

#include "screens/npc/CraftWidgets.h"

#include "core/LayoutTable.h"
#include "core/Str.h"
#include "data/Effect.h"
#include "data/EffectText.h"
#include "data/ItemText.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "display/FontSet.h"
#include "ui/Draw.h"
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

CEnchantDialog::CEnchantDialog() = default;

CEnchantDialog::~CEnchantDialog() = default;

// No list exists after Cancel, after an empty Ok, or once a successful enchant has handed the list
// to the item; the count is then zero.
int CEnchantDialog::Count() const { return list ? list->Count() : 0; }

void CEnchantDialog::Place(CWidget& widget, u32 element) {
    craft::PlaceWidget(*this, widget, kLayoutGroup, element);
}

void CEnchantDialog::PlaceLabel(CTextLabel& label, u32 element, const char* text, u32 alignment) {
    Place(label, element);
    // Centred labels (only the title here) get font 1, white text and an outline; left-aligned
    // ones get font 0 in grey.
    label.font = alignment == CTextLabel::kAlignCentre ? 1 : 0;
    label.textColour = alignment == CTextLabel::kAlignCentre ? kWhite : kGrey;
    label.backgroundColour = kDark;
    label.outline = alignment == CTextLabel::kAlignCentre ? 1 : 0;
    label.alignment = alignment | CTextLabel::kAlignMiddle;
    label.SetText(text);
}

void CEnchantDialog::Open(const CNpc* npc, CItemInstance* target, int limit) {
    // Open can run again on the same dialog, so the earlier widgets are removed and everything is
    // placed afresh.
    RemoveAllWidgets();
    messageBar.Attach(game);
    GetLayoutSize(game, kLayoutGroup, width, height);
    x = 0;
    y = 0;
    const u32 mode = game ? game->GetLayoutMode() : 0;
    const bool small = IsSmallLayoutMode(mode);
    background = game ? game->GetInterfacePicture(kPictureScreenBackground) : nullptr;
    drawBackground = 1;

    Place(frame, 19);
    frame.frameSet = InterfacePictureSet(game, small ? kPictureCompactFrameSet : kPictureLargeFrameSet, 9);
    frame.transparent = 1;
    frame.sides = 0x0F;
    // Both inner panels use the compact frame set whatever the layout size; only the outer frame
    // follows the mode.
    for (auto [panel, element] : {std::pair{&leftPanel, 569u}, std::pair{&rightPanel, 570u}}) {
        Place(*panel, element);
        panel->frameSet = InterfacePictureSet(game, kPictureCompactFrameSet, 9);
        panel->transparent = 1;
        panel->sides = 0x0F;
    }
    PlaceLabel(title, 16, "Enchant", CTextLabel::kAlignCentre);
    PlaceLabel(itemLabel, 280, "Item:", CTextLabel::kAlignLeft);
    PlaceLabel(itemName, 277, "", CTextLabel::kAlignLeft);
    PlaceLabel(storageLabel, 249, "Available enchant storage:", CTextLabel::kAlignLeft);
    PlaceLabel(storageValue, 250, "", CTextLabel::kAlignLeft);
    PlaceLabel(priceLabel, 284, "Price:", CTextLabel::kAlignLeft);
    PlaceLabel(priceValue, 285, "", CTextLabel::kAlignLeft);
    PlaceLabel(goldLabel, 286, "Your gold:", CTextLabel::kAlignLeft);
    PlaceLabel(goldValue, 22, "", CTextLabel::kAlignLeft);
    PlaceLabel(listLabel, 255, "Enchantments:", CTextLabel::kAlignLeft);

    Place(entriesList, kList);
    craft::SetupCraftList(entriesList);

    craft::FillButtonPictures(game, textPictures, kPictureTextButton);
    Place(addButton, kAdd);
    addButton.SetPicturesAndText(textPictures, "Add", kAdd, 0);
    Place(modifyButton, kModify);
    modifyButton.SetPicturesAndText(textPictures, "Modify", kModify, 0);
    Place(removeButton, kRemove);
    removeButton.SetPicturesAndText(textPictures, "Remove", kRemove, 0);
    craft::PlaceButton(*this, okButton, okPictures, kLayoutGroup, kOk, kPictureOk, 3006);
    craft::PlaceButton(*this, cancelButton, cancelPictures, kLayoutGroup, kCancel, kPictureCancel, 3007);

    state = kEditing;
    enchanter = npc;
    item = target;
    // The source is 0 when there is no item or type. It later decides the one-spell rule for wands
    // and scrolls and how effect rows are worded.
    source = item && item->type ? item->type->GetEffectSource() : 0;
    list = std::make_unique<CEffectList>();
    // Drops any entry still held from an earlier opening.
    edited.reset();
    capacity = craft::EnchantCapacity(item && item->type ? item->type->enchantCapacity : 0, limit);
    // When there is no host, UpdateTotals returns early, and these starting totals (all storage
    // free) are what the screen keeps.
    totals = {};
    totals.available = capacity;
    // Price and gold are shown only at an enchanter; a spell enchants free of charge.
    for (CTextLabel* label : {&priceLabel, &priceValue, &goldLabel, &goldValue})
        label->Show(enchanter ? 1 : 0);

    CStr name;
    if (item && item->type && host) FormatItemName(*item->type, item, false, host->GetRules(), name);
    itemName.SetText(name.GetText());
    // Rows are rebuilt before the totals, and both run last so the labels placed above already
    // exist.
    RefillList();
    UpdateTotals();
    flags |= kFormRedrawAll;
    ResetInputGuard();
}

void CEnchantDialog::RefillList() {
    // Without a list or host the list stays empty with no selection.
    entriesList.ResetItems();
    entriesList.selection = -1;
    entriesList.topRow = 0;
    if (!list || !host) return;
    const u32 mode = game ? game->GetLayoutMode() : 0;
    for (int i = 0; i < list->Count(); ++i) {
        CStr text;
        FormatEffectText(*list->At(i), host->GetRules(), source, list->At(i)->amount, text,
                         IsSmallLayoutMode(mode), mode == 5 || mode == 8);
        // Each row's value is its index in the list, so rows match effects only until the list
        // changes; every change therefore refills.
        entriesList.AddItemWithValue(text.GetText(), static_cast<u32>(i));
    }
    // The first row is selected when there is any; otherwise the selection stays at -1.
    if (list->Count() > 0) entriesList.selection = 0;
    entriesList.topRow = craft::FirstRowOfPage(entriesList.selection, entriesList.visibleRows);
    entriesList.state |= kWidgetRedraw;
}

void CEnchantDialog::ShowGold() {
    CStr text;
    craft::FormatMoneyText(host ? host->GetGold() : 0, text);
    text.AppendChar(9);
    ToNumberGlyphs(text);
    goldValue.SetText(text.GetText());
}

void CEnchantDialog::UpdateTotals() {
    if (!list || !host) return;
    // Without an enchanter a price level of 10 is passed; the totals are told no enchanter is
    // present either way.
    const int level = enchanter ? host->GetPriceLevel(*enchanter) : 10;
    totals =
        craft::ComputeEnchantTotals(*list, host->GetRules(), source, capacity, enchanter != nullptr, level);
    // Negative gold is stored as 0: a total of -5 gives a value of 0.
    list->value = static_cast<u32>(totals.gold < 0 ? 0 : totals.gold);

    CStr text;
    // Shown as free storage over capacity, e.g. 12 free of 40 reads "12/40".
    text.Format("%d/%d", totals.available, capacity);
    ToNumberGlyphs(text);
    storageValue.SetText(text.GetText());
    craft::FormatMoneyText(totals.price, text);
    text.AppendChar(9);
    ToNumberGlyphs(text);
    priceValue.SetText(text.GetText());
    ShowGold();
    flags |= kFormRedrawAll;
}

void CEnchantDialog::ShowMessage(const char* text) {
    ShowMessageText(game, &messageText, text, CButtonBar::kOk, &messageBar, this);
    OpenModal(&messageBar);
    // The next command then closes the message instead of acting on the list.
    state = kMessage;
}

void CEnchantDialog::OpenEntryDialog() {
    // Callers set `edited` first. The editor gets the remaining storage, which for a modified
    // entry already includes the entry's own storage.
    CForm* form = entries ? entries->OpenEntry(*edited, totals.available, source) : nullptr;
    // Cancel puts a modified entry back at its row and discards a new one, so the list is as
    // before.
    if (!form) {
        // No dialog edits this kind of item: nothing was changed.
        CloseEntryDialog(kCancel);
        return;
    }
    state = kEntryOpen;
    OpenModal(form);
}

void CEnchantDialog::CloseEntryDialog(u32 command) {
    CloseModal();
    ResetInputGuard();
    state = kEditing;
    // An entry without a kind, or without the datum its kind needs, would be stored as a free
    // enchantment that does nothing: Ok then counts as Cancel, and the player is told what it lacked
    // (the entry showed a needed storage for it, as if it would be added).
    const bool commit = command == kOk && entries && craft::IsEnchantEntryComplete(entries->GetEditedEntry());
    // Stays an empty string unless Ok was pressed with an editor.
    const char* lack = command == kOk && entries ? craft::EnchantEntryLack(entries->GetEditedEntry()) : "";
    // The editor's values are copied into the held effect; the object itself is what goes back
    // into the list.
    if (commit) CopyEffect(*edited, entries->GetEditedEntry());
    // A modified entry always returns, unchanged on Cancel; a new entry returns only on commit,
    // otherwise the reset below deletes it.
    if (commit || !newEntry) {
        CEffect* entry = edited.release();
        if (newEntry) {
            if (!list->Add(entry)) ShowMessage("The item cannot hold more enchantments.");
        } else {
            // A modified entry goes back to the row it was taken from, so the order of the list is
            // kept.
            list->effects.InsertAt(editedIndex, entry);
        }
    }
    edited.reset();
    editedIndex = 0;
    newEntry = false;
    RefillList();
    UpdateTotals();
    // If adding failed, that message is already open and state is no longer kEditing, so only one
    // message shows.
    if (*lack && state == kEditing) ShowMessage(lack);
}

u32 CEnchantDialog::Enchant() {
    switch (craft::CheckEnchant(*list, totals, enchanter != nullptr, host ? host->GetGold() : 0)) {
    // Nothing to apply: the list is dropped and the parent is told Ok, leaving the item unchanged.
    case craft::EnchantCheck::Empty: list.reset(); return parent ? parent->OnCommand(kOk) : 0;
    case craft::EnchantCheck::NoGold: ShowMessage("You don't have enough gold."); return 0;
    case craft::EnchantCheck::NoStorage:
        ShowMessage("There isn't enough available storage for this enchantment.");
        return 0;
    case craft::EnchantCheck::HpAndUnholy:
        ShowMessage("The item cannot contain both fortify hp and fortify unholy enchantments.");
        return 0;
    case craft::EnchantCheck::Ok: break;
    }
    // The price is kept before the list is handed over.
    const i32 price = totals.price;
    // After the release `list` is null, so further editing commands are ignored by OnCommand.
    craft::ApplyEnchantment(*item, list.release(), source);
    CStr priceText;
    craft::FormatMoneyText(price, priceText);
    CStr message;
    if (enchanter) {
        message.Format("The enchanting was successful.\rYou pay %s gold.", priceText.GetText());
        host->SetGold(craft::PayPrice(host->GetGold(), price));
        // The message tells the price over the dialog, which shows what is left.
        ShowGold();
        flags |= kFormRedrawAll;
    } else {
        message.Assign("The enchanting was successful.");
    }
    ShowMessage(message.GetText());
    // Set after ShowMessage, which sets kMessage, so closing this message also tells the parent
    // Ok.
    state = kSucceeded;
    return 0;
}

u32 CEnchantDialog::OnCommand(u32 command) {
    // Open modals take commands first; only in kEditing do the buttons act on the list.
    switch (state) {
    case kEntryOpen:
        // Other commands are ignored while an entry dialog is open.
        if (command == kOk || command == kCancel) CloseEntryDialog(command);
        return 0;
    case kMessage:
    case kSucceeded: {
        const bool succeeded = state == kSucceeded;
        CloseModal();
        ResetInputGuard();
        state = kEditing;
        flags |= kFormRedrawAll;
        // Only a closed success message passes Ok up; a plain message just returns to editing.
        return succeeded && parent ? parent->OnCommand(kOk) : 0;
    }
    case kEditing: break;
    }
    if (!list) return 0;
    switch (command) {
    case kOk: PlayInterfaceSound(game, 0, 10); return Enchant();
    case kCancel:
        PlayInterfaceSound(game, 0, 10);
        list.reset();
        return parent ? parent->OnCommand(kCancel) : 0;
    case kAdd:
        PlayInterfaceSound(game, 0, 10);
        // A wand or scroll holds one spell, so Add is refused once the list has an entry.
        if (list->Count() > 0 && source == kSourceWand) {
            ShowMessage("A wand cannot contain more than one spell.");
        } else if (list->Count() > 0 && source == kSourceScroll) {
            ShowMessage("A scroll cannot contain more than one spell.");
        } else {
            edited = std::make_unique<CEffect>();
            InitEffectForKind(*edited, source);
            editedIndex = 0;
            newEntry = true;
            OpenEntryDialog();
        }
        return 0;
    case kModify:
    case kRemove: {
        const int row = entriesList.ValidSelection();
        // No valid selection, or a row past the list's end, does nothing and plays no sound.
        if (row < 0 || row >= list->Count()) return 0;
        PlayInterfaceSound(game, 0, 10);
        // The entry leaves the list before editing, so the totals below free its storage and the
        // editor can offer it again.
        auto* entry = static_cast<CEffect*>(list->effects.RemoveAt(row));
        if (command == kRemove) {
            // Remove deletes the entry at once, with no confirmation.
            delete entry;
            RefillList();
            UpdateTotals();
            return 0;
        }
        edited.reset(entry);
        editedIndex = row;
        newEntry = false;
        UpdateTotals();
        OpenEntryDialog();
        return 0;
    }
    default: return 0;
    }
}
