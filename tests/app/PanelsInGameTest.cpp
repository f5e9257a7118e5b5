// The panel screen as a player reaches it from the game view of a new game: the portrait's tap or the
// inventory key opens the player's items beside the bag of the player's cell, a tap low in the view
// looks into a bag lying there, the tabs lead to the character and journal pages, and closing gives
// the view back as it was. What the player does there goes through taps on the screens' own widgets:
// loot taken, worn and dropped, a potion drunk from the view, points spent after a level, a quest read,
// a potion brewed and a weapon mended with the player's own tools, a place marked and recalled to, a
// spell put into a wand and cast from it, a lasting potion on the effects page, and a first evening
// played through in one game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "data/ItemBag.h"
#include "data/ItemType.h"
#include "data/MapSection.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "screens/npc/TradeRules.h"
#include "screens/npc/AlchemyDialog.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/EnchantDialog.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/EnchantSpellEntryDialog.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/PotionDialog.h"
#include "screens/npc/RepairDialog.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/ShopScreen.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/panels/MarkRecallDialog.h"
#include "screens/panels/PanelScreen.h"
#include "screens/panels/SpellBookDialog.h"
#include "data/Spells.h"
#include "tests/app/NewGameRig.h"
#include "tests/app/PanelPlayRig.h"
#include "tests/support/ShownText.h"
#include "tests/support/TextRoom.h"
#include "tests/app/PlayRig.h"
#include "tests/support/Png.h"
#include "ui/Draw.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"
#include "world/MapObject.h"
#include "world/MapInteractions.h"
#include "screens/npc/TrainingDialog.h"
#include "screens/npc/SmithRepairDialog.h"
#include "screens/npc/LockPickDialog.h"

namespace {

using testing_support::kHudGroup;
using testing_support::kPotionButton;
using testing_support::PanelPlayRig;

// Where the view stood: the panel must give it back unchanged.
struct ViewPose {
    CMapSection* section;
    i32 x, y, facing;
    u32 minutes;
    bool operator==(const ViewPose&) const = default;
};
ViewPose PoseOf(const CGameScreen& view) {
    return {view.section, view.playerX, view.playerY, view.facing, view.gameClock.Minutes()};
}

// Opens the spell book with its key, chooses the wand among the magic items, casts with the key and
// waits until the view is free again.
void CastFromWand(PanelPlayRig& rig, CGameScreen*, const CItemInstance* wand) {
    ASSERT_NE(wand, nullptr);
    ASSERT_TRUE(rig.CastFromBook(*wand)) << "the wand stands among the magic items";
}

TEST(PanelsInGame, ThePortraitAndTheKeyOpenTheItemsAndTheViewComesBackAsItWas) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    const ViewPose before = PoseOf(*view);
    CMapSection* here = nullptr;
    i32 sx = 0, sy = 0;
    ASSERT_TRUE(view->window.WindowToSectionCell(view->playerX, view->playerY, here, sx, sy));
    const int bags = here->bags.Count();

    ASSERT_TRUE(rig.OpenFromPortrait());
    CPanelScreen& panel = *rig.Panel();
    EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
    EXPECT_EQ(panel.HostedPage(), &panel.inventory);
    EXPECT_EQ(panel.showContainer, 0u);
    EXPECT_FALSE(panel.inventory.lists.IsShowingContainer());
    // The bag beside the player's items is the one made in the player's cell for what is dropped.
    ASSERT_NE(panel.container, nullptr);
    const CMapCell* cell = view->window.Cell(view->playerX, view->playerY);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->bag, panel.container->id);
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_inventory_from_view", rig.Capture()));

    // Every page set and character sub-page is one tap away on the tab bars.
    struct Step {
        u32 tab;
        u32 page, characterPage;
        CForm* hosted;
    } steps[] = {
        {CPanelScreen::kTabCharacter, CPanelScreen::kCharacter, 0, &panel.sheet},
        {CPanelScreen::kCharacterSkills, CPanelScreen::kCharacter, 1, &panel.skills},
        {CPanelScreen::kCharacterAbilities, CPanelScreen::kCharacter, 2, &panel.bundle},
        {CPanelScreen::kCharacterDiseases, CPanelScreen::kCharacter, 3, &panel.bundle},
        {CPanelScreen::kCharacterEffects, CPanelScreen::kCharacter, 4, &panel.effects},
        {CPanelScreen::kTabQuests, CPanelScreen::kQuests, 4, &panel.quests},
        {CPanelScreen::kTabSpells, CPanelScreen::kSpells, 4, &panel.spells},
        {CPanelScreen::kTabInventory, CPanelScreen::kInventory, 4, &panel.inventory},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tab);
        const CWidget* button = nullptr;
        if (s.tab >= CPanelScreen::kTabInventory && s.tab <= CPanelScreen::kTabSpells)
            button = &panel.tabs[s.tab - CPanelScreen::kTabInventory];
        for (const CTextLink& link : panel.characterTabs)
            if (link.commandId == s.tab) button = &link;
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->IsShown());
        rig.TapWidget(*button);
        EXPECT_EQ(panel.state.page, s.page);
        EXPECT_EQ(panel.state.characterPage, s.characterPage);
        EXPECT_EQ(panel.HostedPage(), s.hosted);
    }

    // Close: the view is current again where it was, idle and without a dialog.
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);
    EXPECT_EQ(PoseOf(*view), before);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);
    EXPECT_EQ(view->modalChild, nullptr);
    EXPECT_FALSE(view->IsBusy());
    // The bag made for drops went again empty: opening the items leaves no bag behind.
    EXPECT_EQ(cell->bag, 0);
    EXPECT_EQ(here->bags.Count(), bags);

    // The inventory key opens it the same way; Escape is the close button's key.
    rig.Tick(30);
    rig.Key('I');
    rig.Tick(30);
    ASSERT_EQ(rig.Current(), &panel);
    EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
    ASSERT_NE(panel.container, nullptr);
    EXPECT_EQ(panel.container->id, cell->bag);
    // Something dropped keeps the bag on the ground.
    ASSERT_FALSE(rig.Player().items.empty());
    CItemInstance* dropped = nullptr;
    for (const auto& item : rig.Player().items)
        if (!dropped && std::find(std::begin(rig.Player().equipment), std::end(rig.Player().equipment),
                                  item.get()) == std::end(rig.Player().equipment))
            dropped = item.get();
    ASSERT_NE(dropped, nullptr);
    rig.TapCell(rig.EntryOf(dropped->type));
    rig.TapWidget(panel.inventory.dropButton);
    ASSERT_GE(panel.container->GetItemCount(), 1);
    const u16 kept = cell->bag;
    rig.Key(27);
    rig.Tick(30);
    ASSERT_EQ(rig.Current(), view);
    EXPECT_EQ(PoseOf(*view), before);
    EXPECT_EQ(cell->bag, kept);
    EXPECT_EQ(here->bags.Count(), bags + 1);

    // A view that is busy (a step or a turn running) does not open it.
    view->busy = 1;
    rig.Tick(30);
    rig.Key('I');
    rig.Tick(30);
    EXPECT_EQ(rig.Current(), view);
    view->busy = 0;
}

TEST(PanelsInGame, LootIsTakenWornAndDroppedAndAPotionIsDrunkFromTheView) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Player();
    const CItemType* sword = rig.Type("base_weap_longsword");
    const CItemType* potion = rig.Type("base_phealmedium");
    const CItemType* helm = rig.Type("base_helm_iron");
    ASSERT_TRUE(sword && potion && helm);
    CItemBag* loot = rig.DropBagHere({"base_weap_longsword", "base_phealmedium", "base_helm_iron"});
    ASSERT_NE(loot, nullptr);

    // A tap low in the view looks into the bag on its own.
    rig.TapLowInView();
    CPanelScreen* panel = rig.Panel();
    ASSERT_EQ(rig.Current(), panel);
    EXPECT_EQ(panel->container, loot);
    EXPECT_EQ(panel->showContainer, 1u);
    ASSERT_TRUE(panel->inventory.lists.IsShowingContainer());
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_bag_from_view", rig.Capture()));

    // Take the sword, the helm and the potion: selected, then the take button.
    for (const CItemType* type : {sword, helm, potion}) {
        SCOPED_TRACE((type->name ? type->name : ""));
        const int entry = rig.EntryOf(type);
        ASSERT_GE(entry, 0);
        rig.TapCell(entry);
        rig.TapWidget(panel->inventory.takeButton);
        EXPECT_EQ(rig.EntryOf(type), -1) << "gone from the bag";
    }
    EXPECT_EQ(loot->GetItemCount(), 0);
    auto carried = [&](const CItemType* type) -> CItemInstance* {
        for (const auto& item : player.items)
            if (item->type == type) return item.get();
        return nullptr;
    };
    CItemInstance* longsword = carried(sword);
    CItemInstance* ironHelm = carried(helm);
    ASSERT_NE(longsword, nullptr);
    ASSERT_NE(ironHelm, nullptr);
    ASSERT_NE(carried(potion), nullptr);

    // The drop button with the bag shown turns to the player's items; the wear marks equip.
    rig.TapWidget(panel->inventory.dropButton);
    ASSERT_FALSE(panel->inventory.lists.IsShowingContainer());
    for (CItemInstance* item : {longsword, ironHelm}) {
        const int entry = rig.EntryOf(item->type);
        ASSERT_GE(entry, 0);
        rig.TapCell(entry, true);
        const int slot = CPlayer::SlotFor(*item->type, false);
        ASSERT_GT(slot, 0);
        EXPECT_EQ(player.equipment[slot], item) << (item->type->name ? item->type->name : "");
    }
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_worn_from_loot", rig.Capture()));

    // The helm comes off again and is dropped into the bag it came from.
    rig.TapCell(rig.EntryOf(helm), true);
    EXPECT_EQ(player.equipment[CPlayer::SlotFor(*helm, false)], nullptr);
    rig.TapCell(rig.EntryOf(helm));
    rig.TapWidget(panel->inventory.dropButton);
    EXPECT_FALSE(rig.Carries(ironHelm));
    ASSERT_EQ(loot->GetItemCount(), 1);
    EXPECT_EQ(loot->GetItem(0), ironHelm);

    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);
    EXPECT_EQ(player.equipment[CPlayer::SlotFor(*sword, false)], longsword) << "still wielded in the view";

    // The potion button: the carried potions, the healing one chosen and drunk.
    const auto potionsBefore = std::count_if(player.items.begin(), player.items.end(),
                                             [&](const auto& item) { return item->type == potion; });
    player.hp = 5;
    ASSERT_TRUE(rig.TapElement(kHudGroup, kPotionButton));
    rig.Tick(30);
    auto* potions = dynamic_cast<CPotionDialog*>(view->modalChild);
    ASSERT_NE(potions, nullptr);
    ASSERT_GT(potions->potions.GetCount(), 0);
    // A row's key is the potion's place among the carried items.
    int row = -1;
    for (i32 i = 0; i < potions->potions.GetCount(); ++i) {
        const int index = std::atoi(potions->potions.GetItem(i)->key.GetText());
        if (index >= 0 && index < static_cast<int>(player.items.size()) && player.items[index]->type == potion)
            row = i;
    }
    ASSERT_GE(row, 0);
    potions->potions.selection = row;
    rig.TapWidget(potions->drinkButton);
    EXPECT_EQ(view->modalChild, nullptr);
    EXPECT_EQ(std::count_if(player.items.begin(), player.items.end(),
                            [&](const auto& item) { return item->type == potion; }),
              potionsBefore - 1)
        << "drunk";
    EXPECT_GT(player.hp, 5);
}

// A level gained: the sheet offers its points, spending one raises the attribute, the skills page
// spends its own; a quest given stands on the quest page.
TEST(PanelsInGame, PointsAfterALevelAndAQuestOnItsPage) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Player();
    ASSERT_EQ(player.level, 1);
    player.AddXp(static_cast<i32>(player.GetXpForNextLevel() - player.xp), true);
    ASSERT_EQ(player.level, 2);
    // The level's message over the view; its Ok gives the view back.
    for (int i = 0; i < 6; ++i) {
        rig.Tick(30);
        if (rig.View()->modalChild) rig.Key(32);
    }
    rig.SettleView();
    ASSERT_EQ(rig.View()->modalChild, nullptr);
    ASSERT_GT(player.attributePoints, 0);
    ASSERT_GT(player.skillPoints, 0);

    ASSERT_TRUE(rig.OpenFromPortrait());
    CPanelScreen& panel = *rig.Panel();
    rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    ASSERT_EQ(panel.HostedPage(), &panel.sheet);
    ASSERT_TRUE(panel.sheet.raiseButtons[0].IsShown()) << "the points are offered";
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_sheet_after_level", rig.Capture()));
    const u16 strength = player.attributes[1], points = player.attributePoints;
    const std::string shown = panel.sheet.attributeValues[0].text.GetText();
    rig.TapWidget(panel.sheet.raiseButtons[0]);
    EXPECT_EQ(player.attributes[1], strength + 1);
    EXPECT_EQ(player.attributePoints, points - 1);
    EXPECT_NE(std::string(panel.sheet.attributeValues[0].text.GetText()), shown) << "the sheet shows the new value";

    // The skills page: the first skill offered is raised by its button, its value shown anew.
    rig.TapWidget(panel.characterTabs[1]);
    ASSERT_EQ(panel.HostedPage(), &panel.skills);
    int slot = -1, skill = 0;
    for (int i = 0; i < kPlayerSkillCount && slot < 0; ++i) {
        const int s = i < kPrimarySkillSlots ? panel.points->PrimarySkill(i)
                                             : panel.points->OtherSkill(i - kPrimarySkillSlots);
        if (s > 0 && panel.skills.raiseButtons[i].IsShown()) {
            slot = i;
            skill = s;
        }
    }
    ASSERT_GE(slot, 0) << "a skill point is offered";
    const u16 value = player.skills[skill], skillPoints = player.skillPoints;
    const std::string skillShown = panel.skills.values[slot].text.GetText();
    rig.TapWidget(panel.skills.raiseButtons[slot]);
    EXPECT_EQ(player.skills[skill], value + 1);
    EXPECT_LT(player.skillPoints, skillPoints);
    EXPECT_NE(std::string(panel.skills.values[slot].text.GetText()), skillShown) << "the page shows the new value";
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), rig.View());

    // The innkeeper's quest as her line gives it (the scripts' player commands do not reach the
    // player yet): the quest page lists it.
    player.AddQuest("base_q_cellar", "Knocking Below");
    ASSERT_EQ(player.quests.size(), 1u);
    rig.Tick(30);
    for (int i = 0; i < 6 && rig.View()->modalChild; ++i) {
        rig.Key(32);
        rig.Tick(30);
    }
    rig.SettleView();

    ASSERT_TRUE(rig.OpenFromPortrait());
    rig.TapWidget(panel.tabs[CPanelScreen::kQuests]);
    ASSERT_EQ(panel.HostedPage(), &panel.quests);
    ASSERT_GT(panel.quests.list.GetCount(), 0);
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_quest_given", rig.Capture()));
    rig.ClosePanel();
}

// The player's own crafts from the inventory, and the town's trades over the same items.
// A race's gifts show on the main page as the effects they are: the resistances a race raises are
// highlighted as the attributes it raises are, and the others stay plain. A character made through
// creation with each race, the page opened from the portrait.
TEST(PanelsInGame, TheMainPageHighlightsTheResistancesARaceRaises) {
    struct Race {
        const char* name;
        int row;
        bool raised[4];  // magic, poison, paralysis, diseases
    };
    const Race races[] = {
        {"Rasvim", 0, {false, true, false, true}},
        {"Etherim", 1, {false, false, false, false}},
        {"Seiry", 2, {false, false, true, false}},
        {"Nogur", 4, {true, false, false, false}},
    };
    const char* resistances[] = {"magic", "poison", "paralysis", "diseases"};
    for (const Race& race : races) {
        SCOPED_TRACE(race.name);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartOnBuiltDatabase());
        CCreatePlayerScreen* creation = rig.WalkToCreation();
        ASSERT_NE(creation, nullptr);
        ASSERT_TRUE(
            rig.TapLayoutElement(CCreatePlayerScreen::kLayoutGroup, CCreatePlayerScreen::kChangeRace));
        ASSERT_EQ(creation->modalChild, &creation->raceDialog);
        const CListBox& list = creation->raceDialog.list;
        rig.Tick(30);
        rig.Tap(list.x + list.w / 2, list.y + (race.row - list.topRow) * list.rowHeight + list.rowHeight / 2);
        rig.Tick(30);
        rig.TapWidget(creation->raceDialog.okButton);
        ASSERT_STREQ(creation->raceName.GetText(), race.name);
        rig.Tick(30);
        ASSERT_TRUE(rig.TapLayoutElement(CCreatePlayerScreen::kLayoutGroup, 25));
        ASSERT_TRUE(rig.TickUntilScreen(kScreenGame, 600));
        rig.SettleView();

        ASSERT_TRUE(rig.OpenFromPortrait());
        CPanelScreen& panel = *rig.Panel();
        rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
        ASSERT_EQ(panel.HostedPage(), &panel.sheet);
        CPlayer& player = rig.Game()->player;
        const int values[4] = {player.GetMagicResistance(), player.GetPoisonResistance(),
                               player.GetParalysisResistance(), player.GetDiseaseResistance()};
        for (int i = 0; i < 4; ++i) {
            CStr expected;
            expected.Format("%d%%", std::clamp(values[i], 0, 100));
            if (race.raised[i])
                ToAltNumberGlyphs(expected);
            else
                ToNumberGlyphs(expected);
            EXPECT_STREQ(panel.sheet.resistValues[i].text.GetText(), expected.GetText())
                << resistances[i]
                << (race.raised[i] ? " shown plain, though the race raises it" : " highlighted");
        }
    }
}

// Every line of the main page shows whole, whatever the character has come to: a level's experience
// of four digits beside the next level's, a crime and a fame at their ends. The page is opened from the
// portrait with each character in turn, and every label is measured as the page lays it out.
TEST(PanelsInGame, TheMainPageShowsEveryLineWholeAtAnyExperience) {
    const struct {
        u32 level, xp, next, crime;
        i16 fame;
    } characters[] = {
        {2, 880, 900, 0, 0},           {3, 1090, 1500, 0, 0},         {5, 9999, 11000, 0, 0},
        {9, 99999, 110000, 5000, -300}, {30, 4000000, 0, 999999, 300},
    };
    for (const auto& c : characters) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", xp " << c.xp);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.Start());
        CPlayer& player = rig.Player();
        player.level = static_cast<u8>(c.level);
        player.xp = c.xp;
        player.xpForNextLevel = c.next;
        player.crime = c.crime;
        player.fame = c.fame;
        ASSERT_TRUE(rig.OpenFromPortrait());
        CPanelScreen& panel = *rig.Panel();
        rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
        ASSERT_EQ(panel.HostedPage(), &panel.sheet);
        EXPECT_EQ(testing_support::CutLabels(panel.sheet), std::vector<std::string>{});
    }
}

TEST(PanelsInGame, APotionIsBrewedAWeaponMendedAndTheLootSold) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Player();
    player.skills[craft::kAlchemySkill] = 100;
    // The mortar of the alchemy kit and two restoring herbs such as grow in the vale.
    CItemInstance* mortar = rig.Give("base_alc_mortarbeginner");
    ASSERT_NE(mortar, nullptr);
    ASSERT_NE(rig.Give("base_alc_alkieberries"), nullptr);
    ASSERT_NE(rig.Give("base_alc_ladyslipper"), nullptr);
    const CItemType* healing = rig.Type("base_phealsmall");
    ASSERT_NE(healing, nullptr);
    auto count = [&](const CItemType* type) {
        return std::count_if(player.items.begin(), player.items.end(),
                             [&](const auto& item) { return item->type == type; });
    };
    const auto healingBefore = count(healing);

    // A spellbook read from the inventory teaches its spell, and the spells page has it.
    CItemInstance* spellbook = rig.Give("base_spbookfeather");
    ASSERT_NE(spellbook, nullptr);
    ASSERT_FALSE(player.KnowsSpell("base_spellfeather"));
    ASSERT_TRUE(rig.OpenFromPortrait());
    CPanelScreen& panel = *rig.Panel();
    rig.TapCell(rig.EntryOf(spellbook->type));
    ASSERT_TRUE(panel.inventory.useButton.IsShown());
    rig.TapWidget(panel.inventory.useButton);
    ASSERT_EQ(panel.state.page, CPanelScreen::kReader);
    EXPECT_TRUE(player.KnowsSpell("base_spellfeather"));
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_spellbook_read", rig.Capture()));
    rig.Key(32);  // the notice's Ok
    rig.Tick(30);
    rig.TapWidget(panel.reader.closeButton);
    EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
    EXPECT_EQ(panel.modalChild, nullptr);

    rig.TapCell(rig.EntryOf(mortar->type));
    ASSERT_TRUE(panel.inventory.useButton.IsShown());
    rig.TapWidget(panel.inventory.useButton);
    ASSERT_EQ(panel.state.page, CPanelScreen::kAlchemy);
    CAlchemyDialog& alchemy = *panel.alchemy;
    ASSERT_EQ(panel.modalChild, &alchemy);
    // The two herbs into the first two places; the healing potion is offered.
    rig.TapWidget(alchemy.slotNext[0]);
    rig.TapWidget(alchemy.slotNext[1]);
    rig.TapWidget(alchemy.slotNext[1]);
    ASSERT_NE(alchemy.SlotIndex(0), alchemy.SlotIndex(1));
    int row = -1;
    for (size_t i = 0; i < alchemy.Potions().size(); ++i)
        if (alchemy.Potions()[i].potion == healing) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    alchemy.potionList.selection = row;
    // What the dialog shows of the chosen things: the mortar's condition under its name, and the
    // pictures of the mortar and the two herbs, which are drawn at their own size inside the slots.
    ASSERT_GT(alchemy.mortarText.GetPageCount(), 0u);
    EXPECT_NE(std::string(alchemy.mortarText.pages.GetAt(0)->GetText()).find("Condition: perfect"),
              std::string::npos)
        << alchemy.mortarText.pages.GetAt(0)->GetText();
    for (const CPictureView* picture :
         {&alchemy.mortarPicture, &alchemy.slotPicture[0], &alchemy.slotPicture[1]}) {
        ASSERT_NE(picture->picture, nullptr);
        EXPECT_EQ(picture->stretched, 0u) << "a scaled picture with a transparent ground draws nothing";
        EXPECT_GE(picture->drawnX, picture->x);
        EXPECT_LE(picture->drawnX + picture->drawnWidth, picture->x + static_cast<i32>(picture->w));
    }
    EXPECT_EQ(alchemy.slotPicture[2].picture, nullptr) << "the third place is empty";
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(alchemy.slotText[i].GetPageCount(), 1u) << "every effect of herb " << i << " shows";
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_alchemy", rig.Capture()));
    rig.TapWidget(alchemy.brewButton);
    EXPECT_EQ(count(healing), healingBefore + 1) << "a skill of 100 brews it";
    EXPECT_EQ(count(rig.Type("base_alc_alkieberries")), 0);
    ASSERT_EQ(alchemy.GetState(), CAlchemyDialog::kResult);
    rig.Key(32);  // the result's Ok
    rig.Tick(30);
    rig.TapWidget(alchemy.closeButton);
    EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
    EXPECT_EQ(panel.modalChild, nullptr);

    // A worn dirk mended with the apprentice hammer.
    player.skills[14] = 100;  // Repair
    const CItemType* dirk = rig.Type("base_weap_dirkcheap");
    CItemInstance* weapon = rig.Give("base_weap_dirkcheap");
    CItemInstance* hammer = rig.Give("base_repair_hammerapprentice");
    ASSERT_TRUE(dirk && weapon && hammer);
    weapon->count = static_cast<u16>(dirk->maxCondition / 4);
    panel.inventory.Refresh(false);
    rig.TapCell(rig.EntryOf(hammer->type));
    rig.TapWidget(panel.inventory.useButton);
    ASSERT_EQ(panel.state.page, CPanelScreen::kRepair);
    CRepairDialog& repair = *panel.repair;
    int mended = -1;
    for (size_t i = 0; i < repair.items.size(); ++i)
        if (repair.items[i] == weapon) mended = static_cast<int>(i);
    ASSERT_GE(mended, 0);
    repair.list.selection = mended;
    const u16 worn = weapon->count;
    for (int attempt = 0; attempt < 20 && weapon->count == worn; ++attempt) rig.TapWidget(repair.actionButton);
    EXPECT_GT(weapon->count, worn);
    rig.TapWidget(repair.cancelButton);
    EXPECT_EQ(panel.modalChild, nullptr);
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), rig.View());

    // The merchant buys the mended dirk: the gold grows by the price it said, once.
    const u32 gold = player.gold;
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    rig.TapWidget(shop->sellButton);  // the player's items
    int sold = -1;
    for (size_t i = 0; i < shop->trade.GetEntries().size(); ++i)
        if (shop->trade.GetEntries()[i].item == weapon) sold = static_cast<int>(i);
    ASSERT_GE(sold, 0);
    shop->trade.Select(sold);
    const u32 price = shop->trade.GetSelectedEntry()->price;
    EXPECT_GT(price, 0u);
    rig.TapWidget(shop->sellButton);
    EXPECT_FALSE(rig.Carries(weapon));
    EXPECT_EQ(player.gold, gold + price);
    rig.TapWidget(shop->leaveButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), rig.View());
}

// A spent wand at the enchanter: chosen in the selection, its recharge dialog fills it for gold.
TEST(PanelsInGame, TheEnchanterRechargesASpentWand) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Player();
    player.gold = 5000;
    CItemInstance* wand = rig.Give("base_wand_sparks");
    ASSERT_NE(wand, nullptr);
    const int full = craft::WandMaximum(*wand);
    ASSERT_GT(full, 1);
    wand->count = 1;

    CServicesScreen* services = rig.ChooseAtEnchanter(wand);
    ASSERT_NE(services, nullptr);
    CEnchantSelectDialog& selection = services->enchanting.selection;
    CRechargeDialog& recharge = selection.recharge;
    ASSERT_EQ(selection.modalChild, &recharge);
    const i32 price = recharge.Price();
    EXPECT_GT(price, 0);
    // Both lines stand in the label's rectangle: the price, and the gold the player has to pay it with.
    EXPECT_NE(std::string(recharge.priceText.text.GetText()).find("\rYour gold: 5000"), std::string::npos);
    EXPECT_GE(recharge.priceText.h, 2 * (CurrentLineHeight(recharge.priceText.fonts) + 1)) << "room for both";
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_recharge", rig.Capture()));
    rig.TapWidget(recharge.rechargeButton);
    EXPECT_EQ(wand->count, full);
    EXPECT_EQ(player.gold, 5000u - static_cast<u32>(price));
    rig.Key(32);  // the message's Ok gives the selection back
    rig.Tick(30);
    EXPECT_EQ(selection.modalChild, nullptr);
    rig.TapWidget(selection.closeButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), rig.View());
}

// The spells of the road home, learnt from their books: Mark keeps the town square in a slot, and from
// the cellar Recall takes the player back to that very cell, facing the way he stood.
TEST(PanelsInGame, APlaceIsMarkedAndRecalledTo) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Player();
    const CSpell* mark = player.GetWorld()->spells->FindById("base_spellmark");
    const CSpell* recall = player.GetWorld()->spells->FindById("base_spellrecall");
    ASSERT_TRUE(mark && recall);
    ASSERT_TRUE(rig.OpenFromPortrait());
    for (const char* id : {"base_spbookmark", "base_spbookrecall"}) {
        CItemInstance* book = rig.Give(id);
        ASSERT_NE(book, nullptr) << id;
        rig.ReadFromInventory(*book);
    }
    EXPECT_TRUE(player.KnowsSpell("base_spellmark"));
    EXPECT_TRUE(player.KnowsSpell("base_spellrecall"));
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);

    // Recall before anything was marked says so and opens nothing.
    player.mana = static_cast<u16>(player.GetMaxMana());
    ASSERT_TRUE(rig.CastFromBook(*recall));
    CForm* shown = rig.TickUntilDialog();
    EXPECT_EQ(view->screenMode, CGameScreen::kModeMessage);
    EXPECT_NE(shown, &rig.Game()->GetViewDialogs().markRecall);
    rig.CloseMessages();
    ASSERT_EQ(view->modalChild, nullptr);

    CMapSection* town = view->section;
    const i32 townX = view->playerX, townY = view->playerY;
    const int quarter = view->facing / 90;
    player.mana = static_cast<u16>(player.GetMaxMana());
    ASSERT_TRUE(rig.CastFromBook(*mark));
    CMarkRecallDialog& dialog = rig.Game()->GetViewDialogs().markRecall;
    ASSERT_EQ(rig.TickUntilDialog(), &dialog);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeMarkRecall);
    ASSERT_EQ(dialog.markMode, CMarkRecallDialog::kMarkMode);
    ASSERT_GT(dialog.slots.GetCount(), 0);
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_mark", rig.Capture()));
    // The books tell of the list the player meets: a mind as keen as this one keeps several marks,
    // one to a row, and Recall goes to the one chosen, not to one "last marked".
    ASSERT_GT(dialog.slots.GetCount(), 1);
    for (const char* id : {"base_spbookmark", "base_spbookrecall"}) {
        const std::string text = rig.Type(id)->texts[0];
        EXPECT_EQ(text.find("replaces the old"), std::string::npos) << text;
        EXPECT_EQ(text.find("last marked"), std::string::npos) << text;
        EXPECT_NE(text.find("row"), std::string::npos) << text;
    }
    rig.TapWidget(dialog.okButton);
    ASSERT_FALSE(player.marks.empty());
    const CMarkedPosition& kept = player.marks[0];
    EXPECT_EQ(kept.map, town->GetName());
    EXPECT_EQ(kept.facing, quarter);
    rig.CloseMessages();  // "Position has been marked."
    ASSERT_EQ(view->modalChild, nullptr);

    // Down in the cellar, far from the mark.
    CWorld* world = rig.Game()->worlds->Current();
    CMapSection* cellar = world->FindSectionByName("base_cellar");
    ASSERT_NE(cellar, nullptr);
    view->EnterMapAt(world, cellar, 17, 29, 0);
    rig.SettleView();
    ASSERT_EQ(view->section, cellar);

    player.mana = static_cast<u16>(player.GetMaxMana());
    ASSERT_TRUE(rig.CastFromBook(*recall));
    ASSERT_EQ(rig.TickUntilDialog(), &dialog);
    EXPECT_EQ(dialog.markMode, CMarkRecallDialog::kRecallMode);
    dialog.slots.selection = 0;
    rig.TapWidget(dialog.okButton);
    for (int i = 0; i < 200 && view->section != town; ++i) rig.Tick(30);
    rig.SettleView();
    ASSERT_EQ(view->section, town) << "back in the town";
    CMapSection* at = nullptr;
    i32 sx = 0, sy = 0;
    ASSERT_TRUE(view->window.WindowToSectionCell(view->playerX, view->playerY, at, sx, sy));
    EXPECT_EQ(sx, kept.x);
    EXPECT_EQ(sy, kept.y);
    EXPECT_EQ(view->playerX, townX);
    EXPECT_EQ(view->playerY, townY);
    EXPECT_EQ(view->facing / 90, quarter);
}

// A spell of the player's own put into a plain wand at the enchanter, for gold, with the charges
// chosen; the wand then casts it from the spell book's page of magic items, and the spell heals.
TEST(PanelsInGame, TheEnchanterPutsASpellIntoAWandThatThenCastsIt) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Player();
    const CSpell* heal = player.GetWorld()->spells->FindById("base_spellcurelightwounds");
    ASSERT_NE(heal, nullptr);
    player.LearnSpell(*heal);
    CItemInstance* wand = rig.Give("base_wand_ash");
    ASSERT_NE(wand, nullptr);
    ASSERT_EQ(wand->GetEffects(), nullptr) << "a plain wand";
    player.gold = 20000;

    CServicesScreen* services = rig.ChooseAtEnchanter(wand);
    ASSERT_NE(services, nullptr);
    CEnchantSelectDialog& selection = services->enchanting.selection;
    CEnchantDialog& enchanting = selection.enchanting;
    ASSERT_EQ(selection.modalChild, &enchanting);

    // Add: the spell entry, the healing spell tapped in its list, five charges.
    rig.TapWidget(enchanting.addButton);
    rig.Tick(30);
    CEnchantSpellEntryDialog& entry = services->enchanting.entries.spellEntry;
    ASSERT_EQ(enchanting.modalChild, &entry);
    ASSERT_GT(entry.spells.GetCount(), 0);
    int spellRow = -1;
    for (i32 i = 0; i < entry.spells.GetCount(); ++i)
        if (std::string(entry.spells.GetItem(i)->label.GetText()) == heal->GetDisplayName()) spellRow = i;
    ASSERT_GE(spellRow, 0) << "the player's spell is offered";
    rig.Tap(entry.spells.x + entry.spells.w / 2,
            entry.spells.y + (spellRow - entry.spells.topRow) * entry.spells.rowHeight +
                entry.spells.rowHeight / 2);
    rig.Tick(30);
    ASSERT_NE(entry.Entry().id, nullptr);
    EXPECT_STREQ(entry.Entry().id, "base_spellcurelightwounds");
    for (int i = 0; i < 4; ++i) rig.TapWidget(entry.chargesUp);
    EXPECT_EQ(entry.Entry().amount, 5);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_enchant_spell_entry", rig.Capture()));
    rig.TapWidget(entry.okButton);
    rig.Tick(30);
    ASSERT_EQ(enchanting.modalChild, nullptr);
    ASSERT_EQ(enchanting.Count(), 1);
    const i32 price = enchanting.Totals().price;
    EXPECT_GT(price, 0);
    EXPECT_GE(enchanting.Totals().available, 0) << "the wand holds the spell";
    rig.TapWidget(enchanting.okButton);
    rig.Tick(30);
    ASSERT_NE(wand->effects, nullptr);
    ASSERT_EQ(wand->effects->Count(), 1);
    EXPECT_STREQ(wand->effects->At(0)->id, "base_spellcurelightwounds");
    EXPECT_EQ(wand->count, 5) << "the charges chosen";
    EXPECT_EQ(player.gold, 20000u - static_cast<u32>(price));
    rig.Key(32);  // the success message's Ok gives the selection back
    rig.Tick(30);
    EXPECT_EQ(selection.modalChild, nullptr);
    rig.TapWidget(selection.closeButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    rig.SettleView();
    ASSERT_EQ(rig.Current(), view);

    // The spell book's magic items: the wand chosen, the spell key casts its spell.
    player.hp = 3;
    ASSERT_NO_FATAL_FAILURE(CastFromWand(rig, view, wand));
    rig.SettleView();
    EXPECT_GT(player.hp, 3) << "the wand's spell healed";
    EXPECT_EQ(wand->count, 4) << "one charge spent";
}

// A scroll says at what skill level it casts its spell ("Casts Feather at skill level 30"), and the
// enchanter charges by that level: the spell it casts has that strength, whatever the reader's own
// skill in the spell's school.
TEST(PanelsInGame, AScrollCastsItsSpellAtTheSkillLevelItGives) {
    for (const int ownSkill : {5, 60}) {
        SCOPED_TRACE(testing::Message() << "the player's own skill " << ownSkill);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartInTown());
        CPlayer& player = rig.Player();
        const CRuleContext& world = *player.GetWorld();
        const CSpell* feather = world.spells->FindById("base_spellfeather");
        ASSERT_NE(feather, nullptr);
        const int school = world.spells->GetSchoolSkill(feather->school);
        ASSERT_GT(school, 0);
        player.skills[school] = static_cast<u8>(ownSkill);
        const CItemType* type = rig.Type("base_scrfeather");
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->effects->At(0)->amountPerLevel, 30) << "the level the scroll's text gives";
        ASSERT_NE(rig.Give("base_scrfeather"), nullptr);
        // The book lists a kind of scroll once, as its first in the pack.
        const auto scrolls = [&] {
            std::vector<CItemInstance*> found;
            for (const auto& item : player.items)
                if (item->type == type) found.push_back(item.get());
            return found;
        };
        const size_t carried = scrolls().size();
        const int before = player.GetCarryCapacity();
        ASSERT_TRUE(rig.CastFromBook(*scrolls().front()));
        rig.SettleView();
        // Feather lightens by 20 + 20 x level / 100.
        EXPECT_EQ(player.GetCarryCapacity() - before, (20 + 20 * 30 / 100) * 100);
        EXPECT_EQ(scrolls().size(), carried - 1) << "one scroll used up";
    }
}

// The effects page's lines for the kind that is selected, as one text with the lines the box wrapped
// joined again by spaces; AsGlyphs writes an expected line as the page does, in number glyphs.
std::string EffectLines(const CPanelScreen& panel) {
    std::string text;
    for (u32 p = 0; p < panel.effects.description.GetPageCount(); ++p)
        text += panel.effects.description.pages.GetAt(p)->GetText();
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}
std::string AsGlyphs(const char* plain) {
    CStr text(plain);
    ToNumberGlyphs(text);
    return text.GetText();
}

// The vault chest's potion of strength, taken with the use key on the chest and drunk from the
// inventory: the effects page lists it with the rounds it has left, and they run down with the clock.
TEST(PanelsInGame, APotionFromTheChestShowsOnTheEffectsPageWithItsTimeLeft) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Player();
    const CItemType* strength = rig.Type("base_pstrengthsmall");
    ASSERT_NE(strength, nullptr);
    // The chest hangs on the vault's west wall.
    const CPlacement* chest = view->section->FindPlacementByName("base_gallery14");
    ASSERT_NE(chest, nullptr);
    view->facing = view->targetFacing = 90;
    view->SetPosition(chest->x + 1, chest->y);
    rig.SettleView();
    rig.Key(32);
    rig.Tick(30);
    rig.Tick(30);  // the panel takes taps from the tick after the one it opened in
    CPanelScreen& panel = *rig.Panel();
    ASSERT_EQ(rig.Current(), &panel);
    ASSERT_TRUE(panel.inventory.lists.IsShowingContainer());
    const int entry = rig.EntryOf(strength);
    ASSERT_GE(entry, 0) << "the potion lies in the chest";
    rig.TapCell(entry);
    rig.TapWidget(panel.inventory.takeButton);
    rig.TapWidget(panel.inventory.dropButton);  // over to the player's items
    ASSERT_FALSE(panel.inventory.lists.IsShowingContainer());
    ASSERT_GE(rig.EntryOf(strength), 0);
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);

    // Drunk from the view's potion button.
    const u16 before = player.attributes[1];
    const int effective = player.GetAttribute(1);
    ASSERT_TRUE(rig.DrinkFromView(strength));
    EXPECT_EQ(std::count_if(player.items.begin(), player.items.end(),
                            [&](const auto& item) { return item->type == strength; }),
              0)
        << "drunk";
    EXPECT_EQ(player.attributes[1], before) << "a lasting effect, not a new base value";
    EXPECT_EQ(player.GetAttribute(1), effective + 5);
    rig.CloseMessages();  // what the potion does is said in a message
    // The portrait takes no tap while the drink's bubbles play over it.
    for (int i = 0; i < 40 && view->panelEffect; ++i) rig.Tick(30);
    ASSERT_EQ(view->panelEffect, nullptr);

    ASSERT_TRUE(rig.OpenFromPortrait());
    rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    rig.TapWidget(panel.characterTabs[4]);
    ASSERT_EQ(panel.HostedPage(), &panel.effects);
    ASSERT_GT(panel.effects.list.GetCount(), 0) << "the potion's kind is listed";
    // The potion's 30 rounds and the one it was drunk in.
    EXPECT_NE(EffectLines(panel).find(AsGlyphs("+5 Strength, 31 rounds, (Small Strength potion)")),
              std::string::npos);
    EXPECT_TRUE(testing_support::MatchesGolden("app_panels_effects_potion", rig.Capture()));
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);

    // Seven minutes of the game's clock later the page shows what is left.
    for (int i = 0; i < 7; ++i) view->AdvanceMinute();
    ASSERT_TRUE(rig.OpenFromPortrait());
    rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    rig.TapWidget(panel.characterTabs[4]);
    ASSERT_EQ(panel.HostedPage(), &panel.effects);
    EXPECT_NE(EffectLines(panel).find(AsGlyphs("+5 Strength, 24 rounds,")), std::string::npos);
    rig.ClosePanel();

    // When the rounds are spent the effect is gone from the player and from the page.
    for (int i = 0; i < 24; ++i) view->AdvanceMinute();
    EXPECT_EQ(player.GetAttribute(1), effective);
    ASSERT_TRUE(rig.OpenFromPortrait());
    rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    rig.TapWidget(panel.characterTabs[4]);
    EXPECT_EQ(EffectLines(panel).find("Strength potion"), std::string::npos) << EffectLines(panel);
    rig.ClosePanel();
}

// The door prompt answered with Pick: the lock-picking dialog is smaller than the prompt, and what lay
// under the prompt beside the dialog is the view again, not the prompt's remains.
TEST(PanelsInGame, PickFromTheDoorPromptLeavesNothingOfThePromptBeside) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    ASSERT_NE(rig.Give("base_key_lockpickbeginner"), nullptr);
    CWorld* world = game.worlds->Current();
    CMapSection* crypt = world->FindSectionByName("base_crypt");
    ASSERT_NE(crypt, nullptr);
    view->EnterMapAt(world, crypt, 17, 27, 0);
    rig.SettleView();
    rig.Calm();
    const testing_support::Rgb565Image before = rig.Capture();
    rig.Use();
    rig.SettleView();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeDoorPrompt);
    const CButtonBar& prompt = view->messageBar;
    const CTextButton& pick = prompt.buttons[9];
    ASSERT_EQ(pick.commandId, CButtonBar::kPick);
    rig.TapWidget(pick);
    rig.Tick(30);
    ASSERT_EQ(view->screenMode, CGameScreen::kModeLockPick);
    const CForm* dialog = view->modalChild;
    ASSERT_NE(dialog, nullptr);
    const testing_support::Rgb565Image after = rig.Capture();
    // Where the prompt lay and neither the dialog nor the 3D view (whose torches may flicker) now lies,
    // the frame is what it was before the prompt.
    const auto& v = view->viewState;
    auto inside = [](i32 x, i32 y, i32 left, i32 top, i32 w, i32 h) {
        return x >= left && x < left + w && y >= top && y < top + h;
    };
    int left = 0;
    const i32 promptX = static_cast<i32>(prompt.x), promptY = static_cast<i32>(prompt.y);
    for (i32 y = promptY; y < promptY + static_cast<i32>(prompt.height); ++y)
        for (i32 x = promptX; x < promptX + static_cast<i32>(prompt.width); ++x) {
            if (inside(x, y, static_cast<i32>(dialog->x), static_cast<i32>(dialog->y), static_cast<i32>(dialog->width),
                       static_cast<i32>(dialog->height)) ||
                inside(x, y, static_cast<i32>(v.viewX), static_cast<i32>(v.viewY), static_cast<i32>(v.viewWidth),
                       static_cast<i32>(v.viewHeight)))
                continue;
            left += after.At(x, y) != before.At(x, y);
        }
    EXPECT_EQ(left, 0) << "pixels of the door prompt left beside the lock-picking dialog";
}

namespace {

// A beginner's pick given, the lock-picking skill set, the player before the crypt's locked door: the
// use key asks, Pick opens the dialog. The dialog, taking taps, the door and the pick; null when it did
// not open.
CLockPickDialog* OpenPickingAtTheCryptDoor(PanelPlayRig& rig, int skill, const CPlacement*& door,
                                           CItemInstance** pick = nullptr) {
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    CWorld* world = game.worlds->Current();
    CMapSection* crypt = world ? world->FindSectionByName("base_crypt") : nullptr;
    CItemInstance* given = rig.Give("base_key_lockpickbeginner");
    if (!given || !crypt) return nullptr;
    if (pick) *pick = given;
    game.player.skills[craft::kLockpickSkill] = static_cast<u16>(skill);
    view->EnterMapAt(world, crypt, 17, 27, 0);
    rig.SettleView();
    rig.Calm();
    door = crypt->FindPlacementByName("base_crypt_door");
    if (!door) return nullptr;
    rig.Use();
    rig.SettleView();
    if (view->screenMode != CGameScreen::kModeDoorPrompt) return nullptr;
    rig.TapWidget(view->messageBar.buttons[9]);  // "Pick"
    rig.Tick(30);
    auto* picking = dynamic_cast<CLockPickDialog*>(view->modalChild);
    if (view->screenMode != CGameScreen::kModeLockPick || !picking) return nullptr;
    rig.Tick(30);
    return picking;
}

}  // namespace

// The lock-picking dialog as the player opens it, Pick on the crypt door's prompt, closed by Escape
// as its Cancel closes it: at once, and after a failed try. The door stays locked and the view takes
// keys again.
TEST(PanelsInGame, EscapeClosesTheLockPickingDialogOpenedFromTheDoorPrompt) {
    for (const bool tryFirst : {false, true}) {
        SCOPED_TRACE(tryFirst ? "after a failed try" : "at once");
        PanelPlayRig rig;
        ASSERT_TRUE(rig.Start());
        CGameScreen* view = rig.View();
        const CPlacement* door = nullptr;
        CLockPickDialog* picking = OpenPickingAtTheCryptDoor(rig, 1, door);
        ASSERT_NE(picking, nullptr);
        const u16 lock = door->level;
        if (tryFirst) {
            rig.TapWidget(picking->pickButton);
            rig.Tick(30);
            ASSERT_EQ(view->modalChild, picking) << "the try failed and the dialog stays";
        }
        rig.window->PushKeyDown(27);
        rig.Drain();
        rig.Tick(30);
        EXPECT_EQ(view->modalChild, nullptr);
        EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);
        EXPECT_EQ(rig.Current(), view) << "Escape closed the dialog and opened nothing";
        if (!tryFirst) {
            EXPECT_EQ(door->level, lock);
        }
        EXPECT_NE(door->flags & mapobject::kClosed, 0);
    }
}

// The lock-picking dialog's Pick is its confirming button: the use key (Space, or Enter) tries the
// lock as a tap on Pick does, once a press. A sure hand opens the crypt door by the key; an unsure one
// wears the pick and keeps the dialog.
TEST(PanelsInGame, TheUseKeyTriesTheLockAsTheLockPickingDialogsPickDoes) {
    for (const u32 key : {32u, 13u}) {
        for (const bool sure : {true, false}) {
            SCOPED_TRACE(std::string(key == 32 ? "Space" : "Enter") +
                         (sure ? ", a sure hand" : ", a poor hand"));
            PanelPlayRig rig;
            ASSERT_TRUE(rig.Start());
            CGameScreen* view = rig.View();
            const CPlacement* door = nullptr;
            CItemInstance* pick = nullptr;
            CLockPickDialog* picking = OpenPickingAtTheCryptDoor(rig, sure ? 100 : 1, door, &pick);
            ASSERT_NE(picking, nullptr);
            ASSERT_NE(craft::LockDifficulty(door->level), 0);
            const u16 condition = pick->count;
            rig.window->PushKeyDown(key);
            rig.Drain();
            rig.Tick(30);
            EXPECT_LT(pick->count, condition) << "no try was made";
            if (sure) {
                EXPECT_EQ(craft::LockDifficulty(door->level), 0) << "the lock was not picked";
                EXPECT_NE(view->modalChild, picking);
            } else {
                EXPECT_NE(craft::LockDifficulty(door->level), 0);
                EXPECT_EQ(view->modalChild, picking) << "a failed try keeps the dialog";
                EXPECT_STREQ(picking->result.text.GetText(), "Failed");
            }
        }
    }
}

// What the world itself holds for the crafts, found and used as a player does, nothing given: the
// storeroom opened with the key from the vault's chest, its cupboard's mortar and herbs brewing a
// healing potion; the charged wand from the crypt's chest, a charge spent, refilled by the enchanter
// for gold; and a purchase from the smith's own stock.
TEST(PanelsInGame, TheWorldsOwnKitWandAndSmithServeANewPlayer) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Player();
    CWorld* world = rig.Game()->worlds->Current();
    constexpr i32 kWest = 90, kEast = 270;
    // What the start kit gave of the kit goes first, so that the brew can only be made of what was
    // found.
    for (const char* id : {"base_alc_mortarbeginner", "base_alc_alkieberries", "base_alc_ladyslipper"})
        while (player.CountItems(id) > 0) player.RemoveItems(id, 1);
    // A container's bag, opened with the use key from where the player stands, its items of these
    // types taken; the panel closed again.
    auto takeFrom = [&](std::initializer_list<const char*> ids) {
        rig.Use();
        rig.Tick(30);
        rig.Tick(30);  // the panel takes taps from the tick after the one it opened in
        CPanelScreen& panel = *rig.Panel();
        ASSERT_EQ(rig.Current(), &panel);
        ASSERT_TRUE(panel.inventory.lists.IsShowingContainer());
        for (const char* id : ids) {
            const int before = player.CountItems(id);
            const int entry = rig.EntryOf(rig.Type(id));
            ASSERT_GE(entry, 0) << id << " lies there";
            rig.TapCell(entry);
            rig.TapWidget(panel.inventory.takeButton);
            EXPECT_EQ(player.CountItems(id), before + 1) << id;
        }
        rig.ClosePanel();
        ASSERT_EQ(rig.Current(), view);
    };

    // The key from the vault's chest opens the storeroom; the cupboard there holds the kit.
    const CPlacement* chest = rig.Placement("base_gallery14");
    CPlacement* door = rig.Placement("base_gallery22");
    const CPlacement* cupboard = rig.Placement("base_gallery17");
    ASSERT_TRUE(chest && door && cupboard);
    rig.PlaceAt(chest->x + 1, chest->y, kWest);
    takeFrom({"base_key_gallery"});
    rig.PlaceAt(door->x - 1, door->y, kEast);
    rig.Use();
    ASSERT_TRUE(rig.TickUntilOpen(*door));
    rig.CloseMessages();
    rig.Key(38);
    rig.SettleView();
    ASSERT_EQ(view->playerX, door->x) << "into the storeroom";
    rig.PlaceAt(cupboard->x, cupboard->y + 1, testing_support::kNorth);
    takeFrom({"base_alc_mortarbeginner", "base_alc_alkieberries", "base_alc_ladyslipper"});

    // Brewed with the cupboard's mortar: its two herbs make a healing potion.
    ASSERT_TRUE(rig.OpenFromPortrait());
    CPanelScreen& panel = *rig.Panel();
    player.skills[craft::kAlchemySkill] = 100;  // no failed roll
    const int healing = player.CountItems("base_phealsmall");
    rig.TapCell(rig.EntryOf(rig.Type("base_alc_mortarbeginner")));
    rig.TapWidget(panel.inventory.useButton);
    ASSERT_EQ(panel.state.page, CPanelScreen::kAlchemy);
    CAlchemyDialog& alchemy = *panel.alchemy;
    rig.TapWidget(alchemy.slotNext[0]);
    rig.TapWidget(alchemy.slotNext[1]);
    rig.TapWidget(alchemy.slotNext[1]);
    ASSERT_FALSE(alchemy.Potions().empty()) << "the cupboard's herbs make a potion";
    rig.TapWidget(alchemy.brewButton);
    EXPECT_EQ(player.CountItems("base_phealsmall"), healing + 1);
    rig.Key(32);
    rig.Tick(30);
    rig.TapWidget(alchemy.closeButton);
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);

    // The crypt's chest holds a wand of sparks with its charges; one is spent from the spell book.
    CMapSection* crypt = world->FindSectionByName("base_crypt");
    ASSERT_NE(crypt, nullptr);
    const CPlacement* cryptChest = crypt->FindPlacementByName("base_crypt_chest");
    ASSERT_NE(cryptChest, nullptr);
    view->EnterMapAt(world, crypt, cryptChest->x, cryptChest->y + 1, 0);
    rig.SettleView();
    rig.Calm();
    rig.PlaceAt(cryptChest->x, cryptChest->y + 1, testing_support::kNorth);
    takeFrom({"base_wand_sparks"});
    CItemInstance* wand = nullptr;
    for (const auto& item : player.items)
        if (std::string(item->type->GetName()) == "base_wand_sparks") wand = item.get();
    ASSERT_NE(wand, nullptr);
    const int full = craft::WandMaximum(*wand);
    ASSERT_GT(full, 1);
    ASSERT_EQ(wand->count, full) << "found charged";
    ASSERT_NO_FATAL_FAILURE(CastFromWand(rig, view, wand));
    rig.CloseMessages();
    ASSERT_EQ(wand->count, full - 1) << "a charge spent";

    // In the town: the enchanter refills it for the price she asks.
    CMapSection* town = world->FindSectionByName("base_s0202");
    ASSERT_NE(town, nullptr);
    view->EnterMapAt(world, town, PanelPlayRig::kTownX, PanelPlayRig::kTownY, 2);
    rig.SettleView();
    player.gold = 5000;
    CServicesScreen* services = rig.ChooseAtEnchanter(wand);
    ASSERT_NE(services, nullptr);
    CEnchantSelectDialog& selection = services->enchanting.selection;
    CRechargeDialog& recharge = selection.recharge;
    ASSERT_EQ(selection.modalChild, &recharge);
    const i32 price = recharge.Price();
    rig.TapWidget(recharge.rechargeButton);
    EXPECT_EQ(wand->count, full);
    EXPECT_EQ(player.gold, 5000u - static_cast<u32>(price));
    rig.Key(32);
    rig.Tick(30);
    rig.TapWidget(selection.closeButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    rig.SettleView();
    ASSERT_EQ(rig.Current(), view);

    // The smith sells from his own stock.
    services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Corwen"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->trade.GetEntries().empty()) << "the smith has something to sell";
    shop->trade.Select(0);
    CItemInstance* item = shop->trade.GetSelectedEntry()->item;
    const u32 cost = shop->trade.GetSelectedEntry()->price;
    const u32 gold = player.gold;
    rig.TapWidget(shop->buyButton);
    EXPECT_TRUE(rig.Carries(item));
    EXPECT_EQ(player.gold, gold - cost);
    rig.TapWidget(shop->leaveButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), view);
}

// One game played through, as a new player spends a first evening: the lockpick and the potion from
// the cellar's chest; a healing potion brewed from the cellars' herbs; the crypt's door, which has no
// key, picked open; in the town a weapon and a helm bought, worn (the paper doll and the first-person
// hands take them), the weapon worn down and mended at the smith, a skill trained, after a level the
// points spent on the sheet, and a look at the journal and the spell book.
TEST(PanelsInGame, AFirstEveningInOneSitting) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    CGameScreen* view = rig.View();
    CPlayer& player = rig.Player();
    CWorld* world = rig.Game()->worlds->Current();
    ASSERT_NE(world, nullptr);
    rig.Calm();

    // The vault's chest: its lockpick and its potion.
    const CPlacement* chest = view->section->FindPlacementByName("base_gallery14");
    ASSERT_NE(chest, nullptr);
    view->facing = view->targetFacing = 90;
    view->SetPosition(chest->x + 1, chest->y);
    rig.SettleView();
    rig.Key(32);
    rig.Tick(30);
    rig.Tick(30);  // the panel takes taps from the tick after the one it opened in
    CPanelScreen& panel = *rig.Panel();
    ASSERT_EQ(rig.Current(), &panel);
    const int picks = player.CountItems("base_key_lockpickbeginner");
    for (const char* id : {"base_key_lockpickbeginner", "base_pstrengthsmall"}) {
        const int entry = rig.EntryOf(rig.Type(id));
        ASSERT_GE(entry, 0) << id;
        rig.TapCell(entry);
        rig.TapWidget(panel.inventory.takeButton);
    }
    EXPECT_EQ(player.CountItems("base_key_lockpickbeginner"), picks + 1);
    EXPECT_EQ(player.CountItems("base_pstrengthsmall"), 1);
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);

    // Herbs of the cellars: the flower picked with the use key, the lady slipper taken from the
    // storeroom's cupboard. What the start kit gave of them goes first, so that the brew below can
    // only be made of what was found.
    for (const char* id : {"base_alc_alkieberries", "base_alc_ladyslipper"})
        while (player.CountItems(id) > 0) player.RemoveItems(id, 1);
    // The mortar is an alchemist's kit (this new character's class starts without one).
    if (player.CountItems("base_alc_mortarbeginner") == 0) {
        ASSERT_NE(rig.Give("base_alc_mortarbeginner"), nullptr);
    }
    const CPlacement* flower = view->section->FindPlacementByName("base_gallery13");
    const CPlacement* herbBag = view->section->FindPlacementByName("base_gallery17");
    ASSERT_TRUE(flower && herbBag);
    view->facing = view->targetFacing = 0;
    view->SetPosition(flower->x, flower->y + 1);
    rig.SettleView();
    rig.Key(32);
    rig.CloseMessages();  // "You have found Alkie berries."
    EXPECT_EQ(player.CountItems("base_alc_alkieberries"), 1);
    view->facing = view->targetFacing = 0;
    view->SetPosition(herbBag->x, herbBag->y + 1);
    rig.SettleView();
    rig.Key(32);
    rig.Tick(30);
    rig.Tick(30);
    ASSERT_EQ(rig.Current(), &panel);
    ASSERT_TRUE(panel.inventory.lists.IsShowingContainer());
    const int slipper = rig.EntryOf(rig.Type("base_alc_ladyslipper"));
    ASSERT_GE(slipper, 0);
    rig.TapCell(slipper);
    rig.TapWidget(panel.inventory.takeButton);
    EXPECT_EQ(player.CountItems("base_alc_ladyslipper"), 1);

    // Brewed with the mortar: the two restoring herbs make a healing potion.
    rig.TapWidget(panel.inventory.dropButton);  // over to the player's items
    player.skills[craft::kAlchemySkill] = 100;
    const int healing = player.CountItems("base_phealsmall");
    rig.TapCell(rig.EntryOf(rig.Type("base_alc_mortarbeginner")));
    rig.TapWidget(panel.inventory.useButton);
    ASSERT_EQ(panel.state.page, CPanelScreen::kAlchemy);
    CAlchemyDialog& alchemy = *panel.alchemy;
    rig.TapWidget(alchemy.slotNext[0]);
    rig.TapWidget(alchemy.slotNext[1]);
    rig.TapWidget(alchemy.slotNext[1]);
    ASSERT_FALSE(alchemy.Potions().empty()) << "the found herbs make a potion";
    rig.TapWidget(alchemy.brewButton);
    EXPECT_EQ(player.CountItems("base_phealsmall"), healing + 1);
    EXPECT_EQ(player.CountItems("base_alc_alkieberries") + player.CountItems("base_alc_ladyslipper"), 0);
    rig.Key(32);
    rig.Tick(30);
    rig.TapWidget(alchemy.closeButton);
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);

    // Down in the crypt, before its locked door: the use key asks, Pick opens the lock-picking dialog,
    // and a sure hand opens the door.
    CMapSection* crypt = world->FindSectionByName("base_crypt");
    ASSERT_NE(crypt, nullptr);
    view->EnterMapAt(world, crypt, 17, 27, 0);
    rig.SettleView();
    rig.Calm();
    ASSERT_EQ(view->section, crypt);
    const CPlacement* door = crypt->FindPlacementByName("base_crypt_door");
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->flags & mapobject::kClosed, 0);
    player.skills[craft::kLockpickSkill] = 100;
    rig.Key(32);
    rig.SettleView();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeDoorPrompt);
    view->OnCommand(CMapInteractions::kPick);
    rig.Tick(30);
    ASSERT_EQ(view->screenMode, CGameScreen::kModeLockPick);
    auto* picking = dynamic_cast<CLockPickDialog*>(view->modalChild);
    ASSERT_NE(picking, nullptr);
    rig.Tick(30);
    rig.TapWidget(picking->pickButton);
    EXPECT_EQ(door->level & 0x3C0u, 0u) << "unlocked";
    EXPECT_EQ(view->modalChild == picking, false);
    rig.CloseMessages();  // "You have successfully picked the lock."
    // Unlocked, the door opens to the use key like any other.
    rig.Key(32);
    for (int i = 0; i < 200 && (door->flags & (mapobject::kOpening | mapobject::kClosed)); ++i) rig.Tick(30);
    EXPECT_EQ(door->flags & (mapobject::kOpening | mapobject::kClosed), 0) << "the door stands open";
    rig.CloseMessages();
    rig.Key(38);
    rig.SettleView();
    EXPECT_EQ(view->playerY, 26) << "through the picked door";

    // The town: a weapon and a piece of armour from the merchant, each for the price the shop shows.
    CMapSection* town = world->FindSectionByName("base_s0202");
    ASSERT_NE(town, nullptr);
    view->EnterMapAt(world, town, PanelPlayRig::kTownX, PanelPlayRig::kTownY, 2);
    rig.SettleView();
    player.gold = 5000;
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    constexpr int kEquipWeapon = 5, kEquipSecond = 6;  // the right hand and the left
    // The first stock entry held in the weapon hand, then the first piece of armour worn elsewhere.
    auto wanted = [&](const CItemType* t, int want) {
        const int slot = t ? CPlayer::SlotFor(*t, false) : 0;
        if (want == 0) return slot == kEquipWeapon;
        return t && t->itemClass >= 2 && t->itemClass <= 3 && slot > 0 && slot != kEquipWeapon &&
               slot != kEquipSecond;
    };
    CItemInstance* bought[2] = {};
    for (int want = 0; want < 2; ++want) {
        int row = -1;
        const auto& stock = shop->trade.GetEntries();
        for (size_t i = 0; i < stock.size() && row < 0; ++i)
            if (wanted(stock[i].item ? stock[i].item->type : nullptr, want)) row = static_cast<int>(i);
        ASSERT_GE(row, 0) << (want == 0 ? "a weapon in stock" : "armour in stock");
        shop->trade.Select(row);
        const u32 price = shop->trade.GetSelectedEntry()->price;
        CItemInstance* item = shop->trade.GetSelectedEntry()->item;
        const u32 gold = player.gold;
        rig.TapWidget(shop->buyButton);
        EXPECT_TRUE(rig.Carries(item));
        EXPECT_EQ(player.gold, gold - price);
        bought[want] = item;
    }
    rig.TapWidget(shop->leaveButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    rig.SettleView();
    ASSERT_EQ(rig.Current(), view);

    // Worn from the inventory: the paper doll's places hold them, and the hands in the view change.
    const u16 handBefore = view->viewState.overlayB;
    ASSERT_TRUE(rig.OpenFromPortrait());
    for (CItemInstance* item : bought) {
        rig.TapCell(rig.EntryOf(item->type), true);
        EXPECT_EQ(player.equipment[CPlayer::SlotFor(*item->type, false)], item);
    }
    rig.ClosePanel();
    ASSERT_EQ(rig.Current(), view);
    rig.Tick(30);
    EXPECT_NE(view->viewState.overlayB, handBefore) << "the weapon hand shows the weapon";

    // The weapon worn down, mended at the smith for the price he names. Thrown weapons count their
    // number, not a condition: when the stock had only those, a carried blade stands in.
    CItemInstance* weapon = bought[0];
    if (!IsRepairable(*weapon->type))
        for (const auto& carried : player.items)
            if (carried->type->IsWeapon() && IsRepairable(*carried->type)) {
                weapon = carried.get();
                break;
            }
    ASSERT_TRUE(IsRepairable(*weapon->type));
    weapon->count = static_cast<u16>(weapon->type->maxCondition / 4);
    services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Corwen"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesRepair));
    CSmithRepairDialog& repair = services->repairDialog;
    ASSERT_EQ(services->modalChild, &repair);
    int row = -1;
    for (size_t i = 0; i < repair.items.size(); ++i)
        if (repair.items[i] == weapon) row = static_cast<int>(i);
    ASSERT_GE(row, 0) << "a worn weapon, even one in hand, is offered";
    repair.list.selection = row;
    u32 gold = player.gold;
    const u32 repairPrice = repair.PriceOf(*weapon);
    rig.TapWidget(repair.actionButton);
    EXPECT_EQ(weapon->count, weapon->type->maxCondition);
    EXPECT_EQ(player.gold, gold - repairPrice);
    rig.TapWidget(repair.cancelButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    rig.SettleView();

    // A skill trained.
    services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Aldo"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesTraining));
    CTrainingDialog& training = services->trainingDialog;
    ASSERT_EQ(services->modalChild, &training);
    const u32 skill = training.skill;
    ASSERT_TRUE(skill >= 1 && skill <= 20);
    const u16 skillBefore = player.skills[skill];
    gold = player.gold;
    const u32 trainPrice = training.price;
    rig.TapWidget(training.trainButton);
    EXPECT_EQ(player.skills[skill], skillBefore + 1);
    EXPECT_EQ(player.gold, gold - trainPrice);
    rig.TapWidget(training.cancelButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    rig.SettleView();
    ASSERT_EQ(rig.Current(), view);

    // A level: the sheet offers its point, which raises an attribute there and then.
    player.AddXp(static_cast<i32>(player.GetXpForNextLevel() - player.xp), true);
    rig.CloseMessages();
    ASSERT_GT(player.attributePoints, 0);
    ASSERT_TRUE(rig.OpenFromPortrait());
    rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    ASSERT_TRUE(panel.sheet.raiseButtons[0].IsShown());
    const u16 strength = player.attributes[1];
    rig.TapWidget(panel.sheet.raiseButtons[0]);
    EXPECT_EQ(player.attributes[1], strength + 1);
    // The journal and the spell book are a tab away, and the view comes back as it was.
    rig.TapWidget(panel.tabs[CPanelScreen::kQuests]);
    EXPECT_EQ(panel.HostedPage(), &panel.quests);
    rig.TapWidget(panel.tabs[CPanelScreen::kSpells]);
    EXPECT_EQ(panel.HostedPage(), &panel.spells);
    rig.ClosePanel();
    EXPECT_EQ(rig.Current(), view);
    EXPECT_EQ(view->section, town);
}

}  // namespace

// The character page's rename keeps the rule of character creation: a hero needs a name. A name
// deleted (or spaces only) and confirmed leaves the name as it was, on the page and in the game.
TEST(PanelsInGame, ABlankNameFromTheCharacterPageKeepsTheOldName) {
    for (const char* blank : {"", "   "}) {
        SCOPED_TRACE(std::string("typed \"") + blank + "\"");
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        rig.Player().name = "Arin";
        const std::string before = "Arin";
        ASSERT_TRUE(rig.OpenFromPortrait());
        CPanelScreen& panel = *rig.Panel();
        rig.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
        rig.TapWidget(panel.renameButton);
        rig.Tick(30);
        ASSERT_EQ(panel.modalChild, panel.nameDialog.get());
        for (size_t i = 0; i < before.size(); ++i) rig.Key(plat::vk::Back);
        for (const char* c = blank; *c; ++c) rig.Key(plat::vk::Space);
        ASSERT_STREQ(panel.nameDialog->GetText(), blank);
        rig.Key(13);  // Enter presses OK
        rig.Tick(30);
        EXPECT_EQ(panel.modalChild, nullptr);
        EXPECT_EQ(rig.Player().name.GetText(), before);
        EXPECT_EQ(panel.nameLabel.text.GetText(), before);
    }
}

// The repair dialog opened from a hammer shows it; opened when no hammer is left usable (after a new
// game, whose worlds freed the pictures of the last), it shows none, and no picture of before.
TEST(PanelsInGame, TheRepairDialogShowsNoHammerOnceNoneIsUsable) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    auto openRepair = [&rig](CItemInstance* hammer) -> CRepairDialog* {
        if (!hammer || !rig.OpenFromPortrait()) return nullptr;
        const int entry = rig.EntryOf(hammer->type);
        if (entry < 0) return nullptr;
        rig.TapCell(entry);
        rig.TapCell(entry);
        rig.Tick(30);
        return rig.Panel()->state.page == CPanelScreen::kRepair ? rig.Panel()->repair.get() : nullptr;
    };
    CItemInstance* hammer = rig.Give("base_repair_hammerapprentice");
    CRepairDialog* repair = openRepair(hammer);
    ASSERT_NE(repair, nullptr);
    EXPECT_NE(repair->hammerSlot.picture, nullptr);
    rig.Panel()->OnCommand(26);
    rig.ClosePanel();

    ASSERT_TRUE(rig.EnterNewGame());
    CItemInstance* broken = rig.Give("base_repair_hammerapprentice");
    ASSERT_NE(broken, nullptr);
    broken->count = 0;
    repair = openRepair(broken);
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->hammerSlot.picture, nullptr);
    EXPECT_STREQ(repair->hammerText.title.GetText(), "");
}

// A new character's two hammers (the kit's), at a new character's repair skill: each lasts several
// tries at the worn armour before it wears out and the dialog goes on to the next.
TEST(PanelsInGame, ANewCharactersHammerLastsSeveralTries) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Player();
    ASSERT_LT(player.skills[14], 40) << "a new character's repair skill";
    ASSERT_NE(rig.Give("base_repair_hammerapprentice"), nullptr);
    ASSERT_NE(rig.Give("base_repair_hammerapprentice"), nullptr);
    CItemInstance* armour = rig.Give("base_mail_frayedleather");
    ASSERT_NE(armour, nullptr);
    armour->count = 1;  // worn through: no try mends it whole
    ASSERT_TRUE(rig.OpenFromPortrait());
    const int entry = rig.EntryOf(rig.Type("base_repair_hammerapprentice"));
    ASSERT_GE(entry, 0);
    rig.TapCell(entry);
    rig.TapCell(entry);
    rig.Tick(30);
    ASSERT_EQ(rig.Panel()->state.page, CPanelScreen::kRepair);
    CRepairDialog& repair = *rig.Panel()->repair;
    ASSERT_EQ(repair.hammers.size(), 2u);
    int row = -1;
    for (size_t i = 0; i < repair.items.size(); ++i)
        if (repair.items[i] == armour) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    repair.list.selection = row;
    int tries = 0;
    while (repair.hammers.size() == 2 && tries < 50) {
        rig.TapWidget(repair.actionButton);
        ++tries;
    }
    EXPECT_GE(tries, 4) << "tries the first hammer lasted";
}

// In a fight (a skeleton striking at the player) the pack still opens, but nothing is brewed, mended
// or read there, and nothing but weapons and shields is put on: each says why.
TEST(PanelsInGame, InAFightNothingIsBrewedMendedReadOrWorn) {
    struct Case {
        const char* item;
        bool corner;  // the equip corner, or a double tap
        const char* says;
    } cases[] = {
        {"base_alc_mortarbeginner", false, "You cannot mix potions when there might be immediate threat."},
        {"base_repair_hammerapprentice", false, "You cannot repair items when there might be immediate threat."},
        {"base_race_derth_book", false, "You cannot read letters when there might be immediate threat."},
        {"base_boots_fur", true,
         "You cannot equip or remove anything (except weapons and shields) when there might be immediate threat."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        CGameScreen* view = rig.View();
        view->facing = view->targetFacing = 0;
        view->SetPosition(22, 22);
        ASSERT_NE(rig.OnlyHostileAt("base_skeleton_warrior", 22, 21), nullptr);
        rig.Player().hp = 1000;
        for (int i = 0; i < 100 && view->surroundings.fightCountdown == 0; ++i) rig.Tick(30);
        ASSERT_NE(view->surroundings.fightCountdown, 0u) << "no fight began";
        CItemInstance* item = rig.Give(c.item);
        ASSERT_NE(item, nullptr);
        // The skeleton's blows keep the view busy; the key is given again until the pack opens.
        for (int i = 0; i < 60 && rig.Current() != rig.Panel(); ++i) {
            if (i % 10 == 0) rig.Key('I');
            rig.Tick(30);
        }
        ASSERT_EQ(rig.Current(), rig.Panel());
        rig.Tick(30);
        // The eye button: the paper doll beside the pack.
        rig.TapWidget(rig.Panel()->inventory.detailOff);
        rig.Tick(30);
        const int entry = rig.EntryOf(item->type);
        ASSERT_GE(entry, 0);
        if (c.corner) {
            rig.TapCell(entry, true);
        } else {
            rig.TapCell(entry);
            rig.TapCell(entry);
        }
        CPanelScreen& panel = *rig.Panel();
        EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
        EXPECT_EQ(panel.modalChild, nullptr);
        EXPECT_EQ(testing_support::ShownText(panel.inventory.description), c.says);
        for (int slot = 1; slot <= kEquipmentSlotCount; ++slot) EXPECT_NE(rig.Player().equipment[slot], item);
        // Beside the paper doll, where an item's description keeps to its first page, the page
        // buttons still turn a longer reason's pages: the player reads it to its end.
        EXPECT_EQ(panel.state.detailMode, 0u) << "the paper doll shows";
        CInventoryPage& inventory = panel.inventory;
        for (u32 page = 1; page < inventory.description.GetPageCount(); ++page) {
            ASSERT_TRUE(inventory.textDown.IsShown()) << "page " << page + 1 << " cannot be reached";
            rig.TapWidget(inventory.textDown);
            rig.Tick(30);
            EXPECT_EQ(inventory.description.currentPage, page);
        }
    }
}

// The smith's gold figure after a repair that shortens it (two digits to one) is drawn as a dialog
// opened with that gold draws it: nothing of the figure before shows through the one after.
TEST(PanelsInGame, TheSmithsGoldAfterARepairIsDrawnAsOnOpening) {
    const auto goldShown = [](bool repairFirst) {
        PanelPlayRig rig;
        EXPECT_TRUE(rig.StartNewGame());
        CPlayer& player = rig.Player();
        CItemInstance* worn = nullptr;
        for (const auto& carried : player.items)
            if (!worn && IsRepairable(*carried->type) && carried->type->maxCondition >= 8)
                worn = carried.get();
        EXPECT_NE(worn, nullptr) << "the kit holds something to mend";
        if (!worn) return testing_support::Rgb565Image{};
        worn->count = static_cast<u16>(worn->type->maxCondition / 4);
        player.gold = 9;
        auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Corwen"));
        EXPECT_NE(services, nullptr);
        if (!services) return testing_support::Rgb565Image{};
        CSmithRepairDialog& repair = services->repairDialog;
        if (repairFirst) {
            // The smith's price is known once he has named it: the dialog is opened a first time.
            EXPECT_TRUE(rig.TapService(*services, kServicesRepair));
            player.gold = 9 + repair.PriceOf(*worn);
            rig.TapWidget(repair.cancelButton);
            rig.Tick(30);
        }
        EXPECT_TRUE(rig.TapService(*services, kServicesRepair));
        rig.Tick(30);
        rig.Tick(30);
        if (repairFirst) {
            EXPECT_GE(player.gold, 10u) << "two digits before the repair";
            for (size_t i = 0; i < repair.items.size(); ++i)
                if (repair.items[i] == worn) repair.list.selection = static_cast<i32>(i);
            rig.TapWidget(repair.actionButton);
            rig.Tick(30);
            EXPECT_EQ(worn->count, worn->type->maxCondition) << "repaired";
        }
        EXPECT_EQ(player.gold, 9u);
        return testing_support::Crop(rig.Capture(), repair.goldBack.x, repair.goldBack.y, repair.goldBack.w,
                                     repair.goldBack.h);
    };
    const testing_support::Rgb565Image opened = goldShown(false), repaired = goldShown(true);
    ASSERT_FALSE(opened.pixels.empty());
    EXPECT_TRUE(repaired.pixels == opened.pixels)
        << "the gold after the repair is drawn over the gold before";
}

// The book reader closes by Escape and Enter as by Space, its close button's own key: back to the
// inventory it was opened from, which stays open.
TEST(PanelsInGame, TheBookReaderClosesByEscapeAndEnterAsBySpace) {
    for (const u32 key : {32u, 27u, 13u}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        PanelPlayRig rig;
        ASSERT_TRUE(rig.StartInTown());
        CItemInstance* spellbook = rig.Give("base_spbookfeather");
        ASSERT_NE(spellbook, nullptr);
        ASSERT_TRUE(rig.OpenFromPortrait());
        CPanelScreen& panel = *rig.Panel();
        rig.TapCell(rig.EntryOf(spellbook->type));
        rig.TapWidget(panel.inventory.useButton);
        ASSERT_EQ(panel.state.page, CPanelScreen::kReader);
        rig.Key(32);  // the notice's Ok
        rig.Tick(30);
        ASSERT_EQ(panel.state.page, CPanelScreen::kReader);
        rig.Key(key);
        rig.Tick(30);
        EXPECT_EQ(panel.state.page, CPanelScreen::kInventory);
        EXPECT_EQ(panel.modalChild, nullptr);
        EXPECT_EQ(rig.Current(), &panel) << "the key closed only the reader";
    }
}
