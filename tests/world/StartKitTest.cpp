// The new-game start kit, checked against the base world as the content builder writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "data/ItemType.h"
#include "tests/world/PlayerFixture.h"

namespace {

// Counts carried items by type name, so separate items of one type add up. The map is a local
// copy, so reading an id that is not carried through operator[] just inserts and returns 0.
std::map<std::string, int> Carried(const CPlayer& p) {
    std::map<std::string, int> counts;
    for (const auto& item : p.items) ++counts[item->type->GetName()];
    return counts;
}

// An empty slot gives an empty string rather than null, so EXPECT_STREQ compares a valid pointer.
const char* Worn(const CPlayer& p, int slot) {
    return p.equipment[slot] ? p.equipment[slot]->type->GetName() : "";
}

// The name, portrait and gender are fixed. The listed skills are copied in order into c.skills as
// the class skills, so the list must not be longer than that array.
CCreatedCharacter Character(u32 race, std::initializer_list<u8> skills) {
    CCreatedCharacter c;
    c.name = "Alva";
    c.portrait = "bres_head12";
    c.gender = 0;
    c.race = race;
    std::copy(skills.begin(), skills.end(), c.skills);
    return c;
}

// A fresh PlayerWorld per race keeps nothing carried over between races. The same class skills
// give the same kit to every race. What differs is gold, starting hour and minute, the start
// script, the race ability, the race's book and start item, and the potion: race 1 gets
// base_punholysmall where the others get base_phealsmall.
TEST(StartKit, EachRaceGetsItsItemsGoldTimeAndScript) {
    const struct {
        u32 race;
        const char* name;
        u32 gold;
        int hour, minute;
        const char* potion;
    } races[] = {{1, "rasvim", 500, 2, 0, "base_punholysmall"},
                 {2, "etherim", 500, 15, 0, "base_phealsmall"},
                 {3, "seiry", 600, 23, 30, "base_phealsmall"},
                 {4, "derth", 500, 15, 0, "base_phealsmall"},
                 {5, "nogur", 500, 15, 0, "base_phealsmall"}};
    for (const auto& r : races) {
        SCOPED_TRACE(r.name);
        PlayerWorld w;
        CPlayer& p = w.player;
        // Heavy Weapon, Heavy Armor, Repair, Lockpick, Disarm, Stealth: no money, no spells.
        p.GiveStartingKit(Character(r.race, {3, 6, 14, 18, 19, 20}));
        EXPECT_EQ(p.race, r.race);
        EXPECT_STREQ(p.name.GetText(), "Alva");
        EXPECT_STREQ(p.portrait.GetText(), "bres_head12");
        EXPECT_EQ(p.gender, 0);
        EXPECT_EQ(p.gold, r.gold);
        EXPECT_EQ(w.host.hour, r.hour);
        EXPECT_EQ(w.host.minute, r.minute);
        EXPECT_EQ(std::string(p.spare.GetText()), std::string("base_startgame") + r.name);
        // The race table entry for the race number gives in text1 the ability the player must
        // hold.
        EXPECT_TRUE(p.HasAbility(w.base.races.GetEntry(static_cast<int>(r.race))->text1));

        std::map<std::string, int> carried = Carried(p);
        const std::string race = std::string("base_race_") + r.name;
        EXPECT_EQ(carried[race + "_book"], 1);
        // The letter reads as one: a text of its own, addressed to the young of the race.
        for (const auto& item : p.items)
            if (item->type && item->type->GetName() == race + "_book") {
                // A null first text becomes an empty string, so the length check fails instead of
                // dereferencing null.
                const std::string text = item->type->texts[0] ? item->type->texts[0] : "";
                EXPECT_GT(text.size(), 80u) << text;
                EXPECT_NE(text.find(item->type->name + 18), std::string::npos) << text;  // the race's name
            }
        EXPECT_EQ(carried[race + "_start"], 1);
        EXPECT_EQ(carried[r.potion], 2);
        EXPECT_EQ(carried["base_pmanasmall"], 1);
        EXPECT_EQ(carried["base_weap_greatcudgel2"], 1);
        EXPECT_EQ(carried["base_mail_scalecheap"], 1);
        EXPECT_EQ(carried["base_repair_hammerapprentice"], 2);
        EXPECT_EQ(carried["base_key_lockpickbeginner"], 1);
        EXPECT_EQ(carried["base_scrdisarm"], 1);
        EXPECT_EQ(carried["base_robe_clothcape"], 1);
        EXPECT_EQ(carried["base_boots_fur"], 1);
        EXPECT_EQ(carried["base_shield_smallwooden"], 1);

        // The random pair: four of one group-1 item and four of one further item, for the race.
        int groupOne = 0, further = 0;
        // Every carried item outside group 0 and outside the race's own base_race_ items must come
        // from the random draw, so each must number four.
        for (const auto& [id, count] : carried) {
            const CItemType* t = w.Type(id.c_str());
            if (t->group == 0 || id.rfind("base_race_", 0) == 0) continue;
            EXPECT_EQ(count, 4) << id;
            // Flag 0x08 on a drawn item must be set exactly when the race is 1, so race 1 draws
            // only from flagged items and the other races only from unflagged ones.
            EXPECT_EQ((t->flags & 0x08) != 0, r.race == 1) << id;
            (t->group == 1 ? groupOne : further) += 1;
        }
        EXPECT_EQ(groupOne, 1);
        EXPECT_EQ(further, 1);

        EXPECT_STREQ(Worn(p, 5), "base_weap_greatcudgel2");
        EXPECT_STREQ(Worn(p, 6), "base_shield_smallwooden");
        EXPECT_STREQ(Worn(p, 4), "base_mail_scalecheap");
        EXPECT_STREQ(Worn(p, 11), "base_boots_fur");

        // Class skills 15..19, the others 10..14, in the order the Part lays down.
        EXPECT_EQ(std::vector<u8>(p.skillOrder, p.skillOrder + 6), (std::vector<u8>{3, 6, 14, 18, 19, 20}));
        // The remaining fourteen skills follow in ascending order with the six class skills left
        // out: 1..20 without 3, 6, 14, 18, 19 and 20.
        EXPECT_EQ(std::vector<u8>(p.skillOrder + 6, p.skillOrder + 20),
                  (std::vector<u8>{1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17}));
        for (int i = 0; i < 20; ++i) {
            int s = p.skillOrder[i];
            EXPECT_GE(p.skills[s], i < 6 ? 15 : 10) << s;
            EXPECT_LE(p.skills[s], i < 6 ? 19 : 14) << s;
        }
        // The kit leaves the player at full health and full mana as computed from the final skills
        // and equipment.
        EXPECT_EQ(p.hp, p.GetMaxHp());
        EXPECT_EQ(p.mana, p.GetMaxMana());
    }
}

// Each block uses a fresh world and a different race and class-skill set, so each reaches one
// branch of the weapon, shield and armour choice.
TEST(StartKit, ClassSkillCombinationsChooseWhatIsWorn) {
    {
        SCOPED_TRACE("dual wield with light weapon: the short sword in the second hand, no dirk");
        PlayerWorld w;
        w.player.GiveStartingKit(Character(2, {4, 2, 3, 5, 15, 17}));
        std::map<std::string, int> carried = Carried(w.player);
        EXPECT_EQ(carried.count("base_weap_dirkcheap"), 0u);
        EXPECT_STREQ(Worn(w.player, 6), "base_weap_shortswordcheap");
        EXPECT_STREQ(Worn(w.player, 5), "base_weap_greatcudgel2");
        EXPECT_EQ(carried.count("base_shield_smallwooden"), 0u);
        EXPECT_STREQ(Worn(w.player, 4), "base_mail_frayedleather");
        // Mercantile and Persuade: two 100-coin purses go to the gold, with the gem carried.
        EXPECT_EQ(w.player.gold, 500u + 2 * w.Type("base_money_100")->value);
        // The purses are added to the gold and not kept as items, so none is carried.
        EXPECT_EQ(carried.count("base_money_100"), 0u);
        EXPECT_EQ(carried["base_gem_amethyst"], 1);
    }
    {
        SCOPED_TRACE("dual wield without heavy weapon: a great cudgel and the dirk");
        PlayerWorld w;
        w.player.GiveStartingKit(Character(4, {4, 1, 7, 16, 18, 19}));
        std::map<std::string, int> carried = Carried(w.player);
        EXPECT_EQ(carried["base_weap_greatcudgel2"], 1);
        EXPECT_STREQ(Worn(w.player, 5), "base_weap_greatcudgel2") << "the bow is not worn by a dual wielder";
        EXPECT_STREQ(Worn(w.player, 6), "base_weap_dirkcheap");
        EXPECT_STREQ(Worn(w.player, 12), "base_quiver_cheap");
        EXPECT_EQ(carried["base_shield_woodenround"], 1);
        EXPECT_EQ(carried["base_alc_mortarbeginner"], 1);
        EXPECT_EQ(carried["base_alc_purplefairyring"], 1);
    }
    {
        SCOPED_TRACE("a block class: the round shield in the second hand, the bow as weapon");
        PlayerWorld w;
        w.player.GiveStartingKit(Character(5, {1, 2, 5, 6, 8, 20}));
        EXPECT_STREQ(Worn(w.player, 6), "base_shield_woodenround");
        EXPECT_STREQ(Worn(w.player, 5), "base_weap_shortswordcheap");
        EXPECT_STREQ(Worn(w.player, 4), "base_mail_scalecheap") << "light armour is not worn over heavy";
    }
}

// Class skills 8 to 13 give spells, and which ones are learned depends on the race. Race 1 keeps
// cure light wounds as a carried book and learns drain health and stoneskin. Race 3 carries the
// drain health book instead and learns cure light wounds and feather.
TEST(StartKit, SpellsFollowTheSchoolsOfTheRace) {
    PlayerWorld w;
    w.player.GiveStartingKit(Character(1, {8, 9, 10, 11, 12, 13}));
    std::map<std::string, int> carried = Carried(w.player);
    EXPECT_EQ(carried["base_spbookcurelightwounds"], 1);
    EXPECT_FALSE(w.player.KnowsSpell("base_spellcurelightwounds")) << "school 1 is closed to the undead race";
    EXPECT_TRUE(w.player.KnowsSpell("base_spelldrainhealth"));
    EXPECT_TRUE(w.player.KnowsSpell("base_spellstoneskin"));

    PlayerWorld v;
    v.player.GiveStartingKit(Character(3, {8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(Carried(v.player)["base_spbookdrainhealth"], 1);
    EXPECT_FALSE(v.player.KnowsSpell("base_spelldrainhealth")) << "school 5 is closed to the living races";
    EXPECT_TRUE(v.player.KnowsSpell("base_spellcurelightwounds"));
    EXPECT_TRUE(v.player.KnowsSpell("base_spellfeather"));
}

// Whatever the start draw can give, it gives four of: the base world's random goods are things a new
// character is glad of four of (food and drink, potions, throwing knives, scrolls), light enough that
// four of them weigh no more than one iron helm, and each race has some of every group it draws from.
TEST(StartKit, TheRandomGoodsAreThingsToHaveFourOf) {
    // Checks the base world's random table directly rather than through a draw. risen and living
    // are indexed by group and have eight slots, so kMaxItemGroup must stay below 8.
    PlayerWorld w;
    const CItemCatalogue& items = w.base.items;
    int risen[8] = {}, living[8] = {};
    for (int group = 1; group <= kMaxItemGroup; ++group)
        for (u16 index : items.GetGroupList(group)) {
            const CItemType* t = items.GetItemType(index);
            ASSERT_NE(t, nullptr);
            SCOPED_TRACE(t->GetName());
            const bool eaten = t->itemClass == kItemComestible || t->itemClass == kItemPotion;
            // Magic subclass 1 counts as a scroll and weapon subclass 8 as a thrown weapon; every
            // other class and subclass fails the check.
            const bool scroll = t->itemClass == kItemMagic && t->subclass == 1;
            const bool thrown = t->itemClass == kItemWeapon && t->subclass == 8;
            EXPECT_TRUE(eaten || scroll || thrown) << "class " << int{t->itemClass} << "." << int{t->subclass};
            // Four of an item may weigh no more than one iron helm; a helm of weight 40, for
            // example, allows items up to weight 10.
            EXPECT_LE(4 * t->weight, w.Type("base_helm_iron")->weight);
            ++((t->flags & 0x08) ? risen : living)[group];
        }
    // Both the flagged and the unflagged pools must be non-empty for group 1 and for groups 2
    // onward, so neither race can meet an empty pool in either draw.
    EXPECT_GT(risen[1], 0);
    EXPECT_GT(living[1], 0);
    EXPECT_GT(risen[2] + risen[3] + risen[4] + risen[5] + risen[6] + risen[7], 0);
    EXPECT_GT(living[2] + living[3] + living[4] + living[5] + living[6] + living[7], 0);
}

// A world whose random table holds nothing acceptable gives no random items and the draw ends; one
// without group-1 items still gives the further item.
TEST(StartKit, RandomDrawEndsOnATableWithoutAcceptableItems) {
    // The small world has one flagged group-1 item and one unflagged group-3 item. Race 2 draws
    // only unflagged items, so its group-1 pool is empty and the vial is never given, while the
    // ring still comes as four.
    PlayerWorld w;
    RuleWorld small;
    ItemCatalogueDef def;
    def.items.push_back(Item("base_food_vial", 14, 1));
    def.items.back().group = 1;
    def.items.back().flags = 8;
    def.items.push_back(Item("base_ring_plain", 4, 2));
    def.items.back().group = 3;
    small.LoadItems(def);
    // The rule context is copied and only its catalogue is swapped, so w's own rules keep pointing
    // at the base world.
    CRuleContext rules = w.rules;
    rules.items = &small.items;
    // The player now looks up items in the small catalogue, where the kit's fixed ids are absent
    // and those items are simply not given.
    w.player.SetWorld(&rules);
    w.player.GiveStartingKit(Character(2, {3, 6, 14, 18, 19, 20}));
    std::map<std::string, int> carried = Carried(w.player);
    EXPECT_EQ(carried.count("base_food_vial"), 0u);
    EXPECT_EQ(carried["base_ring_plain"], 4);
    EXPECT_EQ(carried.count("base_weap_greatcudgel2"), 0u) << "the kit's ids are not in this world";

    PlayerWorld v;
    ItemCatalogueDef none;
    RuleWorld empty;
    empty.LoadItems(none);
    rules.items = &empty.items;
    v.player.SetWorld(&rules);
    // With no items at all, the race 1 draw finds nothing and ends. The player carries nothing but
    // still gets the 500 starting gold.
    v.player.GiveStartingKit(Character(1, {3, 6, 14, 18, 19, 20}));
    EXPECT_TRUE(v.player.items.empty());
    EXPECT_EQ(v.player.gold, 500u);
}

// The order of the random draws is part of the behaviour: the random pair first, then the six class
// skills, then the counted items of the class skills, then the fourteen other skills.
TEST(StartKit, TheSequenceOfDrawsForOneSeed) {
    // The world is built on a fixed clock value, and replay is seeded under that same clock with
    // Seed(nullptr). Replay therefore starts where the player's generator does, and the test can
    // repeat each draw in order.
    PlayerWorld w(1765432100);
    CRandom replay;
    {
        plat::ScopedClock scoped(w.clock);
        replay.Seed(nullptr);
    }
    w.player.GiveStartingKit(Character(2, {7, 3, 6, 14, 18, 20}));
    const CItemCatalogue& items = w.base.items;
    std::vector<const CItemType*> groupOne, further;
    // Rebuilds race 2's pools as the draw sees them: unflagged items only, group 1 in one list and
    // the later groups in another. The combined list puts group 1 first.
    for (int g = 1; g <= kMaxItemGroup; ++g)
        for (u16 i : items.GetGroupList(g)) {
            const CItemType* t = items.GetItemType(i);
            if (!(t->flags & 0x08)) (g == 1 ? groupOne : further).push_back(t);
        }
    std::vector<const CItemType*> all = groupOne;
    all.insert(all.end(), further.begin(), further.end());
    // The first item comes from all unflagged items and the second from the pool the first did not
    // come from, which yields one group-1 item and one further item.
    const CItemType* first = all[replay.Next(static_cast<i32>(all.size()))];
    // Each of the four copies of a counted weapon takes one Next(10) draw and other items take
    // none. These draws must be replayed, or every later expected value shifts.
    auto countedDraws = [&](const CItemType* t) {
        for (int i = 0; i < 4; ++i)
            if (t->IsCountedWeapon()) replay.Next(10);
    };
    countedDraws(first);
    const std::vector<const CItemType*>& rest = first->group == 1 ? further : groupOne;
    const CItemType* second = rest[replay.Next(static_cast<i32>(rest.size()))];
    countedDraws(second);
    EXPECT_EQ(Carried(w.player)[first->GetName()], 4);
    EXPECT_EQ(Carried(w.player)[second->GetName()], 4);
    for (int s : {7, 3, 6, 14, 18, 20})
        EXPECT_EQ(w.player.skills[s], 15 + static_cast<int>(replay.Next(5))) << s;
    // After the six class skills, the quiver count is drawn as 10 plus a value from 0 to 9; with
    // this seed it is 12.
    u32 quiver = 10 + replay.Next(10);
    EXPECT_EQ(w.player.equipment[12]->count, quiver);
    // The fourteen other skills are rolled in ascending order, each as 10 plus a draw from 0 to 4.
    for (int s = 1; s <= 20; ++s)
        if (s != 7 && s != 3 && s != 6 && s != 14 && s != 18 && s != 20) {
            EXPECT_EQ(w.player.skills[s], 10 + static_cast<int>(replay.Next(5))) << s;
        }

    // And pinned as numbers, so that a change in how the generator is used shows here too.
    std::vector<int> values;
    // Collected in skillOrder, so the first six values lie in 15..19 and the last fourteen in
    // 10..14, matching the ranges checked in the first test.
    for (int i = 0; i < 20; ++i) values.push_back(w.player.skills[w.player.skillOrder[i]]);
    EXPECT_STREQ(first->GetName(), "base_scrfeather");
    EXPECT_STREQ(second->GetName(), "base_food_bread");
    EXPECT_EQ(quiver, 12u);
    EXPECT_EQ(values, (std::vector<int>{15, 19, 17, 16, 19, 16, 11, 11, 14, 13,
                                        14, 12, 10, 13, 11, 11, 12, 12, 11, 11}));
}

}  // namespace
