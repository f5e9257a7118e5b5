// The walks' plan covers the game: every screen of the screen table and every dialog and page of the
// front end, the panels and the people's screens has a walk that must reach it, and the known
// findings name their issue point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Game.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "tests/support/FrameRig.h"

namespace {

using screenwalk::WalkPlan;

bool Planned(const std::string& name) {
    const auto& plan = WalkPlan();
    return std::any_of(plan.begin(), plan.end(), [&](const screenwalk::PlanItem& item) { return name == item.name; });
}

TEST(ScreenWalkPlan, EveryScreenAndDialogHasAWalkThatReachesIt) {
    testing_support::FrameRig rig;
    ASSERT_TRUE(rig.StartOnBuiltDatabase());
    int screens = 0;
    for (u32 id = 1; id <= 15; ++id) {
        if (rig.Game()->GetScreen(id) == nullptr) continue;
        ++screens;
        EXPECT_TRUE(Planned("screen " + std::to_string(id))) << screenwalk::ScreenName(id);
    }
    EXPECT_EQ(screens, 14) << "the screen table holds ids 1 to 12, 14 and 15";

    const char* forms[] = {
        // The front end.
        "CSplashScreen", "CMainMenuScreen", "CLoadSaveScreen", "CWorldsScreen", "CSettingsScreen",
        "CPagesScreen", "CCreatePlayerScreen", "CTextEntryDialog", "CRaceDialog", "CClassDialog",
        "CSkillDialog", "CFaceDialog", "CDeathScreen", "CProgressDialog",
        // The game view's dialogs and message boxes.
        "CGameScreen", "CButtonBar", "CSpellBookDialog", "CPotionDialog", "CWorldMapDialog",
        "CMarkRecallDialog", "CRealmTravelDialog", "CRestDialog", "CLockPickDialog", "CActionMenu",
        // The panel screen, its pages and dialogs.
        "CPanelScreen", "CInventoryPage", "CCharacterSheetPage", "CSkillsPage", "CBundlePage", "CEffectsPage",
        "CQuestPage", "CSpellsPage", "CBookDialog", "CAlchemyDialog", "CRepairDialog",
        // The people, their trades and crafts, and the cards.
        "CTalkScreen", "CServicesScreen", "CShopScreen", "CSmithRepairDialog", "CTrainingDialog",
        "CBetDialog", "CEnchantSelectDialog", "CEnchantDialog", "CEnchantTypeEntryDialog",
        "CEnchantSpellEntryDialog", "CRechargeDialog", "CCardGameScreen",
    };
    for (const char* form : forms) EXPECT_TRUE(Planned(form)) << form;

    for (const screenwalk::KnownFinding& known : screenwalk::KnownFindings()) {
        EXPECT_GE(known.issuePoint, 1) << known.place;
        EXPECT_NE(std::string(known.place), "") << known.what;
    }
}

}  // namespace
