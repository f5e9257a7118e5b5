// Screens that draw only what changed must leave the frame as a whole redraw would, and a dialog that
// closes must give back the screen as it was: nothing of a pressed button, an earlier choice or a
// closed follow-up dialog may stay behind, and every widget lies inside the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/npc/CardGameScreen.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TalkScreen.h"
#include "script/ScriptContext.h"
#include "script/ScriptMessages.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

using screenwalk::Check;
using screenwalk::ScreenWalk;
using Found = std::vector<std::string>;

// The service's button of the NPC's menu, tapped.
void TapService(ScreenWalk& walk, CServicesScreen& services, u32 command) {
    for (size_t i = 0; i < services.buttons.size(); ++i)
        if (static_cast<u32>(services.buttons[i].command) == command) {
            walk.Tick(30);
            walk.TapWidget(services.menuButtons[i]);
            walk.Tick(30);
            return;
        }
    ADD_FAILURE() << "no service " << command;
}

// The choice moving from item to item in the enchanter's selection: the rows, the item's name and its
// storage are each drawn as a whole redraw draws them ("Ashgwandrd" and stacked bars otherwise).
TEST(CleanScreens, TheEnchantSelectionDrawsEachChoiceAsAfresh) {
    ScreenWalk walk("clean selection");
    ASSERT_TRUE(walk.StartInTown());
    walk.Calm();
    CItemInstance* sword = walk.Give("base_weap_longsword");
    CItemInstance* ash = walk.Give("base_wand_ash");
    CItemInstance* helm = walk.Give("base_helm_iron");
    auto* services = dynamic_cast<CServicesScreen*>(walk.TalkTo("Ysolde"));
    ASSERT_NE(services, nullptr);
    TapService(walk, *services, kServicesEnchant);
    CEnchantSelectDialog& selection = services->enchanting.selection;
    ASSERT_EQ(services->modalChild, &selection);
    for (const CItemInstance* item : {sword, ash, helm, sword}) {
        ASSERT_TRUE(walk.ChooseItem(selection, item));
        walk.Probe(std::string("the choice on ") + item->type->name);
    }
    EXPECT_EQ(walk.Found(Check::kStalePixels), Found{});
}

// Cancel on the enchanting screen gives back the selection and what lies under it as they were, at the
// enchanter and over the game view after an enchanting spell.
TEST(CleanScreens, CancelOnTheEnchantingScreenLeavesNothingOfItBehind) {
    for (bool spell : {false, true}) {
        SCOPED_TRACE(spell ? "through a spell" : "at the enchanter");
        ScreenWalk walk("clean enchanting");
        ASSERT_TRUE(walk.StartInTown());
        walk.Calm();
        CItemInstance* sword = walk.Give("base_weap_longsword");
        CForm* owner = nullptr;
        if (spell) {
            walk.View()->PostSpellEvent(18, 30);
            walk.TickUntilDialog();
            owner = walk.View();
        } else {
            auto* services = dynamic_cast<CServicesScreen*>(walk.TalkTo("Ysolde"));
            ASSERT_NE(services, nullptr);
            TapService(walk, *services, kServicesEnchant);
            owner = services;
        }
        auto* selection = dynamic_cast<CEnchantSelectDialog*>(owner->modalChild);
        ASSERT_NE(selection, nullptr);
        ASSERT_TRUE(walk.ChooseItem(*selection, sword));
        walk.Dialog(
            "the enchanting screen", [&] { walk.TapWidget(selection->useButton); },
            [&] { walk.TapWidget(selection->enchanting.cancelButton); });
        EXPECT_EQ(walk.Found(Check::kLeftBehind), Found{});
        EXPECT_EQ(walk.Found(Check::kStalePixels), Found{});
    }
}

}  // namespace
