// The enchanter's crafts as a player goes through them: the item selection with the choice moving
// over weapons, armour and wands; the enchanting screen, cancelled and then used for an entry of each
// type the entry by type offers, with its datum, and its strike entries; a spell put into a wand
// through the entry with a spell; and the wand-recharge dialog with and without the gold for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "app/Game.h"
#include "screens/npc/EnchantDialog.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/EnchantSpellEntryDialog.h"
#include "screens/npc/EnchantTypeEntryDialog.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/RechargeDialog.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TalkScreen.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"

namespace {

using screenwalk::ScreenWalk;

TEST(ScreenWalk, Enchanting) {
    ScreenWalk walk("enchanting");
    ASSERT_TRUE(walk.StartInTown());
    walk.Calm();
    CPlayer& player = walk.Player();
    player.gold = 50000;
    for (const char* spell : {"base_spellcurelightwounds", "base_spellburninghand", "base_spellfeather"})
        player.LearnSpell(spell, false);
    CItemInstance* sword = walk.Give("base_weap_longsword");
    CItemInstance* helm = walk.Give("base_helm_iron");
    CItemInstance* ash = walk.Give("base_wand_ash");
    CItemInstance* sparks = walk.Give("base_wand_sparks");
    ASSERT_TRUE(sword && helm && ash && sparks);
    sparks->count = 1;

    auto* services = dynamic_cast<CServicesScreen*>(walk.TalkTo("Ysolde"));
    ASSERT_NE(services, nullptr);
    walk.Tick(30);
    CEnchantSelectDialog& selection = services->enchanting.selection;
    CEnchantDialog& enchanting = selection.enchanting;
    CEnchantTypeEntryDialog& byType = services->enchanting.entries.typeEntry;
    CEnchantSpellEntryDialog& bySpell = services->enchanting.entries.spellEntry;
    CRechargeDialog& recharge = selection.recharge;
    walk.Dialog(
        "services: the enchanter's selection",
        [&] {
            for (size_t i = 0; i < services->buttons.size(); ++i)
                if (static_cast<u32>(services->buttons[i].command) == kServicesEnchant) walk.TapWidget(services->menuButtons[i]);
            walk.Tick(30);
        },
        [&] { walk.TapWidget(selection.closeButton); },
        [&] {
            // The choice moving from item to item: each row, title and storage number drawn anew.
            for (const CItemInstance* item : {sword, ash, helm, sparks, sword}) {
                walk.ChooseItem(selection, item);
                walk.Look(std::string("selection: ") + item->type->name);
            }
            // The enchanting screen on the sword, cancelled.
            walk.ChooseItem(selection, sword);
            walk.Dialog(
                "selection: the enchanting screen", [&] { walk.TapWidget(selection.useButton); },
                [&] { walk.TapWidget(enchanting.cancelButton); });
            // Its entries by type: each type with its data, a value changed; Cancel, then OK and the
            // entry listed; the strike mode of a weapon.
            walk.TapWidget(selection.useButton);
            walk.Dialog(
                "enchanting: the entry by type", [&] { walk.TapWidget(enchanting.addButton); },
                [&] { walk.TapWidget(byType.cancelButton); },
                [&] {
                    for (i32 row = 0; row < byType.types.GetCount() && row < byType.types.visibleRows; ++row) {
                        walk.TapRow(byType.types, row);
                        if (byType.data.IsShown() && byType.data.GetCount() > 0) walk.TapRow(byType.data, 0);
                        walk.Look(std::string("entry by type: ") + byType.types.GetItem(row)->label.GetText());
                    }
                    if (byType.strikeLink.IsShown()) {
                        walk.TapWidget(byType.strikeLink);
                        walk.Look("entry by type: on a strike");
                    }
                });
            walk.TapWidget(enchanting.addButton);
            walk.TapRow(byType.types, 0);
            if (byType.data.IsShown() && byType.data.GetCount() > 0) walk.TapRow(byType.data, 0);
            walk.TapWidget(byType.plusOne);
            walk.TapWidget(byType.okButton);
            walk.Look("enchanting: an entry listed");
            walk.TapRow(enchanting.entriesList, 0);
            walk.Look("enchanting: the entry chosen");
            walk.TapWidget(enchanting.cancelButton);
            walk.Tick(30);

            // The ash wand through the entry with a spell, then OK: the wand takes the spell.
            walk.ChooseItem(selection, ash);
            walk.TapWidget(selection.useButton);
            walk.Look("enchanting: the ash wand");
            walk.Dialog(
                "enchanting: the entry with a spell", [&] { walk.TapWidget(enchanting.addButton); },
                [&] { walk.TapWidget(bySpell.cancelButton); },
                [&] {
                    for (i32 row = 0; row < bySpell.spells.GetCount(); ++row) {
                        walk.TapRow(bySpell.spells, row);
                        walk.Look(std::string("entry with a spell: ") + bySpell.spells.GetItem(row)->label.GetText());
                    }
                    walk.TapWidget(bySpell.chargesUp);
                    walk.TapWidget(bySpell.skillUpTen);
                    walk.Look("entry with a spell: more charges, a higher skill");
                });
            walk.TapWidget(enchanting.addButton);
            walk.TapRow(bySpell.spells, 0);
            walk.TapWidget(bySpell.okButton);
            walk.TapWidget(enchanting.okButton);
            walk.Look("enchanting: the wand enchanted");
            walk.Answer(CButtonBar::kOk);

            // The spent wand's recharge: with the gold, then without.
            walk.ChooseItem(selection, sparks);
            walk.Dialog(
                "selection: the wand's recharge", [&] { walk.TapWidget(selection.useButton); },
                [&] { walk.TapWidget(recharge.closeButton); });
            player.gold = 0;
            walk.TapWidget(selection.useButton);
            walk.TapWidget(recharge.rechargeButton);
            walk.Look("recharge: not enough gold");
            walk.Answer(CButtonBar::kOk);
            if (selection.modalChild == &recharge) walk.TapWidget(recharge.closeButton);
            player.gold = 50000;
        });
    walk.TapWidget(services->leaveButton);
    walk.SettleView();

    walk.Finish();
}

// The enchanter as a player meets her: with the arms and armour left in the vault's chest she has
// nothing to enchant; with the shield fetched back she offers it, and on its enchanting screen the
// types of an entry are looked at, then the refusals: fortify hp beside fortify unholy, an entry
// stronger than the shield and the purse allow; and at last an entry she puts in for its price.
struct EnchanterWalk : ScreenWalk {
    explicit EnchanterWalk(const char* name) : ScreenWalk(name) {}
    CServicesScreen* Enchanter() {
        auto* services = dynamic_cast<CServicesScreen*>(Meet("Ysolde"));
        if (services) Service(*services, kServicesEnchant);
        return services;
    }
    bool Worn(const CItemInstance* item) const {
        const auto& worn = Player().equipment;
        return item && std::find(std::begin(worn), std::end(worn), item) != std::end(worn);
    }
    const CItemInstance* Carried(const char* id) {
        for (const auto& item : Player().items)
            if (item->type == Type(id)) return item.get();
        return nullptr;
    }
    // The item chosen in the enchanter's selection and its enchanting screen opened.
    // The entry by type of the item's enchanting screen, opened with Add; null when a step does not come.
    CEnchantTypeEntryDialog* OpenEntryByType(const char* id) {
        CServicesScreen* services = nullptr;
        if (!StartAsCreated() || !OpenScreenFor(id, services)) return nullptr;
        TapWidget(services->enchanting.selection.enchanting.addButton);
        CEnchantTypeEntryDialog& byType = services->enchanting.entries.typeEntry;
        return services->enchanting.selection.enchanting.modalChild == &byType ? &byType : nullptr;
    }
    // The selection closed and the enchanter left.
    void CloseSelection(CServicesScreen& services) {
        TapWidget(services.enchanting.selection.closeButton);
        Leave(services);
    }
    bool OpenScreenFor(const char* id, CServicesScreen*& services) {
        services = Enchanter();
        if (!services) return false;
        CEnchantSelectDialog& selection = services->enchanting.selection;
        if (services->modalChild != &selection || !ChooseItem(selection, Carried(id))) return false;
        Look(std::string("selection: ") + id);
        TapWidget(selection.useButton);
        return selection.modalChild == &selection.enchanting;
    }
    // An entry of the type added: its row chosen in the list's first page, its value raised by ten
    // `tens` times and by one `ones` times, OK.
    void AddEntry(CEnchantTypeEntryDialog& byType, CEnchantDialog& enchanting, const char* type, int tens,
                  int ones = 0) {
        TapWidget(enchanting.addButton);
        for (i32 row = 0; row < byType.types.GetCount() && row < byType.types.visibleRows; ++row)
            if (std::strcmp(byType.types.GetItem(row)->label.GetText(), type) == 0) TapRow(byType.types, row);
        for (int i = 0; i < tens; ++i) TapWidget(byType.plusTen);
        for (int i = 0; i < ones; ++i) TapWidget(byType.plusOne);
        TapWidget(byType.okButton);
    }
    void RemoveEntry(CEnchantDialog& enchanting, i32 row) {
        TapRow(enchanting.entriesList, row);
        TapWidget(enchanting.removeButton);
    }
};

TEST(ScreenWalk, EnchantingRefusedAndDone) {
    EnchanterWalk walk("enchanter refusals");
    ASSERT_TRUE(walk.StartThroughCreation(true));
    // The cellar's rats are a fight the walk does not fight: they go.
    walk.Calm();
    const std::string cellar = walk.View()->section->GetName();
    const CPlacement* chest = walk.Placement("base_gallery14");
    ASSERT_NE(chest, nullptr);
    const i32 chestX = chest->x, chestY = chest->y;
    const char* arms[] = {"base_weap_shortswordcheap", "base_shield_woodenround", "base_mail_frayedleather",
                          "base_boots_fur"};
    // The vault's chest opened, the list switched to the player's own items, and each piece of arms
    // and armour taken off and put into the chest.
    walk.PlaceAt(chestX + 1, chestY, testing_support::kWest);
    walk.Use();
    walk.Tick(30);
    walk.Tick(30);
    CPanelScreen& panel = *walk.Panel();
    ASSERT_EQ(walk.Current(), &panel);
    walk.TapWidget(panel.inventory.dropButton);
    for (const char* id : arms) {
        panel.inventory.Refresh(false);
        if (walk.Worn(walk.Carried(id))) walk.TapCell(walk.EntryOf(walk.Type(id)), true);
        walk.TapCell(walk.EntryOf(walk.Type(id)));
        walk.TapWidget(panel.inventory.dropButton);
        ASSERT_EQ(walk.Carried(id), nullptr) << id << " left in the chest";
    }
    walk.ClosePanel();
    ASSERT_TRUE(walk.InMap("base_s0202", walk.kTownX, walk.kTownY, testing_support::kSouth, false));
    CServicesScreen* services = walk.Enchanter();
    ASSERT_NE(services, nullptr);
    walk.Look("services: nothing to enchant");
    walk.Answer(CButtonBar::kOk);
    walk.Leave(*services);

    // The shield fetched back from the chest.
    ASSERT_TRUE(walk.InMap(cellar.c_str(), chestX + 1, chestY, testing_support::kWest));
    ASSERT_TRUE(walk.TakeFrom({"base_shield_woodenround"}));
    ASSERT_TRUE(walk.InMap("base_s0202", walk.kTownX, walk.kTownY, testing_support::kSouth, false));
    CEnchantSelectDialog& selection = services->enchanting.selection;
    CEnchantDialog& enchanting = selection.enchanting;
    CEnchantTypeEntryDialog& byType = services->enchanting.entries.typeEntry;
    ASSERT_TRUE(walk.OpenScreenFor("base_shield_woodenround", services));
    walk.Look("enchanting: the shield");
    // The types of the list's first page, each with its first datum.
    walk.TapWidget(enchanting.addButton);
    ASSERT_EQ(enchanting.modalChild, &byType);
    for (i32 row = 0; row < byType.types.GetCount() && row < byType.types.visibleRows; ++row) {
        walk.TapRow(byType.types, row);
        if (byType.data.IsShown() && byType.data.GetCount() > 0) walk.TapRow(byType.data, 0);
        walk.Look(std::string("entry by type on the shield: ") + byType.types.GetItem(row)->label.GetText());
    }
    walk.TapWidget(byType.cancelButton);

    // Fortify hp beside fortify unholy, each of a point.
    for (const char* type : {"Fortify hp", "Fortify unholy"}) walk.AddEntry(byType, enchanting, type, 0);
    walk.Look("enchanting: fortify hp and fortify unholy");
    walk.TapWidget(enchanting.okButton);
    walk.Look("enchanting: not both");
    walk.Answer(CButtonBar::kOk);
    walk.RemoveEntry(enchanting, 1);
    // A strong fortify hp: more than the purse pays. Then, with the gold that the vale's errands and
    // sales bring a character (which the walk does not gather: it is given), one that the purse pays
    // for but the shield does not hold.
    walk.AddEntry(byType, enchanting, "Fortify hp", 6);
    walk.Look("enchanting: a strong entry");
    walk.TapWidget(enchanting.okButton);
    walk.Look("enchanting: not enough gold");
    walk.Answer(CButtonBar::kOk);
    walk.RemoveEntry(enchanting, 1);
    walk.Player().gold += 500;
    walk.AddEntry(byType, enchanting, "Fortify hp", 0, 8);
    walk.TapWidget(enchanting.okButton);
    walk.Look("enchanting: not enough storage");
    walk.Answer(CButtonBar::kOk);
    walk.RemoveEntry(enchanting, 1);
    walk.TapWidget(enchanting.okButton);
    ASSERT_EQ(enchanting.GetState(), CEnchantDialog::kSucceeded);
    walk.Look("enchanting: done, paid for");
    walk.Answer(CButtonBar::kOk);
    walk.CloseSelection(*services);
    walk.Finish();
}

// The list of an entry's types, paged on, shows the next page's types alone, not over the first's.
TEST(ScreenWalk, TheEnchantTypesListPagesOnCleanly) {
    EnchanterWalk walk("enchant types paged");
    CEnchantTypeEntryDialog* byType = walk.OpenEntryByType("base_shield_woodenround");
    ASSERT_TRUE(byType && byType->typesDown.IsShown());
    walk.TapWidget(byType->typesDown);
    walk.Look("entry by type: the types' second page");
    walk.Finish();
}

// The creatures that a weapon's strike may be made to hurt most are named apart: the crypt's three
// kinds of skeleton are three names in the list, not "Skeleton" three times.
TEST(ScreenWalk, TheEnchantersCreatureListNamesEachKindApart) {
    EnchanterWalk walk("creature list");
    CEnchantTypeEntryDialog* entry = walk.OpenEntryByType("base_weap_shortswordcheap");
    ASSERT_NE(entry, nullptr);
    CEnchantTypeEntryDialog& byType = *entry;
    ASSERT_TRUE(byType.strikeLink.IsShown());
    walk.TapWidget(byType.strikeLink);
    bool found = false;
    for (i32 row = 0; row < byType.types.GetCount() && row < byType.types.visibleRows; ++row)
        if (std::strcmp(byType.types.GetItem(row)->label.GetText(), "Damage base") == 0) {
            walk.TapRow(byType.types, row);
            found = true;
        }
    ASSERT_TRUE(found) << "a strike's entry by the kind of creature";
    std::set<std::string> names;
    std::string listed;
    for (i32 d = 0; d < byType.data.GetCount(); ++d) {
        names.insert(byType.data.GetItem(d)->label.GetText());
        listed += std::string(" [") + byType.data.GetItem(d)->label.GetText() + "]";
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(byType.data.GetCount())) << listed;
}

// The crypt chest's wands at the enchanter, as a new thief, who knows no spell, brings them: a charge
// of the sparks wand spent on the crypt's walls, and the chest's book of Mark with them.
struct WandsWalk : EnchanterWalk {
    explicit WandsWalk(const char* name) : EnchanterWalk(name) {}
    bool BringTheWands() {
        constexpr i32 kThief = 2;  // a class of no magic skill, whose start kit holds no spell book
        if (!StartThroughCreation(true, kThief)) return false;
        CMapSection* crypt = Game()->worlds->Current()->FindSectionByName("base_crypt");
        const CPlacement* chest = crypt ? crypt->FindPlacementByName("base_crypt_chest") : nullptr;
        // The crypt's keepers are a fight the walk does not fight: they go.
        if (!chest || !InMap("base_crypt", chest->x, chest->y + 1, testing_support::kNorth)) return false;
        if (!TakeFrom({"base_wand_ash", "base_wand_sparks", "base_spbookmark"})) return false;
        ash = Carried("base_wand_ash");
        sparks = Carried("base_wand_sparks");
        if (!ash || !sparks || !CastFromBook(*sparks)) return false;
        CloseMessages();
        return InMap("base_s0202", kTownX, kTownY, testing_support::kSouth, false);
    }
    // The book of Mark read: a spell known.
    void ReadMark() {
        ASSERT_TRUE(OpenFromPortrait());
        ReadFromInventory(*Carried("base_spbookmark"));
        ClosePanel();
    }
    // The ash wand's enchanting screen, its spell chosen and listed.
    CEnchantDialog* GiveTheAshWandItsSpell(CServicesScreen*& services) {
        services = Enchanter();
        if (!services) return nullptr;
        CEnchantSelectDialog& selection = services->enchanting.selection;
        CEnchantSpellEntryDialog& bySpell = services->enchanting.entries.spellEntry;
        if (!ChooseItem(selection, ash)) return nullptr;
        TapWidget(selection.useButton);
        if (selection.modalChild != &selection.enchanting) return nullptr;
        TapWidget(selection.enchanting.addButton);
        if (selection.enchanting.modalChild != &bySpell) return nullptr;
        TapRow(bySpell.spells, 0);
        TapWidget(bySpell.okButton);
        Look("enchanting: the ash wand's spell");
        return &selection.enchanting;
    }
    const CItemInstance* ash = nullptr;
    const CItemInstance* sparks = nullptr;
};

// The ash wand refused while no spell is known; then given the spell of Mark for its price; the
// sparks wand refilled.
TEST(ScreenWalk, WandsAtTheEnchanter) {
    WandsWalk walk("wands");
    ASSERT_TRUE(walk.BringTheWands());
    CServicesScreen* services = walk.Enchanter();
    ASSERT_NE(services, nullptr);
    CEnchantSelectDialog& selection = services->enchanting.selection;
    ASSERT_EQ(services->modalChild, &selection);
    ASSERT_TRUE(walk.ChooseItem(selection, walk.ash));
    walk.TapWidget(selection.useButton);
    walk.Look("selection: the ash wand, no spell known");
    walk.Answer(CButtonBar::kOk);
    walk.CloseSelection(*services);

    walk.ReadMark();
    CEnchantDialog* enchanting = walk.GiveTheAshWandItsSpell(services);
    ASSERT_NE(enchanting, nullptr);
    walk.TapWidget(enchanting->okButton);
    ASSERT_EQ(enchanting->GetState(), CEnchantDialog::kSucceeded);
    walk.Look("enchanting: the ash wand enchanted");
    walk.Answer(CButtonBar::kOk);

    // The sparks wand, a charge short, refilled.
    CRechargeDialog& recharge = selection.recharge;
    ASSERT_TRUE(walk.ChooseItem(selection, walk.sparks));
    walk.TapWidget(selection.useButton);
    ASSERT_EQ(selection.modalChild, &recharge);
    walk.Look("recharge: the sparks wand");
    walk.TapWidget(recharge.rechargeButton);
    walk.Look("recharge: refilled");
    walk.Answer(CButtonBar::kOk);
    walk.CloseSelection(*services);
    walk.Finish();
}

// A second spell for the wand, refused: the screen under the message is as drawn afresh (its Add
// button, tapped, lies over the edge of its neighbour Modify).
TEST(ScreenWalk, AWandsSecondSpellIsRefusedOnACleanScreen) {
    WandsWalk walk("second spell for a wand");
    ASSERT_TRUE(walk.BringTheWands());
    walk.ReadMark();
    CServicesScreen* services = nullptr;
    CEnchantDialog* enchanting = walk.GiveTheAshWandItsSpell(services);
    ASSERT_NE(enchanting, nullptr);
    walk.TapWidget(enchanting->addButton);
    walk.Look("enchanting: a second spell refused");
    walk.Answer(CButtonBar::kOk);
    walk.Finish();
}

}  // namespace
