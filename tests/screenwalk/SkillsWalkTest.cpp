// A skill raised as a player raises one: lessons bought from the trainer on the square until he says
// why he can teach no more, and, after a level, the skills page with its points to spend, a raise, its
// undo, and the raise that the skill's governing attribute refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/Game.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/TrainingDialog.h"
#include "screens/panels/PanelScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "ui/ButtonBar.h"

namespace {

using screenwalk::ScreenWalk;

TEST(ScreenWalk, TrainingAndSkillPoints) {
    ScreenWalk walk("training");
    ASSERT_TRUE(walk.StartAsCreated());
    CPlayer& player = walk.Player();
    auto* services = dynamic_cast<CServicesScreen*>(walk.Meet("Aldo"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(walk.Service(*services, kServicesTraining));
    CTrainingDialog& training = services->trainingDialog;
    ASSERT_EQ(services->modalChild, &training);
    walk.Look("training: the first lesson offered");
    // Lessons while he offers one: first as far as the new character's purse goes, then, with the
    // gold that the vale's errands, loot and sales bring a character (which the walk does not
    // gather: it is given), until Block stands at twice its governing attribute.
    auto lessons = [&](const char* until) {
        int taken = 0;
        for (; taken < 40 && training.trainButton.IsShown(); ++taken) {
            walk.TapWidget(training.trainButton);
            if (taken == 0) walk.Look("training: a lesson taken");
        }
        EXPECT_GT(taken, 0);
        walk.Look(std::string("training: ") + until);
    };
    lessons("the purse spent");
    walk.TapWidget(training.cancelButton);
    player.gold += 3000;
    ASSERT_TRUE(walk.Service(*services, kServicesTraining));
    lessons("as far as Dexterity allows");
    walk.TapWidget(training.cancelButton);
    walk.Leave(*services);

    // A level's points: the experience of the fights the walk does not fight (a fight is a walk of its
    // chances, not of the screens) is given, and the level's message closed.
    player.AddXp(static_cast<i32>(player.GetXpForNextLevel() - player.xp), true);
    walk.CloseMessages();
    ASSERT_GT(player.skillPoints, 0);
    ASSERT_TRUE(walk.OpenFromPortrait());
    CPanelScreen& panel = *walk.Panel();
    walk.TapWidget(panel.tabs[CPanelScreen::kCharacter]);
    walk.TapWidget(panel.characterTabs[1]);
    CSkillsPage& skills = panel.skills;
    walk.Look("skills: points to spend");
    int block = -1, raisable = -1;
    for (int i = 0; i < kPlayerSkillCount; ++i) {
        if (std::strncmp(skills.names[i].text.GetText(), "Block", 5) == 0) block = i;
        else if (raisable < 0 && skills.raiseButtons[i].IsShown()) raisable = i;
    }
    ASSERT_GE(raisable, 0);
    walk.TapWidget(skills.raiseButtons[raisable]);
    ASSERT_TRUE(skills.undo.IsShown());
    walk.Look("skills: a skill raised");
    walk.TapWidget(skills.undo);
    walk.Look("skills: the raise undone");
    // Block, trained up to twice its governing attribute, may be raised no further.
    ASSERT_GE(block, 0);
    ASSERT_TRUE(skills.raiseButtons[block].IsShown());
    walk.TapWidget(skills.raiseButtons[block]);
    ASSERT_TRUE(skills.ShowsMessage());
    walk.Look("skills: Block may not be raised");
    walk.Answer(CButtonBar::kOk);
    walk.ClosePanel();
    walk.Finish();
}

}  // namespace
