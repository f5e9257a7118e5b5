// How the game ends when the system or the display ends it, in real processes under an X server of the
// test's own: a signal that asks a program to end (SIGTERM, SIGINT, and SIGHUP when its terminal goes)
// ends the game in order with its automatic save, also while a message box waits for the player; the
// display going away loses nothing of the game either; and the game's error boxes fit a small screen.
#include <gtest/gtest.h>

#if VANTREL_HAVE_X11

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.h"
#include "app/MainFrame.h"
#include "data/SaveGameManager.h"
#include "tests/app/RealGame.h"
#include "tests/support/FrameRig.h"
#include "tests/support/TempDir.h"
#include "ui/ScreenIds.h"
#include "world/GameScreen.h"

namespace {

using real_game::GameProcess;
using real_game::XClient;
using real_game::XServer;

// Real time a game may take to end, its automatic save included, on a slow (sanitized) build; a
// game that has not ended by then never does.
constexpr int kEndLimitMs = 60000;
// Gold that only the running game holds: no saved game knows of it.
constexpr u32 kMarkedGold = 4321;

// The folders of one game: where it runs, and its data and settings homes.
struct GameFolders {
    testing_support::TempDir dir;
    GameProcess::Setting For(const XServer& x) const {
        return {x.Name(), dir.Path(), dir.File("data"), dir.File("config")};
    }
    std::string SavedGames() const { return dir.File("data/vantrel/"); }
    // Leaves a file where the saved games' folder belongs, so that no save can be written.
    void BlockSaves() const {
        std::filesystem::create_directories(dir.File("data"));
        std::ofstream(dir.File("data/vantrel")) << "not a folder";
    }
    void UnblockSaves() const { std::filesystem::remove(dir.File("data/vantrel")); }
};

bool NewGameWithMarkedGold(CMainFrame& frame) {
    if (!testing_support::EnterNewGameInView(frame)) return false;
    frame.game->player.gold = kMarkedGold;
    return true;
}

// The same game after a key: the view takes none in the tick it was entered.
bool MarkedGameAfterKey(CMainFrame& frame, u32 key) {
    if (!NewGameWithMarkedGold(frame)) return false;
    frame.game->Tick();
    frame.OnKeyDown(key);
    return true;
}

// Left for the main menu, as Escape does.
bool MarkedGameUnderTheMenu(CMainFrame& frame) {
    return MarkedGameAfterKey(frame, 27) && frame.game->currentScreen == frame.game->GetScreen(kScreenMainMenu);
}

// With the spell book open over the view, one of the view's modal dialogs.
bool MarkedGameInTheSpellBook(CMainFrame& frame) {
    return MarkedGameAfterKey(frame, 'C') && frame.game->GetGameScreen()->modalChild != nullptr;
}

// Whether the automatic save in `folder` is whole and holds the player's gold, as a game of the test's
// own loads it.
testing::AssertionResult AutomaticSaveHolds(const std::string& folder, u32 gold) {
    testing_support::FrameRig rig;
    if (!rig.StartNewGameInView()) return testing::AssertionFailure() << "no game to load into";
    CGame& game = *rig.Game();
    game.saveGames.folder = folder;
    std::unique_ptr<CSavedGameInfo> info = game.saveGames.List(0);
    if (!info) return testing::AssertionFailure() << "no automatic save in " << folder;
    if (info->damaged) return testing::AssertionFailure() << "the automatic save is damaged";
    if (game.saveGames.Load(0, nullptr) != 1)
        return testing::AssertionFailure() << "the automatic save does not load: " << game.saveGames.LastError();
    if (game.player.gold != gold)
        return testing::AssertionFailure() << "the automatic save holds " << game.player.gold << " gold, not "
                                           << gold;
    return testing::AssertionSuccess();
}

// Waits for a condition; false when it did not come in a time that is ample for it.
template <typename Condition>
bool WaitUntil(Condition&& condition) {
    for (int waited = 0; waited < kEndLimitMs; waited += 20) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// The same for a condition of a running game: false as soon as the game has ended without it.
template <typename Condition>
bool WaitFor(GameProcess& game, Condition&& condition) {
    return WaitUntil([&] { return condition() || !game.Running(); }) && condition();
}

std::string HowItEnded(const GameProcess& game) {
    const int status = game.Status();
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "status " + std::to_string(status);
}

std::string SignalName(const testing::TestParamInfo<int>& info) {
    switch (info.param) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal" + std::to_string(info.param);
    }
}

// The game's window closed by the player on a screen other than the game view while no save can be
// written: the system's message box says why and waits.
testing::AssertionResult CloseIntoTheSaveBox(GameProcess& game, XClient& client, unsigned long& box) {
    unsigned long window = 0;
    if (!WaitFor(game, [&] { return (window = client.WindowOfProcess(game.Pid())) != 0; }))
        return testing::AssertionFailure() << "no game window:\n" << game.Output();
    client.Close(window);
    if (!WaitFor(game, [&] { return (box = client.MappedWindowTitled("Vantrel")) != 0; }))
        return testing::AssertionFailure() << "no message box after the failed automatic save:\n"
                                           << game.Output();
    return testing::AssertionSuccess();
}

// A marked game left under the menu, on an X server of the test's own, that no save can be written for.
testing::AssertionResult StartUnderTheMenuWithSavesBlocked(const XServer& x, const GameFolders& folders,
                                                           GameProcess& game) {
    folders.BlockSaves();
    if (!game.StartApplication(folders.For(x), MarkedGameUnderTheMenu))
        return testing::AssertionFailure() << "the game did not start";
    if (!game.WaitReport("running")) return testing::AssertionFailure() << game.Output();
    return testing::AssertionSuccess();
}

// ---- signals ----

// A game set up by `setUp` on an X server of its own, ended by `end` once its loop runs: it ends with
// exit status `status`, and its automatic save holds the game. What the game wrote goes to `output`.
void ExpectTheEndToKeepTheGame(const std::function<bool(CMainFrame&)>& setUp,
                               const std::function<void(XServer&, GameProcess&)>& end, int status,
                               std::string* output = nullptr) {
    XServer x(1024, 768);
    REQUIRE_X_SERVER(x);
    GameFolders folders;
    GameProcess game;
    ASSERT_TRUE(game.StartApplication(folders.For(x), setUp));
    ASSERT_TRUE(game.WaitReport("running")) << game.Output();

    end(x, game);
    ASSERT_TRUE(game.WaitExit(kEndLimitMs)) << "the game did not end:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(game.Status())) << HowItEnded(game) << "\n" << game.Output();
    EXPECT_EQ(WEXITSTATUS(game.Status()), status) << game.Output();
    EXPECT_TRUE(AutomaticSaveHolds(folders.SavedGames(), kMarkedGold)) << game.Output();
    if (output) *output = game.Output();
}

auto SendSignal(int signal) {
    return [signal](XServer&, GameProcess& game) { game.Signal(signal); };
}

class EndSignalInPlay : public testing::TestWithParam<int> {};

TEST_P(EndSignalInPlay, EndsTheGameWithItsAutomaticSave) {
    ExpectTheEndToKeepTheGame(NewGameWithMarkedGold, SendSignal(GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalInPlay, testing::Values(SIGTERM, SIGINT, SIGHUP), SignalName);

// The game's own dialogs are part of its loop: a signal ends the game there as in the open view.
TEST(EndSignalInADialog, EndsTheGameWithItsAutomaticSave) {
    ExpectTheEndToKeepTheGame(MarkedGameInTheSpellBook, SendSignal(SIGTERM), 0);
}

// The system's message box runs in a process of its own, which the game waits for: the signal must
// end that wait, take the box away and end the game as it ends in play.
class EndSignalWhileABoxIsUp : public testing::TestWithParam<int> {};

TEST_P(EndSignalWhileABoxIsUp, TheBoxGoesAndTheGameEndsWithItsAutomaticSave) {
    XServer x(1024, 768);
    REQUIRE_X_SERVER(x);
    GameFolders folders;
    GameProcess game;
    ASSERT_TRUE(StartUnderTheMenuWithSavesBlocked(x, folders, game));
    XClient client(x.Name());
    ASSERT_TRUE(client.Connected());
    unsigned long box = 0;
    ASSERT_TRUE(CloseIntoTheSaveBox(game, client, box));

    // The folder is there again by the time the system ends the game: its save can now be written.
    folders.UnblockSaves();
    game.Signal(GetParam());
    ASSERT_TRUE(game.WaitExit(kEndLimitMs)) << "the game still waits for its message box:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(game.Status())) << HowItEnded(game) << "\n" << game.Output();
    EXPECT_EQ(WEXITSTATUS(game.Status()), 0) << game.Output();
    EXPECT_TRUE(AutomaticSaveHolds(folders.SavedGames(), kMarkedGold));
    EXPECT_TRUE(WaitUntil([&] { return !game.GroupAlive(); })) << "the box's process outlived the game";
    EXPECT_TRUE(WaitUntil([&] { return client.MappedWindowTitled("Vantrel") == 0; })) << "the box is still shown";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalWhileABoxIsUp, testing::Values(SIGTERM, SIGINT), SignalName);

// The start-up's box (here: no interface database) waits for the player the same way; a signal ends
// the game there as a failed start-up ends.
class EndSignalAtAStartupError : public testing::TestWithParam<int> {};

TEST_P(EndSignalAtAStartupError, TheBoxGoesAndTheGameEndsWithAFailure) {
    XServer x(1024, 768);
    REQUIRE_X_SERVER(x);
    GameFolders folders;
    const std::string exe = folders.dir.File("vantrel");
    std::filesystem::copy_file(real_game::Executable(), exe);
    GameProcess game;
    ASSERT_TRUE(game.StartExecutable(exe, folders.For(x)));
    XClient client(x.Name());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(WaitFor(game, [&] { return client.MappedWindowTitled("Vantrel") != 0; })) << game.Output();

    game.Signal(GetParam());
    ASSERT_TRUE(game.WaitExit(kEndLimitMs)) << "the game still waits for its message box:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(game.Status())) << HowItEnded(game) << "\n" << game.Output();
    EXPECT_EQ(WEXITSTATUS(game.Status()), 1) << game.Output();
    EXPECT_NE(game.Output().find("VantrelData"), std::string::npos) << game.Output();
    EXPECT_TRUE(WaitUntil([&] { return !game.GroupAlive(); })) << "the box's process outlived the game";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalAtAStartupError, testing::Values(SIGTERM, SIGINT), SignalName);

// ---- the display ----

// The game holds its whole state in memory when its display goes: the automatic save does not need
// the display, so the game writes it before it ends (with a failure: the session did not end it).
TEST(DisplayLost, TheGameEndsWithItsAutomaticSave) {
    std::string output;
    ExpectTheEndToKeepTheGame(
        NewGameWithMarkedGold, [](XServer& x, GameProcess&) { x.Kill(); }, 1, &output);
    EXPECT_NE(output.find("display"), std::string::npos) << output;
}

// The game's window destroyed by another client (its connection to the display left open): the game
// has no window to go on in, and ends as when the display goes, with its automatic save.
TEST(DisplayLost, AWindowDestroyedByAnotherClientEndsTheGameWithItsAutomaticSave) {
    ExpectTheEndToKeepTheGame(
        NewGameWithMarkedGold,
        [](XServer& x, GameProcess& game) {
            XClient client(x.Name());
            ASSERT_TRUE(client.Connected());
            unsigned long window = 0;
            ASSERT_TRUE(WaitFor(game, [&] { return (window = client.WindowOfProcess(game.Pid())) != 0; }));
            client.Destroy(window);
        },
        1);
}

// The display goes while the box of a failed automatic save waits (its folder free again by then): the
// game ends as when the display goes in play, and says nothing of a box that could not be shown.
TEST(DisplayLost, WhileABoxIsUpTheGameEndsWithItsAutomaticSave) {
    XServer x(1024, 768);
    REQUIRE_X_SERVER(x);
    GameFolders folders;
    GameProcess game;
    ASSERT_TRUE(StartUnderTheMenuWithSavesBlocked(x, folders, game));
    unsigned long box = 0;
    {
        XClient client(x.Name());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(CloseIntoTheSaveBox(game, client, box));
    }
    folders.UnblockSaves();
    x.Kill();
    ASSERT_TRUE(game.WaitExit(kEndLimitMs)) << "the game still waits for its message box:\n" << game.Output();
    ASSERT_TRUE(WIFEXITED(game.Status())) << HowItEnded(game) << "\n" << game.Output();
    EXPECT_EQ(WEXITSTATUS(game.Status()), 1) << game.Output();
    EXPECT_TRUE(AutomaticSaveHolds(folders.SavedGames(), kMarkedGold)) << game.Output();
    EXPECT_EQ(game.Output().find("could not be shown"), std::string::npos) << game.Output();
}

// ---- error boxes ----

// The system's boxes of the start-up and of the automatic save name a file or a folder whose path
// makes them long; on a 1,024 px screen each lies wholly on the screen.
TEST(ErrorBoxes, TheStartupAndAutomaticSaveBoxesFitA1024PixelScreen) {
    XServer x(1024, 768);
    REQUIRE_X_SERVER(x);
    XClient client(x.Name());
    ASSERT_TRUE(client.Connected());
    const XClient::Box screen = client.Screen();
    ASSERT_EQ(screen.width, 1024);
    auto expectOnScreen = [&](GameProcess& game, const char* what) {
        SCOPED_TRACE(what);
        unsigned long box = 0;
        ASSERT_TRUE(WaitFor(game, [&] { return (box = client.MappedWindowTitled("Vantrel")) != 0; }))
            << game.Output();
        XClient::Box r;
        ASSERT_TRUE(client.Rectangle(box, r));
        EXPECT_GE(r.x, 0) << r.width << " px wide";
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, screen.width) << r.width << " px wide";
        EXPECT_LE(r.y + r.height, screen.height);
    };
    {
        GameFolders folders;
        const std::string exe = folders.dir.File("vantrel");
        std::filesystem::copy_file(real_game::Executable(), exe);
        GameProcess game;
        ASSERT_TRUE(game.StartExecutable(exe, folders.For(x)));
        expectOnScreen(game, "start-up: no interface database");
    }
    // The first game and its box are gone before the second box is looked for.
    ASSERT_TRUE(WaitUntil([&] { return client.MappedWindowTitled("Vantrel") == 0; }));
    {
        GameFolders folders;
        GameProcess game;
        ASSERT_TRUE(StartUnderTheMenuWithSavesBlocked(x, folders, game));
        unsigned long box = 0;
        ASSERT_TRUE(CloseIntoTheSaveBox(game, client, box));
        expectOnScreen(game, "the automatic save cannot be written");
    }
}

// While the system's box waits, what the player gives the game's window (the keys "Up", "Up" and
// "Return", an "Escape") is not for the game: once the box is closed, the menu under it is as it was,
// not moved on to another entry, screen or the game view.
TEST(ErrorBoxes, KeysGivenToTheGameWhileABoxIsUpAreDropped) {
    XServer x(1024, 768);
    REQUIRE_X_SERVER(x);
    XClient client(x.Name());
    ASSERT_TRUE(client.Connected());
    GameFolders folders;
    GameProcess game;
    ASSERT_TRUE(StartUnderTheMenuWithSavesBlocked(x, folders, game));
    unsigned long window = 0;
    ASSERT_TRUE(WaitFor(game, [&] { return (window = client.WindowOfProcess(game.Pid())) != 0; }));
    client.Focus(window);
    // What the window shows once the game has drawn all it draws: the same twice over a while.
    auto settled = [&](std::vector<unsigned long>& pixels) {
        std::vector<unsigned long> again;
        return WaitFor(game, [&] {
            if (!client.Image(window, pixels)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return client.Image(window, again) && again == pixels;
        });
    };
    // The menu as the player left it.
    std::vector<unsigned long> menu, now;
    ASSERT_TRUE(settled(menu));

    unsigned long box = 0;
    ASSERT_TRUE(CloseIntoTheSaveBox(game, client, box));
    for (const char* key : {"Up", "Up", "Return", "Escape"}) client.SendKey(window, key);
    client.Close(box);
    ASSERT_TRUE(WaitFor(game, [&] { return client.MappedWindowTitled("Vantrel") == 0; })) << "the box stayed";
    client.Focus(window);
    ASSERT_TRUE(settled(now)) << game.Output();
    EXPECT_TRUE(now == menu) << "the game window changed after the box";
}

}  // namespace

#endif
