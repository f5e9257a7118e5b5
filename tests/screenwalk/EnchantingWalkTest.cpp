// The enchanter's crafts as a player goes through them: the item selection with the choice moving
// over weapons, armour and wands; the enchanting screen, cancelled and then used for an entry of each
// type the entry by type offers, with its datum, and its strike entries; a spell put into a wand
// through the entry with a spell; and the wand-recharge dialog with and without the gold for it.
#include <gtest/gtest.h>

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

}  // namespace
