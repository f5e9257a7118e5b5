// The load and save screen acts on the slots as they are when the player acts, not as they were when
// it opened: another copy of the game on the same folder may have written or removed a saved game
// meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Game.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "tests/app/MenuPlayRig.h"
#include "ui/ButtonBar.h"

namespace {

using testing_support::ReadBytes;

TEST(SaveSlotsInPlay, TheSaveScreenActsOnTheSlotsAsTheyAreNow) {
    testing_support::MenuPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");

    // A saved game comes into slot 3 while the save screen shows it empty: saving there asks first,
    // and No keeps it.
    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Save Game"));
    ASSERT_FALSE(rig.Slots()->SlotHoldsGame(2));
    std::filesystem::copy_file(rig.SavePath(1), rig.SavePath(3));
    const std::string other = ReadBytes(rig.SavePath(3));
    rig.PressOnSlot(3);
    EXPECT_EQ(rig.Slots()->promptState, CLoadSaveScreen::kOverwritePrompt) << rig.SlotNotice();
    if (rig.Slots()->promptState == CLoadSaveScreen::kOverwritePrompt) rig.Command(CButtonBar::kNo);
    EXPECT_TRUE(ReadBytes(rig.SavePath(3)) == other) << "the other copy's save was written over unasked";
    if (rig.Slots()->promptState != 0) rig.Command(CButtonBar::kOk);
    if (rig.Current() == rig.Slots()) rig.Command(CLoadSaveScreen::kCommandBack);

    // Slot 1's file goes while the load screen shows it: the load says it could not, and the slot
    // then shows what is there.
    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Load Game"));
    ASSERT_TRUE(rig.Slots()->SlotHoldsGame(0));
    std::filesystem::remove(rig.SavePath(1));
    rig.PressOnSlot(1);
    EXPECT_NE(rig.SlotNotice().find("could not be loaded"), std::string::npos) << rig.SlotNotice();
    rig.Command(CButtonBar::kOk);
    EXPECT_FALSE(rig.Slots()->SlotHoldsGame(0)) << "the vanished save still listed";
}

}  // namespace
