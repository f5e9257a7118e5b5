// An automatic save that cannot be written as the player leaves by the menu's Exit: the game stays,
// its box says why, and the next Exit ends the game whether its save is written then or not. The
// question before that Exit says so, instead of promising a save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "tests/app/MenuPlayRig.h"
#include "ui/ButtonBar.h"

namespace {

TEST(FailedSaveInPlay, TheExitAfterAFailedAutomaticSaveSaysItEndsTheGameEitherWay) {
    for (const bool writableAgain : {false, true}) {
        SCOPED_TRACE(writableAgain ? "the folder writable again" : "the folder still refusing");
        testing_support::MenuPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        // A folder where the automatic save's file belongs: the save cannot take its name.
        const std::string automatic = rig.SavePath(0);
        std::filesystem::create_directories(automatic + "/in-the-way");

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
