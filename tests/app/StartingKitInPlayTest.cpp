// Every class the creation screen offers starts able to fight with what its kit gives: a weapon in
// the hand, the quiver worn where the hand holds a bow, and a strike at the first creature in front
// that is carried out rather than refused.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "data/CharacterTables.h"
#include "data/ItemType.h"
#include "display/Video.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/panels/PanelScreen.h"
#include "tests/app/PlayRig.h"
#include "tests/support/Png.h"
#include "ui/ItemList.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetHelpers.h"
#include "world/CombatActions.h"
#include "world/Fight.h"
#include "world/GameScreen.h"
#include "world/Player.h"

namespace {

using testing_support::PlayRig;

constexpr u32 kStrikeKey = 13;  // Enter: "Strike"

TEST(StartingKitInPlay, EveryClassOfTheCreationScreenStrikesWithItsKit) {
    // The classes of the creation screen's class dialog, and the skills the screen opens with.
    std::vector<std::pair<std::string, std::vector<u32>>> classes;
    {
        PlayRig probe;
        ASSERT_TRUE(probe.StartOnBuiltDatabase());
        auto* creation = dynamic_cast<CCreatePlayerScreen*>(probe.Game()->GetScreen(kScreenCreatePlayer));
        ASSERT_NE(creation, nullptr);
        creation->Enter(0, 0, 0, 0);  // as the intro's end enters it: its own choice of skills
        classes.push_back({"the screen's own choice", {creation->skills, creation->skills + 6}});
        const CCharacterClassTable& table = creation->classDialog.classes;
        for (const CCharacterClass& c : table.entries)
            if (c.displayName && *c.displayName) classes.push_back({c.displayName, {c.skills, c.skills + 6}});
    }
    ASSERT_GE(classes.size(), 7u);
    // A class of the player's own skills that shoots and neither blocks nor fights with two weapons:
    // its kit holds the bow as its weapon and the small shield.
    classes.push_back({"a bowman's own skills", {kSkillAccuracy, 19, 10, kSkillHealMagic, kSkillLightArmor, 16}});
    for (const auto& [name, skills] : classes) {
        SCOPED_TRACE(name);
        PlayRig rig;
        ASSERT_TRUE(rig.StartOnBuiltDatabase());
        rig.Key(27);
        auto* creation = dynamic_cast<CCreatePlayerScreen*>(rig.Game()->GetScreen(kScreenCreatePlayer));
        ASSERT_NE(creation, nullptr);
        for (int i = 0; i < 6; ++i) creation->skills[i] = skills[static_cast<size_t>(i)];
        ASSERT_TRUE(rig.EnterNewGame());
        CPlayer& player = rig.Game()->GetPlayer();

        const CItemInstance* weapon = player.equipment[5];
        ASSERT_NE(weapon, nullptr) << "a weapon in the hand";
        ASSERT_TRUE(weapon->type && weapon->type->IsWeapon()) << weapon->type->GetName();
        const bool bow = weapon->type->subclass == 9 || weapon->type->subclass == 10;
        if (bow) {
            const CItemInstance* quiver = player.equipment[12];
            ASSERT_NE(quiver, nullptr) << "the bow's quiver is worn";
            EXPECT_EQ(quiver->type->subclass, 11) << quiver->type->GetName();
            EXPECT_GT(quiver->count, 0) << "the quiver holds arrows";
            // Both hands hold the bow: a shield given with the kit stays in the pack.
            EXPECT_EQ(player.equipment[6], nullptr) << player.equipment[6]->type->GetName() << " beside the bow";
        }

        // A rat in the cell ahead, and the strike key.
        CGameScreen* view = rig.View();
        rig.PlaceAt(17, 17, testing_support::kNorth);
        ASSERT_NE(rig.OnlyHostileAt("base_rat_small", 17, 16), nullptr);
        rig.SettleView();
        const size_t queued = view->events.size();
        rig.Key(kStrikeKey);
        bool struck = false, flew = false;
        for (int i = 0; i < 40 && !(struck && (flew || !bow)); ++i) {
            struck = struck || view->Fight()->actions.HasKind(kActionBlow);
            flew = flew || view->Fight()->actions.HasKind(kActionMissile);
            rig.Tick(30);
        }
        EXPECT_TRUE(struck) << "the strike is carried out";
        if (bow) {
            EXPECT_TRUE(flew) << "the arrow flies";
        }
        for (size_t i = queued; i < view->events.size(); ++i)
            EXPECT_EQ(std::string(view->events[i]->text.GetText()).find("You need"), std::string::npos)
                << view->events[i]->text.GetText();
    }
}

// A new character of each race finds its first night's food, its drink and its potions in the pack,
// and tells them apart by sight: items of different kinds (food, drink, a potion) never share one
// picture in the inventory's grid.
TEST(StartingKitInPlay, EachRacesFoodDrinkAndPotionsLookApartInThePack) {
    for (u32 race = 1; race <= 5; ++race) {
        SCOPED_TRACE("race " + std::to_string(race));
        PlayRig rig;
        ASSERT_TRUE(rig.StartOnBuiltDatabase());
        rig.Key(27);
        auto* creation = dynamic_cast<CCreatePlayerScreen*>(rig.Game()->GetScreen(kScreenCreatePlayer));
        ASSERT_NE(creation, nullptr);
        creation->race = race;
        ASSERT_TRUE(rig.EnterNewGame());
        rig.Key('I');
        rig.Tick(30);
        rig.Tick(30);
        auto* panels = dynamic_cast<CPanelScreen*>(rig.Current());
        ASSERT_NE(panels, nullptr) << "the inventory opens";
        const CItemList& list = panels->inventory.list;
        // Each entry's picture as the grid draws it, over a colour no picture uses.
        CVideo& video = *rig.Game()->video;
        std::vector<std::vector<u16>> looks;
        for (int i = 0; i < list.Count(); ++i) {
            video.FillRect(0, 0, 64, 64, 0xF81F);
            DrawItemPicture(&video, list.EntryAt(i)->picture, nullptr, 0, 0);
            looks.push_back(testing_support::Crop(rig.Capture(), 0, 0, 64, 64).pixels);
        }
        for (int i = 0; i < list.Count(); ++i)
            for (int j = i + 1; j < list.Count(); ++j) {
                const CItemListEntry& a = *list.EntryAt(i);
                const CItemListEntry& b = *list.EntryAt(j);
                if (a.itemClass == b.itemClass && a.subclass == b.subclass) continue;
                EXPECT_NE(looks[static_cast<size_t>(i)], looks[static_cast<size_t>(j)])
                    << a.type->GetName() << " looks like " << b.type->GetName();
            }
    }
}

}  // namespace
