/*
 * Holds one trading session: Begin stores the merchant, its bag, the player, the price level and
 * the rules. The list shows entries from either the merchant's stock or the player's items that
 * the merchant buys. FillList groups items that stack into one entry with a count, prices each
 * entry and sorts them; selection_ indexes the list and is -1 when it is empty. Buy and Sell first
 * switch to their own list if the other one is shown. Otherwise they check the deal, move the item
 * and the gold, patch the list through AfterTransfer, and return a CTradeOutcome that the screen
 * acts on.
 */
#include "screens/npc/ShopTrade.h"

#include <algorithm>
#include <cstring>

#include "data/ItemBag.h"
#include "data/ItemText.h"
#include "data/ItemType.h"
#include "data/Npc.h"
#include "data/RuleContext.h"
#include "world/Player.h"

namespace {

// Class 8 (potions) sorts before class 7 (ingredients); the others ascend.
int ClassOrder(int itemClass) {
    // Ingredient class k sorts at 2k and potions at 2k - 1, which places them between the class
    // below and ingredients.
    if (itemClass == kItemPotion) return 2 * kItemIngredient - 1;
    return 2 * itemClass;
}

const char* TypeName(const CItemType& type) {
    // A type with no name of either kind sorts as the empty string.
    return type.name ? type.name : (type.GetName() ? type.GetName() : "");
}

// Both entries need an item with a type. They are ordered by class order, then subclass, then
// name.
bool EntryBefore(const CShopEntry& a, const CShopEntry& b) {
    const CItemType& ta = *a.item->type;
    const CItemType& tb = *b.item->type;
    if (ClassOrder(ta.itemClass) != ClassOrder(tb.itemClass))
        return ClassOrder(ta.itemClass) < ClassOrder(tb.itemClass);
    if (ta.subclass != tb.subclass) return ta.subclass < tb.subclass;
    const int four = std::strncmp(TypeName(ta), TypeName(tb), 4);
    if (four != 0) return four < 0;
    return std::strcmp(TypeName(ta), TypeName(tb)) < 0;
}

// Searches by pointer, one element at a time; returns -1 when the item is not in the array.
int IndexOf(const CPointerArray& items, const CItemInstance* item) {
    for (int i = 0; i < items.GetCount(); ++i)
        if (items.At<CItemInstance>(i) == item) return i;
    return -1;
}

}  // namespace

void CShopTrade::Begin(const CNpc* merchant, CItemBag* bag, ITradePlayer* player, u32 priceLevel,
                       const CRuleContext* rules) {
    merchant_ = merchant;
    bag_ = bag;
    player_ = player;
    priceLevel_ = priceLevel;
    rules_ = rules;
    // Every session opens on the merchant's stock.
    ShowList(true);
}

const char* CShopTrade::GetMerchantName() const {
    // Uses "The merchant" when there is no merchant or it has no name.
    return merchant_ && merchant_->GetName() ? merchant_->GetName() : "The merchant";
}

void CShopTrade::ShowList(bool shop) {
    showingShop_ = shop;
    FillList();
}

void CShopTrade::Select(int index) {
    // Out-of-range indices are clamped: with 5 entries, Select(9) gives 4 and Select(-3) gives 0.
    if (entries_.empty())
        selection_ = -1;
    else
        selection_ = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
}

const CShopEntry* CShopTrade::GetSelectedEntry() const {
    return selection_ >= 0 && selection_ < static_cast<int>(entries_.size()) ? &entries_[selection_]
                                                                             : nullptr;
}

// The shop list takes every item in the bag. The player's list takes only items whose class bit is
// set in the merchant's class mask, so with no merchant it is empty.
std::vector<CItemInstance*> CShopTrade::CollectItems() const {
    std::vector<CItemInstance*> items;
    if (showingShop_) {
        if (bag_)
            for (int i = 0; i < bag_->GetItemCount(); ++i) items.push_back(bag_->GetItem(i));
        return items;
    }
    if (!player_) return items;
    const u16 mask = merchant_ ? merchant_->classMask : 0;
    for (int i = 0; i < player_->GetItemCount(); ++i) {
        CItemInstance* item = player_->GetItem(i);
        if (item && item->type && (mask & CItemCatalogue::GetClassFlag(item->type->itemClass).bit))
            items.push_back(item);
    }
    return items;
}

u32 CShopTrade::PriceOf(const CItemInstance& item) const {
    const CItemType& type = *item.type;
    static const CRuleContext kNoTables;
    const u32 itemValue = type.GetValue(&item, rules_ ? *rules_ : kNoTables);
    const u32 value = GetEntryValue(type, itemValue, item.count);
    const int bonus = player_ ? player_->GetTradeBonus() : 0;
    // Shop stock is priced for buying at the merchant's price level, and the player's items are
    // priced for selling by class and subclass. The player's trade bonus adjusts both.
    if (showingShop_) return AdjustPrice(GetShopBuyPrice(value, priceLevel_), bonus, TradeSide::PlayerBuys);
    return AdjustPrice(GetShopSellPrice(value, type.itemClass, type.subclass), bonus, TradeSide::PlayerSells);
}

void CShopTrade::AddToList(CItemInstance* item) {
    // An item that stacks with an earlier entry only raises that entry's count; the entry keeps
    // the first item's price and flags.
    for (CShopEntry& entry : entries_) {
        if (ItemsStack(*entry.item, *item)) {
            ++entry.count;
            return;
        }
    }
    CShopEntry entry;
    entry.item = item;
    entry.price = PriceOf(*item);
    const CItemType& type = *item->type;
    // This is the same type-flag test that Sell uses to refuse a sale.
    if (type.flags & 0x04) entry.flags |= kShopEntryNoSale;
    // Items from the weapon class to the accessory class count as enchanted when the item or its
    // type carries effects.
    if (type.itemClass >= kItemWeapon && type.itemClass <= kItemAccessory && (item->effects || type.effects))
        entry.flags |= kShopEntryEnchanted;
    if (!showingShop_ && player_ && player_->IsEquipped(*item)) entry.flags |= kShopEntryEquipped;
    entries_.push_back(entry);
}

void CShopTrade::FillList() {
    entries_.clear();
    for (CItemInstance* item : CollectItems()) AddToList(item);
    // stable_sort keeps the collection order among entries that compare equal.
    std::stable_sort(entries_.begin(), entries_.end(), EntryBefore);
    // A rebuilt list always starts with its first entry selected, or none when the list is empty.
    selection_ = entries_.empty() ? -1 : 0;
}

void CShopTrade::RefillKeepingIndex(int index) {
    // Rebuilds the list, then clamps the old index into the new one so the selection stays near
    // where it was.
    FillList();
    Select(index);
}

// Patches the list after the selected entry's item has left its side; selection_ must still be
// that entry's index.
void CShopTrade::AfterTransfer(bool fromShop) {
    const int index = selection_;
    CShopEntry& entry = entries_[index];
    // Selling the last of a stack removes the entry, and Select clamps: removing the last of 5
    // entries, at index 4, leaves index 3 selected.
    if (entry.count <= 1) {
        entries_.erase(entries_.begin() + index);
        Select(index);
        return;
    }
    // The next item of the same stack: same type, count word and effects, and in the player's list
    // not one that is worn (a worn one is a stack of its own to the player's eye).
    CItemInstance* next = FindStackMate(CollectItems(), *entry.item, [&](const CItemInstance& item) {
        return !fromShop && player_ && player_->IsEquipped(item);
    });
    // With no other item left to represent the entry, the whole list is rebuilt.
    if (!next) {
        RefillKeepingIndex(index);
        return;
    }
    // The entry now points at an item still on its side, and its stack is one smaller.
    entry.item = next;
    --entry.count;
}

CTradeOutcome CShopTrade::Buy() {
    CTradeOutcome outcome;
    if (!showingShop_) {
        ShowList(true);
        outcome.kind = CTradeOutcome::kSwitchedList;
        outcome.message = "Shop items";
        outcome.messageMs = 2000;
        return outcome;
    }
    const CShopEntry* entry = GetSelectedEntry();
    if (!entry || !player_) return outcome;
    // A price above the player's gold is refused before the bag is touched, so nothing changes.
    if (entry->price > player_->GetGold()) {
        outcome.kind = CTradeOutcome::kRefused;
        outcome.message = "You don't have enough gold.";
        outcome.messageMs = 3000;
        return outcome;
    }
    CItemInstance* item = entry->item;
    // The entry's item must still be in the bag, matched by identity; its position is needed to
    // remove it.
    const int at = bag_ ? IndexOf(bag_->items, item) : -1;
    if (at < 0) {
        // The entry no longer names an item of the stock: show the stock as it is, charge nothing.
        RefillKeepingIndex(selection_);
        return outcome;
    }
    const u32 price = entry->price;
    RaiseUseCounter(player_->GetSkillUseCounter(kTradeSkillMercantile));
    // Gold drops by the price and is held at kGoldLimit at most.
    player_->SetGold(std::min(player_->GetGold() - price, kGoldLimit));
    // The phrase is built before the item changes hands.
    const std::string phrase = CPlayer::FormatItemPhrase(*item->type, 1);
    // The item leaves the bag before AfterTransfer, so the stack search there cannot pick this
    // same item; the player takes it only afterwards.
    bag_->items.RemoveAt(at);
    AfterTransfer(true);
    player_->TakeItem(item);
    outcome.kind = CTradeOutcome::kDone;
    outcome.gold = price;
    outcome.message.Format("You have purchased %s for %u gold.", phrase.c_str(), price);
    outcome.messageMs = 3000;
    return outcome;
}

CTradeOutcome CShopTrade::Sell(bool confirmed) {
    CTradeOutcome outcome;
    if (showingShop_) {
        ShowList(false);
        outcome.kind = CTradeOutcome::kSwitchedList;
        outcome.message = "Player items";
        outcome.messageMs = 2000;
        return outcome;
    }
    const CShopEntry* entry = GetSelectedEntry();
    if (!entry || !player_) return outcome;
    const CItemType& type = *entry->item->type;
    // Every refusal below shares this kind and this time; only the message differs.
    outcome.kind = CTradeOutcome::kRefused;
    outcome.messageMs = 3000;
    const u16 mask = merchant_ ? merchant_->classMask : 0;
    const u32 cap = merchant_ ? merchant_->maxPayment : 0;
    // The checks run in this order: items that can't be sold, classes the merchant doesn't buy,
    // then a merchant with no cap or no bag.
    if (type.flags & 0x04) {
        outcome.message = "You can't sell this item.";
        return outcome;
    }
    if (!(mask & CItemCatalogue::GetClassFlag(type.itemClass).bit)) {
        outcome.message.Format("%s doesn't purchase such things.", GetMerchantName());
        return outcome;
    }
    // Without a bag the merchant has nowhere to keep what it buys.
    if (cap == 0 || !bag_) {
        outcome.message.Format("%s doesn't purchase anything.", GetMerchantName());
        return outcome;
    }
    // A price above the cap asks first, with no time so the question stays up; the screen's Yes
    // calls Sell again with confirmed set.
    if (cap < entry->price && !confirmed) {
        outcome.kind = CTradeOutcome::kAskDeal;
        outcome.message.Format("I can't pay you more than %u. Do we have a deal?", cap);
        outcome.messageMs = 0;
        return outcome;
    }
    CItemInstance* item = entry->item;
    // The player gets the price or the cap, whichever is lower: a price of 500 with a cap of 300
    // pays 300.
    const u32 paid = std::min(entry->price, cap);
    const std::string phrase = CPlayer::FormatItemPhrase(*item->type, 1);
    if (!player_->RemoveItem(item)) {
        // The entry named an item the player no longer holds: no gold for it.
        RefillKeepingIndex(selection_);
        outcome.kind = CTradeOutcome::kNothing;
        outcome.message = "";
        outcome.messageMs = 0;
        return outcome;
    }
    // The item is already out of the player's items when AfterTransfer searches them for another
    // of its stack.
    bag_->AddItem(item);
    player_->SetGold(PayToPlayer(player_->GetGold(), paid));
    RaiseUseCounter(player_->GetSkillUseCounter(kTradeSkillMercantile));
    AfterTransfer(false);
    outcome.kind = CTradeOutcome::kDone;
    outcome.gold = paid;
    outcome.message.Format("You have sold %s for %u gold.", phrase.c_str(), paid);
    return outcome;
}
