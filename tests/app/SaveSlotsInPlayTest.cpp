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

// Another copy of the game saves a later game into the slot the load screen shows: Load asks before
// that game comes in, with the slot shown as it is now; No stays, Yes loads the game the slot holds.
TEST(SaveSlotsInPlay, TheLoadScreenAsksBeforeAGameSavedSinceItListedTheSlotComesIn) {
    testing_support::MenuPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");
    const u32 first = rig.Game()->GameClockMinutes();
    rig.View()->gameClock.minutes += 3 * 60;  // three hours on, as the other copy played them
    const u32 later = rig.Game()->GameClockMinutes();
    ASSERT_EQ(rig.SaveFromMenu(2), "Game saved.");
    rig.View()->gameClock.minutes = first + 30;

    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Load Game"));
    const std::string listed = rig.Slots()->infos[0]->dayAndTime;
    std::filesystem::copy_file(rig.SavePath(2), rig.SavePath(1),
                               std::filesystem::copy_options::overwrite_existing);
    rig.PressOnSlot(1);
    ASSERT_EQ(rig.Slots()->promptState, CLoadSaveScreen::kChangedPrompt) << "loaded unasked";
    EXPECT_NE(rig.Slots()->infos[0]->dayAndTime, listed) << "the slot still shows the game it held";
    rig.Command(CButtonBar::kNo);
    EXPECT_EQ(rig.Current(), rig.Slots());
    EXPECT_EQ(rig.Game()->GameClockMinutes(), first + 30) << "the running game was replaced";

    rig.PressOnSlot(1);
    EXPECT_EQ(rig.Current(), rig.View()) << "the slot as shown now loads at once";
    EXPECT_EQ(rig.Game()->GameClockMinutes(), later);

    // Asked again after another change, Yes loads what the slot holds now.
    rig.View()->gameClock.minutes = later + 60;
    ASSERT_EQ(rig.SaveFromMenu(4), "Game saved.");
    rig.View()->gameClock.minutes = first;
    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Load Game"));
    std::filesystem::copy_file(rig.SavePath(4), rig.SavePath(1),
                               std::filesystem::copy_options::overwrite_existing);
    rig.PressOnSlot(1);
    ASSERT_EQ(rig.Slots()->promptState, CLoadSaveScreen::kChangedPrompt) << "loaded unasked";
    rig.Command(CButtonBar::kYes);
    EXPECT_EQ(rig.Current(), rig.View());
    EXPECT_EQ(rig.Game()->GameClockMinutes(), later + 60);
}

}  // namespace
