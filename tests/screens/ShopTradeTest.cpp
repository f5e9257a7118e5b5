// Buying and selling one item at a time: list switching, refusals, the deal offer, stacks, and every
// item ending in exactly one container with the gold changed once per item.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "core/PointerArray.h"
#include "data/ItemBag.h"
#include "data/ItemType.h"
#include "data/Npc.h"
#include "screens/npc/ShopTrade.h"
#include "tests/screens/TradeWorldFake.h"

namespace {

using FakeTradePlayer = trade_testing::FakeServicePlayer;

// Each call allocates a distinct instance, so the tests can follow one item by its pointer through
// Where. The count field holds the condition for most types, or the count for a counted weapon.
CItemInstance* NewItem(const CItemType& type, u16 count) {
    auto* item = new CItemInstance;
    item->type = &type;
    item->count = count;
    return item;
}

class ShopTradeTest : public ::testing::Test {
protected:
    // Sword and helmet fall inside the merchant's classMask of 1 | 2, and the potion falls outside
    // it. The relic is also a weapon, but its 0x04 flag marks it not for sale. A full-condition
    // sword buys for its value of 100 and sells for half of that. A maxPayment of 1000 stays above
    // every sale price unless a test lowers it.
    void SetUp() override {
        sword.name = "Sword";
        sword.itemClass = kItemWeapon;
        sword.subclass = 1;
        sword.value = 100;
        sword.maxCondition = 100;
        helmet.name = "Helmet";
        helmet.itemClass = kItemHeavyArmour;
        helmet.subclass = 2;
        helmet.value = 40;
        helmet.maxCondition = 100;
        relic.name = "Relic";
        relic.itemClass = kItemWeapon;
        relic.subclass = 0;
        relic.value = 500;
        relic.maxCondition = 100;
        relic.flags = 0x04;  // not for sale
        potion.name = "Potion";
        potion.itemClass = kItemPotion;
        potion.value = 10;
        npc.SetName("Orla");
        npc.bytes[1] = 10;
        npc.classMask = 1 | 2;  // weapons and heavy armour
        npc.maxPayment = 1000;
        bag = std::make_unique<CItemBag>();
    }
    // The entry list is built from the bag and the player when this is called, so each test stocks
    // both containers first.
    void Begin() { trade.Begin(&npc, bag.get(), &player, 10, nullptr); }

    // Where each of the items is now: 1 = the bag, 2 = the player, 3 = both, 0 = neither.
    int Where(const CItemInstance* item) const {
        // A result of 3 would mean an item was duplicated, and 0 would mean it was lost. Every
        // move should leave exactly one bit set.
        int at = 0;
        for (int i = 0; i < bag->GetItemCount(); ++i)
            if (bag->GetItem(i) == item) at |= 1;
        for (int i = 0; i < player.GetItemCount(); ++i)
            if (player.GetItem(i) == item) at |= 2;
        return at;
    }

    // The fixture is rebuilt for each test, so these types, the merchant and both containers start
    // fresh every time.
    CItemType sword, helmet, relic, potion;
    CNpc npc;
    std::unique_ptr<CItemBag> bag;
    FakeTradePlayer player;
    CShopTrade trade;
};

// The two condition-50 swords share one entry with a count of 2, and the full-condition sword gets
// its own entry. The order runs weapon, heavy armour, potion, and the potion with a count of 0 is
// still listed. The first entry starts selected.
TEST_F(ShopTradeTest, StockStacksByTypeConditionAndEffectsAndSortsByClass) {
    bag->AddItem(NewItem(sword, 50));
    bag->AddItem(NewItem(potion, 0));
    bag->AddItem(NewItem(sword, 50));
    bag->AddItem(NewItem(sword, 100));
    bag->AddItem(NewItem(helmet, 100));
    Begin();
    const auto& entries = trade.GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].item->type, &sword);
    EXPECT_EQ(entries[0].count, 2);
    EXPECT_EQ(entries[0].price, 50u);  // condition 50 of 100 halves the value
    EXPECT_EQ(entries[1].count, 1);
    EXPECT_EQ(entries[1].price, 100u);
    EXPECT_EQ(entries[2].item->type, &helmet);
    EXPECT_EQ(entries[3].item->type, &potion);
    EXPECT_EQ(trade.GetSelection(), 0);
}

// The shop list is shown after Begin, so a sale only switches to the player's list with a 2000 ms
// message. The next buy switches back. No gold or item moves on either call.
TEST_F(ShopTradeTest, TheFirstBuyOrSellOnTheOtherListOnlySwitches) {
    bag->AddItem(NewItem(sword, 100));
    player.gold = 1000;
    player.items.Add(NewItem(helmet, 100));
    Begin();
    CTradeOutcome sold = trade.Sell(false);
    EXPECT_EQ(sold.kind, CTradeOutcome::kSwitchedList);
    EXPECT_STREQ(sold.message.GetText(), "Player items");
    EXPECT_EQ(sold.messageMs, 2000u);
    EXPECT_FALSE(trade.IsShowingShop());
    EXPECT_EQ(player.gold, 1000u);
    CTradeOutcome bought = trade.Buy();
    EXPECT_EQ(bought.kind, CTradeOutcome::kSwitchedList);
    EXPECT_STREQ(bought.message.GetText(), "Shop items");
    EXPECT_TRUE(trade.IsShowingShop());
    EXPECT_EQ(bag->GetItemCount(), 1);
    EXPECT_EQ(player.GetItemCount(), 1);
}

// The bonus of 12 brings the price of 100 down to 88, leaving 130 - 88 = 42 gold. Once the only
// entry is gone, the selection becomes -1. Each completed trade adds one to the mercantile
// counter.
TEST_F(ShopTradeTest, BuyingTakesThePriceOnceAndMovesTheItem) {
    CItemInstance* item = NewItem(sword, 100);
    bag->AddItem(item);
    player.gold = 130;
    player.bonus = 12;
    Begin();
    CTradeOutcome outcome = trade.Buy();
    EXPECT_EQ(outcome.kind, CTradeOutcome::kDone);
    EXPECT_EQ(outcome.gold, 88u);
    EXPECT_STREQ(outcome.message.GetText(), "You have purchased an item of Sword for 88 gold.");
    EXPECT_EQ(player.gold, 42u);
    EXPECT_EQ(Where(item), 2);
    EXPECT_TRUE(trade.GetEntries().empty());
    EXPECT_EQ(trade.GetSelection(), -1);
    EXPECT_EQ(player.counters[kTradeSkillMercantile], 1);
    // Nothing selected now: nothing happens.
    EXPECT_EQ(trade.Buy().kind, CTradeOutcome::kNothing);
    EXPECT_EQ(player.gold, 42u);
}

// A purchase and a sale name the item by the game's item phrase for one item, whatever the stack.
TEST_F(ShopTradeTest, BothMessagesNameTheItemByItsPhrase) {
    // From these cases, the phrase depends on the class: "an item of", "a potion of", or "a book
    // of" with the name in quotes. Sale prices are 50 of 100, 5 of 10, 5 of 20 and 6 of 12.
    CItemType book, arrows;
    book.name = "Tale";
    book.itemClass = kItemBook;
    book.subclass = 1;
    book.value = 20;
    arrows.name = "Arrow";
    arrows.itemClass = kItemWeapon;
    arrows.subclass = 8;
    arrows.value = 12;
    const struct {
        const CItemType* type;
        u16 word;  // condition, or the count of a counted weapon
        const char* bought;
        const char* sold;
    } cases[] = {
        {&sword, 100, "You have purchased an item of Sword for 100 gold.",
         "You have sold an item of Sword for 50 gold."},
        {&potion, 0, "You have purchased a potion of Potion for 10 gold.",
         "You have sold a potion of Potion for 5 gold."},
        {&book, 0, "You have purchased a book of 'Tale' for 20 gold.",
         "You have sold a book of 'Tale' for 5 gold."},
        {&arrows, 12, "You have purchased an item of Arrow for 12 gold.",
         "You have sold an item of Arrow for 6 gold."},
    };
    // The full mask lets the merchant buy potions and books back, so every case can be sold.
    npc.classMask = 0xFFFF;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type->name);
        bag->AddItem(NewItem(*c.type, c.word));
        player.gold = 1000;
        Begin();
        CTradeOutcome outcome = trade.Buy();
        ASSERT_EQ(outcome.kind, CTradeOutcome::kDone);
        EXPECT_STREQ(outcome.message.GetText(), c.bought);
        // This switches straight to the player's list, so the following sale trades instead of
        // only switching lists.
        trade.ShowList(false);
        outcome = trade.Sell(false);
        ASSERT_EQ(outcome.kind, CTradeOutcome::kDone);
        EXPECT_STREQ(outcome.message.GetText(), c.sold);
        // Both containers are emptied so the next case starts with one item in each list.
        player.items.FreeAll<CItemInstance>();
        bag->RemoveAllItems();
    }
}

// A price of 100 against 99 gold is refused, and nothing is charged or moved.
TEST_F(ShopTradeTest, TooLittleGoldIsRefused) {
    bag->AddItem(NewItem(sword, 100));
    player.gold = 99;
    Begin();
    CTradeOutcome outcome = trade.Buy();
    EXPECT_EQ(outcome.kind, CTradeOutcome::kRefused);
    EXPECT_STREQ(outcome.message.GetText(), "You don't have enough gold.");
    EXPECT_EQ(player.gold, 99u);
    EXPECT_EQ(bag->GetItemCount(), 1);
}

// Three swords at condition 50 share one entry beside one at condition 100. Buying everything, and
// selling it all back, moves each instance once, and the gold changes once per item by its own price.
TEST_F(ShopTradeTest, StacksMoveEveryInstanceOnceAndChargeOncePerItem) {
    // The cap of 10 rounds keeps a stack that never empties from looping forever. Four items need
    // only four rounds.
    std::vector<CItemInstance*> all;
    for (u16 condition : {50, 100, 50, 50}) {
        all.push_back(NewItem(sword, condition));
        bag->AddItem(all.back());
    }
    player.gold = 1000;
    Begin();
    u32 spent = 0;
    for (int i = 0; i < 10 && !trade.GetEntries().empty(); ++i) {
        trade.Select(0);
        CTradeOutcome outcome = trade.Buy();
        ASSERT_EQ(outcome.kind, CTradeOutcome::kDone);
        spent += outcome.gold;
    }
    // The three condition-50 swords cost 50 each and the full one costs 100, so 250 in all.
    EXPECT_EQ(spent, 3 * 50u + 100u);
    EXPECT_EQ(player.gold, 1000u - spent);
    EXPECT_EQ(bag->GetItemCount(), 0);
    for (CItemInstance* item : all) EXPECT_EQ(Where(item), 2);

    trade.ShowList(false);
    u32 received = 0;
    for (int i = 0; i < 10 && !trade.GetEntries().empty(); ++i) {
        // Sales take the last entry each time, so entries shift differently than they did for the
        // purchases.
        trade.Select(static_cast<int>(trade.GetEntries().size()) - 1);
        CTradeOutcome outcome = trade.Sell(false);
        ASSERT_EQ(outcome.kind, CTradeOutcome::kDone);
        received += outcome.gold;
    }
    // Each item sells for half its purchase price: 3 × 25 + 50 = 125. Four buys and four sells
    // make 8 on the counter.
    EXPECT_EQ(received, 3 * 25u + 50u);
    EXPECT_EQ(player.gold, 1000u - spent + received);
    for (CItemInstance* item : all) EXPECT_EQ(Where(item), 1);
    EXPECT_EQ(player.counters[kTradeSkillMercantile], 8);
}

// An entry whose first item was taken out of the bag behind its back (a stale entry) charges nothing
// and moves nothing: the list is shown as the bag holds it.
TEST_F(ShopTradeTest, AStaleEntryNeitherChargesNorDuplicates) {
    // Both swords share one entry headed by a. The item a is then moved to the player behind the
    // trade's back before the purchase.
    CItemInstance* a = NewItem(sword, 50);
    CItemInstance* b = NewItem(sword, 50);
    bag->AddItem(a);
    bag->AddItem(b);
    player.gold = 1000;
    Begin();
    bag->items.Remove(a);
    player.TakeItem(a);
    // The stale purchase charges nothing, and the list is rebuilt to the single entry for b. That
    // entry then sells normally at 50, leaving 950.
    CTradeOutcome outcome = trade.Buy();
    EXPECT_NE(outcome.kind, CTradeOutcome::kDone);
    EXPECT_EQ(player.gold, 1000u);
    EXPECT_EQ(Where(a), 2);
    ASSERT_EQ(trade.GetEntries().size(), 1u);
    EXPECT_EQ(trade.GetEntries()[0].item, b);
    EXPECT_EQ(trade.Buy().kind, CTradeOutcome::kDone);
    EXPECT_EQ(Where(b), 2);
    EXPECT_EQ(player.gold, 950u);
}

// The checks are made in a fixed order. The not-for-sale flag comes first. Then a maxPayment of 0
// means the merchant buys nothing. Last, a classMask of 2 leaves out weapons. The player never
// held gold, so staying at 0 shows that nothing was paid.
TEST_F(ShopTradeTest, SaleRefusalsInTheirOrder) {
    player.items.Add(NewItem(relic, 100));
    player.items.Add(NewItem(sword, 100));
    player.items.Add(NewItem(potion, 0));
    Begin();
    trade.ShowList(false);
    // The potion is a class the merchant does not deal in: not even listed.
    ASSERT_EQ(trade.GetEntries().size(), 2u);
    trade.Select(0);
    ASSERT_EQ(trade.GetSelectedEntry()->item->type, &relic);
    // Sell(false) does not accept a deal, yet the refusal comes before any price question.
    CTradeOutcome outcome = trade.Sell(false);
    EXPECT_EQ(outcome.kind, CTradeOutcome::kRefused);
    EXPECT_STREQ(outcome.message.GetText(), "You can't sell this item.");

    trade.Select(1);
    npc.maxPayment = 0;
    outcome = trade.Sell(true);
    EXPECT_STREQ(outcome.message.GetText(), "Orla doesn't purchase anything.");
    npc.maxPayment = 1000;
    npc.classMask = 2;
    outcome = trade.Sell(true);
    EXPECT_STREQ(outcome.message.GetText(), "Orla doesn't purchase such things.");
    EXPECT_EQ(player.gold, 0u);
    EXPECT_EQ(player.GetItemCount(), 3);
}

TEST_F(ShopTradeTest, ACappedPriceIsOfferedAndTheCapStays) {
    CItemInstance* item = NewItem(relic, 100);
    // With its flag cleared, the relic can be sold. Half of 1000 is 500, which is over the cap of
    // 300.
    relic.flags = 0;
    relic.value = 1000;  // sells for 500
    player.items.Add(item);
    npc.maxPayment = 300;
    Begin();
    trade.ShowList(false);
    // The first call only asks for the deal; the item stays with the player until Sell(true)
    // accepts. Paying 300 does not lower maxPayment.
    CTradeOutcome outcome = trade.Sell(false);
    EXPECT_EQ(outcome.kind, CTradeOutcome::kAskDeal);
    EXPECT_STREQ(outcome.message.GetText(), "I can't pay you more than 300. Do we have a deal?");
    EXPECT_EQ(Where(item), 2);
    outcome = trade.Sell(true);
    EXPECT_EQ(outcome.kind, CTradeOutcome::kDone);
    EXPECT_EQ(player.gold, 300u);
    EXPECT_EQ(npc.maxPayment, 300u);
    EXPECT_EQ(Where(item), 1);
}

TEST_F(ShopTradeTest, SellingUnequipsAndPaymentsStopAtTheLimit) {
    CItemInstance* worn = NewItem(sword, 100);
    player.items.Add(worn);
    player.equipped.insert(worn);
    // Adding the sale price of 50 would push the gold past kGoldLimit, so the payment stops at the
    // limit. The worn sword is listed with the equipped flag and is unequipped when sold.
    player.gold = 999999990;
    Begin();
    trade.ShowList(false);
    ASSERT_EQ(trade.GetEntries().size(), 1u);
    EXPECT_TRUE(trade.GetEntries()[0].flags & kShopEntryEquipped);
    EXPECT_EQ(trade.Sell(false).kind, CTradeOutcome::kDone);
    EXPECT_EQ(player.gold, kGoldLimit);
    EXPECT_FALSE(player.IsEquipped(*worn));
    EXPECT_EQ(Where(worn), 1);
}

// Without a bag the merchant has no stock, and a sale has nowhere to go: refused, nothing lost.
TEST_F(ShopTradeTest, AMerchantWithoutABagShowsNoStockAndBuysNothing) {
    CItemInstance* item = NewItem(sword, 100);
    player.items.Add(item);
    player.gold = 5;
    // With a null bag the shop list is empty, so Buy does nothing. The sale is refused with the
    // "purchase anything" message even though maxPayment is 1000.
    trade.Begin(&npc, nullptr, &player, 10, nullptr);
    EXPECT_TRUE(trade.GetEntries().empty());
    EXPECT_EQ(trade.Buy().kind, CTradeOutcome::kNothing);
    trade.ShowList(false);
    CTradeOutcome outcome = trade.Sell(true);
    EXPECT_EQ(outcome.kind, CTradeOutcome::kRefused);
    EXPECT_STREQ(outcome.message.GetText(), "Orla doesn't purchase anything.");
    EXPECT_EQ(player.gold, 5u);
    EXPECT_EQ(Where(item), 2);
}

TEST_F(ShopTradeTest, BuyingTheLastOfAStackSelectsTheEntryThatTakesItsIndex) {
    bag->AddItem(NewItem(sword, 100));
    bag->AddItem(NewItem(helmet, 100));
    bag->AddItem(NewItem(potion, 0));
    player.gold = 1000;
    Begin();
    // Entry 1 is the only helmet. Once it is bought, the potion moves into index 1 and stays
    // selected. Buying the potion leaves just the sword, so the selection falls back to 0.
    trade.Select(1);
    ASSERT_EQ(trade.Buy().kind, CTradeOutcome::kDone);
    EXPECT_EQ(trade.GetSelection(), 1);
    EXPECT_EQ(trade.GetSelectedEntry()->item->type, &potion);
    ASSERT_EQ(trade.Buy().kind, CTradeOutcome::kDone);
    EXPECT_EQ(trade.GetSelection(), 0);
    EXPECT_EQ(trade.GetSelectedEntry()->item->type, &sword);
}

}  // namespace
