// A file failure's notice shows whole in its message box, folder and reason, at every size of the 3D
// view (the box is as wide as four fifths of it): a folder under a long path breaks after a '/' where
// the box has no blank to wrap at, instead of running past the box's right border and taking the
// reason with it. The walk's own checks read the box: every row of its text must fit the text's room
// inside the frame, and the box must lie inside the window.
//
// The refusals of a read-only folder are met in a child process (a death test), which gives up root's
// privileges first.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/Files.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "screens/frontend/SettingsScreen.h"
#include "screens/frontend/WorldsScreen.h"
#include "tests/screenwalk/ScreenWalk.h"
#include "tests/support/NoPrivileges.h"
#include "tests/support/ShownText.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "ui/TextView.h"

namespace {

using screenwalk::ScreenWalk;

// A player's folders lie deep: these are the folders under the test's own.
constexpr const char* kDataHome = "some-long-folder-name/another-folder";
constexpr const char* kProgramFolder = "some-long-folder-name/another-folder/games/vantrel/";
constexpr const char* kViewSizes[] = {"largest", "moderate", "smallest"};

// Blanks and line breaks out: what the words of a text are, however it is wrapped.
std::string Letters(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\r') out += c;
    return out;
}

struct NoticeWalk : ScreenWalk {
    NoticeWalk() : ScreenWalk("file notices") {}

    // The saves go where the player's $XDG_DATA_HOME says, under a long path.
    std::string UseLongDataHome() {
        const std::string home = env.dir.Path() + kDataHome;
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        plat::SetUserDataFolder("");
        return home + "/vantrel/";
    }
    // The game's databases in a program folder under a long path.
    std::string UseLongProgramFolder() {
        namespace fs = std::filesystem;
        const std::string folder = env.dir.Path() + kProgramFolder;
        fs::create_directories(folder);
        for (const auto& file : fs::directory_iterator(env.dir.Path()))
            if (file.path().extension() == ".pdb")
                fs::rename(file.path(), folder + file.path().filename().string());
        plat::SetProgramFolder(folder);
        return folder;
    }

    // The settings' view size from the menu, one step smaller each time, and back to the menu.
    bool MakeViewSmaller() {
        const u32 width = Game()->GetViewState()->viewWidth;
        if (!ChooseInMenu("Settings")) return false;
        auto* settings = dynamic_cast<CSettingsScreen*>(Current());
        if (!settings) return false;
        TapWidget(settings->viewLeft);
        TapWidget(settings->backButton);
        return Current() == Game()->GetScreen(kScreenMainMenu) && Game()->GetViewState()->viewWidth < width;
    }

    // The load and save screen's slot (from 0) chosen and its Load or Save button pressed.
    void PressOnSlot(int slot) {
        auto& slots = *static_cast<CLoadSaveScreen*>(Game()->GetScreen(kScreenLoadSave));
        TapWidget(slots.boxes[slot]);
        TapWidget(slots.loadSaveButton);
    }

    // The notice on top read as a player reads it, page by page (Continue until its Ok shows), each
    // page looked at by the walk. A problem when it does not say `expected`, or when no page shows
    // `reason` in its rows.
    void ReadNotice(const std::string& station, const std::string& expected, const std::string& reason,
                    std::string& problems) {
        Tick(30);
        auto* bar = dynamic_cast<CButtonBar*>(ShownForms().back());
        if (!bar || !bar->servedView) {
            problems += station + ": no notice shows\n";
            return;
        }
        const CTextView& view = *bar->servedView;
        const std::string text = testing_support::ShownText(view);
        if (Letters(text) != Letters(expected)) problems += station + ": the notice says \"" + text + "\"\n";
        bool reasonShown = false;
        for (int page = 1; page <= 10; ++page) {
            Probe(station + ", page " + std::to_string(page));
            std::string rows;
            for (u32 r = 0; r < view.rows.Count(); ++r)
                if (*view.rows.At(r).text.GetText())
                    rows += std::string(" ") + view.rows.At(r).text.GetText();
            reasonShown |= rows.find(reason) != std::string::npos;
            if (!bar->buttons[4].IsShown()) break;
            Answer(CButtonBar::kContinue);
        }
        if (!reasonShown) problems += station + ": no page shows \"" + reason + "\"\n";
        Answer(CButtonBar::kOk);
    }

    // From the menu's `entry`, `bring` shows the notice on the screen it opens; the notice is read at
    // each view size of the settings, the largest first, and the screen's `back` leads to the menu.
    void ReadAtEachViewSize(const char* entry, const std::function<void()>& bring, const CWidget& back,
                            const std::string& what, const std::string& expected, const std::string& reason,
                            std::string& problems) {
        for (int size = 0; size < 3 && problems.empty(); ++size) {
            if (size > 0 && !MakeViewSmaller()) problems += "no smaller view from the settings\n";
            if (!ChooseInMenu(entry)) {
                problems += std::string("no ") + entry + " in the menu\n";
                break;
            }
            bring();
            ReadNotice(what + ", view " + kViewSizes[size], expected, reason, problems);
            TapWidget(back);
        }
    }

    // What the walk found about the message boxes, and all it found, a line each.
    std::string BoxFindings() const { return FindingsAt("CButtonBar"); }
    std::string AllFindings() const { return FindingsAt(""); }

    // A new game with its saves' folder deep under $XDG_DATA_HOME, the menu shown over it; the folder,
    // or "" when the game did not start.
    std::string StartUnderTheMenuWithALongDataHome() {
        const std::string folder = UseLongDataHome();
        if (!StartNewGame()) return "";
        Key(27);
        Tick(30);
        return folder;
    }

private:
    std::string FindingsAt(const std::string& placePrefix) const {
        std::string out;
        for (const screenwalk::Finding& f : Findings())
            if (f.place.rfind(placePrefix, 0) == 0)
                out += f.station + ": " + f.place + ": " + screenwalk::CheckName(f.check) + ": " + f.detail +
                       "\n";
        return out;
    }
};

// An environment variable put back as it was when the test ends.
class KeptEnvironment {
public:
    explicit KeptEnvironment(const char* name) : name_(name) {
        const char* value = std::getenv(name);
        had_ = value != nullptr;
        if (had_) value_ = value;
    }
    ~KeptEnvironment() {
        if (had_)
            setenv(name_, value_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string value_;
};

// Ends a death test's child: 0 when every check held, else 1 with what failed on its stderr.
[[noreturn]] void ExitWith(const std::string& problems) {
    if (!problems.empty()) std::fprintf(stderr, "%s\n", problems.c_str());
    std::fflush(stderr);
    std::_Exit(problems.empty() ? 0 : 1);
}

// The children of the death tests below. Each ends with ExitWith after its walk is gone.
[[noreturn]] void SaveIntoAReadOnlyFolder() {
    std::string problems;
    {
        NoticeWalk walk;
        const std::string folder = walk.StartUnderTheMenuWithALongDataHome();
        if (folder.empty()) ExitWith("no game");
        std::filesystem::create_directories(folder);
        chmod(folder.c_str(), 0555);
        if (!testing_support::DropFilePrivileges()) problems += "the privileges stayed\n";
        auto* slots = static_cast<CLoadSaveScreen*>(walk.Game()->GetScreen(kScreenLoadSave));
        walk.ReadAtEachViewSize(
            "Save Game", [&] { walk.PressOnSlot(1); }, slots->backButton, "the failed save",
            "The game could not be saved in\r" + folder +
                ":\rthe saved game could not be written (Permission denied).",
            "Permission denied", problems);
        chmod(folder.c_str(), 0755);
        problems += walk.BoxFindings();
    }
    ExitWith(problems);
}

[[noreturn]] void DeleteAWorldInAReadOnlyFolder() {
    std::string problems;
    {
        NoticeWalk walk;
        walk.env.withAdditionalWorld = true;
        if (!walk.env.CopyBuiltDatabase()) ExitWith("no databases");
        const std::string folder = walk.UseLongProgramFolder();
        if (!walk.FrameRig::Start()) ExitWith("no start");
        walk.Key(27);
        if (!walk.TickUntilScreen(kScreenMainMenu, 3000)) ExitWith("no main menu");
        chmod(folder.c_str(), 0555);
        if (!testing_support::DropFilePrivileges()) problems += "the privileges stayed\n";
        auto* worlds = static_cast<CWorldsScreen*>(walk.Game()->GetScreen(kScreenWorlds));
        walk.ReadAtEachViewSize(
            "Additional worlds",
            [&] {
                walk.TapWidget(worlds->deleteButtons[0]);
                walk.Answer(CButtonBar::kYes);
            },
            worlds->backButton, "the failed delete",
            "The world could not be deleted:\rVantrelEmber.pdb in\r" + folder + ":\rPermission denied.",
            "Permission denied", problems);
        chmod(folder.c_str(), 0755);
        problems += walk.BoxFindings();
    }
    ExitWith(problems);
}

}  // namespace

// The saves' folder, deep under $XDG_DATA_HOME, made read-only: the failed save's notice shows the
// whole folder and the reason inside its box at each view size.
TEST(FileNotices, AFailedSaveShowsTheLongFolderAndTheReasonInsideItsBox) {
    EXPECT_EXIT(SaveIntoAReadOnlyFolder(), testing::ExitedWithCode(0), "");
}

// The program folder, deep and read-only: the additional world that cannot be deleted says which file,
// which folder and why, all inside the box.
TEST(FileNotices, AWorldThatCannotBeDeletedShowsTheLongFolderAndTheReasonInsideItsBox) {
    EXPECT_EXIT(DeleteAWorldInAReadOnlyFolder(), testing::ExitedWithCode(0), "");
}

// A saved game in a deep folder, its base world gone since the game started: the refused load names the
// saved game's file and what is missing, inside the box, at each view size.
TEST(FileNotices, ARefusedLoadShowsTheLongFileNameAndTheReasonInsideItsBox) {
    const KeptEnvironment kept("XDG_DATA_HOME");
    NoticeWalk walk;
    const std::string folder = walk.StartUnderTheMenuWithALongDataHome();
    ASSERT_FALSE(folder.empty());
    auto* slots = static_cast<CLoadSaveScreen*>(walk.Game()->GetScreen(kScreenLoadSave));
    ASSERT_TRUE(walk.ChooseInMenu("Save Game"));
    walk.PressOnSlot(0);
    walk.Answer(CButtonBar::kOk);
    ASSERT_TRUE(std::filesystem::exists(folder + "VantrelSave1.pdb"));
    ASSERT_TRUE(std::filesystem::remove(walk.env.dir.File("VantrelBase.pdb")));
    std::string problems;
    walk.ReadAtEachViewSize(
        "Load Game", [&] { walk.PressOnSlot(0); }, slots->backButton, "the refused load",
        "The game could not be loaded from\r" + folder +
            "VantrelSave1.pdb:\rthe worlds could not be opened: VantrelBase.pdb is missing or cannot be "
            "opened.",
        "VantrelBase.pdb is missing", problems);
    EXPECT_EQ(problems + walk.BoxFindings(), "");
}

// The game under the menu, a file where its saves' folder belongs: "Exit" and "Yes" meet an automatic
// save that cannot be written, and the system's box says why. The menu stays as the player left it:
// the view drawn for the saved game's picture must not show through it at the next whole present.
TEST(FileNotices, AFailedAutomaticSaveLeavesTheMenuAsItWas) {
    const KeptEnvironment kept("XDG_DATA_HOME");
    NoticeWalk walk;
    std::string folder = walk.StartUnderTheMenuWithALongDataHome();
    ASSERT_FALSE(folder.empty());
    folder.pop_back();
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    std::ofstream(folder) << "not a folder";
    ASSERT_TRUE(walk.ChooseInMenu("Exit"));
    ASSERT_TRUE(walk.Answer(CButtonBar::kYes));
    ASSERT_EQ(walk.window->MessageBoxes().size(), 1u);
    const std::string& box = walk.window->MessageBoxes()[0].text;
    EXPECT_NE(box.find(folder), std::string::npos) << box;
    // The player chose Exit: the box names both ways to try again.
    EXPECT_NE(box.find("Choose Exit or close the window again to try once more"), std::string::npos) << box;
    ASSERT_EQ(walk.Current(), walk.Game()->GetScreen(kScreenMainMenu));
    walk.Probe("the menu after the failed automatic save");
    // The next Exit's question, which says the game ends whether the save is written or not.
    ASSERT_TRUE(walk.ChooseInMenu("Exit"));
    walk.Probe("the question of the Exit after the failed save");
    ASSERT_TRUE(walk.Answer(CButtonBar::kNo));
    EXPECT_EQ(walk.AllFindings(), "");
}

// Another copy of the game saved into the slot the load screen lists: the questions before that game
// comes in and before it is removed are read whole inside their box.
TEST(FileNotices, TheQuestionOfASlotSavedSinceItWasListedFitsItsBox) {
    const KeptEnvironment kept("XDG_DATA_HOME");
    NoticeWalk walk;
    const std::string folder = walk.StartUnderTheMenuWithALongDataHome();
    ASSERT_FALSE(folder.empty());
    for (int slot : {0, 1, 2}) {
        ASSERT_TRUE(walk.ChooseInMenu("Save Game"));
        walk.PressOnSlot(slot);
        walk.Answer(CButtonBar::kOk);
        walk.Game()->GetGameScreen()->gameClock.minutes += 3 * 60;
    }
    ASSERT_TRUE(walk.ChooseInMenu("Load Game"));
    std::filesystem::copy_file(folder + "VantrelSave2.pdb", folder + "VantrelSave1.pdb",
                               std::filesystem::copy_options::overwrite_existing);
    walk.PressOnSlot(0);
    auto* slots = static_cast<CLoadSaveScreen*>(walk.Game()->GetScreen(kScreenLoadSave));
    ASSERT_EQ(slots->promptState, CLoadSaveScreen::kChangedPrompt);
    walk.Probe("the question of a slot saved since it was listed");
    ASSERT_TRUE(walk.Answer(CButtonBar::kNo));
    std::filesystem::copy_file(folder + "VantrelSave3.pdb", folder + "VantrelSave1.pdb",
                               std::filesystem::copy_options::overwrite_existing);
    walk.TapWidget(slots->deleteButton);
    ASSERT_EQ(slots->promptState, CLoadSaveScreen::kDeletePrompt);
    EXPECT_NE(slots->message.find("since the list was shown"), std::string::npos) << slots->message;
    walk.Look("the question before removing a game saved since the list was shown");
    ASSERT_TRUE(walk.Answer(CButtonBar::kNo));
    EXPECT_EQ(walk.AllFindings(), "");
}
