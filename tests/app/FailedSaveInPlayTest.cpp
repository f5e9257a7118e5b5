// An automatic save that cannot be written as the player leaves by the menu's Exit: the game stays,
// its box says why, and the next Exit ends the game whether its save is written then or not. The
// question before that Exit says so, instead of promising a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "tests/app/MenuPlayRig.h"
#include "ui/ButtonBar.h"
#include "world/GameScreen.h"

namespace {

// A folder where the automatic save's file belongs: the save cannot take its name. Its path.
std::string BlockTheAutomaticSave(testing_support::MenuPlayRig& rig) {
    const std::string automatic = rig.SavePath(0);
    std::filesystem::create_directories(automatic + "/in-the-way");
    return automatic;
}

TEST(FailedSaveInPlay, TheExitAfterAFailedAutomaticSaveSaysItEndsTheGameEitherWay) {
    for (const bool writableAgain : {false, true}) {
        SCOPED_TRACE(writableAgain ? "the folder writable again" : "the folder still refusing");
        testing_support::MenuPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        const std::string automatic = BlockTheAutomaticSave(rig);

        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose("Exit"));
        EXPECT_EQ(rig.MenuPrompt(), "Are you sure you want to exit? The active game will be saved.");
        rig.Command(CButtonBar::kYes);
        ASSERT_FALSE(rig.frame->QuitRequested()) << "the first Exit stays to say the save failed";
        ASSERT_EQ(rig.window->MessageBoxes().size(), 1u);
        EXPECT_NE(rig.window->MessageBoxes()[0].text.find("could not be saved automatically"),
                  std::string::npos);

        if (writableAgain) std::filesystem::remove_all(automatic);
        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose("Exit"));
        EXPECT_EQ(rig.MenuPrompt(),
                  "Are you sure you want to exit? The last save failed: it is tried again, and the game "
                  "ends even if it fails.");
        rig.Command(CButtonBar::kYes);
        EXPECT_TRUE(rig.frame->QuitRequested());
        rig.Stop();
        EXPECT_EQ(std::filesystem::is_regular_file(automatic), writableAgain);
    }
}

}  // namespace

// The same in the game view by the window's close: the first close stays and the view's box says why
// and what the next close does; the player plays on, and the next close tries the save once more and
// ends the game either way. A save that fails again is told on stderr and the game ends with status 1,
// as a game the system ends does (it once ended silently with status 0, the progress lost unsaid).
TEST(FailedSaveInPlay, TheCloseAfterAFailedAutomaticSaveTriesOnceMoreAndTellsAFailure) {
    for (const bool writableAgain : {false, true}) {
        SCOPED_TRACE(writableAgain ? "the folder writable again" : "the folder still refusing");
        testing_support::MenuPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        const std::string automatic = BlockTheAutomaticSave(rig);

        testing::internal::CaptureStderr();
        rig.window->PushEvent(plat::Event{plat::EventType::Close});
        rig.Drain();
        const std::string first = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(rig.frame->QuitRequested()) << "the first close stays to say the save failed";
        CGameScreen* view = rig.View();
        ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage);
        const std::string box = view->messageText.GetText();
        EXPECT_NE(box.find("could not be saved automatically"), std::string::npos) << box;
        EXPECT_NE(box.find("close the window again to try once more"), std::string::npos) << box;
        EXPECT_EQ(box.find("without saving"), std::string::npos) << "the next close does try it: " << box;
        EXPECT_NE(first.find("could not be saved automatically"), std::string::npos) << first;
        view->OnCommand(CButtonBar::kOk);
        rig.SettleView();
        rig.Key(38);  // the player plays on
        rig.SettleView();

        if (writableAgain) std::filesystem::remove_all(automatic);
        testing::internal::CaptureStderr();
        rig.window->PushEvent(plat::Event{plat::EventType::Close});
        rig.Drain();
        const std::string second = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(rig.frame->QuitRequested());
        EXPECT_EQ(rig.frame->ExitStatus(), writableAgain ? 0 : 1);
        if (writableAgain) {
            EXPECT_EQ(second, "");
        } else {
            EXPECT_NE(second.find("could not be saved automatically"), std::string::npos) << second;
            EXPECT_NE(second.find("The game ends without it."), std::string::npos) << second;
        }
        rig.Stop();
        EXPECT_EQ(std::filesystem::is_regular_file(automatic), writableAgain);
    }
}
