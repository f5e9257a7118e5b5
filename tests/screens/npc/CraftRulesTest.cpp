// The craft rules without a screen: brewing, potion groups, the enchant selection, enchantment
// storage and price, recharge prices and lock picking, over hand-made item types and recipes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Effect.h"
#include "data/ItemType.h"
#include "data/RuleContext.h"
#include "data/Spells.h"
#include "platform/Clock.h"
#include "screens/npc/CraftRules.h"

using namespace craft;

namespace {

// The caller owns the returned effect: the tests either add it to an effect list or wrap it in a
// unique_ptr. The casts narrow each int to the effect's field widths, so the values passed here
// stay small.
CEffect* NewEffect(int kind, int amount, int target = 0, const char* id = nullptr) {
    auto* e = new CEffect;
    e->kind = static_cast<u8>(kind);
    e->amount = static_cast<i16>(amount);
    e->target = static_cast<u8>(target);
    e->SetId(id);
    return e;
}

struct TypeSpec {
    const char* name;
    int itemClass, subclass;
    std::vector<CEffect*> effects;
};

// The id goes through SetName, which the Garden lookup compares against; the display name goes to
// the name field. An effect list is allocated only when effects are given, so a type such as the
// stone gets no list from here.
std::unique_ptr<CItemType> MakeType(const char* id, const char* name, int itemClass, int subclass = 0,
                                    std::vector<CEffect*> effects = {}) {
    auto type = std::make_unique<CItemType>();
    type->SetName(id);
    type->name = name;
    type->itemClass = static_cast<u8>(itemClass);
    type->subclass = static_cast<u8>(subclass);
    if (!effects.empty()) {
        type->effects = new CEffectList;
        for (CEffect* e : effects) type->effects->Add(e);
    }
    return type;
}

// The item keeps a pointer to its type, so the type must outlive it. The tests use count as a
// wand's charges and a pick's condition.
std::unique_ptr<CItemInstance> MakeItem(const CItemType& type, u16 count = 0) {
    auto item = std::make_unique<CItemInstance>();
    item->type = &type;
    item->count = count;
    return item;
}

// A generator seeded from a fixed calendar time, so that every run draws the same numbers.
void SeedAt(CRandom& random, int64_t seconds) {
    // The scoped clock installs the manual clock only while it lives, so Seed must run inside this
    // scope. Two generators seeded with the same seconds then draw the same sequence, which the
    // mirror checks below rely on.
    plat::ManualClock clock;
    clock.SetTime(seconds);
    plat::ScopedClock scoped(clock);
    random.Seed(nullptr);
}

}  // namespace

// ---- Lists ------------------------------------------------------------------------------------------

TEST(CraftLists, RowsPerPageNeverZeroAndPagesHoldTheSelection) {
    // A height that is not a whole multiple truncates: 105/10 gives 10. A zero or negative height,
    // or a zero row height, still yields one row per page, never zero.
    struct Row {
        int height, rowHeight, rows;
    } rows[] = {{100, 10, 10}, {105, 10, 10}, {0, 10, 1}, {9, 10, 1}, {100, 0, 1}, {-5, 10, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(RowsPerPage(r.height, r.rowHeight), r.rows) << r.height << "/" << r.rowHeight;
    // A page starts at the largest multiple of the page size not above the selection, so row 7
    // with pages of 5 starts at 5. A negative selection starts at 0.
    EXPECT_EQ(FirstRowOfPage(-1, 5), 0);
    EXPECT_EQ(FirstRowOfPage(7, 5), 5);
    EXPECT_EQ(FirstRowOfPage(7, 0), 7);  // a missing list pages row by row
}

TEST(CraftLists, RowKeysOutsideTheItemsGiveNoItem) {
    // Only a whole decimal key inside 0..count-1 names an item. A trailing letter, a sign, an
    // empty or null key, a number too large to hold, or a key into an empty list all give -1.
    struct Row {
        const char* key;
        int count, index;
    } rows[] = {{"0", 3, 0},   {"2", 3, 2},   {"3", 3, -1},           {"", 3, -1}, {nullptr, 3, -1},
                {"-1", 3, -1}, {"1x", 3, -1}, {"99999999999", 3, -1}, {"0", 0, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(ItemIndexFromKey(r.key, r.count), r.index) << (r.key ? r.key : "(null)");
}

TEST(CraftLists, ConditionWordsByPercentage) {
    // The words follow the percentage condition*100/maximum: below 10 broken, 10 to 29 poor, 30 to
    // 69 average, 70 to 99 good, 100 perfect. For example, 5 of 50 is 10 percent, so poor. With a
    // zero maximum, condition 0 reads broken and condition 1 reads perfect.
    struct Row {
        u32 condition, maximum;
        const char* word;
    } rows[] = {{9, 100, "broken"},   {10, 100, "poor"}, {29, 100, "poor"}, {30, 100, "average"},
                {69, 100, "average"}, {70, 100, "good"}, {99, 100, "good"}, {100, 100, "perfect"},
                {5, 50, "poor"},      {0, 0, "broken"},  {1, 0, "perfect"}, {65535, 65535, "perfect"}};
    for (const Row& r : rows)
        EXPECT_STREQ(ConditionWord(r.condition, r.maximum), r.word) << r.condition << "/" << r.maximum;
    // The counter rises by one until it reaches 255. A value already at or above 255 comes back
    // unchanged, so 300 stays 300.
    EXPECT_EQ(RaiseUseCounter(0), 1);
    EXPECT_EQ(RaiseUseCounter(254), 255);
    EXPECT_EQ(RaiseUseCounter(255), 255);
    EXPECT_EQ(RaiseUseCounter(300), 300);
}

// ---- Alchemy ----------------------------------------------------------------------------------------

TEST(Alchemy, ThresholdAndTheRollsThatSucceed) {
    // Below the required level the rows fit 5*(skill-required+20): 30 vs 40 gives 50 and 0 vs 255
    // gives -1175. Equal skill gives 90, and any higher skill gives 100. Because a roll succeeds
    // when it is at or below the threshold, 90 lets 91 of the rolls 0..99 through and 0 still lets
    // roll 0 through.
    struct Row {
        int skill, required, threshold, successes;  // successes among the rolls 0..99
    } rows[] = {{50, 40, 100, 100}, {40, 40, 90, 91}, {39, 40, 95, 96},  {30, 40, 50, 51},
                {20, 40, 0, 1},     {19, 40, -5, 0},  {0, 255, -1175, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(AlchemyThreshold(r.skill, r.required), r.threshold) << r.skill << " vs " << r.required;
        int successes = 0;
        // The roll succeeds on <= so the count matches the comparison that the seeded check below
        // makes against each drawn roll.
        for (int roll = 0; roll < 100; ++roll) successes += roll <= AlchemyThreshold(r.skill, r.required);
        EXPECT_EQ(successes, r.successes) << r.skill << " vs " << r.required;
    }
}

TEST(Alchemy, SeededRollsDrawOneNumberAndFollowTheThreshold) {
    struct Row {
        int skill, required;
    } rows[] = {{50, 40}, {40, 40}, {39, 40}, {30, 40}, {20, 40}, {10, 40}};
    for (const Row& r : rows) {
        // The mirror draws one Next(100) for each RollAlchemy call. Matching results together with
        // equal generator indices at the end show that each brew draws exactly one number in
        // 0..99.
        CRandom rolls, mirror;
        SeedAt(rolls, 777);
        SeedAt(mirror, 777);
        int successes = 0;
        for (int i = 0; i < 200; ++i) {
            int roll = static_cast<int>(mirror.Next(100));
            bool ok = RollAlchemy(rolls, r.skill, r.required);
            EXPECT_EQ(ok, roll <= AlchemyThreshold(r.skill, r.required));
            successes += ok;
        }
        if (r.skill > r.required) {
            EXPECT_EQ(successes, 200);
        }
        if (r.skill < r.required - 20) {
            EXPECT_EQ(successes, 0);
        }
        // Skill 30 against 40 has threshold 50, so 51 percent of rolls succeed, about 102 of 200.
        // The bound of 60 leaves room for the seeded sequence.
        if (r.skill == r.required - 10) {
            EXPECT_GT(successes, 60);  // about half of 200
        }
        EXPECT_EQ(rolls.GetIndex(), mirror.GetIndex());
    }
}

namespace {

// Ingredients, potions and recipes of a small herb garden.
struct Garden {
    // Kinds, targets and ids here only have to line up with the recipe requirements below. Berries
    // carry kind 3, kind 1 with target 4, and kind 10; the slipper carries kind 3 and kind 17 tied
    // to d_plague.
    Garden() {
        berries = MakeType("t_berries", "Berries", kItemIngredient, 0,
                           {NewEffect(3, 5), NewEffect(1, 3, 4), NewEffect(10, 5)});
        slipper = MakeType("t_slipper", "Slipper", kItemIngredient, 0,
                           {NewEffect(3, 5), NewEffect(17, 110, 0, "d_plague")});
        stone = MakeType("t_stone", "Stone", kItemIngredient);  // no effects: never takes part
        heal = MakeType("t_heal", "Healing", kItemPotion, 0, {NewEffect(3, 10)});
        skill = MakeType("t_skill", "Cunning", kItemPotion, 0, {NewEffect(1, 5, 4)});
        cure = MakeType("t_cure", "Plague cure", kItemPotion, 0, {NewEffect(17, 120, 0, "d_plague")});
        // Several recipes can never be listed: r_wrongskill wants target 5, r_othercure wants
        // d_fever, r_nothing has no requirements, and r_lost names a result the lookup cannot
        // find. The rows expect none of them.
        Recipe("r_heal", "t_heal", {{3, 0, nullptr}, {3, 0, nullptr}});
        Recipe("r_skill", "t_skill", {{1, 4, nullptr}});
        Recipe("r_wrongskill", "t_skill", {{1, 5, nullptr}});
        Recipe("r_cure", "t_cure", {{17, 0, "d_plague"}});
        Recipe("r_othercure", "t_cure", {{17, 0, "d_fever"}});
        Recipe("r_nothing", "t_heal", {});
        Recipe("r_lost", "t_missing", {{3, 0, nullptr}});
    }
    // The needs are copied into the recipe's fixed ingredient slots in order. The recipes vector
    // keeps the pointers in insertion order, which is the order the matches come back in, while
    // owned keeps each recipe alive.
    void Recipe(const char* id, const char* result, std::vector<CRecipeIngredient> needs) {
        auto r = std::make_unique<CRecipe>();
        r->SetName(id);
        r->resultId = result;
        for (size_t i = 0; i < needs.size(); ++i) r->ingredients[i] = needs[i];
        recipes.push_back(r.get());
        owned.push_back(std::move(r));
    }
    // DistinctSlotTypes runs before matching, so a type placed in two or three slots counts once.
    // Each match is rendered as "recipe id:label" so whole rows compare as strings.
    std::vector<std::string> Labels(const CItemType* a, const CItemType* b, const CItemType* c, int s) const {
        const CItemType* slots[3] = {a, b, c};
        DistinctSlotTypes(slots);
        std::vector<std::string> out;
        for (const CPotionChoice& choice : FindMatchingRecipes(recipes, find, s, slots))
            out.push_back(choice.recipe->GetName() + std::string(":") + choice.label);
        return out;
    }
    // The lookup knows only the three potions, so t_missing resolves to null. That is why r_lost
    // never appears among the matches.
    ItemTypeLookup find = [this](const char* id) -> const CItemType* {
        for (const CItemType* t : {heal.get(), skill.get(), cure.get()})
            if (std::string(t->GetName()) == id) return t;
        return nullptr;
    };
    std::unique_ptr<CItemType> berries, slipper, stone, heal, skill, cure;
    std::vector<std::unique_ptr<CRecipe>> owned;
    std::vector<const CRecipe*> recipes;
};

using Labels = std::vector<std::string>;

}  // namespace

TEST(Alchemy, RecipesMatchByKindTargetAndReference) {
    Garden g;
    struct Row {
        const CItemType *a, *b, *c;
        int skill;
        Labels labels;
    } rows[] = {
        // Two restoring ingredients meet both requirements of the healing; the skill targets 4 only.
        {g.berries.get(),
         g.slipper.get(),
         nullptr,
         60,
         {"r_heal:Healing", "r_skill:Cunning", "r_cure:Plague cure"}},
        // The second effect is unknown below 30, the third below 60.
        {g.berries.get(),
         g.slipper.get(),
         nullptr,
         29,
         {"r_heal:Healing", "r_skill:? Unknown", "r_cure:? Unknown"}},
        {g.berries.get(), nullptr, nullptr, 29, {"r_skill:? Unknown"}},
        // One effect is used once per recipe: a single herb cannot meet two restoring requirements.
        {g.slipper.get(), nullptr, nullptr, 60, {"r_cure:Plague cure"}},
        // The same type in two slots counts once.
        {g.berries.get(), g.berries.get(), g.berries.get(), 60, {"r_skill:Cunning"}},
        // An ingredient without effects takes no part, and no ingredient lists nothing -- not even a
        // recipe without requirements.
        {g.stone.get(), nullptr, nullptr, 100, {}},
        {nullptr, nullptr, nullptr, 100, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(g.Labels(r.a, r.b, r.c, r.skill), r.labels) << r.skill;
}

// Each choice records which slot's ingredient met each requirement. For the healing recipe,
// berries in slot 0 meet the first kind-3 need and the slipper in slot 2 meets the second; the
// empty middle slot is passed over, and the unused third requirement stays null.
TEST(Alchemy, ChoicesRecordTheIngredientOfEachRequirementAndWhenToAsk) {
    Garden g;
    const CItemType* slots[3] = {g.berries.get(), nullptr, g.slipper.get()};
    std::vector<CPotionChoice> choices = FindMatchingRecipes(g.recipes, g.find, 45, slots);
    ASSERT_FALSE(choices.empty());
    const CPotionChoice& heal = choices[0];
    EXPECT_EQ(heal.potion, g.heal.get());
    EXPECT_EQ(heal.ingredients[0], g.berries.get());
    EXPECT_EQ(heal.ingredients[1], g.slipper.get());
    EXPECT_EQ(heal.ingredients[2], nullptr);

    // The recipe's value acts as the skill it asks for. A skill of 45 brews without asking, while
    // 44 asks first, and an unidentified choice asks at any skill.
    CRecipe required;
    required.value = 45;
    CPotionChoice choice;
    choice.recipe = &required;
    EXPECT_FALSE(BrewNeedsConfirmation(choice, 45));
    EXPECT_TRUE(BrewNeedsConfirmation(choice, 44));
    choice.unidentified = true;
    EXPECT_TRUE(BrewNeedsConfirmation(choice, 100));  // an unknown potion asks even for a master
}

// ---- Potions ----------------------------------------------------------------------------------------

TEST(Potions, GroupedByTypeOrderedByRarityThenName) {
    // Grouping skips the weapon and the type flagged 0x10, and each remaining type forms one
    // group. Groups come out by rarity descending and then by name, which puts Blue at 3 before
    // Amber and Red at 1. firstIndex is the position of the type's first instance in the input,
    // and the row text appends a count only when a group holds more than one potion.
    auto red = MakeType("p_red", "Red", kItemPotion);
    auto blue = MakeType("p_blue", "Blue", kItemPotion);
    auto amber = MakeType("p_amber", "Amber", kItemPotion);
    auto hidden = MakeType("p_hidden", "Hidden", kItemPotion);
    auto sword = MakeType("w_sword", "Sword", kItemWeapon);
    red->rarity = 1, blue->rarity = 3, amber->rarity = 1, hidden->rarity = 9;
    hidden->flags = 0x10;
    std::vector<std::unique_ptr<CItemInstance>> held;
    for (const CItemType* t :
         {sword.get(), red.get(), red.get(), blue.get(), hidden.get(), red.get(), amber.get()})
        held.push_back(MakeItem(*t));
    std::vector<const CItemInstance*> items;
    for (auto& i : held) items.push_back(i.get());

    std::vector<CPotionGroup> groups = GroupPotions(items);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(PotionRowText(groups[0]), "Blue");
    EXPECT_EQ(groups[0].firstIndex, 3u);
    EXPECT_EQ(PotionRowText(groups[1]), "Amber");
    EXPECT_EQ(PotionRowText(groups[2]), "Red (3)");
    EXPECT_EQ(groups[2].firstIndex, 1u);
    EXPECT_TRUE(GroupPotions({}).empty());
}

// ---- The enchant selection ------------------------------------------------------------------------

TEST(EnchantSelection, WhichItemsAreListedInEachMode) {
    // In enchant mode the rows list only items with storage and no effects of their own, except
    // the book and the flagged type. A wand is listed in both modes only while its count is below
    // the maximum taken from its cast-spell amount, so 9 of 10 is listed and 10 of 10 is not. An
    // empty wand type with storage is listed for enchanting only.
    auto sword = MakeType("w_sword", "Sword", kItemWeapon);
    sword->enchantCapacity = 40;
    auto club = MakeType("w_club", "Club", kItemWeapon);  // no storage
    auto hidden = MakeType("w_hidden", "Hidden", kItemWeapon);
    hidden->enchantCapacity = 40, hidden->flags = 0x10;
    auto book = MakeType("b_book", "Book", kItemBook);
    book->enchantCapacity = 40;
    auto wand = MakeType("m_wand", "Wand", kItemMagic, 4, {NewEffect(kEffectCastSpell, 10, 0, "s_fire")});
    auto blank = MakeType("m_blank", "Blank wand", kItemMagic, 5);
    blank->enchantCapacity = 60;

    auto enchanted = MakeItem(*sword);
    enchanted->effects = new CEffectList;
    enchanted->effects->Add(NewEffect(1, 3, 2));
    struct Row {
        std::unique_ptr<CItemInstance> item;
        bool enchant, recharge;
        const char* what;
    } rows[] = {
        {MakeItem(*sword), true, false, "unenchanted sword"},
        {std::move(enchanted), false, false, "enchanted sword"},
        {MakeItem(*club), false, false, "no storage"},
        {MakeItem(*hidden), false, false, "left-out type"},
        {MakeItem(*book), false, false, "class 5"},
        {MakeItem(*wand, 10), false, false, "full wand"},
        {MakeItem(*wand, 9), true, true, "wand one charge short"},
        {MakeItem(*blank), true, false, "empty wand type with storage"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(IsListedForSelection(*r.item, false), r.enchant) << r.what;
        EXPECT_EQ(IsListedForSelection(*r.item, true), r.recharge) << r.what;
    }
    // The maximum is the cast-spell effect's amount, 10, not the item's current count.
    EXPECT_EQ(WandMaximum(*rows[6].item), 10);
    // The rows fit three units of storage per step: 5 gives 15 and 4 gives 12.
    EXPECT_EQ(EnchantStorageLimit(5), 15);
    EXPECT_EQ(EnchantStorageLimit(4), 12);
}

// The service is offered when at least one item would pass the listing rule for the chosen mode.
// An empty inventory, or one holding only a full wand and a potion, offers nothing; a plain sword
// is not listed in recharge mode.
TEST(EnchantSelection, TheServiceRefusesOnlyWhenTheSelectionWouldBeEmpty) {
    auto sword = MakeType("w_sword", "Sword", kItemWeapon);
    sword->enchantCapacity = 40;
    auto wand = MakeType("m_wand", "Wand", kItemMagic, 4, {NewEffect(kEffectCastSpell, 10, 0, "s_fire")});
    auto potion = MakeType("p_red", "Red", kItemPotion);
    auto shortWand = MakeItem(*wand, 3);
    auto fullWand = MakeItem(*wand, 10);
    auto blade = MakeItem(*sword);
    auto drink = MakeItem(*potion);
    EXPECT_TRUE(HasSelectableItem({drink.get(), shortWand.get()}, false));  // a wand short of charges
    EXPECT_TRUE(HasSelectableItem({blade.get()}, false));                   // equipped or not
    EXPECT_FALSE(HasSelectableItem({drink.get(), fullWand.get()}, false));
    EXPECT_FALSE(HasSelectableItem({blade.get()}, true));
    EXPECT_FALSE(HasSelectableItem({}, false));
}

TEST(EnchantSelection, SpellRechargeNeedsAnExistingSpellWithoutKind49) {
    CSpellList spells;
    auto wand = MakeType("m_wand", "Wand", kItemMagic, 4, {NewEffect(kEffectCastSpell, 10, 0, "s_missing")});
    // A wand whose spell id is absent from the spell list, or used with no spell list at all,
    // cannot be recharged.
    EXPECT_FALSE(IsWandRechargeable(*MakeItem(*wand, 2), &spells));
    EXPECT_FALSE(IsWandRechargeable(*MakeItem(*wand, 2), nullptr));
}

// ---- Prices -----------------------------------------------------------------------------------------

TEST(Prices, PriceLevelAndRechargePrices) {
    // The level passed third replaces the default only when the flag is set and the level is
    // positive; zero or negative falls back to 12.
    EXPECT_EQ(ChoosePriceLevel(12, true, 15), 15);
    EXPECT_EQ(ChoosePriceLevel(12, true, 0), 12);
    EXPECT_EQ(ChoosePriceLevel(12, true, -4), 12);
    EXPECT_EQ(ChoosePriceLevel(12, false, 15), 12);

    // The rows fit (full-now)*level/10, truncated and floored at 0. One charge short at level 15
    // costs 10*15/10=15, while a difference of 7 costs 105/10=10. The last row, 2000000000*20/10,
    // exceeds i32 and comes back as 2147483647, so the product must be formed wider and clamped.
    struct Row {
        i32 now, full;
        int level;
        i32 price;
    } rows[] = {
        {100, 110, 10, 10},  // one charge short at the plain level: the value difference
        {100, 110, 15, 15},
        {100, 107, 15, 10},  // truncated
        {0, 0, 10, 0},       // full already
        {110, 100, 10, 0},   // a value that shrinks with charges never pays the player
        {0, 2000000000, 20, 2147483647},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RechargePrice(r.now, r.full, r.level), r.price) << r.now << " " << r.full << " " << r.level;
    // -15*3/10 is -4.5, which truncates toward zero to -4 rather than rounding down to -5.
    EXPECT_EQ(ApplyPriceLevel(-15, 10), -15);
    EXPECT_EQ(ApplyPriceLevel(-15, 3), -4);  // toward zero
}

TEST(Prices, PaymentsStayWithinZeroAndTheGoldCap) {
    // The gold left is never negative. The last row shows that the result is also capped at
    // 1000000000 even when nothing is paid.
    EXPECT_EQ(PayPrice(500, 500), 0u);
    EXPECT_EQ(PayPrice(500, 600), 0u);
    EXPECT_EQ(PayPrice(500, 100), 400u);
    EXPECT_EQ(PayPrice(4000000000u, 0), 1000000000u);
}

// ---- Enchanting -------------------------------------------------------------------------------------

TEST(Enchanting, StorageAndPricePerEffectKind) {
    // These rows pass no enchanter and level 10, so the price equals the gold value and available
    // is capacity minus storage. Missile sources halve the gold (2000 to 1000) but keep the
    // storage, and kind 0 costs nothing.
    CRuleContext game;
    struct Row {
        int source, kind, amount, target;
        i32 storage, gold;
    } rows[] = {
        {kSourceWeapon, 1, 5, 3, 75, 500},
        {kSourceArmour, 2, 4, 1, 100, 800},
        {kSourceArmour, 5, 20, 0, 200, 1500},
        {kSourceArmour, 11, 3, 0, 60, 300},
        {kSourceArmour, 15, 130, 0, 300, 3000},
        {kSourceAccessory, 36, 110, 0, 250, 2000},
        {kSourceWeapon, 29, 1, 0, 200, 2000},
        {kSourceMissile, 29, 1, 0, 200, 1000},  // missiles halve the gold
        {kSourceArmour, 58, 7, 0, 105, 700},
        {kSourceArmour, 0, 9, 0, 0, 0},
    };
    for (const Row& r : rows) {
        CEffectList list;
        list.Add(NewEffect(r.kind, r.amount, r.target));
        CEnchantTotals t = ComputeEnchantTotals(list, game, r.source, 1000, false, 10);
        EXPECT_EQ(t.storage, r.storage) << "kind " << r.kind;
        EXPECT_EQ(t.gold, r.gold) << "kind " << r.kind;
        EXPECT_EQ(t.price, r.gold) << "kind " << r.kind;  // no enchanter: the value itself
        EXPECT_EQ(t.available, 1000 - r.storage) << "kind " << r.kind;
    }
}

TEST(Enchanting, CapacityPriceAndTheChecksOfOkInOrder) {
    CRuleContext game;
    // The capacity is the smaller of the two arguments.
    EXPECT_EQ(EnchantCapacity(80, 15), 15);
    EXPECT_EQ(EnchantCapacity(10, 15), 10);

    CEffectList list;
    list.Add(NewEffect(5, 10));  // 100 storage, 750 gold
    // With an enchanter at level 12 the 750 gold costs 750*12/10=900, and 90 capacity minus 100
    // storage leaves -10. CheckEnchant tests gold before storage, so 899 gold reports NoGold even
    // though storage is also short.
    CEnchantTotals t = ComputeEnchantTotals(list, game, kSourceArmour, 90, true, 12);
    EXPECT_EQ(t.price, 900);
    EXPECT_EQ(t.available, -10);
    EXPECT_EQ(CheckEnchant(list, t, true, 899), EnchantCheck::NoGold);
    EXPECT_EQ(CheckEnchant(list, t, true, 900), EnchantCheck::NoStorage);
    EXPECT_EQ(CheckEnchant(list, t, false, 0), EnchantCheck::NoStorage);  // a spell asks no gold
    t = ComputeEnchantTotals(list, game, kSourceArmour, 300, true, 12);
    EXPECT_EQ(CheckEnchant(list, t, true, 900), EnchantCheck::Ok);  // the price equals the gold
    // Kind 8 beside kind 5 is refused as a pair even with ample gold and storage.
    list.Add(NewEffect(8, 1));
    t = ComputeEnchantTotals(list, game, kSourceArmour, 300, true, 12);
    EXPECT_EQ(CheckEnchant(list, t, true, 100000), EnchantCheck::HpAndUnholy);

    CEffectList empty;
    // An empty list reports Empty before any gold or storage check.
    CEnchantTotals none = ComputeEnchantTotals(empty, game, kSourceArmour, 0, true, 10);
    EXPECT_EQ(CheckEnchant(empty, none, true, 0), EnchantCheck::Empty);
}

// The item's effects pointer becomes the very list passed in. For a wand source, count is set to
// the cast-spell amount, 25, which WandMaximum then also reports.
TEST(Enchanting, TheItemTakesTheListAndAWandItsCharges) {
    auto wand = MakeType("m_blank", "Blank wand", kItemMagic, 4);
    auto item = MakeItem(*wand);
    item->effects = new CEffectList;  // replaced: freed, never leaked
    item->effects->Add(NewEffect(1, 1, 1));
    auto* list = new CEffectList;
    list->Add(NewEffect(kEffectCastSpell, 25, 0, "s_fire"));
    ApplyEnchantment(*item, list, kSourceWand);
    EXPECT_EQ(item->effects, list);
    EXPECT_EQ(item->count, 25);
    EXPECT_EQ(WandMaximum(*item), 25);
}

// Normalising clamps a stored value into the kind's range, and stepping clamps again: kind 1 runs
// 1..50, so 70 becomes 50, and stepping down from 1 stays at 1. Kind 15 starts at 101, so a stored
// 0 becomes 101, and kind 22 tops out at 200.
TEST(Enchanting, ValueRangesNormalisingAndSteps) {
    struct Row {
        int kind, stored, normalised, plusTen, minusTen;
    } rows[] = {
        {1, 0, 1, 11, 1},         {1, 70, 50, 50, 40},    {2, 25, 20, 20, 10},
        {11, 12, 10, 10, 1},      {15, 0, 101, 111, 101}, {15, 130, 130, 140, 120},
        {22, 250, 200, 200, 190}, {5, 100, 100, 100, 90}, {24, 3, 3, 13, 1},
    };
    for (const Row& r : rows) {
        CEnchantValueRange range = GetEnchantValueRange(r.kind);
        int amount = NormaliseEnchantAmount(r.stored, range);
        EXPECT_EQ(amount, r.normalised) << "kind " << r.kind;
        EXPECT_EQ(StepEnchantAmount(amount, 10, range), r.plusTen) << "kind " << r.kind;
        EXPECT_EQ(StepEnchantAmount(amount, -10, range), r.minusTen) << "kind " << r.kind;
    }
    // A kind that takes no value normalises to 1 whatever was stored.
    EXPECT_FALSE(GetEnchantValueRange(26).takesValue);
    EXPECT_EQ(NormaliseEnchantAmount(55, GetEnchantValueRange(26)), 1);  // poison keeps no value
    // Spell entry values stay within 1..100: 95+10 stops at 100, and 5-10 stops at 1.
    EXPECT_EQ(StepSpellEntryValue(95, 10), 100);
    EXPECT_EQ(StepSpellEntryValue(5, -10), 1);
    EXPECT_EQ(StepSpellEntryValue(1, -1), 1);
}

// The rows show which kinds need a datum. Kind 1 needs a nonzero target, yet kind 2 with target 6
// is still incomplete. Kinds 17, 23 and 31 need a non-empty id, and kind 24 needs a target. Kinds
// 5 and 26 are complete alone, while kind 0 is never complete.
TEST(Enchanting, EntriesWithoutAKindOrTheirDatumAreNotStored) {
    struct Row {
        int kind, target;
        const char* id;
        bool complete;
    } rows[] = {
        {0, 0, nullptr, false},  {1, 0, nullptr, false},  {1, 4, nullptr, true},   {2, 6, nullptr, false},
        {5, 0, nullptr, true},   {17, 0, nullptr, false}, {17, 0, "", false},      {17, 0, "d_plague", true},
        {23, 0, nullptr, false}, {23, 0, "c_rat", true},  {24, 0, nullptr, false}, {24, 3, nullptr, true},
        {26, 0, nullptr, true},  {32, 0, nullptr, false}, {31, 0, nullptr, false}, {31, 0, "s_fire", true},
        {59, 0, nullptr, false},
    };
    for (const Row& r : rows) {
        // No list takes this effect, so the unique_ptr frees it.
        std::unique_ptr<CEffect> e(NewEffect(r.kind, 1, r.target, r.id));
        EXPECT_EQ(IsEnchantEntryComplete(*e), r.complete)
            << r.kind << " " << r.target << " " << (r.id ? r.id : "-");
    }
}

// ---- Lock picking -----------------------------------------------------------------------------------

TEST(LockPicking, LockWordsAndChanceWords) {
    // The rows read the field from bit 6 as the difficulty in tens (7 gives 70) and the field from
    // bit 10 as the trap strength in tens (3 gives 30). ClearLockLevel zeroes only the difficulty
    // field and keeps the other bits.
    u16 word = static_cast<u16>((7u << 6) | (3u << 10) | 0x2b);
    EXPECT_EQ(LockDifficulty(word), 70);
    EXPECT_EQ(TrapStrength(word), 30);
    EXPECT_EQ(ClearLockLevel(word), (3u << 10) | 0x2b);
    struct Row {
        bool pick;
        int skill, difficulty;
        const char* word;
    } rows[] = {{false, 90, 10, "none"},    {true, 200, 110, "none"}, {true, 51, 50, "very good"},
                {true, 50, 50, "good"},     {true, 46, 50, "good"},   {true, 45, 50, "moderate"},
                {true, 44, 50, "moderate"}, {true, 36, 50, "none"},   {true, 1, 0, "none"},
                {true, 2, 0, "very good"}};
    for (const Row& r : rows)
        EXPECT_STREQ(LockChanceWord(r.pick, r.skill, r.difficulty), r.word)
            << r.skill << " vs " << r.difficulty;
    // A skill of 30 with a pick of condition 999 counts as 31.
    EXPECT_EQ(PickSkill(30, 999), 31);
}

// The word promises no chance where the Pick's roll can never open the lock, and some chance wherever
// it can: a thief of 16 before a lock of 20 (the roll reaches 17 at most) reads "none", not
// "moderate", and does not wear out picks on a promise.
TEST(LockPicking, TheChanceWordIsNoneExactlyWhereNoRollOpens) {
    for (int difficulty = 0; difficulty <= 100; difficulty += 10) {
        for (int skill = 0; skill <= 130; ++skill) {
            // Every roll the Pick can make at this skill: Next(2S/5) + 4S/5, Next(n) within 0..n-1.
            const int rolls = std::max(1, 2 * skill / 5);
            bool opens = false;
            for (int r = 0; r < rolls; ++r) opens = opens || r + 4 * skill / 5 > difficulty;
            const bool none = std::string(LockChanceWord(true, skill, difficulty)) == "none";
            EXPECT_EQ(none, !opens) << "skill " << skill << " vs lock " << difficulty << ": "
                                    << LockChanceWord(true, skill, difficulty);
        }
    }
}

namespace {

// The pick's count carries its condition out of 1000, so 100 is exactly 10 percent.
struct Picks {
    Picks() {
        type = MakeType("k_pick", "Lockpick", kItemKey, 2);
        type->maxCondition = 1000;
    }
    std::unique_ptr<CItemType> type;
};

}  // namespace

TEST(LockPicking, AttemptsWearThePickThenRollUnderASeededGenerator) {
    Picks picks;
    struct Row {
        int skill;
        u16 condition, lockWord;
        PickResult expected;
    } rows[] = {
        {60, 1000, 0, PickResult::Opened},  // a level-0 lock opens at any skill of 2 or more
        {0, 500, 0, PickResult::Failed},    // skill 1 with the pick: the roll is always 0
        {100, 1000, static_cast<u16>(11u << 6), PickResult::Failed},  // beyond 100 never opens
        {0, 500, static_cast<u16>((5u << 6) | (2u << 10)), PickResult::Trapped},
    };
    for (const Row& r : rows) {
        CRandom random, mirror;
        SeedAt(random, 4242);
        SeedAt(mirror, 4242);
        auto pick = MakeItem(*picks.type, r.condition);
        u16 counter = 254;
        CPickAttempt attempt = AttemptLockPick(random, *pick, r.skill, r.lockWord, counter);
        // The wear is drawn first, with Next(100-skill)*3/2 plus Next(20) plus 10, so the mirror's
        // two draws must reproduce it exactly. Condition then falls by the wear, floored at 0.
        int wear =
            static_cast<int>(mirror.Next(100 - r.skill)) * 3 / 2 + static_cast<int>(mirror.Next(20)) + 10;
        EXPECT_EQ(attempt.wear, wear);
        EXPECT_EQ(pick->count, std::max(0, r.condition - wear));
        // Rows: a level-0 lock opens; skill 0 holding the pick rolls only 0 and fails; a
        // difficulty of 110 fails even at skill 100; and a failed attempt on a lock with a trap
        // strength reports Trapped.
        EXPECT_EQ(attempt.result, r.expected) << r.skill;
        // Each attempt raises the counter by one up to 255, and a second attempt leaves it at 255.
        EXPECT_EQ(counter, 255);
        AttemptLockPick(random, *pick, r.skill, r.lockWord, counter);
        EXPECT_EQ(counter, 255);  // stops there
    }
}

TEST(LockPicking, PicksBelowTenPercentLeaveTheList) {
    Picks picks;
    EXPECT_TRUE(IsUsablePick(*MakeItem(*picks.type, 100)));  // exactly 10 percent
    EXPECT_FALSE(IsUsablePick(*MakeItem(*picks.type, 99)));  // 9.9 percent
    CRandom random;
    SeedAt(random, 1);
    // The least possible wear is 10, since both draws can be 0, so 105 drops to at most 95. That
    // is below the 10 percent line, and the attempt reports that the pick left the list.
    auto pick = MakeItem(*picks.type, 105);  // any wear of 10 or more takes it below
    u16 counter = 0;
    CPickAttempt attempt = AttemptLockPick(random, *pick, 50, static_cast<u16>(9u << 6), counter);
    EXPECT_TRUE(attempt.pickLeft);
    EXPECT_EQ(counter, 1);
}

TEST(LockPicking, FailedShowsForOneSecondOnTheTestClock) {
    plat::ManualClock clock;
    plat::ScopedClock scoped(clock);
    clock.SetTick(5000);
    // Expire reports true only on the first call once more than 1000 ticks have passed since Show.
    // Exactly 1000 is not enough, and a notice never shown never expires.
    CFailedNotice notice;
    EXPECT_FALSE(notice.Expire(plat::TickCount()));
    notice.Show(plat::TickCount());
    EXPECT_TRUE(notice.IsShown());
    clock.Advance(1000);
    EXPECT_FALSE(notice.Expire(plat::TickCount()));  // not yet past the time
    clock.Advance(1);
    EXPECT_TRUE(notice.Expire(plat::TickCount()));
    EXPECT_FALSE(notice.IsShown());
    EXPECT_FALSE(notice.Expire(plat::TickCount()));  // only once

    // Shown near the top of the 32-bit tick range, the notice still expires 1001 ticks later after
    // the count wraps to small values, which holds only if elapsed time is measured across the
    // wrap.
    clock.SetTick(0xFFFFFF00u);  // across the wrap of the tick count
    notice.Show(plat::TickCount());
    clock.Advance(1001);
    EXPECT_TRUE(notice.Expire(plat::TickCount()));
}
