// The panel screen on a player who carries a bit of everything: the inventory with each filter and its
// detail view, the character pages with their points, the name and face dialogs, the journal's quest
// and spell pages on every filter and school, and the dialogs the items open: a letter in the book
// reader, the hand question of a ring, the alchemy dialog with its potion list and the own-repair
// dialog; the main-menu button and back; and a bag looked into from the view.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "core/Random.h"
#include "screens/frontend/CreationDialogs.h"
#include "screens/frontend/TextEntryDialog.h"
#include "screens/npc/AlchemyDialog.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/RepairDialog.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/BookDialog.h"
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

// The alchemist's kit of the old cellars as a player finds it: the storeroom key from the vault's
// chest, the storeroom's cupboard with its mortar and two herbs; then, in the alchemy dialog, the
// brew that the alchemy skill seems too low for, asked about.
struct AlchemyWalk : ScreenWalk {
    explicit AlchemyWalk(const char* name) : ScreenWalk(name) {}
    CAlchemyDialog* AskAboutTheBrew() {
        if (!StartThroughCreation(true)) return nullptr;
        // The cellar's rats are a fight the walk does not fight: they go.
        Calm();
        const CPlacement* chest = Placement("base_gallery14");
        CPlacement* door = Placement("base_gallery22");
        const CPlacement* cupboard = Placement("base_gallery17");
        if (!chest || !door || !cupboard) return nullptr;
        PlaceAt(chest->x + 1, chest->y, testing_support::kWest);
        if (!TakeFrom({"base_key_gallery"})) return nullptr;
        PlaceAt(door->x - 1, door->y, 270);
        Use();
        if (!TickUntilOpen(*door)) return nullptr;
        CloseMessages();
        PlaceAt(cupboard->x, cupboard->y + 1, testing_support::kNorth);
        if (!TakeFrom({"base_alc_mortarbeginner", "base_alc_alkieberries", "base_alc_ladyslipper"})) return nullptr;
        // The world's recipes ask for an alchemy skill of 1, and every new character starts above it:
        // the query never comes to a player of this world as it is built. The walk takes the skill
        // away, so that the brew seems beyond the character.
        Player().skills[craft::kAlchemySkill] = 0;
        if (!OpenFromPortrait()) return nullptr;
        CPanelScreen& panel = *Panel();
        TapCell(EntryOf(Type("base_alc_mortarbeginner")));
        TapWidget(panel.inventory.useButton);
        if (!panel.alchemy) return nullptr;
        CAlchemyDialog& alchemy = *panel.alchemy;
        TapWidget(alchemy.slotNext[0]);
        TapWidget(alchemy.slotNext[1]);
        TapWidget(alchemy.slotNext[1]);
        if (alchemy.Potions().empty()) return nullptr;
        Look("alchemy: the cupboard's herbs, their potion");
        TapWidget(alchemy.brewButton);
        return alchemy.GetState() == CAlchemyDialog::kQuery ? &alchemy : nullptr;
    }
};

TEST(ScreenWalk, AlchemyTooLowAsked) {
    AlchemyWalk walk("alchemy");
    CAlchemyDialog* alchemy = walk.AskAboutTheBrew();
    ASSERT_NE(alchemy, nullptr);
    walk.Look("alchemy: the skill seems too low");
    walk.Answer(CButtonBar::kNo);
    walk.Look("alchemy: not tried");
    walk.TapWidget(alchemy->closeButton);
    walk.ClosePanel();
    walk.Finish();
}

// Tried anyway, and failed: the dialog under the message is drawn afresh, the herbs gone from its
// slots and the query gone from over it.
TEST(ScreenWalk, ABrewTriedAnywayRedrawsTheAlchemyDialog) {
    AlchemyWalk walk("failed brew");
    CAlchemyDialog* alchemy = walk.AskAboutTheBrew();
    ASSERT_NE(alchemy, nullptr);
    // A brew at skill 0 fails four times in a hundred: the walk seeds the game's generator afresh,
    // as start-up does from the clock, at a reading whose first roll is one of those four.
    for (u32 reading = 1700000000;; ++reading) {
        walk.env.clock.SetTime(reading);
        CRandom probe;
        probe.Seed(nullptr);
        if (probe.Next(100) > 95) break;
    }
    walk.Game()->random->Seed(walk.Game());
    const int healing = walk.Player().CountItems("base_phealsmall");
    walk.Answer(CButtonBar::kYes);
    ASSERT_EQ(alchemy->GetState(), CAlchemyDialog::kResult);
    EXPECT_EQ(walk.Player().CountItems("base_phealsmall"), healing) << "nothing brewed";
    walk.Look("alchemy: the brew failed");
    walk.Answer(CButtonBar::kOk);
    walk.Finish();
}

// A new character's letter from home in the book reader, page after page and back. No readable
// thing of the built world runs past one page, so the walk lends the letter the words of all five
// race letters of the world, one after the other, for as long as it reads it.
TEST(ScreenWalk, ABookOfSeveralPages) {
    ScreenWalk walk("book");
    ASSERT_TRUE(walk.StartThroughCreation(true));
    walk.Calm();
    const CItemInstance* letter = nullptr;
    for (const auto& item : walk.Player().items)
        if (item->type && item->type->itemClass == 5) letter = item.get();
    ASSERT_NE(letter, nullptr) << "a new character carries a letter from home";
    auto* type = const_cast<CItemType*>(letter->type);
    std::string letters;
    for (const char* race : {"rasvim", "etherim", "seiry", "derth", "nogur"})
        if (const CItemType* t = walk.Type((std::string("base_race_") + race + "_book").c_str()); t && t->texts[0])
            letters += std::string(letters.empty() ? "" : "\r\r") + t->texts[0];
    const char* own = type->texts[0];
    type->texts[0] = letters.c_str();

    ASSERT_TRUE(walk.OpenFromPortrait());
    CPanelScreen& panel = *walk.Panel();
    walk.TapCell(walk.EntryOf(type));
    walk.TapWidget(panel.inventory.useButton);
    CBookDialog& reader = panel.reader;
    ASSERT_EQ(panel.modalChild, &reader);
    const u32 pages = reader.pages.GetPageCount();
    EXPECT_GT(pages, 1u);
    walk.Look("reader: page 1");
    for (u32 page = 2; page <= pages && page < 8; ++page) {
        walk.TapWidget(reader.nextButton);
        walk.Look("reader: page " + std::to_string(page));
    }
    walk.TapWidget(reader.previousButton);
    walk.Look("reader: a page back");
    walk.TapWidget(reader.closeButton);
    walk.ClosePanel();
    type->texts[0] = own;
    walk.Finish();
}

// A spell book read from the inventory opens on a page that says something, not on an empty one.
TEST(ScreenWalk, ASpellBookOpensOnAPageWithText) {
    ScreenWalk walk("spell book read");
    ASSERT_TRUE(walk.StartThroughCreation(true));
    walk.Calm();
    ASSERT_GT(walk.Player().CountItems("base_spbookcurelightwounds"), 0) << "the start kit's spell book";
    ASSERT_TRUE(walk.OpenFromPortrait());
    CPanelScreen& panel = *walk.Panel();
    walk.TapCell(walk.EntryOf(walk.Type("base_spbookcurelightwounds")));
    walk.TapWidget(panel.inventory.useButton);
    ASSERT_EQ(panel.modalChild, &panel.reader);
    const CTextBox& pages = panel.reader.pages;
    EXPECT_STRNE(pages.pages.GetText(pages.currentPage), "") << "page " << pages.currentPage + 1 << " of "
                                                             << pages.GetPageCount();
}

}  // namespace
