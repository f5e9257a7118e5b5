// Screens that draw only what changed must leave the frame as a whole redraw would, and a dialog that
// closes must give back the screen as it was: nothing of a pressed button, an earlier choice or a
// closed follow-up dialog may stay behind, and every widget lies inside the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "screens/frontend/CreatePlayerScreen.h"
#include "screens/npc/CardGameScreen.h"
#include "screens/npc/EnchantDialog.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/EnchantTypeEntryDialog.h"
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

// The data of an enchantment, the skills of a new entry's fortify skill, paged on and back: each page
// shows its own rows alone, not over those of the page before (the types of the entry page in the
// enchanting walk).
TEST(CleanScreens, AnEnchantmentsDataPagesOnCleanly) {
    ScreenWalk walk("clean paging");
    ASSERT_TRUE(walk.StartInTown());
    walk.Calm();
    CServicesScreen* services = walk.ChooseAtEnchanter(walk.Give("base_weap_longsword"));
    ASSERT_NE(services, nullptr);
    CEnchantDialog& enchanting = services->enchanting.selection.enchanting;
    CEnchantTypeEntryDialog& byType = services->enchanting.entries.typeEntry;
    walk.TapWidget(enchanting.addButton);
    ASSERT_EQ(enchanting.modalChild, &byType);
    ASSERT_TRUE(byType.data.IsShown() && byType.data.GetCount() > byType.data.visibleRows);
    walk.TapWidget(byType.dataDown);
    walk.Probe("the skills' second page");
    walk.TapWidget(byType.dataUp);
    walk.Probe("the skills' first page again");
    EXPECT_EQ(walk.Found(Check::kStalePixels), Found{});
}

// A button that opens a dialog is drawn released under it, and nothing of its pressed look stays
// beside it (the creation screen's "Rename" left "me" beside itself).
TEST(CleanScreens, AButtonThatOpensADialogIsDrawnReleasedUnderIt) {
    struct Case {
        const char* what;
        const char* npc;  // the NPC whose service opens the dialog, or null for character creation
        u32 command;      // the service, or the creation screen's button
    } cases[] = {
        {"Rename", nullptr, CCreatePlayerScreen::kRename},
        {"Change (the race)", nullptr, CCreatePlayerScreen::kChangeRace},
        {"Select (a class)", nullptr, CCreatePlayerScreen::kSelectClass},
        {"the trainer's Training", "Aldo", kServicesTraining},
        {"the smith's Repair", "Corwen", kServicesRepair},
        {"the innkeeper's Sleep", "Maren", kServicesSleep},
        {"the card player's Cards", "Fenn", kServicesCards},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenWalk walk("clean buttons");
        ASSERT_TRUE(walk.StartInTown());
        if (c.npc) {
            auto* services = dynamic_cast<CServicesScreen*>(walk.TalkTo(c.npc));
            ASSERT_NE(services, nullptr);
            walk.Tick(30);
            walk.Dialog(c.what, [&] { TapService(walk, *services, c.command); },
                        [&] {
                            switch (c.command) {
                            case kServicesTraining: walk.TapWidget(services->trainingDialog.cancelButton); break;
                            case kServicesRepair: walk.TapWidget(services->repairDialog.cancelButton); break;
                            case kServicesSleep: walk.Answer(CButtonBar::kNo); break;
                            default: walk.TapWidget(services->betDialog.cancelButton); break;
                            }
                        });
        } else {
            walk.Game()->SwitchScreen(kScreenCreatePlayer);
            auto* creation = dynamic_cast<CCreatePlayerScreen*>(walk.Current());
            ASSERT_NE(creation, nullptr);
            CBitmapButton* button = &creation->selectClassButton;
            CBitmapButton* cancel = &creation->classDialog.cancelButton;
            if (c.command == CCreatePlayerScreen::kRename) {
                button = &creation->renameButton;
                cancel = &creation->textDialog.cancelButton;
            } else if (c.command == CCreatePlayerScreen::kChangeRace) {
                button = &creation->changeRaceButton;
                cancel = &creation->raceDialog.cancelButton;
            }
            walk.Dialog(c.what, [&] { walk.Tick(30); walk.TapWidget(*button); },
                        [&] { walk.Tick(30); walk.TapWidget(*cancel); });
        }
        EXPECT_EQ(walk.Found(Check::kStalePixels), Found{});
    }
}

// The card game's "Give up" is drawn released under its question.
TEST(CleanScreens, TheCardGamesGiveUpButtonIsDrawnReleasedUnderItsQuestion) {
    ScreenWalk walk("clean cards");
    walk.env.clock.SetTime(1700000000);
    ASSERT_TRUE(walk.StartNewGame());
    ASSERT_TRUE(walk.View()->ChangeMap("base_inn_arrive", 0));
    walk.SettleView();
    walk.PlaceAt(9, 10, testing_support::kSouth);
    walk.Use();
    ASSERT_TRUE(walk.TickUntilScreen(kScreenServices, 300));
    auto* services = static_cast<CServicesScreen*>(walk.Current());
    TapService(walk, *services, kServicesCards);
    walk.TapWidget(services->betDialog.okButton);
    auto* board = dynamic_cast<CCardGameScreen*>(walk.Current());
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 2000 && board->Match()->IsBusy(); ++i) walk.Tick(30);
    walk.Dialog(
        "the give-up question", [&] { walk.TapWidget(board->giveUpButton); },
        [&] { walk.Answer(CCardGameScreen::kGiveUpNo); });
    EXPECT_EQ(walk.Found(Check::kStalePixels), Found{});
}

// The talk's "Continue" stands inside the window, at the foot of the speech.
TEST(CleanScreens, TheTalksContinueButtonLiesInsideTheWindow) {
    ScreenWalk walk("clean talk");
    ASSERT_TRUE(walk.StartInTown());
    auto* talk = dynamic_cast<CTalkScreen*>(walk.TalkTo("Tamsin"));
    ASSERT_NE(talk, nullptr);
    // A line's script that says more than the speech shows at once.
    std::string text;
    for (int i = 0; i < 30; ++i) text += "The wolves came down from the ridge again. ";
    ShowGameMessage(*walk.Game()->GetScriptContext(), text.c_str(), 0);
    for (const auto& link : talk->links)
        if (link->IsShown() && std::string(link->text.GetText()) == "News") {
            walk.Tick(30);
            walk.TapWidget(*link);
            break;
        }
    ASSERT_TRUE(talk->continueButton.IsShown());
    walk.Probe("Continue");
    EXPECT_EQ(walk.Found(Check::kOutsideWindow), Found{});
    const CWidget& speech = talk->speechView;
    EXPECT_GE(talk->continueButton.y, speech.y + speech.h) << "below the speech, not over its last line";
}

}  // namespace
