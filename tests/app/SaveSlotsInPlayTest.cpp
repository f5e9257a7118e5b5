// The load and save screen acts on the slots as they are when the player acts, not as they were when
// it opened: another copy of the game on the same folder may have written or removed a saved game
// meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "tests/app/MenuPlayRig.h"
#include "ui/ButtonBar.h"

namespace {

using testing_support::ReadBytes;

constexpr const char* kSavedSince = "Another game has been saved here since the list was shown.";
constexpr const char* kDamagedSince = "The saved game here has been damaged since the list was shown.";

// The other copy of the game, played by putting one of its saves over a slot behind the open screen.
void SaveOver(testing_support::MenuPlayRig& rig, u32 from, u32 slot) {
    std::filesystem::copy_file(rig.SavePath(from), rig.SavePath(slot),
                               std::filesystem::copy_options::overwrite_existing);
}

// A new game saved into slot 1 and, three hours later (its clock in `later`), into slot 2; the
// running game goes on from half an hour after the first.
bool TwoGamesSaved(testing_support::MenuPlayRig& rig, u32* later = nullptr) {
    if (!rig.StartNewGame() || rig.SaveFromMenu(1) != "Game saved.") return false;
    const u32 first = rig.Game()->GameClockMinutes();
    rig.View()->gameClock.minutes += 3 * 60;
    if (later) *later = rig.Game()->GameClockMinutes();
    if (rig.SaveFromMenu(2) != "Game saved.") return false;
    rig.View()->gameClock.minutes = first + 30;
    return true;
}

// A button of the screen that may ask before it acts, and the end of the question about a game saved
// since the player saw the slot.
struct AskingButton {
    const char* screen;
    u32 command;
    u32 prompt;
    const char* question;
};

std::string DayAndTimeOf(testing_support::MenuPlayRig& rig, u32 slot) {
    const auto info = rig.Game()->saveGames.List(slot);
    return info ? info->dayAndTime : "no game in slot " + std::to_string(slot);
}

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

    // Slot 1's file goes after the player chose it on the load screen: the load says it could not,
    // and the slot then shows what is there.
    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Load Game"));
    ASSERT_TRUE(rig.Slots()->SlotHoldsGame(0));
    rig.TapSlotRow(1);
    std::filesystem::remove(rig.SavePath(1));
    rig.PressSlotButton(CLoadSaveScreen::kCommandLoadSave);
    EXPECT_NE(rig.SlotNotice().find("could not be loaded"), std::string::npos) << rig.SlotNotice();
    rig.Command(CButtonBar::kOk);
    EXPECT_FALSE(rig.Slots()->SlotHoldsGame(0)) << "the vanished save still listed";

    // Slot 3's file goes before the player chooses it: choosing the row shows it gone.
    ASSERT_TRUE(rig.Slots()->SlotHoldsGame(2));
    std::filesystem::remove(rig.SavePath(3));
    rig.TapSlotRow(3);
    EXPECT_FALSE(rig.Slots()->SlotHoldsGame(2)) << "the vanished save still listed";
    EXPECT_EQ(std::string(rig.Slots()->labels[2].text.GetText()), "- empty -");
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

// Delete looks at the slot again when it is pressed: a game saved there since the list was shown is
// asked about in words that say so, with the row showing it, and No keeps it; a slot emptied since
// shows empty and asks nothing; an unchanged slot is asked about and removed as ever.
TEST(SaveSlotsInPlay, DeleteActsOnTheSlotAsItIsWhenPressed) {
    enum class Since { kSaved, kEmptied, kUnchanged, kDamaged };
    for (const char* screen : {"Load Game", "Save Game"}) {
        for (const Since since : {Since::kSaved, Since::kEmptied, Since::kUnchanged, Since::kDamaged}) {
            SCOPED_TRACE(std::string(screen) + ", case " + std::to_string(static_cast<int>(since)));
            testing_support::MenuPlayRig rig;
            ASSERT_TRUE(TwoGamesSaved(rig));
            ASSERT_TRUE(rig.OpenMenu());
            ASSERT_TRUE(rig.Choose(screen));
            rig.TapSlotRow(1);
            if (since == Since::kSaved) SaveOver(rig, 2, 1);
            if (since == Since::kEmptied) std::filesystem::remove(rig.SavePath(1));
            if (since == Since::kDamaged) std::filesystem::resize_file(rig.SavePath(1), 100);
            const std::string onDisk = ReadBytes(rig.SavePath(1));
            rig.PressSlotButton(CLoadSaveScreen::kCommandDelete);
            CLoadSaveScreen* slots = rig.Slots();
            switch (since) {
            case Since::kSaved:
                ASSERT_EQ(slots->promptState, CLoadSaveScreen::kDeletePrompt);
                EXPECT_EQ(slots->message, std::string(kSavedSince) + " Do you want to physically remove it?");
                ASSERT_TRUE(slots->SlotLoadable(0));
                EXPECT_EQ(slots->infos[0]->dayAndTime, DayAndTimeOf(rig, 2)) << "the row shows the old game";
                rig.Command(CButtonBar::kNo);
                EXPECT_EQ(ReadBytes(rig.SavePath(1)), onDisk) << "No removed the other copy's game";
                break;
            case Since::kEmptied:
                EXPECT_EQ(slots->promptState, CLoadSaveScreen::kNoPrompt) << slots->message;
                EXPECT_FALSE(slots->SlotHoldsGame(0));
                EXPECT_EQ(std::string(slots->labels[0].text.GetText()), "- empty -");
                break;
            case Since::kUnchanged:
                ASSERT_EQ(slots->promptState, CLoadSaveScreen::kDeletePrompt);
                EXPECT_EQ(slots->message, "Do you want to physically remove this saved game?");
                rig.Command(CButtonBar::kYes);
                EXPECT_EQ(rig.SlotNotice(), "The saved game has been removed.");
                EXPECT_FALSE(std::filesystem::exists(rig.SavePath(1)));
                break;
            case Since::kDamaged:
                // Nothing was saved there: the question says what became of the game the row showed.
                ASSERT_EQ(slots->promptState, CLoadSaveScreen::kDeletePrompt);
                EXPECT_EQ(slots->message, std::string(kDamagedSince) + " Do you want to physically remove it?");
                EXPECT_EQ(std::string(slots->labels[0].text.GetText()), "- damaged -");
                rig.Command(CButtonBar::kNo);
                EXPECT_EQ(ReadBytes(rig.SavePath(1)), onDisk);
                break;
            }
        }
    }
    // So does the save screen's question before writing over it.
    testing_support::MenuPlayRig rig;
    ASSERT_TRUE(TwoGamesSaved(rig));
    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Save Game"));
    rig.TapSlotRow(1);
    std::filesystem::resize_file(rig.SavePath(1), 100);
    rig.PressSlotButton(CLoadSaveScreen::kCommandLoadSave);
    ASSERT_EQ(rig.Slots()->promptState, CLoadSaveScreen::kOverwritePrompt);
    EXPECT_EQ(rig.Slots()->message, std::string(kDamagedSince) + " Do you want to overwrite it?");
}

// The same game saved again in the same minute at the same place, after a change the view does not
// show, looks as the listed one does: the buttons still tell it from the game the player chose.
TEST(SaveSlotsInPlay, AGameSavedSinceIsToldFromOneThatLooksTheSame) {
    const AskingButton cases[] = {
        {"Load Game", CLoadSaveScreen::kCommandLoadSave, CLoadSaveScreen::kChangedPrompt, "load it?"},
        {"Save Game", CLoadSaveScreen::kCommandLoadSave, CLoadSaveScreen::kOverwritePrompt, "overwrite it?"},
        {"Load Game", CLoadSaveScreen::kCommandDelete, CLoadSaveScreen::kDeletePrompt,
         "physically remove it?"},
    };
    for (const AskingButton& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ", " + c.question);
        testing_support::MenuPlayRig rig;
        ASSERT_TRUE(rig.StartNewGame());
        CPlayer& player = rig.Game()->player;
        player.gold = 100;
        ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");
        player.gold = 900;  // as the boots taken off would: nothing of it is in the slot's picture or text
        ASSERT_EQ(rig.SaveFromMenu(2), "Game saved.");
        player.gold = 100;
        const auto listed = rig.Game()->saveGames.List(1);
        const auto since = rig.Game()->saveGames.List(2);
        ASSERT_TRUE(listed && since);
        ASSERT_EQ(listed->mapName, since->mapName);
        ASSERT_EQ(listed->dayAndTime, since->dayAndTime);
        ASSERT_TRUE(listed->thumbnail == since->thumbnail);
        ASSERT_NE(ReadBytes(rig.SavePath(1)), ReadBytes(rig.SavePath(2)));

        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose(c.screen));
        SaveOver(rig, 2, 1);
        rig.TapSlotRow(1);
        rig.PressSlotButton(c.command);
        ASSERT_EQ(rig.Current(), rig.Slots()) << "acted unasked";
        EXPECT_EQ(rig.Slots()->promptState, c.prompt) << rig.SlotNotice();
        EXPECT_EQ(rig.SlotNotice(), std::string(kSavedSince) + " Do you want to " + c.question);
        if (c.prompt != CLoadSaveScreen::kChangedPrompt) continue;
        rig.Command(CButtonBar::kYes);
        EXPECT_EQ(rig.Current(), rig.View());
        EXPECT_EQ(player.gold, 900u) << "not the game the slot holds";
    }
}

// The other copy saves again while the question is shown: Yes then asks about the slot as it is now
// instead of loading, writing over or removing a game the player was not asked about.
TEST(SaveSlotsInPlay, YesAsksAgainWhenTheSlotChangedAfterTheQuestion) {
    const AskingButton cases[] = {
        {"Load Game", CLoadSaveScreen::kCommandLoadSave, CLoadSaveScreen::kChangedPrompt, "load it?"},
        {"Save Game", CLoadSaveScreen::kCommandLoadSave, CLoadSaveScreen::kOverwritePrompt, "overwrite it?"},
        {"Save Game", CLoadSaveScreen::kCommandDelete, CLoadSaveScreen::kDeletePrompt,
         "physically remove it?"},
    };
    for (const AskingButton& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + ", " + c.question);
        testing_support::MenuPlayRig rig;
        ASSERT_TRUE(TwoGamesSaved(rig));
        const u32 running = rig.Game()->GameClockMinutes();
        rig.View()->gameClock.minutes = running + 6 * 60;
        ASSERT_EQ(rig.SaveFromMenu(3), "Game saved.");
        const u32 latest = rig.Game()->GameClockMinutes();
        rig.View()->gameClock.minutes = running;

        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose(c.screen));
        // Loading asks only about a game saved since; the other buttons ask anyway.
        if (c.prompt == CLoadSaveScreen::kChangedPrompt) SaveOver(rig, 2, 1);
        rig.TapSlotRow(1);
        rig.PressSlotButton(c.command);
        ASSERT_EQ(rig.Slots()->promptState, c.prompt) << rig.SlotNotice();
        SaveOver(rig, 3, 1);
        const std::string onDisk = ReadBytes(rig.SavePath(1));
        rig.Command(CButtonBar::kYes);
        ASSERT_EQ(rig.Current(), rig.Slots()) << "loaded unasked";
        EXPECT_EQ(rig.Slots()->promptState, c.prompt) << rig.SlotNotice();
        EXPECT_EQ(rig.SlotNotice(), std::string(kSavedSince) + " Do you want to " + c.question);
        EXPECT_EQ(ReadBytes(rig.SavePath(1)), onDisk) << "the game saved after the question is gone";
        ASSERT_TRUE(rig.Slots()->SlotLoadable(0));
        EXPECT_EQ(rig.Slots()->infos[0]->dayAndTime, DayAndTimeOf(rig, 3)) << "the row shows the old game";

        // Asked about what is there now, Yes acts on it.
        rig.Command(CButtonBar::kYes);
        if (c.prompt == CLoadSaveScreen::kChangedPrompt) {
            EXPECT_EQ(rig.Current(), rig.View());
            EXPECT_EQ(rig.Game()->GameClockMinutes(), latest);
        } else if (c.prompt == CLoadSaveScreen::kOverwritePrompt) {
            EXPECT_EQ(rig.SlotNotice(), "Game saved.");
            EXPECT_NE(ReadBytes(rig.SavePath(1)), onDisk);
            EXPECT_NE(DayAndTimeOf(rig, 1), DayAndTimeOf(rig, 3)) << "not the running game";
        } else {
            EXPECT_EQ(rig.SlotNotice(), "The saved game has been removed.");
            EXPECT_FALSE(std::filesystem::exists(rig.SavePath(1)));
        }
    }
}

// A slot listed empty or damaged, into which the other copy has since saved a game: choosing its row
// shows the game and lets it be loaded.
TEST(SaveSlotsInPlay, ChoosingASlotShowsAGameSavedThereSince) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "listed damaged" : "listed empty");
        testing_support::MenuPlayRig rig;
        u32 later = 0;
        ASSERT_TRUE(TwoGamesSaved(rig, &later));
        if (damaged) std::ofstream(rig.SavePath(3), std::ios::binary) << "no saved game";
        ASSERT_TRUE(rig.OpenMenu());
        ASSERT_TRUE(rig.Choose("Load Game"));
        ASSERT_FALSE(rig.Slots()->SlotLoadable(2));
        SaveOver(rig, 2, 3);
        rig.TapSlotRow(3);
        EXPECT_NE(std::string(rig.Slots()->labels[2].text.GetText()).find(DayAndTimeOf(rig, 2)),
                  std::string::npos)
            << rig.Slots()->labels[2].text.GetText();
        rig.PressSlotButton(CLoadSaveScreen::kCommandLoadSave);
        ASSERT_EQ(rig.Current(), rig.View()) << "Load stayed greyed out: " << rig.SlotNotice();
        EXPECT_EQ(rig.Game()->GameClockMinutes(), later);
    }
}

}  // namespace
