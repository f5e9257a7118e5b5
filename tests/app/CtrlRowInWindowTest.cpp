// A row moved onto Ctrl that acts once per press (use, the book) acts on Ctrl's release. In the real
// window under an X server of the test's own, the keyboard focus leaving with Ctrl held makes SDL let
// Ctrl up: that release is the system's, and must not use the door in front, nor make a press begun
// before the focus went act twice.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/Game.h"
#include "app/MainFrame.h"
#include "platform/Window.h"
#include "tests/app/RealGame.h"
#include "tests/support/FrameRig.h"
#include "tests/support/TempDir.h"
#include "world/GameScreen.h"
#include "world/MapObject.h"

#if VANTREL_HAVE_X11

namespace {

using real_game::GameProcess;
using real_game::XClient;
using real_game::XServer;

constexpr u32 kLeftCtrl = 162;
constexpr int kEndLimitMs = 60000;

// Says, as the window closes, whether the cellar's door stands open.
class DoorReport final : public plat::WindowListener {
public:
    void OnWindowEvent(plat::Window&, const plat::Event& event) override {
        if (event.type != plat::EventType::Close || door == nullptr) return;
        const bool open = (door->flags & (mapobject::kOpening | mapobject::kClosed)) == 0;
        std::printf("the door: %s\n", open ? "open" : "shut");
        std::fflush(stdout);
        door = nullptr;
    }
    const CPlacement* door = nullptr;
};

DoorReport g_doorReport;

// A new game with the use row on Ctrl, its creatures gone, the player before the cellar's shut door
// and facing it.
bool UseOnCtrlBeforeTheCellarDoor(CMainFrame& frame) {
    if (!testing_support::EnterNewGameInView(frame)) return false;
    CGame& game = *frame.game;
    game.settings.Key[4] = kLeftCtrl;
    CGameScreen* view = game.GetGameScreen();
    if (view == nullptr || view->section == nullptr) return false;
    for (const CMonster& m : view->section->monsters) view->window.RemoveCreatureFromCell(view->section, m);
    view->section->monsters.clear();
    view->EnterCreatures();
    view->RebuildViewCaches();
    const CPlacement* door = view->section->FindPlacementByName("base_cellardoor");
    if (door == nullptr || (door->flags & mapobject::kClosed) == 0) return false;
    view->facing = view->targetFacing = 0;
    view->SetPosition(door->x, door->y + 1);
    g_doorReport.door = door;
    frame.GetWindow()->AddListener(&g_doorReport);
    return true;
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// Ctrl pressed in the window, the focus given to nothing and back: let go after the focus came back
// (pressed again as the window gets it back, as SDL reports a key still held then), Ctrl opens the
// door once; let go while the focus was away, it opens nothing. Before, the release SDL made as the
// focus went opened the door, and the player's own release closed it again.
TEST(CtrlRowInWindow, TheFocusGoingWithCtrlHeldUsesNothing) {
    for (const bool releasedAfter : {true, false}) {
        SCOPED_TRACE(releasedAfter ? "let go after the focus came back" : "let go while the focus was away");
        XServer x(1024, 768);
        REQUIRE_X_SERVER(x);
        XClient client(x.Name());
        ASSERT_TRUE(client.Connected());
        testing_support::TempDir dir;
        GameProcess game;
        ASSERT_TRUE(game.StartApplication({x.Name(), dir.Path(), dir.File("data"), dir.File("config")},
                                          UseOnCtrlBeforeTheCellarDoor));
        ASSERT_TRUE(game.WaitReport("running")) << game.Output();
        unsigned long window = client.WindowOfProcess(game.Pid());
        ASSERT_NE(window, 0u);
        client.Focus(window);
        Pause(500);

        client.SendKeyEvent(window, "Control_L", true);
        Pause(300);
        client.Focus(0);
        Pause(500);
        client.Focus(window);
        if (releasedAfter) {
            client.SendKeyEvent(window, "Control_L", true);
            // Let go once a door opened at the focus's loss would have swung open.
            Pause(1500);
            client.SendKeyEvent(window, "Control_L", false);
        }
        Pause(2000);
        client.Close(window);
        ASSERT_TRUE(game.WaitExit(kEndLimitMs)) << game.Output();
        const std::string said = game.Output();
        EXPECT_NE(said.find(releasedAfter ? "the door: open" : "the door: shut"), std::string::npos) << said;
    }
}

#endif
