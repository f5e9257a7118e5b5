// The panel screen on a player who carries a bit of everything: the inventory with each filter and its
// detail view, the character pages with their points, the name and face dialogs, the journal's quest
// and spell pages on every filter and school, and the dialogs the items open: a letter in the book
// reader, the hand question of a ring, the alchemy dialog with its potion list and the own-repair
// dialog; the main-menu button and back; and a bag looked into from the view.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "screens/frontend/CreationDialogs.h"
#include "screens/frontend/TextEntryDialog.h"
#include "screens/npc/AlchemyDialog.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/RepairDialog.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

using screenwalk::ScreenWalk;

struct PanelWalk : ScreenWalk {
    PanelWalk() : ScreenWalk("panel") {}
    // An item selected in the inventory grid.
    void Select(const CItemInstance* item) {
        Panel()->inventory.Refresh(false);
        TapCell(EntryOf(item->type));
    }
    // The inventory's Use on the item selected.
    void Use() {
        TapWidget(Panel()->inventory.useButton);
        Tick(30);
    }
    void UseItem(const CItemInstance* item) {
        Select(item);
        Use();
    }
};

TEST(ScreenWalk, Panel) {
    PanelWalk walk;
    ASSERT_TRUE(walk.StartInTown());
    walk.Calm();
    CPlayer& player = walk.Player();
    // A bit of everything to carry, a level's points to spend, quests, a disease and a lasting potion.
    for (const char* id : {"base_weap_longsword", "base_helm_iron", "base_mail_chain", "base_ring_protection",
                           "base_amulet_health", "base_scrdisarm", "base_wand_sparks", "base_letter_elder",
                           "base_pmanasmall", "base_punholysmall", "base_alc_alkieberries",
                           "base_alc_ladyslipper", "base_shield_woodenround", "base_weap_shortbowcheap"})
        ASSERT_NE(walk.Give(id), nullptr) << id;
    CItemInstance* letter = nullptr;
    for (const auto& item : player.items)
        if (item->type && item->type->itemClass == 5) letter = item.get();
    // Three rings: with two worn, the third asks on which hand it goes.
    CItemInstance* ring = walk.Give("base_ring_protection", 2);
    CItemInstance* mortar = walk.Give("base_alc_mortarbeginner");
    CItemInstance* hammer = walk.Give("base_repair_hammerapprentice");
    CItemInstance* dirk = walk.Give("base_weap_dirkcheap");
    ASSERT_TRUE(letter && ring && mortar && hammer && dirk);
    dirk->count = static_cast<u16>(dirk->type->maxCondition / 4);
    player.skills[craft::kAlchemySkill] = 100;
    player.AddXp(static_cast<i32>(player.GetXpForNextLevel() - player.xp), true);
    player.AddQuest("base_q_cellar", "Knocking Below");
    player.AddQuest("base_q_ring", "The Merchant's Ring");
    player.InfectDisease("base_disease_plague");
    for (const char* spell : {"base_spellcurelightwounds", "base_spellburninghand", "base_spellfeather"})
        player.LearnSpell(spell, false);
    walk.CloseMessages();
    ASSERT_NE(walk.Give("base_pstrengthsmall"), nullptr);
    ASSERT_TRUE(walk.DrinkFromView(walk.Type("base_pstrengthsmall")));
    walk.CloseMessages();
    for (int i = 0; i < 20; ++i) walk.Tick(100);

    ASSERT_TRUE(walk.OpenFromPortrait());
    CPanelScreen& panel = *walk.Panel();
    walk.Look("inventory");
    for (int f = 0; f < kInventoryFilterCount; ++f) {
        if (!panel.inventory.filters[f].IsShown()) continue;
        walk.TapWidget(panel.inventory.filters[f]);
        walk.Look("inventory: filter " + std::to_string(f));
    }
    walk.TapWidget(panel.inventory.filters[0]);
    walk.TapCell(walk.EntryOf(walk.Type("base_mail_chain")));
    walk.Look("inventory: chain mail chosen");
    walk.TapWidget(panel.inventory.detailOff.IsShown() ? panel.inventory.detailOff : panel.inventory.detailOn);
    walk.Look("inventory: the other detail view");
    walk.TapWidget(panel.inventory.detailOff.IsShown() ? panel.inventory.detailOff : panel.inventory.detailOn);

    // The dialogs the items open.
    walk.Select(letter);
    walk.Dialog(
        "panel: a letter in the book reader", [&] { walk.Use(); },
        [&] { walk.TapWidget(panel.reader.closeButton); });
    auto wearRing = [&] {
        for (int entry = 0; entry < static_cast<int>(panel.inventory.lists.GetEntries().size()); ++entry) {
            const CItemInstance* item = panel.inventory.lists.GetEntries()[entry].item;
            if (item && item->type == ring->type && item != player.equipment[8] && item != player.equipment[9]) {
                walk.TapCell(entry, true);
                walk.Tick(30);
                return;
            }
        }
        ADD_FAILURE() << "no ring left to wear";
    };
    wearRing();
    wearRing();
    walk.Look("inventory: two rings worn");
    walk.Dialog(
        "panel: the hand question", wearRing,
        [&] { walk.Answer(CButtonBar::kLeft); }, {}, true);
    walk.Select(mortar);
    walk.Dialog(
        "panel: the alchemy dialog", [&] { walk.Use(); },
        [&] { walk.TapWidget(panel.alchemy->closeButton); },
        [&] {
            CAlchemyDialog& alchemy = *panel.alchemy;
            walk.TapWidget(alchemy.slotNext[0]);
            walk.TapWidget(alchemy.slotNext[1]);
            walk.TapWidget(alchemy.slotNext[1]);
            walk.Look("alchemy: two herbs, the potions they make");
            if (alchemy.potionList.GetCount() > 0) {
                walk.Tap(alchemy.potionList.x + alchemy.potionList.w / 2,
                         alchemy.potionList.y + alchemy.potionList.rowHeight / 2);
                walk.Tick(30);
                walk.Look("alchemy: a potion chosen");
            }
            walk.TapWidget(alchemy.slotNext[0]);
            walk.Look("alchemy: another herb");
        });
    walk.Select(hammer);
    walk.Dialog(
        "panel: the own-repair dialog", [&] { walk.Use(); },
        [&] { walk.TapWidget(panel.repair->cancelButton); },
        [&] {
            CRepairDialog& repair = *panel.repair;
            for (size_t i = 0; i < repair.items.size(); ++i)
                if (repair.items[i] == dirk) repair.list.selection = static_cast<int>(i);
            repair.list.state |= kWidgetRedraw;
            walk.Look("own repair: the worn dirk chosen");
        });
    walk.UseItem(mortar);
    CAlchemyDialog& alchemy = *panel.alchemy;
    walk.TapWidget(alchemy.slotNext[0]);
    walk.TapWidget(alchemy.slotNext[1]);
    walk.TapWidget(alchemy.slotNext[1]);
    if (alchemy.potionList.GetCount() > 0) {
        alchemy.potionList.selection = 0;
        walk.TapWidget(alchemy.brewButton);
        walk.Look("alchemy: brewed");
        walk.Key(32);
        walk.Tick(30);
    }
    walk.TapWidget(alchemy.closeButton);
    walk.UseItem(walk.Give("base_spbookstoneskin"));
    walk.Look("panel: a spellbook read");
    walk.Key(32);
    walk.Tick(30);
    walk.TapWidget(panel.reader.closeButton);

    // The character pages, each sub-page, with the name and face dialogs; a level gained first, so that
    // the sheet has points to spend and shows its Undo.
    walk.Player().AddXp(400, false);
    ASSERT_GT(walk.Player().attributePoints, 0);
    walk.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    for (int page = 0; page < 5; ++page) {
        walk.TapWidget(panel.characterTabs[page]);
        walk.Look(std::string("character: ") + panel.characterTabs[page].text.GetText());
    }
    walk.TapWidget(panel.characterTabs[0]);
    ASSERT_TRUE(panel.sheet.raiseButtons[0].IsShown());
    walk.TapWidget(panel.sheet.raiseButtons[0]);
    ASSERT_TRUE(panel.sheet.undo.IsShown());
    walk.Look("character: an attribute raised");
    walk.TapWidget(panel.sheet.undo);
    EXPECT_FALSE(panel.sheet.undo.IsShown());
    walk.Look("character: the raise undone");
    walk.TapWidget(panel.sheet.raiseButtons[0]);
    // The name keyboard's Cancel builds the page anew, which makes the points spent final.
    walk.Dialog(
        "panel: the name keyboard", [&] { walk.TapWidget(panel.renameButton); },
        [&] { walk.TapWidget(panel.nameDialog->cancelButton); }, {}, true);
    walk.Dialog(
        "panel: the face dialog", [&] { walk.TapWidget(panel.faceButton); },
        [&] { walk.TapWidget(panel.faceDialog->cancelButton); },
        [&] {
            walk.TapWidget(panel.faceDialog->rightArrow);
            walk.Look("face dialog: the next face");
        });


    // The journal: the quests by each filter, the spells by each school and the magic items.
    walk.TapWidget(panel.tabs[CPanelScreen::kQuests]);
    walk.Look("quests");
    for (const CTextLink& filter : panel.quests.filterLinks) {
        if (!filter.IsShown()) continue;
        walk.TapWidget(filter);
        walk.Look(std::string("quests: ") + filter.text.GetText());
    }
    walk.TapWidget(panel.tabs[CPanelScreen::kSpells]);
    for (int tab = 0; tab < 7; ++tab) {
        if (!panel.spells.tabs[tab].IsShown()) continue;
        walk.TapWidget(panel.spells.tabs[tab]);
        walk.Look("spells: page " + std::to_string(tab + 1));
    }

    // The main-menu button; the menu's Continue goes back to the game.
    walk.TapWidget(panel.menuButton);
    ASSERT_TRUE(walk.TickUntilScreen(kScreenMainMenu, 300));
    ASSERT_TRUE(walk.ChooseInMenu("Continue game"));
    ASSERT_TRUE(walk.TickUntilScreen(kScreenGame, 300));
    walk.SettleView();

    // Closed with too much carried: the warning over the view.
    walk.Give("base_mail_chain", 12);
    ASSERT_TRUE(walk.OpenFromPortrait());
    walk.Look("inventory: a heavy load");
    walk.ClosePanel();
    walk.TickUntilDialog();
    walk.Look("game view: the load warning");
    walk.CloseMessages();

    // A bag at the player's feet looked into, an item taken.
    ASSERT_NE(walk.DropBagHere({"base_weap_mace", "base_phealmedium", "base_helm_iron"}), nullptr);
    walk.TapLowInView();
    ASSERT_EQ(walk.Current(), &panel);
    walk.Look("inventory: a bag looked into");
    walk.TapCell(0);
    walk.TapWidget(panel.inventory.takeButton);
    walk.Look("inventory: an item taken from the bag");
    walk.ClosePanel();

    walk.Finish();
}

}  // namespace
