// Every file failure a player meets is told with its file and its reason: an additional world that is
// damaged is left out and said once on the terminal; a world whose file name holds a backslash is
// deleted like any other, and one that cannot be deleted says which file and why; the save screen
// names the folder it could not write to or delete from, and the system's reason; a save that meets
// the file-size limit says so and keeps the old saved game instead of ending the program.
//
// The refusals of a read-only folder and the file-size limit are met in a child process (a death
// test), which gives up root's privileges or takes the limit for itself alone.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Game.h"
#include "core/WorldEntry.h"
#include "data/WorldList.h"
#include "screens/frontend/WorldsScreen.h"
#include "tests/app/MenuPlayRig.h"
#include "tests/support/NoPrivileges.h"
#include "tests/support/ShownText.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

using testing_support::MenuPlayRig;
using testing_support::ReadBytes;

size_t CountOf(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The additional-worlds screen from the menu, then "Del" on the first row answered Yes: what the
// notice says.
std::string DeleteFirstWorld(MenuPlayRig& rig) {
    if (!rig.OpenMenu() || !rig.Choose("Additional worlds")) return "no Additional worlds in the menu";
    auto* screen = static_cast<CWorldsScreen*>(rig.Game()->GetScreen(kScreenWorlds));
    if (rig.Current() != screen) return "the worlds screen did not open";
    rig.Tick();
    const CWidget& del = screen->deleteButtons[0];
    rig.Tap(del.x + del.w / 2, del.y + del.h / 2);
    rig.Tick();
    if (screen->promptState != CWorldsScreen::kDeletePrompt)
        return "no delete prompt: " + testing_support::ShownText(screen->promptView);
    rig.Command(CButtonBar::kYes);
    return testing_support::ShownText(screen->promptView);
}

// Ends a death test's child: 0 when every check held, else 1 with the failed one on its stderr.
[[noreturn]] void ExitWith(bool ok, const std::string& what) {
    if (!ok) std::fprintf(stderr, "%s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// A game in play with one saved game in slot 1.
bool StartWithSave(MenuPlayRig& rig) { return rig.StartNewGame() && rig.SaveFromMenu(1) == "Game saved."; }

// The children of the death tests below. Each ends with ExitWith after its rig is gone, so that the
// rig's folder goes with it.
[[noreturn]] void DeleteInAReadOnlyFolder() {
    bool ok = false;
    std::string notice = "no start";
    {
        MenuPlayRig rig;
        rig.env.withAdditionalWorld = true;
        if (rig.env.CopyBuiltDatabase() && rig.Start()) {
            rig.Key(27);
            const std::string folder = rig.env.dir.Path();
            chmod(folder.c_str(), 0555);
            notice = testing_support::DropFilePrivileges() ? DeleteFirstWorld(rig) : "the privileges stayed";
            chmod(folder.c_str(), 0755);
            ok = notice == "The world could not be deleted: VantrelEmber.pdb in " + folder +
                               ": Permission denied." &&
                 std::filesystem::exists(rig.env.dir.File("VantrelEmber.pdb")) &&
                 rig.Game()->GetInstalledWorlds().GetCount() == 1;
        }
    }
    ExitWith(ok, notice);
}

[[noreturn]] void SaveAndDeleteInAReadOnlyFolder() {
    bool ok = false;
    std::string what = "no game saved";
    {
        MenuPlayRig rig;
        if (StartWithSave(rig)) {
            const std::string folder = rig.env.dir.Path();
            const std::string before = ReadBytes(rig.SavePath(1));
            chmod(folder.c_str(), 0555);
            const bool dropped = testing_support::DropFilePrivileges();
            const std::string saved = rig.SaveFromMenu(2);
            std::string removed = "no Load Game in the menu";
            if (rig.OpenMenu() && rig.Choose("Load Game")) {
                rig.Tick();
                rig.TapLayoutElement(CLoadSaveScreen::kLayoutGroup, 2);
                rig.TapLayoutElement(CLoadSaveScreen::kLayoutGroup, CLoadSaveScreen::kCommandDelete);
                rig.Command(CButtonBar::kYes);
                removed = rig.SlotNotice();
            }
            chmod(folder.c_str(), 0755);
            what = saved + "\n" + removed;
            ok = dropped &&
                 saved == "The game could not be saved in\r" + folder +
                              ":\rthe saved game could not be written (Permission denied)." &&
                 removed == "The saved game could not be removed from\r" + folder + ":\rPermission denied." &&
                 ReadBytes(rig.SavePath(1)) == before;
        }
    }
    ExitWith(ok, what);
}

[[noreturn]] void SaveOverSlotOneUnderAFileSizeLimit() {
    bool ok = false;
    std::string saved = "no game saved";
    {
        MenuPlayRig rig;
        if (StartWithSave(rig)) {
            const std::string before = ReadBytes(rig.SavePath(1));
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            saved = rig.SaveFromMenu(1);
            ok = saved == "The game could not be saved in\r" + rig.env.dir.Path() +
                              ":\rthe saved game could not be written (File too large)." &&
                 ReadBytes(rig.SavePath(1)) == before && rig.OpenMenu() && rig.MenuOffers("Continue game");
        }
    }
    ExitWith(ok, saved);
}

}  // namespace

// Damaged two ways, the built additional world is left out of the list at start-up; the terminal
// says once which file and what is wrong, however often the worlds are opened after.
TEST(FileFailuresInPlay, ADamagedAdditionalWorldIsSkippedAndSaidOnceOnTheTerminal) {
    struct Case {
        const char* what;
        void (*damage)(const std::string& file);
        const char* says;
    } cases[] = {
        {"cut short",
         [](const std::string& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
         "VantrelEmber.pdb is damaged: record "},
        {"cut inside its record list", [](const std::string& f) { std::filesystem::resize_file(f, 100); },
         "VantrelEmber.pdb is damaged: the file ends inside its record list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuPlayRig rig;
        rig.env.withAdditionalWorld = true;
        ASSERT_TRUE(rig.env.CopyBuiltDatabase());
        c.damage(rig.env.dir.File("VantrelEmber.pdb"));
        testing::internal::CaptureStderr();
        const bool started = rig.Start();
        bool played = false;
        if (started) {
            rig.Key(27);
            played =
                rig.EnterNewGame() && rig.SaveFromMenu(1) == "Game saved." && rig.LoadFromMenu(1).empty();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(started);
        EXPECT_TRUE(played);
        EXPECT_EQ(rig.Game()->GetInstalledWorlds().GetCount(), 0u);
        EXPECT_EQ(CountOf(err, c.says), 1u) << err;
        EXPECT_EQ(CountOf(err, "VantrelEmber.pdb"), 1u) << err;
    }
}

// On this system a backslash is a character of a file name: the world found as "Vantrel\Ember.pdb"
// is deleted by its "Del", and the list and the folder both lose it.
TEST(FileFailuresInPlay, AWorldWhoseFileNameHoldsABackslashIsDeletedByDel) {
    MenuPlayRig rig;
    rig.env.withAdditionalWorld = true;
    ASSERT_TRUE(rig.env.CopyBuiltDatabase());
    const std::string file = rig.env.dir.File("Vantrel\\Ember.pdb");
    std::filesystem::rename(rig.env.dir.File("VantrelEmber.pdb"), file);
    ASSERT_TRUE(rig.Start());
    rig.Key(27);
    ASSERT_EQ(rig.Game()->GetInstalledWorlds().GetCount(), 1u);
    EXPECT_EQ(DeleteFirstWorld(rig), "The world has been removed.");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(rig.Game()->GetInstalledWorlds().GetCount(), 0u);
}

// A world in a folder that does not let it go: the notice names the file, the folder and the
// system's reason, and the world stays listed.
TEST(FileFailuresInPlay, AWorldThatCannotBeDeletedSaysWhichFileAndWhy) {
    EXPECT_EXIT(DeleteInAReadOnlyFolder(), testing::ExitedWithCode(0), "");
}

// The saves' folder made read-only: a save and a delete each say which folder and why, and the saved
// game that was there stays.
TEST(FileFailuresInPlay, TheSaveScreenNamesTheFolderAndTheReason) {
    EXPECT_EXIT(SaveAndDeleteInAReadOnlyFolder(), testing::ExitedWithCode(0), "");
}

// With a file-size limit below the size of a saved game (ulimit -f), saving over slot 1 says the file
// is too large and keeps the saved game that was there; the game goes on.
TEST(FileFailuresInPlay, ASaveThatMeetsTheFileSizeLimitSaysSoAndKeepsTheOldSave) {
    EXPECT_EXIT(SaveOverSlotOneUnderAFileSizeLimit(), testing::ExitedWithCode(0), "");
}

// A saves' folder named in the player's own letters (a home such as /home/jürgen): the save screen's
// and the game view's boxes spell it in the game's letters. The system spells it in UTF-8, which the
// fonts once drew byte by byte ("ä" as a blank and a highlighted 4).
TEST(FileFailuresInPlay, AFolderNamedInAccentedLettersIsSpelledInTheBoxes) {
    MenuPlayRig rig;
    ASSERT_TRUE(rig.StartNewGame());
    const std::string folder = rig.env.dir.Path() + "Spielst\xC3\xA4nde/";
    std::filesystem::create_directories(folder);
    rig.Game()->saveGames.folder = folder;
    const std::string shown = "Spielst\xE4nde/";
    auto check = [&](const char* where, const std::string& text) {
        SCOPED_TRACE(where);
        EXPECT_NE(text.find(shown), std::string::npos) << text;
        EXPECT_EQ(text.find('\xC3'), std::string::npos) << text;
    };
    ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");
    // Slot 2 cannot be written: a folder holds its name.
    std::filesystem::create_directories(folder + "VantrelSave2.pdb/in-the-way");
    check("the save screen's failed save", rig.SaveFromMenu(2));

    ASSERT_TRUE(rig.OpenMenu());
    ASSERT_TRUE(rig.Choose("Continue game"));
    ASSERT_EQ(rig.Current(), rig.View());
    std::filesystem::create_directories(folder + "VantrelSave0.pdb/in-the-way");
    rig.window->PushEvent(plat::Event{plat::EventType::Close});
    rig.Drain();
    rig.SettleView();
    ASSERT_FALSE(rig.frame->QuitRequested());
    ASSERT_EQ(rig.View()->screenMode, CGameScreen::kModeMessage);
    check("the game view's failed automatic save", rig.View()->messageText.GetText());
    rig.View()->OnCommand(CButtonBar::kOk);

    // Slot 1's game needs the pictures' database, which has gone.
    ASSERT_TRUE(std::filesystem::remove(rig.env.dir.File("VantrelRes.pdb")));
    check("the save screen's failed load", rig.LoadFromMenu(1));
}
